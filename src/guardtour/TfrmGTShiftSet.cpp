/*
 * Edits a shift as a time set tag, a route tag and a mode, with the captions of the two pick
 * buttons serving as the working copy of the tags. A pick opens a registered picker, which leaves
 * a shared table on the chosen row, and the tag is then read from that row into the caption. Those
 * two tables must therefore be open while the form is in use: FormShow opens them and the
 * destructor closes them. WriteRecord copies the captions and the mode into the record.
 */
#include "guardtour/TfrmGTShiftSet.h"

#include "dbase/DbfError.h"
#include "store/MessageService.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "ui/OpenerRegistry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Stands for no time set or no route, both on the buttons and in the stored record.
const QString kNone = QStringLiteral("000");

SetupFormDescriptor shiftDescriptor()
{
    SetupFormDescriptor d;
    d.caption = QStringLiteral("Guard Tour Shift Set Setting");
    d.component = QStringLiteral("GTShiftSet");
    d.table = &TPortalisDB::GTShiftTable;
    d.open = &TPortalisDB::OpenGTShiftTable;
    d.pack = &TPortalisDB::PackGTShiftTable;
    return d;
}

// Keeps blank tags out of the table: " 012 " is stored as "012", and a caption of spaces as "000".
QString storedTag(const QString &caption)
{
    const QString trimmed = caption.trimmed();
    return trimmed.isEmpty() ? kNone : trimmed;
}

// The tag the picker of key chose, from the table it left on that row.
bool pickTag(QWidget *owner, const QString &key, StationTable &table, QPushButton *button)
{
    // The present caption goes along as the starting choice. A false result leaves it unchanged.
    if (!OpenRegisteredFor(key, owner, button->text().trimmed()))
        return false;
    // The choice is whatever row the table now stands on. If the table is closed or empty, or the
    // read fails, the old caption stays although the result is still true.
    try {
        if (table.active() && table.hasRecord())
            button->setText(table.fieldByName(QStringLiteral("T_NAME")).asString());
    } catch (const DbfError &error) {
        ShowError(error.message(), owner);
    }
    return true;
}

} // namespace

TfrmGTShiftSet::TfrmGTShiftSet(QWidget *owner)
    : GuardTourSetupForm(shiftDescriptor(), DownloadOp::SendGTShift, DownloadOp::DeleteGTShift, 36, owner)
{
    setObjectName(QStringLiteral("frmGTShiftSet"));
    QWidget *page = tbsSetup();
    auto *grid = new QGridLayout;
    // The button parameters are references to the member pointers, so each call fills in the
    // members that the connections and accessors use later.
    const auto addPick = [&](int row, const QString &title, const char *name, const char *clearName,
                             QPushButton *&button, QToolButton *&clear) {
        grid->addWidget(new QLabel(title, page), row, 0);
        button = new QPushButton(kNone, page);
        button->setObjectName(QLatin1String(name));
        button->setAutoDefault(false);
        grid->addWidget(button, row, 1);
        clear = new QToolButton(page);
        clear->setObjectName(QLatin1String(clearName));
        clear->setText(QStringLiteral("X"));
        clear->setToolTip(QStringLiteral("Clear Data Entry"));
        grid->addWidget(clear, row, 2);
        addDetailControl(button);
        addDetailControl(clear);
        // The capture copies the pointer itself, so the handler does not rely on the reference
        // parameter after addPick returns. With the button as context object, the connection ends
        // when the button is destroyed.
        connect(clear, &QToolButton::clicked, button, [button] { button->setText(kNone); });
    };
    addPick(0, QStringLiteral("G.Tour Time Set"), "bbnTimerNo", "spbClrTimerNo", m_bbnTimerNo, m_spbClrTimerNo);
    addPick(1, QStringLiteral("G.Tour Route Set"), "bbnRouteNo", "spbClrRouteNo", m_bbnRouteNo, m_spbClrRouteNo);
    grid->addWidget(new QLabel(QStringLiteral("Guard Tour Mode"), page), 2, 0);
    m_cmbMode = new QComboBox(page);
    m_cmbMode->setObjectName(QStringLiteral("cmbMode"));
    m_cmbMode->addItems({ QStringLiteral("Sequential"), QStringLiteral("Random") });
    grid->addWidget(m_cmbMode, 2, 1);
    addDetailControl(m_cmbMode);
    detailLayout()->addLayout(grid);
    detailLayout()->addStretch(1);

    connect(m_bbnTimerNo, &QPushButton::clicked, this, &TfrmGTShiftSet::bbnTimerNoClick);
    connect(m_bbnRouteNo, &QPushButton::clicked, this, &TfrmGTShiftSet::bbnRouteNoClick);
    // Comes last, when all the detail controls have been created and registered.
    SetEditMode(false, false);
}

// The time set and route tables belong to the shared database object and would outlive the form,
// so they are closed here explicitly.
TfrmGTShiftSet::~TfrmGTShiftSet()
{
    TPortalisDB &db = PortalisDB();
    db.CloseGTTimerTable();
    db.CloseGTRouteTable();
}

// The tables are opened before the base class shows the form. A failure is reported and the form
// still appears; if the time set table fails, the route table is not tried.
void TfrmGTShiftSet::FormShow()
{
    TPortalisDB &db = PortalisDB();
    try {
        if (!db.GTTimerTable.active())
            db.OpenGTTimerTable();
        if (!db.GTRouteTable.active())
            db.OpenGTRouteTable();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    GuardTourSetupForm::FormShow();
}

// The stored tags are shown as they are, without checking that such a time set or route exists.
void TfrmGTShiftSet::ShowRecord()
{
    GuardTourSetupForm::ShowRecord();
    StationTable &t = table();
    m_bbnTimerNo->setText(t.fieldByName(QStringLiteral("T_TSNO")).asString());
    m_bbnRouteNo->setText(t.fieldByName(QStringLiteral("T_RTNO")).asString());
    m_cmbMode->setCurrentIndex(ShiftModeEntry(t.fieldByName(QStringLiteral("T_MODE")).asString()));
}

// A new shift starts with no time set, no route and the mode "Sequential".
void TfrmGTShiftSet::ClearEntry()
{
    GuardTourSetupForm::ClearEntry();
    m_bbnTimerNo->setText(kNone);
    m_bbnRouteNo->setText(kNone);
    m_cmbMode->setCurrentIndex(0);
}

void TfrmGTShiftSet::WriteRecord(StationTable &t, bool adding)
{
    GuardTourSetupForm::WriteRecord(t, adding);
    t.fieldByName(QStringLiteral("T_TSNO")).setAsString(storedTag(m_bbnTimerNo->text()));
    t.fieldByName(QStringLiteral("T_RTNO")).setAsString(storedTag(m_bbnRouteNo->text()));
    // The mode is stored as its position in the box: "0" for Sequential, "1" for Random. A box
    // with no entry chosen reports -1, which is raised to "0".
    t.fieldByName(QStringLiteral("T_MODE")).setAsString(QString::number(std::max(0, m_cmbMode->currentIndex())));
}

GuardTourLines TfrmGTShiftSet::UploadLinesFor(
    const SettingRow &row, bool deleting, const QList<SettingRow> &controllers, const CommandSender &sender)
{
    return ShiftLines(row, deleting, controllers, sender);
}

void TfrmGTShiftSet::bbnTimerNoClick()
{
    // A slot can also be called directly, without a click, so the disabled state is checked here
    // too. The table passed must be the one that this picker moves.
    if (m_bbnTimerNo->isEnabled())
        pickTag(this, QStringLiteral("TfrmSltGTTsData"), PortalisDB().GTTimerTable, m_bbnTimerNo);
}

void TfrmGTShiftSet::bbnRouteNoClick()
{
    if (m_bbnRouteNo->isEnabled())
        pickTag(this, QStringLiteral("TfrmSltGTRtData"), PortalisDB().GTRouteTable, m_bbnRouteNo);
}
