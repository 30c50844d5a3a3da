/*
 * Fits the general SetupForm to the leave type table. A descriptor names the table with its open
 * and pack methods, the constructor puts three inputs on the setup page, and the overrides carry
 * values between inputs and record. The two text fields are bound by field name; the Yes/No box is
 * not, so ShowRecord, ClearEntry and WriteRecord each handle it.
 */
#include "attendance/forms/TfrmLvTypeSet.h"

#include "store/StationTable.h"
#include "store/TPortalisDB.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

SetupFormDescriptor leaveTypeDescriptor()
{
    SetupFormDescriptor d;
    d.caption = QStringLiteral("Leave Type Setting");
    d.component = QStringLiteral("LvType");
    // These are pointers to members, so no database object is needed while the descriptor is
    // built.
    d.table = &TPortalisDB::LeaveTypeTable;
    d.open = &TPortalisDB::OpenLeaveTypeTable;
    d.pack = &TPortalisDB::PackLeaveTypeTable;
    return d;
}

} // namespace

TfrmLvTypeSet::TfrmLvTypeSet(QWidget *owner)
    : SetupForm(leaveTypeDescriptor(), owner)
{
    setObjectName(QStringLiteral("frmLvTypeSet"));
    QWidget *page = tbsSetup();
    auto *nameLabel = new QLabel(QStringLiteral("Tag Name"), page);
    m_edtName = new QLineEdit(page);
    m_edtName->setObjectName(QStringLiteral("edtName"));
    nameLabel->setBuddy(m_edtName);
    auto *descLabel = new QLabel(QStringLiteral("Description"), page);
    m_edtDesc = new QLineEdit(page);
    m_edtDesc->setObjectName(QStringLiteral("edtDesc"));
    m_edtDesc->setMaxLength(30);
    descLabel->setBuddy(m_edtDesc);
    auto *modeLabel = new QLabel(QStringLiteral("Annual Leave Mode"), page);
    m_cmbAnnualLv = new QComboBox(page);
    m_cmbAnnualLv->setObjectName(QStringLiteral("cmbAnnualLv"));
    // Index 1 must stay "Yes": ShowRecord and WriteRecord translate it to and from "Y".
    m_cmbAnnualLv->addItems({ QStringLiteral("No"), QStringLiteral("Yes") });
    modeLabel->setBuddy(m_cmbAnnualLv);

    auto *layout = new QVBoxLayout(page);
    for (QWidget *w :
        std::initializer_list<QWidget *> { nameLabel, m_edtName, descLabel, m_edtDesc, modeLabel, m_cmbAnnualLv })
        layout->addWidget(w);
    layout->addStretch(1);

    bindKeyEdit(m_edtName, QStringLiteral("T_NAME"));
    bindDetailEdit(m_edtDesc, QStringLiteral("T_DESC"));
    // Registered without a field name, which is why the overrides below move its value.
    addDetailControl(m_cmbAnnualLv);
}

void TfrmLvTypeSet::ShowRecord()
{
    SetupForm::ShowRecord();
    // Only an exact "Y" shows as Yes; an empty or other value shows as No.
    m_cmbAnnualLv->setCurrentIndex(table().fieldByName(QStringLiteral("T_LTYPE")).asString() == u"Y" ? 1 : 0);
}

void TfrmLvTypeSet::ClearEntry()
{
    SetupForm::ClearEntry();
    m_cmbAnnualLv->setCurrentIndex(0);
}

// Blanks are trimmed before the cut, so they do not use up the 12 characters: "Compassionate"
// gives "Compassionat".
QString TfrmLvTypeSet::NormalizedKey() const
{
    // As the row would be found once stored: a longer name is cut.
    return m_edtName->text().trimmed().left(kNameWidth);
}

// Sets field values only and does not post the row. The name is written just when adding, so a
// change leaves the key as it was.
void TfrmLvTypeSet::WriteRecord(StationTable &t, bool adding)
{
    // Leading blanks stay in the stored name.
    if (adding)
        t.fieldByName(QStringLiteral("T_NAME")).setAsString(m_edtName->text());
    t.fieldByName(QStringLiteral("T_DESC")).setAsString(m_edtDesc->text().trimmed());
    t.fieldByName(QStringLiteral("T_LTYPE"))
        .setAsString(m_cmbAnnualLv->currentIndex() == 1 ? QStringLiteral("Y") : QStringLiteral("N"));
}
