/*
 * Builds the form that gathers the criteria of a leave report, runs the report and previews it.
 * The pick buttons keep their values as their own captions, so criteria() reads button texts,
 * combo indexes and tick boxes. preset() can fill the controls beforehand, and FormShow() replaces
 * a leave type or department name that its table does not hold. OK passes the criteria to
 * FillLeaveReport(), and LeaveReportTable of the shared database object then goes to TR_LeaveForm;
 * the destructor closes that table.
 */
#include "attendance/forms/TLeaveReportForm.h"

#include "attendance/forms/TR_LeaveForm.h"
#include "attendance/forms/TfrmSltLvTypData.h"
#include "dbase/DbfError.h"
#include "dbase/DbfTable.h"
#include "platform/FileLookup.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/RefusedWrite.h"
#include "store/Station.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "store/Translate.h"
#include "ui/FormRegistry.h"
#include "ui/RangeFields.h"
#include "ui/TfrmSelData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Year first and zero padded, so these texts sort in date order: 2024/02/09 comes before
// 2024/10/01.
const QString kDateFormat = QStringLiteral("yyyy/MM/dd");

// The caption is the value: criteria() reads it back through text(), so a placeholder such as N/A
// counts as a real value until it is replaced.
QPushButton *rangeButton(QWidget *parent, const char *name, const char *caption)
{
    auto *button = new QPushButton(QLatin1String(caption), parent);
    button->setObjectName(QLatin1String(name));
    // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
    // then take the Enter key away from OK.
    button->setAutoDefault(false);
    return button;
}

// The order of the items matters, because criteria() and preset() work with the index: 0 is No or
// Half Day, 1 is Yes or Full Day.
QComboBox *combo(QWidget *parent, const char *name, const QStringList &items)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->addItems(items);
    return box;
}

TPortalisDB &db()
{
    return Station::current()->portalisDB();
}

// The first and last T_NAME of a table in name order; none when it has no rows.
std::optional<std::pair<QString, QString>> nameBounds(const QString &fileName)
{
    const QString folder = db().SysDataPath();
    // A file that does not exist counts as a table without rows, so the caller keeps the text it
    // has.
    if (!FileLookup::exists(folder, fileName))
        return std::nullopt;
    DbfTable t;
    t.open(folder, fileName, FindTableDef(fileName)->indexes, DbfTable::ReadOnly);
    // first() and last() follow the current index, so I_NAME must be set before them to reach the
    // lowest and highest name.
    t.setIndex(QStringLiteral("I_NAME"));
    t.first();
    if (!t.hasRecord())
        return std::nullopt;
    // Read before last() moves the cursor, since fieldByName() reads the current record.
    const QString first = t.fieldByName(QStringLiteral("T_NAME")).asString();
    t.last();
    return std::pair { first, t.fieldByName(QStringLiteral("T_NAME")).asString() };
}

// Searches for the name as a key of I_NAME, so that index must be current before findKey(). A
// missing file gives false, just as an unknown name does.
bool nameExists(const QString &fileName, const QString &name)
{
    const QString folder = db().SysDataPath();
    if (!FileLookup::exists(folder, fileName))
        return false;
    DbfTable t;
    t.open(folder, fileName, FindTableDef(fileName)->indexes, DbfTable::ReadOnly);
    t.setIndex(QStringLiteral("I_NAME"));
    return t.findKey(name);
}

} // namespace

TLeaveReportForm::TLeaveReportForm(QWidget *owner)
    : PromptDialog(owner)
{
    setObjectName(QStringLiteral("LeaveReportForm"));
    setWindowTitle(QStringLiteral("Staff Leave Application Report"));
    auto *grid = new QGridLayout;
    // The dates, whose pickers spell the day out, take a row of their own;
    // the other groups go two to a row, so that the form fits a small screen.
    int row = 0;
    const auto group = [&](const char *name, const char *title) {
        auto *box = new QGroupBox(QLatin1String(title), this);
        box->setObjectName(QLatin1String(name));
        // row counts groups, not grid rows. Group 1 (Card) goes to grid row (1 + 1) / 2 = 1,
        // column 0; group 2 (Name) to row 3 / 2 = 1, column 1; group 7 (Paid Leave) to row 4,
        // column 0. The order of the calls is therefore the layout.
        if (row == 0)
            grid->addWidget(box, 0, 0, 1, 2);
        else
            grid->addWidget(box, (row + 1) / 2, (row + 1) % 2);
        ++row;
        return box;
    };

    QGroupBox *dates = group("grbDate", "Leave Application Date");
    m_startDate = makeDatePicker("StartDate");
    m_endDate = makeDatePicker("EndDate");
    auto *dl = new QHBoxLayout(dates);
    dl->addWidget(new QLabel(QStringLiteral("From"), dates));
    dl->addWidget(m_startDate);
    dl->addWidget(new QLabel(QStringLiteral("To"), dates));
    dl->addWidget(m_endDate);

    // The pointer parameters are references to the members, which get their values here. Both
    // buttons must exist before dontCare() is called, because it copies their pointers into its
    // handler.
    const auto rangeGroup
        = [&](const char *name, const char *title, QPushButton *&from, const char *fromName, QPushButton *&to,
              const char *toName, const char *caption, QCheckBox *&box, const char *boxName) {
              QGroupBox *g = group(name, title);
              from = rangeButton(g, fromName, caption);
              to = rangeButton(g, toName, caption);
              auto *l = new QHBoxLayout(g);
              l->addWidget(from);
              l->addWidget(to);
              box = dontCare(g, boxName, { from, to });
              l->addWidget(box);
          };
    rangeGroup("grbCard", "Card Selection", m_bbnStartCard, "bbnStartCard", m_bbnEndCard, "bbnEndCard", "0000000000",
        m_chbCardNo, "chbCardNo");
    rangeGroup("grbName", "Staff / Card Name", m_bbnStartName, "bbnStartName", m_bbnEndName, "bbnEndName",
        "Unlisted Card", m_chbStaffN, "chbStaffN");
    rangeGroup("grbLType", "Leave Type", m_bbnFrLvType, "bbnFrLvType", m_bbnToLvType, "bbnToLvType", "N/A", m_chbLType,
        "chbLType");

    const auto comboGroup = [&](const char *name, const char *title, QComboBox *&box, const char *boxName,
                                const QStringList &items, QCheckBox *&check, const char *checkName) {
        QGroupBox *g = group(name, title);
        box = combo(g, boxName, items);
        auto *l = new QHBoxLayout(g);
        l->addWidget(box);
        check = dontCare(g, checkName, { box });
        l->addWidget(check);
    };
    comboGroup("grbLMode", "Annual Leave", m_cmbLMode, "cmbLMode", { QStringLiteral("No"), QStringLiteral("Yes") },
        m_chbLMode, "chbLMode");
    // A filled combo starts at index 0, so without this line the form would open with No chosen.
    // preset() does not touch this box.
    m_cmbLMode->setCurrentIndex(1);
    {
        QGroupBox *g = group("grbDept", "Department");
        m_bbnDept = rangeButton(g, "bbnDept", "N/A");
        auto *l = new QHBoxLayout(g);
        l->addWidget(m_bbnDept);
        m_chbDept = dontCare(g, "chbDept", { m_bbnDept });
        l->addWidget(m_chbDept);
    }
    comboGroup("grbLDay", "Full/Half Day", m_cmbLDay, "cmbLDay",
        { QStringLiteral("Half Day"), QStringLiteral("Full Day") }, m_chbLDay, "chbLDay");
    comboGroup("grbLPay", "Paid Leave", m_cmbLPay, "cmbLPay", { QStringLiteral("No"), QStringLiteral("Yes") },
        m_chbLPay, "chbLPay");

    m_pnlProgress = new QWidget(this);
    m_pnlProgress->setObjectName(QStringLiteral("pnlProgress"));
    m_lblProgress = new QLabel(QStringLiteral("Please Wait..."), m_pnlProgress);
    m_lblProgress->setObjectName(QStringLiteral("lblProgress"));
    m_ggeProgress = new QProgressBar(m_pnlProgress);
    m_ggeProgress->setObjectName(QStringLiteral("ggeProgress"));
    // A range of 0 to 0 turns the bar into a busy indicator; the copy callback reports how many
    // rows are done, not a total.
    m_ggeProgress->setRange(0, 0);
    auto *pl = new QHBoxLayout(m_pnlProgress);
    pl->addWidget(m_lblProgress);
    pl->addWidget(m_ggeProgress);
    m_pnlProgress->hide();

    QPushButton *ok = makeOkButton([this] { bbnReportClick(); });
    ok->setObjectName(QStringLiteral("bbnReport"));
    QPushButton *cancel = makeCancelButton();
    cancel->setObjectName(QStringLiteral("bbnClose"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_pnlProgress);
    layout->addLayout(buttons);

    connect(m_bbnStartCard, &QPushButton::clicked, this, [this] { bbnCardClick(true); });
    connect(m_bbnEndCard, &QPushButton::clicked, this, [this] { bbnCardClick(false); });
    connect(m_bbnStartName, &QPushButton::clicked, this, [this] { bbnNameClick(true); });
    connect(m_bbnEndName, &QPushButton::clicked, this, [this] { bbnNameClick(false); });
    connect(m_bbnFrLvType, &QPushButton::clicked, this, [this] { bbnLvTypeClick(true); });
    connect(m_bbnToLvType, &QPushButton::clicked, this, [this] { bbnLvTypeClick(false); });
    connect(m_bbnDept, &QPushButton::clicked, this, &TLeaveReportForm::bbnDeptClick);
}

TLeaveReportForm::~TLeaveReportForm()
{
    // The table belongs to the shared database object and outlives the form, so destroying the
    // form would not close it by itself.
    db().LeaveReportTable.close();
}

QCheckBox *TLeaveReportForm::dontCare(QWidget *parent, const char *name, const QList<QWidget *> &controls)
{
    auto *box = new QCheckBox(QStringLiteral("Don't Care"), parent);
    box->setObjectName(QLatin1String(name));
    // The list is captured by value, because the caller's temporary list is gone by the time the
    // box is toggled. Ticking only disables the controls; their values stay and count again once
    // the box is cleared.
    connect(box, &QCheckBox::toggled, this, [controls](bool ticked) {
        for (QWidget *c : controls)
            c->setEnabled(!ticked);
    });
    return box;
}

// Narrows each range to one value: a date of 2024/05/03 becomes both From and To. Annual Leave,
// Department and the Don't Care boxes keep their state.
void TLeaveReportForm::preset(const Preset &p)
{
    m_startDate->setDate(p.date);
    m_endDate->setDate(p.date);
    m_bbnStartCard->setText(p.cardNo);
    m_bbnEndCard->setText(p.cardNo);
    m_bbnStartName->setText(p.staffName);
    m_bbnEndName->setText(p.staffName);
    m_bbnFrLvType->setText(p.leaveType);
    m_bbnToLvType->setText(p.leaveType);
    m_cmbLDay->setCurrentIndex(p.fullDay ? 1 : 0);
    m_cmbLPay->setCurrentIndex(p.paid ? 1 : 0);
}

void TLeaveReportForm::FormShow()
{
    try {
        // Only the From text is tested. When it is not a known name, as with the starting N/A,
        // both ends are set and the range covers the first to the last leave type. Without a table
        // or rows both texts stay.
        if (!nameExists(QStringLiteral("Kx7LVTYPE.DBF"), m_bbnFrLvType->text()))
            if (const auto bounds = nameBounds(QStringLiteral("Kx7LVTYPE.DBF"))) {
                m_bbnFrLvType->setText(bounds->first);
                m_bbnToLvType->setText(bounds->second);
            }
        // Department is one name and not a range, so the first name in order serves as the
        // default.
        if (!nameExists(QStringLiteral("Kx7DEPART.DBF"), m_bbnDept->text()))
            if (const auto bounds = nameBounds(QStringLiteral("Kx7DEPART.DBF")))
                m_bbnDept->setText(bounds->first);
    } catch (const DbfError &error) {
        // The form still opens after a table error, because the base FormShow() is called outside
        // the try block.
        ShowError(error.message(), this);
    }
    PromptDialog::FormShow();
}

// The dates are set every time. Each other criterion is set only while its Don't Care box is
// clear; a ticked box leaves the field as a new LeaveReportCriteria has it.
LeaveReportCriteria TLeaveReportForm::criteria() const
{
    LeaveReportCriteria c;
    c.startDate = m_startDate->date().toString(kDateFormat);
    c.endDate = m_endDate->date().toString(kDateFormat);
    if (!m_chbCardNo->isChecked())
        c.cards = std::pair { m_bbnStartCard->text(), m_bbnEndCard->text() };
    if (!m_chbStaffN->isChecked())
        c.names = std::pair { m_bbnStartName->text(), m_bbnEndName->text() };
    if (!m_chbLType->isChecked())
        c.types = std::pair { m_bbnFrLvType->text(), m_bbnToLvType->text() };
    // Three outcomes are possible for this field and for fullDay and paid: untouched when ticked,
    // true for index 1, false for index 0.
    if (!m_chbLMode->isChecked())
        c.annual = m_cmbLMode->currentIndex() == 1;
    if (!m_chbDept->isChecked())
        c.department = m_bbnDept->text();
    if (!m_chbLDay->isChecked())
        c.fullDay = m_cmbLDay->currentIndex() == 1;
    if (!m_chbLPay->isChecked())
        c.paid = m_cmbLPay->currentIndex() == 1;
    return c;
}

// Copies first and previews second. A DbfError returns before accept(), so the criteria stay on
// screen for another try; otherwise the form is accepted, even when no row passed.
void TLeaveReportForm::bbnReportClick()
{
    m_pnlProgress->show();
    m_lblProgress->setText(Translate(QStringLiteral("Please Wait...")));
    // The copy runs on this thread, so the panel might not be painted until the end if events were
    // not handled here and in the callback.
    QCoreApplication::processEvents();
    int rows = 0;
    try {
        rows = FillLeaveReport(db(), criteria(), [this](int copied) {
            m_lblProgress->setText(QString::number(copied));
            QCoreApplication::processEvents();
        });
    } catch (const DbfError &error) {
        m_pnlProgress->hide();
        TellTableError(error, QStringLiteral("the report was not made."), this);
        return;
    }
    if (rows == 0) {
        ShowError(QStringLiteral("No record found!"), this);
    } else {
        // The report works on the table the copy has just filled, and its header is filled before
        // the preview starts.
        TR_LeaveForm report(db().LeaveReportTable);
        FillReportHeader(report);
        report.Preview(this);
    }
    m_pnlProgress->hide();
    accept();
}

// A From pick sets both ends, so choosing 0000000012 limits the range to that card until a To is
// picked. A To pick changes the end alone, then hands both buttons to OrderBitBtnTexts().
void TLeaveReportForm::bbnCardClick(bool from)
{
    PickedCardUser picked;
    if (!PickCardUser(this, QStringLiteral("I_CARDNO"), 0, picked))
        return;
    if (from) {
        m_bbnStartCard->setText(picked.cardNo);
        m_bbnEndCard->setText(picked.cardNo);
    } else {
        m_bbnEndCard->setText(picked.cardNo);
        OrderBitBtnTexts(m_bbnStartCard, m_bbnEndCard);
    }
}

// Works like bbnCardClick(), but asks for I_STAFFN order and takes the staff name of the picked
// user.
void TLeaveReportForm::bbnNameClick(bool from)
{
    PickedCardUser picked;
    if (!PickCardUser(this, QStringLiteral("I_STAFFN"), 0, picked))
        return;
    if (from) {
        m_bbnStartName->setText(picked.staffName);
        m_bbnEndName->setText(picked.staffName);
    } else {
        m_bbnEndName->setText(picked.staffName);
        OrderBitBtnTexts(m_bbnStartName, m_bbnEndName);
    }
}

void TLeaveReportForm::bbnLvTypeClick(bool from)
{
    TfrmSltLvTypData picker(this);
    if (picker.exec() != QDialog::Accepted)
        return;
    // The range is kept as T_NAME texts, the same field that FormShow() looks up and nameBounds()
    // returns.
    const QString name = picker.fieldValue(QStringLiteral("T_NAME"));
    if (from) {
        m_bbnFrLvType->setText(name);
        m_bbnToLvType->setText(name);
    } else {
        m_bbnToLvType->setText(name);
        OrderBitBtnTexts(m_bbnFrLvType, m_bbnToLvType);
    }
}

// The general picker has to be told its table, sort field and title before exec(). Whether it
// offers to add a department comes from ItemRight(). Leaving it without a choice keeps the old
// name.
void TLeaveReportForm::bbnDeptClick()
{
    TfrmSelData picker(this);
    picker.setObjectName(QStringLiteral("frmSelData"));
    picker.setWindowTitle(Translate(QStringLiteral("Department List")));
    picker.TableName = QStringLiteral("Kx7DEPART.DBF");
    picker.SortFieldName = QStringLiteral("T_NAME");
    picker.showAddNew(ItemRight(2, 2, 1));
    if (picker.exec() == QDialog::Accepted)
        m_bbnDept->setText(picker.fieldValue(QStringLiteral("T_NAME")));
}
