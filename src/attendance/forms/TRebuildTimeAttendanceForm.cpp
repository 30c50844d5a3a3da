/*
 * Lets the user choose what a rebuild of the daily attendance covers, and runs it. The constructor
 * builds the controls, then FormCreate loads the stored choices and replays them through the click
 * handlers, which keep dependent controls in step. OK turns the controls into an
 * AttendanceRunOptions, hands it to an AttendanceEngine and shows its progress in two labels while
 * the engine works inside the same call. The choices are stored after a run, also one that ended
 * in a table error, but not after an invalid entry or a "No".
 */
#include "attendance/forms/TRebuildTimeAttendanceForm.h"

#include "attendance/AttendanceEngine.h"
#include "attendance/forms/TShowMsgFrom.h"
#include "attendance/forms/TViewListForm.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "store/MessageService.h"
#include "store/RefusedWrite.h"
#include "store/Station.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/Translate.h"
#include "ui/ApplyLanguage.h"
#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"
#include "ui/RadioGroup.h"
#include "ui/SectionWidth.h"
#include "ui/TSltTagDescForm.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("Attendance");
// Starting captions of the two card buttons, and the range used if "Don't Care" is cleared and no
// card is picked. Ten digits each, so that comparing them as text gives the order of their
// numbers.
const QString kFirstCard = QStringLiteral("0000000000");
const QString kLastCard = QStringLiteral("9999999999");
// These captions also mean "no selection": runOptions compares the button texts with their
// translation, so a change of wording has to keep both uses together.
const QString kAllShifts = QStringLiteral("All Shifts");
const QString kAllDepartments = QStringLiteral("All Departments");

QCheckBox *makeBox(QWidget *parent, const char *name, const char *caption)
{
    auto *box = new QCheckBox(QLatin1String(caption), parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QToolButton *makeClear(QWidget *parent, const char *name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(QStringLiteral("X"));
    button->setToolTip(kAllShifts);
    return button;
}

QDateEdit *makeDate(QWidget *parent, const char *name)
{
    auto *picker = new QDateEdit(parent);
    picker->setObjectName(QLatin1String(name));
    picker->setDateRange(QDate(1900, 1, 1), QDate(2099, 12, 31));
    picker->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    ShowEveryDate(picker);
    picker->setCalendarPopup(true);
    picker->setDate(Clock::current().today());
    return picker;
}

// Needs a current Station. The constructor gets here through FormCreate, so the station has to
// exist before the dialog is built.
IniFile &settings()
{
    return Station::current()->settings();
}

} // namespace

// FormCreate has to stay the last call: the handlers it runs reach into several groups, such as
// the shift boxes and the reader choice, and need all these controls to exist.
TRebuildTimeAttendanceForm::TRebuildTimeAttendanceForm(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("RebuildTimeAttendanceForm"));
    setWindowTitle(QStringLiteral("Daily Time Attendance Setting"));

    // "Process Date"
    auto *dates = new QGroupBox(QStringLiteral("Process Date"), this);
    m_fromDate = makeDate(dates, "FromDate");
    m_toDate = makeDate(dates, "ToDate");
    auto *datesLayout = new QGridLayout(dates);
    datesLayout->addWidget(new QLabel(QStringLiteral("From"), dates), 0, 0);
    datesLayout->addWidget(m_fromDate, 0, 1);
    datesLayout->addWidget(new QLabel(QStringLiteral("To"), dates), 1, 0);
    datesLayout->addWidget(m_toDate, 1, 1);

    // "Card Selection"
    auto *cards = new QGroupBox(QStringLiteral("Card Selection"), this);
    m_startCard = makeButton(cards, "StartCard", kFirstCard);
    m_startCard->setProperty("tag", 0);
    m_endCard = makeButton(cards, "EndCard", kLastCard);
    m_endCard->setProperty("tag", 1);
    m_allCard = makeBox(cards, "chbAllCard", "Don't Care");
    m_allCard->setChecked(true);
    m_startCard->setEnabled(false);
    m_endCard->setEnabled(false);
    auto *cardsLayout = new QHBoxLayout(cards);
    cardsLayout->addWidget(m_startCard);
    cardsLayout->addWidget(m_endCard);
    cardsLayout->addWidget(m_allCard);

    // "Department" and "Working Shift"
    auto *dept = new QGroupBox(QStringLiteral("Department"), this);
    m_deptName = makeButton(dept, "DeptName", kAllDepartments);
    m_clrDept = makeClear(dept, "spbClrDept");
    auto *deptLayout = new QHBoxLayout(dept);
    deptLayout->addWidget(m_deptName, 1);
    deptLayout->addWidget(m_clrDept);
    auto *shift = new QGroupBox(QStringLiteral("Working Shift"), this);
    m_shiftName = makeButton(shift, "ShiftName", kAllShifts);
    m_clrShift = makeClear(shift, "spbClrShift");
    auto *shiftLayout = new QHBoxLayout(shift);
    shiftLayout->addWidget(m_shiftName, 1);
    shiftLayout->addWidget(m_clrShift);

    // "Transaction Captured From" and "Process Transaction Option"
    m_tranOpt = new RadioGroup(QStringLiteral("Transaction Captured From"), this);
    m_tranOpt->setObjectName(QStringLiteral("grbTranOpt"));
    m_tranOpt->setItems({ QStringLiteral("In Reader Only"), QStringLiteral("In and Out Reader") });
    auto *doorBox = new QGroupBox(QStringLiteral("Process Transaction Option"), this);
    m_doorSel = new RadioGroup(QString(), doorBox);
    m_doorSel->setObjectName(QStringLiteral("grbDoorSel"));
    m_doorSel->setItems({ QStringLiteral("All Doors"), QStringLiteral("Selected Doors") });
    m_showList = makeButton(doorBox, "ShowListButton", QStringLiteral("&Door List"));
    m_showList->setVisible(false);
    auto *doorLayout = new QHBoxLayout(doorBox);
    doorLayout->addWidget(m_doorSel, 1);
    doorLayout->addWidget(m_showList);

    // "Rebuild Transaction Options"
    auto *rebuild = new QGroupBox(QStringLiteral("Rebuild Transaction Options"), this);
    m_normShift = makeBox(rebuild, "chbNormShift", "Normal Working Hour");
    m_niteShift = makeBox(rebuild, "chbXNiteShift", "OverNight Shift");
    m_overShift = makeBox(rebuild, "chbXOverShift", "CrossOver Shift");
    // Starts hidden and appears only while both other shift boxes are ticked; chbNormShiftClick
    // switches it.
    m_overShift->setVisible(false);
    m_rebuildBtn = makeButton(rebuild, "RebuildBtn", QStringLiteral("More &Info."));
    auto *rebuildLayout = new QVBoxLayout(rebuild);
    // The casts give the list a single element type; a braced list of different pointer types
    // would not compile in this loop.
    for (QWidget *w : { static_cast<QWidget *>(m_normShift), static_cast<QWidget *>(m_niteShift),
             static_cast<QWidget *>(m_overShift), static_cast<QWidget *>(m_rebuildBtn) })
        rebuildLayout->addWidget(w);

    // "OT Process Options"
    auto *ot = new QGroupBox(QStringLiteral("OT Process Options"), this);
    m_chbEI = makeBox(ot, "chbEI", "Early In");
    m_chbEO = makeBox(ot, "chbEO", "Early Out");
    m_chbLI = makeBox(ot, "chbLI", "Late In");
    m_chbLO = makeBox(ot, "chbLO", "Late Out");
    m_chbNWD = makeBox(ot, "chbNWD", "Non-Working Day");
    m_chbLB = makeBox(ot, "chbLB", "Meal Break");
    m_chbEIwMWT = makeBox(ot, "chbEIwMWT", "Include Early In (with Min. Work Time)");
    m_chbEIwoMWT = makeBox(ot, "chbEIwoMWT", "Include Early In (without Min. Work Time)");
    auto *otLayout = new QGridLayout(ot);
    otLayout->addWidget(m_chbEI, 0, 0);
    otLayout->addWidget(m_chbEO, 0, 1);
    otLayout->addWidget(m_chbLI, 1, 0);
    otLayout->addWidget(m_chbLO, 1, 1);
    otLayout->addWidget(m_chbNWD, 2, 0);
    otLayout->addWidget(m_chbLB, 2, 1);
    otLayout->addWidget(m_chbEIwMWT, 3, 0, 1, 2);
    otLayout->addWidget(m_chbEIwoMWT, 4, 0, 1, 2);

    // The bottom panel.
    m_label3 = new QLabel(QStringLiteral("Process :"), this);
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_label1 = new QLabel(QStringLiteral("Ready .."), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_ok = makeButton(this, "OKBtn", QStringLiteral("&OK"));
    m_ok->setDefault(true);
    m_cancel = makeButton(this, "CancelBtn", QStringLiteral("&Cancel"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_label3);
    bottom->addWidget(m_label1, 1);
    bottom->addWidget(m_ok);
    bottom->addWidget(m_cancel);

    auto *grid = new QGridLayout;
    grid->addWidget(dates, 0, 0);
    grid->addWidget(cards, 0, 1);
    grid->addWidget(dept, 1, 0);
    grid->addWidget(shift, 1, 1);
    grid->addWidget(m_tranOpt, 2, 0);
    grid->addWidget(doorBox, 2, 1);
    grid->addWidget(rebuild, 3, 0);
    grid->addWidget(ot, 3, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(bottom);

    // A check box sends clicked for a user's click but not for setChecked. Code that ticks a box
    // therefore has to call the handler itself, which is what tick does.
    connect(m_ok, &QPushButton::clicked, this, &TRebuildTimeAttendanceForm::OKBtnClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_tranOpt, &RadioGroup::clicked, this, &TRebuildTimeAttendanceForm::grbTranOptClick);
    connect(m_doorSel, &RadioGroup::clicked, this, &TRebuildTimeAttendanceForm::grbDoorSelClick);
    connect(m_normShift, &QCheckBox::clicked, this, [this] { chbNormShiftClick(m_normShift); });
    connect(m_niteShift, &QCheckBox::clicked, this, [this] { chbNormShiftClick(m_niteShift); });
    connect(m_showList, &QPushButton::clicked, this, &TRebuildTimeAttendanceForm::ShowListButtonClick);
    connect(m_startCard, &QPushButton::clicked, this, [this] { StartCardClick(0); });
    connect(m_endCard, &QPushButton::clicked, this, [this] { StartCardClick(1); });
    connect(m_allCard, &QCheckBox::clicked, this, &TRebuildTimeAttendanceForm::chbAllCardClick);
    connect(m_shiftName, &QPushButton::clicked, this, &TRebuildTimeAttendanceForm::ShiftNameClick);
    connect(m_clrShift, &QToolButton::clicked, this, &TRebuildTimeAttendanceForm::spbClrShiftClick);
    connect(m_deptName, &QPushButton::clicked, this, &TRebuildTimeAttendanceForm::DeptNameClick);
    connect(m_clrDept, &QToolButton::clicked, this, &TRebuildTimeAttendanceForm::spbClrDeptClick);
    connect(m_chbEI, &QCheckBox::clicked, this, &TRebuildTimeAttendanceForm::chbEIClick);
    connect(m_rebuildBtn, &QPushButton::clicked, this, &TRebuildTimeAttendanceForm::RebuildBtnClick);

    FormCreate();
}

// ---------------------------------------------------------------- creation and settings

void TRebuildTimeAttendanceForm::tick(QCheckBox *box)
{
    // A box that is already ticked is left alone and its handler does not run again.
    if (box->isChecked())
        return;
    box->setChecked(true);
    if (box == m_normShift || box == m_niteShift)
        chbNormShiftClick(box);
    else if (box == m_chbEI)
        chbEIClick();
    else if (box == m_allCard)
        chbAllCardClick();
}

// Works in three steps: read all values, write them back, then set the controls. The handlers run
// in the last step may change other controls, so the values are held in locals and do not depend
// on what the controls show meanwhile.
void TRebuildTimeAttendanceForm::FormCreate()
{
    const IniFile &ini = settings();
    const auto read = [&](const char *key, int def) { return ini.readInteger(kSection, QLatin1String(key), def); };
    const int transactFrom = read("TransactFrom", 0);
    const int option = read("RebuildOption", 0);
    const int doorSelection = read("DoorSelection", 0);
    // The order counts. Ticking Early In runs chbEIClick, which sets the "without" box to the
    // state of the "with" box, so these two come after it. With OTEI 1, OTEIwMWT 0 and OTEIwoMWT
    // 1, the last box is first cleared and then ticked; with OTEI at the end its tick would be
    // lost.
    const struct
    {
        const char *key;
        int def;
        QCheckBox *box;
    } ot[] = { { "OTEI", 1, m_chbEI }, { "OTEO", 0, m_chbEO }, { "OTLI", 0, m_chbLI }, { "OTLO", 1, m_chbLO },
        { "OTLB", 0, m_chbLB }, { "OTNWD", 0, m_chbNWD }, { "OTEIwMWT", 1, m_chbEIwMWT },
        { "OTEIwoMWT", 0, m_chbEIwoMWT } };
    int values[8];
    for (int i = 0; i < 8; ++i)
        values[i] = read(ot[i].key, ot[i].def);

    // Writing back what was read puts the defaults of absent keys into the settings, so that all
    // eleven keys are there once the dialog has been built.
    IniFile &out = settings();
    out.writeInteger(kSection, QStringLiteral("TransactFrom"), transactFrom);
    out.writeInteger(kSection, QStringLiteral("RebuildOption"), option);
    out.writeInteger(kSection, QStringLiteral("DoorSelection"), doorSelection);
    for (int i = 0; i < 8; ++i)
        out.writeInteger(kSection, QLatin1String(ot[i].key), values[i]);
    out.save();

    // Setting a control runs its handler, as a click would.
    if (transactFrom >= 0 && transactFrom < m_tranOpt->count()) {
        m_tranOpt->setItemIndex(transactFrom);
        grbTranOptClick();
    }
    if (doorSelection >= 0 && doorSelection < m_doorSel->count()) {
        m_doorSel->setItemIndex(doorSelection);
        grbDoorSelClick();
    }
    // The reverse of rebuildOption. For 2 and 3 the second tick finds both boxes set, which shows
    // the CrossOver box and checks the reader choice: a stored TransactFrom of 0 is then moved to
    // 1, with the message. Another number, such as -1, leaves both boxes clear.
    switch (option) {
    case 0:
        tick(m_normShift);
        break;
    case 1:
        tick(m_niteShift);
        break;
    case 2:
    case 3:
        tick(m_normShift);
        tick(m_niteShift);
        m_overShift->setChecked(option == 3);
        break;
    default:
        break;
    }
    for (int i = 0; i < 8; ++i)
        if (values[i] == 1)
            tick(ot[i].box);

    // The door list is read once per dialog. The list window and the run options both take it from
    // m_doorList, so what the user sees is what a run gets.
    AttendanceEngine engine(*Station::current());
    m_doorList = engine.AttendanceDoorList();
}

void TRebuildTimeAttendanceForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show event comes from the window system, for example when a minimized window
    // is restored. Skipping it keeps the dates the user has chosen.
    if (!event->spontaneous())
        FormShow();
}

// Each opening starts with today in both dates. The title is kept before ApplyLanguage runs, for
// the caption of the information window.
void TRebuildTimeAttendanceForm::FormShow()
{
    m_caption = windowTitle();
    m_fromDate->setDate(Clock::current().today());
    m_toDate->setDate(Clock::current().today());
    ApplyLanguage(this);
}

// The keys have to be the ones FormCreate reads. A ticked box is stored as 1, the one value
// FormCreate takes as a tick. OKBtnClick calls this only with a valid shift choice, so
// RebuildOption is not stored as -1 from there.
void TRebuildTimeAttendanceForm::writeSettings()
{
    IniFile &ini = settings();
    ini.writeInteger(kSection, QStringLiteral("TransactFrom"), m_tranOpt->itemIndex());
    ini.writeInteger(kSection, QStringLiteral("RebuildOption"), rebuildOption());
    ini.writeInteger(kSection, QStringLiteral("DoorSelection"), m_doorSel->itemIndex());
    const struct
    {
        const char *key;
        QCheckBox *box;
    } ot[] = { { "OTEI", m_chbEI }, { "OTEO", m_chbEO }, { "OTLI", m_chbLI }, { "OTLO", m_chbLO }, { "OTLB", m_chbLB },
        { "OTNWD", m_chbNWD }, { "OTEIwMWT", m_chbEIwMWT }, { "OTEIwoMWT", m_chbEIwoMWT } };
    for (const auto &o : ot)
        ini.writeInteger(kSection, QLatin1String(o.key), o.box->isChecked() ? 1 : 0);
    ini.save();
}

// ---------------------------------------------------------------- the rebuild

int TRebuildTimeAttendanceForm::rebuildOption() const
{
    // Normal alone gives 0, night alone 1, both 2, and both with CrossOver 3; neither gives -1,
    // which OKBtnClick refuses. The CrossOver tick counts only when both are set, so a tick left
    // on the hidden box has no effect.
    const bool normal = m_normShift->isChecked();
    const bool night = m_niteShift->isChecked();
    if (normal && night)
        return m_overShift->isChecked() ? 3 : 2;
    if (night)
        return 1;
    if (normal)
        return 0;
    return -1;
}

// Takes a snapshot of the controls and changes none of them. With nothing chosen in a radio group,
// the index is not 1 and the first meaning applies: In Reader Only, or all doors.
AttendanceRunOptions TRebuildTimeAttendanceForm::runOptions() const
{
    AttendanceRunOptions o;
    o.rebuildOption = rebuildOption();
    o.source = m_tranOpt->itemIndex() == 1 ? TransactionSource::InAndOutReader : TransactionSource::InReaderOnly;
    o.doors = m_doorSel->itemIndex() == 1 ? DoorChoice::SelectedDoors : DoorChoice::AllDoors;
    o.attendanceDoors = m_doorList;
    o.overTime.OTEI = m_chbEI->isChecked();
    o.overTime.OTEO = m_chbEO->isChecked();
    o.overTime.OTLI = m_chbLI->isChecked();
    o.overTime.OTLO = m_chbLO->isChecked();
    o.overTime.OTLB = m_chbLB->isChecked();
    o.overTime.OTNWD = m_chbNWD->isChecked();
    o.overTime.OTEIwMWT = m_chbEIwMWT->isChecked();
    o.overTime.OTEIwoMWT = m_chbEIwoMWT->isChecked();
    // Year first and zero-padded, so the text order of these dates is their calendar order.
    o.fromDate = m_fromDate->date().toString(QStringLiteral("yyyy/MM/dd"));
    o.toDate = m_toDate->date().toString(QStringLiteral("yyyy/MM/dd"));
    // With "Don't Care" ticked the card range stays as AttendanceRunOptions sets it, whatever the
    // disabled buttons show.
    if (!m_allCard->isChecked()) {
        o.firstCard = m_startCard->text();
        o.lastCard = m_endCard->text();
    }
    // The selection rule: the two "all" captions select everyone.
    if (m_shiftName->text() != Translate(kAllShifts))
        o.shiftName = m_shiftName->text();
    // The comparison uses the translated caption because that is the text the clear buttons put
    // back.
    if (m_deptName->text() != Translate(kAllDepartments))
        o.deptName = m_deptName->text();
    return o;
}

// Called by the engine in two ways. Without a date and a card it announces a new step, which is
// painted at once because the run does not return to the event loop in between. Otherwise it
// reports one item of the current step, and only the second label changes.
void TRebuildTimeAttendanceForm::showProgress(const QString &step, const QString &date, const QString &cardNo)
{
    if (date.isEmpty() && cardNo.isEmpty()) {
        m_label3->setText(
            Translate(QStringLiteral("Process :")) + QLatin1Char(' ') + Translate(step) + QStringLiteral("..."));
        m_label1->clear();
        m_label3->repaint();
        m_label1->repaint();
        return;
    }
    if (step == QLatin1String("Updating"))
        m_label1->setText(Translate(step) + QLatin1Char(' ') + date + QLatin1Char(' ') + cardNo);
    else
        m_label1->setText(Translate(QStringLiteral("Date :")) + QLatin1Char(' ') + date + QLatin1Char(' ')
            + Translate(QStringLiteral("Card No :")) + QLatin1Char(' ') + cardNo + QString(9, QLatin1Char(' ')));
    // Painting every item would cost more than the item.
    if (++m_progressItems % 256 == 0)
        m_label1->repaint();
}

// The whole run happens inside this click. The objects declared along the way undo their work in
// reverse order on each way out: the buttons are enabled again first, then the dialog closes.
void TRebuildTimeAttendanceForm::OKBtnClick()
{
    // Closes the dialog on each way out, after an invalid entry or a "No" as well. An accepted
    // result therefore does not tell the caller that a rebuild took place.
    struct Closer
    {
        QDialog *dialog;
        ~Closer() { dialog->accept(); }
    } closer { this };

    if (rebuildOption() < 0) {
        ShowError(QStringLiteral("Invalid data entry!"), this);
        return;
    }
    if (AskYesNo(ProductName(), { QStringLiteral("Confirm to rebuild the records?"), QString() }, 3, this) != mrYes)
        return;
    // Read before events are processed below, so that the run uses the choices as they stood when
    // the user confirmed.
    const AttendanceRunOptions options = runOptions();

    m_ok->setEnabled(false);
    m_cancel->setEnabled(false);
    // A destructor enables the buttons again, so this also happens when an exception other than
    // DbfError leaves the method.
    struct Enabler
    {
        QPushButton *ok;
        QPushButton *cancel;
        ~Enabler()
        {
            ok->setEnabled(true);
            cancel->setEnabled(true);
        }
    } enabler { m_ok, m_cancel };
    // Lets the disabled buttons be painted before the long call starts.
    QCoreApplication::processEvents();

    AttendanceEngine engine(*Station::current());
    engine.setOptions(options);
    // Starts the count of showProgress anew, so that items 256, 512 and so on of this run are
    // painted at once.
    m_progressItems = 0;
    engine.setProgress(
        [this](const QString &step, const QString &date, const QString &cardNo) { showProgress(step, date, cardNo); });
    // Set up before the rebuild and told after it, so that it covers the whole run on these two
    // tables.
    const RefusedWrites refused({ QStringLiteral("Kx7DTIME.DBF"), QStringLiteral("Kx7WTIME.DBF") });
    try {
        engine.Rebuild();
    } catch (const DbfError &error) {
        // Another station rebuilding its days has the work table open.
        TellTableError(error, QStringLiteral("the days were not rebuilt."), this);
    }
    // The days after the range whose files gave their nights no time out.
    if (!engine.UnreadableFiles().isEmpty())
        ShowMessageBox(ProductName(), { QStringLiteral("Error :"), engine.UnreadableFiles().join(u'\n') }, 1, this);
    refused.tell(this);
    // Also reached after a DbfError, since the catch above only reports it and goes on.
    writeSettings();
}

// ---------------------------------------------------------------- handlers

void TRebuildTimeAttendanceForm::grbTranOptClick()
{
    // "Shown" as the form designs it, whether or not the form is on screen yet.
    const bool needsOut = (!m_niteShift->isHidden() && m_niteShift->isChecked())
        || (!m_overShift->isHidden() && m_overShift->isChecked());
    // Reached from a click on the group, from FormCreate and from chbNormShiftClick. The hidden
    // tests matter because the CrossOver box keeps its tick when it is hidden, and such a tick
    // must not force the reader choice.
    if (needsOut && m_tranOpt->itemIndex() == 0) {
        ShowError(QStringLiteral("OverNight\\CrossOver Shift requires In and Out Reader!"), this);
        m_tranOpt->setItemIndex(1);
    }
}

void TRebuildTimeAttendanceForm::chbNormShiftClick(QCheckBox *clicked)
{
    // Serves both shift boxes: the one not clicked is the other, so the outcome does not depend on
    // which was ticked first.
    QCheckBox *other = clicked == m_normShift ? m_niteShift : m_normShift;
    if (clicked->isChecked() && other->isChecked()) {
        grbTranOptClick();
        m_overShift->setVisible(true);
    } else {
        m_overShift->setVisible(false);
    }
}

void TRebuildTimeAttendanceForm::grbDoorSelClick()
{
    // The door list button is of use only with "Selected Doors", the second item.
    m_showList->setVisible(m_doorSel->itemIndex() == 1);
}

void TRebuildTimeAttendanceForm::ShowListButtonClick()
{
    // exec keeps the list window modal, so this form cannot be changed while it is open.
    TViewListForm form(m_doorList, this);
    form.exec();
}

void TRebuildTimeAttendanceForm::StartCardClick(int tag)
{
    // Without a pick both buttons keep their cards.
    QString cardNo;
    if (!PickCardUser(this, QStringLiteral("I_CARDNO"), 0, cardNo))
        return;
    // A new start card also becomes the end card, so one pick selects a single card; a range needs
    // the end card picked afterwards.
    if (tag == 0) {
        m_startCard->setText(cardNo);
        m_endCard->setText(cardNo);
        return;
    }
    m_endCard->setText(cardNo);
    // Keeps the start at or below the end by swapping. With a start of "0000000050" and
    // "0000000020" picked as the end, the range becomes 20 to 50. The comparison is by text, so it
    // follows the numbers only while the cards have the same length.
    if (m_startCard->text() > m_endCard->text()) {
        const QString start = m_startCard->text();
        m_startCard->setText(m_endCard->text());
        m_endCard->setText(start);
    }
}

void TRebuildTimeAttendanceForm::chbAllCardClick()
{
    // The buttons only lose or regain their use; their cards stay and apply again once "Don't
    // Care" is cleared.
    const bool enabled = !m_allCard->isChecked();
    m_startCard->setEnabled(enabled);
    m_endCard->setEnabled(enabled);
}

void TRebuildTimeAttendanceForm::ShiftNameClick()
{
    // The selection window is opened by its registered name and hands nothing back directly: the
    // choice is the record on which the shared shift table stands afterwards. If the opener
    // returns false, or the table is closed or without a record, the old shift stays.
    if (!OpenRegistered(QStringLiteral("TfrmSltWSData"), this))
        return;
    StationTable &shifts = Station::current()->portalisDB().TimeAttSettingListTable;
    if (shifts.isOpen() && shifts.hasRecord())
        m_shiftName->setText(shifts.fieldByName(QStringLiteral("T_NAME")).asString());
}

void TRebuildTimeAttendanceForm::spbClrShiftClick()
{
    m_shiftName->setText(Translate(kAllShifts));
}

void TRebuildTimeAttendanceForm::DeptNameClick()
{
    // Gives the current caption to the window; without a result the old department stays.
    if (const std::optional<QString> name
        = TSltTagDescForm::Pick(TSltTagDescForm::List::Departments, m_deptName->text(), this))
        m_deptName->setText(*name);
}

void TRebuildTimeAttendanceForm::spbClrDeptClick()
{
    m_deptName->setText(Translate(kAllDepartments));
}

void TRebuildTimeAttendanceForm::chbEIClick()
{
    // Early In governs the two boxes that refine it: without it the first is cleared and disabled.
    if (m_chbEI->isChecked()) {
        m_chbEIwMWT->setEnabled(true);
    } else {
        m_chbEIwMWT->setChecked(false);
        m_chbEIwMWT->setEnabled(false);
    }
    // The "without" box then takes both tick and enabled state from the "with" box. Turning Early
    // In off clears both. Turning it on enables both but ticks neither by itself.
    m_chbEIwoMWT->setChecked(m_chbEIwMWT->isChecked());
    m_chbEIwoMWT->setEnabled(m_chbEIwMWT->isEnabled());
}

void TRebuildTimeAttendanceForm::RebuildBtnClick()
{
    // m_caption is filled by FormShow, so the title is complete once the dialog has been shown.
    TShowMsgFrom form(this);
    form.setWindowTitle(
        m_caption + QStringLiteral("(") + Translate(QStringLiteral("Information")) + QStringLiteral(")"));
    form.exec();
}
