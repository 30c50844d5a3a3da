/*
 * Reports on, exports and rebuilds the transaction log day files selected in the list. The
 * criteria come together in m_filter: the pickers write their ticks straight into it, and
 * prepareFilter adds the window, the ranges and the on/off switches just before a report or an
 * export. A report goes through a work table to a preview, an export writes one CSV per day file
 * after asking for its name, and a rebuild ignores the criteria. m_lastQueryHasRecords, set by a
 * click in the list or by a report run, decides whether Export is available.
 */
#include "logs/TLogRptForm.h"

#include "comm/commsys/TCommSys.h"
#include "dbase/DbfError.h"
#include "dbase/DbfTable.h"
#include "logs/DayFileChooser.h"
#include "logs/DayFileRebuild.h"
#include "logs/LogReportParts.h"
#include "logs/TCheckItemForm.h"
#include "logs/TR_logForm.h"
#include "logs/TransLogReport.h"
#include "store/ExportText.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/RefusedWrite.h"
#include "store/ReportHeader.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "store/TextUtils.h"
#include "store/Translate.h"
#include "ui/ApplyLanguage.h"
#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"
#include "ui/ReportSelection.h"
#include "ui/TSelectTransactionTypeForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>

namespace {

template<class W> W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    return named(new QPushButton(caption, parent), name);
}

// Creates the box and ties it to the controls it overrules, so no filter row can get one without
// the other. Elsewhere in the form a ticked box means that its filter is off.
QCheckBox *dontCare(QWidget *parent, const char *name, const QList<QWidget *> &controls)
{
    QCheckBox *box = MakeDontCareBox(parent, name, 0);
    BindDontCare(box, controls);
    return box;
}

// Dereferences the current station directly, so one must exist before the form is shown or any of
// its buttons is used.
Station &station()
{
    return *Station::current();
}

} // namespace

TLogRptForm::TLogRptForm(QWidget *owner)
    : DayFileReportForm(
        owner, QStringLiteral("LogRptForm"), QStringLiteral("Transaction Log Report"), "SourceDriveComboBox")
{
    connect(m_files, &QListWidget::itemClicked, this, &TLogRptForm::SourceFileListBoxClick);

    auto *criteria = new QGroupBox(QStringLiteral("Detail"), this);
    auto *grid = new QGridLayout(criteria);
    m_startCard = MakeCardBoundButton(criteria, "bbnStartCard", 0, false);
    m_endCard = MakeCardBoundButton(criteria, "bbnEndCard", 0, true);
    m_allCard = dontCare(criteria, "AllCardBox", { m_startCard, m_endCard });
    m_startName = button(criteria, "bbnStartName", QStringLiteral("Unlisted User"));
    m_endName = button(criteria, "bbnEndName", QStringLiteral("Unlisted User"));
    m_allName = dontCare(criteria, "AllNameBox", { m_startName, m_endName });
    auto *trnType = button(criteria, "bbnTrnType", QStringLiteral("All Transactions"));
    m_allTypes = dontCare(criteria, "TransSelectAll", { trnType });
    auto *depart = button(criteria, "bbnDepart", QStringLiteral("All Departments"));
    m_allDepart = dontCare(criteria, "DepartSelectAll", { depart });
    auto *title = button(criteria, "bbnTitle", QStringLiteral("All Job Titles"));
    m_allJob = dontCare(criteria, "JobSelectAll", { title });
    auto *controller = button(criteria, "bbnController", QStringLiteral("All Controllers"));
    m_allCtrl = dontCare(criteria, "CtrlSelectAll", { controller });
    auto *door = button(criteria, "bbnDoor", QStringLiteral("All Doors"));
    m_allDoor = dontCare(criteria, "DoorSelectAll", { door });
    // Counted up in the last addWidget of each line, so the order of the code is the order on
    // screen: cards in row 0, names in 1, types in 2, and the four list filters in 3 to 6.
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Card No"), criteria), row, 0);
    grid->addWidget(m_startCard, row, 1);
    grid->addWidget(m_endCard, row, 2);
    grid->addWidget(m_allCard, row++, 3);
    grid->addWidget(new QLabel(QStringLiteral("Staff Name"), criteria), row, 0);
    grid->addWidget(m_startName, row, 1);
    grid->addWidget(m_endName, row, 2);
    grid->addWidget(m_allName, row++, 3);
    grid->addWidget(new QLabel(QStringLiteral("Transaction Type"), criteria), row, 0);
    grid->addWidget(trnType, row, 1, 1, 2);
    grid->addWidget(m_allTypes, row++, 3);
    // These four filters get no label in column 0; their button captions say what they select.
    for (auto [b, box] : { std::pair { depart, m_allDepart }, std::pair { title, m_allJob },
             std::pair { controller, m_allCtrl }, std::pair { door, m_allDoor } }) {
        grid->addWidget(b, row, 1, 1, 2);
        grid->addWidget(box, row++, 3);
    }
    m_sortBy = named(new QComboBox(criteria), "cmbSortBy");
    m_sortBy->addItems(
        { QStringLiteral("Transaction Time"), QStringLiteral("Transaction Type"), QStringLiteral("Card No"),
            QStringLiteral("Department"), QStringLiteral("Job Title"), QStringLiteral("Door Name") });
    m_sortBy->hide();
    auto *sortLabel = named(new QLabel(QStringLiteral("Sort By:"), criteria), "lblSortBy");
    sortLabel->hide();

    // Each range object owns the choice behind its pair of buttons, and prepareFilter reads it
    // back through from() and to(). The flag true marks the lower end, false the upper.
    m_cards = new ReportRange(ReportRange::CardNo, m_startCard, m_endCard, this);
    m_cards->connectPicker(m_startCard, true);
    m_cards->connectPicker(m_endCard, false);
    m_names = new ReportRange(ReportRange::StaffName, m_startName, m_endName, this);
    m_names->connectPicker(m_startName, true);
    m_names->connectPicker(m_endName, false);
    connect(trnType, &QPushButton::clicked, this, &TLogRptForm::bbnTrnTypeClick);
    connect(depart, &QPushButton::clicked, this, &TLogRptForm::bbnDepartClick);
    connect(title, &QPushButton::clicked, this, &TLogRptForm::bbnTitleClick);
    connect(controller, &QPushButton::clicked, this, &TLogRptForm::bbnControllerClick);
    connect(door, &QPushButton::clicked, this, &TLogRptForm::bbnDoorClick);

    m_close = button(this, "bbnClose", QStringLiteral("&Close"));
    auto *preview = button(this, "bbnPreview", QStringLiteral("&Preview"));
    m_report = button(this, "bbnReport", QStringLiteral("&Report"));
    auto *rebuild = button(this, "bbnRebuild", QStringLiteral("Re&build"));
    m_export = button(this, "bbnExportLog", QStringLiteral("&Export"));
    // Stays off until a clicked file or a finished report run is found to have records.
    m_export->setEnabled(false);
    connect(m_close, &QPushButton::clicked, this, &TLogRptForm::bbnCloseClick);
    connect(preview, &QPushButton::clicked, this, &TLogRptForm::bbnPreviewClick);
    connect(m_report, &QPushButton::clicked, this, &TLogRptForm::bbnReportClick);
    connect(rebuild, &QPushButton::clicked, this, &TLogRptForm::bbnRebuildClick);
    connect(m_export, &QPushButton::clicked, this, &TLogRptForm::bbnExportLogClick);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : { m_close, preview, m_report, rebuild, m_export })
        buttons->addWidget(b);
    layOut(criteria, buttons);
    m_copyBar = named(new QProgressBar(m_progressPanel), "CopyBar");
    // The panel must already have its layout at this point, as the bar is added to that and not to
    // a new one.
    m_progressPanel->layout()->addWidget(m_copyBar);
}

TLogRptForm::~TLogRptForm() = default;

void TLogRptForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window system shows the form again when a window that covered it
    // closes (a preview, a box): that is no new opening, and the operator's
    // file selection stays.
    if (event->spontaneous())
        return;
    // Reading the lists again drops the ticks set in them during an earlier opening. The
    // transaction types are not reloaded here and keep theirs.
    loadNameLists();
    m_sortBy->setCurrentIndex(0);
    m_chooser->setFolder(station().filePath(QStringLiteral("LOGDATA")));
    ApplyLanguage(this);
}

void TLogRptForm::loadNameLists()
{
    TPortalisDB &db = station().portalisDB();
    // Pairs each station table with the filter list it feeds, so all four are read by the same
    // loop through their T_NAME field.
    const std::pair<StationTable *, TransLogFilter::NameList *> lists[]
        = { { &db.DepartTable, &m_filter.departments }, { &db.JobTable, &m_filter.jobs },
              { &db.ControllerTable, &m_filter.controllers }, { &db.DoorTable, &m_filter.doors } };
    for (auto [component, list] : lists) {
        // Emptied before the table is opened, so a failed open cannot leave the names of the
        // previous opening behind.
        list->entries.clear();
        try {
            // A handle of its own in the component's order, so the shared
            // component keeps its row.
            DbfTable t;
            // A table without a known definition is opened with no index definitions instead of
            // being passed over.
            const TableDef *def = FindTableDef(component->fileName());
            t.open(component->fileFolder(), component->fileName(), def ? def->indexes : DbfIndexDefs {},
                DbfTable::ReadOnly);
            // Sets the order of the names, and with it the positions by which editNameList carries
            // ticks back.
            t.setIndex(component->indexName());
            for (t.first(); !t.eof(); t.next())
                list->entries << TransLogFilter::Entry { t.fieldByName(QStringLiteral("T_NAME")).asString(), false };
        } catch (const DbfError &) {
            // A missing table gives an empty list.
        }
    }
}

void TLogRptForm::SourceFileListBoxClick()
{
    // Switched off first, so that Export stays unavailable when there is no current item.
    m_export->setEnabled(false);
    QListWidgetItem *item = m_files->currentItem();
    if (!item)
        return;
    // The day file itself is queried on each click, and the result is kept because
    // bbnExportLogClick checks it once more.
    m_lastQueryHasRecords = TransLogReport::hasRecords(m_chooser->path(item->text()));
    m_export->setEnabled(m_lastQueryHasRecords);
    // Only today's file brings up the question. The answer decides no more than whether the file
    // stays selected: anything but Yes takes it out of the selection again.
    if (IsTodayLogFileName(item->text())
        && AskYesNo(ProductName(),
               { QStringLiteral("Current transaction log is selected."),
                   QStringLiteral("Confirm to suspend the background data retrieving process?") },
               0, this)
            != mrYes)
        item->setSelected(false);
}

void TLogRptForm::spinEditExit(QSpinBox *edit)
{
    m_time.restoreBlank(edit, this);
}

// Must succeed before m_filter is used for a run. When the time window is refused it returns false
// before changing the filter, and the caller has to stop.
bool TLogRptForm::prepareFilter()
{
    if (!windowChecked())
        return false;
    m_filter.setWindow(m_time.shh->value(), m_time.smm->value(), m_time.ehh->value(), m_time.emm->value());
    // The boxes say "don't care", so every switch is the negation of its box. The bounds are
    // copied even for a range that is off, and the ticks for types and lists are already in the
    // filter.
    m_filter.cardRangeOn = !m_allCard->isChecked();
    m_filter.cardFrom = m_cards->from();
    m_filter.cardTo = m_cards->to();
    m_filter.nameRangeOn = !m_allName->isChecked();
    m_filter.nameFrom = m_names->from();
    m_filter.nameTo = m_names->to();
    m_filter.typeFilterOn = !m_allTypes->isChecked();
    m_filter.departments.on = !m_allDepart->isChecked();
    m_filter.jobs.on = !m_allJob->isChecked();
    m_filter.controllers.on = !m_allCtrl->isChecked();
    m_filter.doors.on = !m_allDoor->isChecked();
    return true;
}

void TLogRptForm::showProgress(bool shown)
{
    m_progressPanel->setVisible(shown);
    // Fits the dialog to its contents again, since showing or hiding the panel changes the height
    // needed.
    adjustSize();
}

void TLogRptForm::bbnReportClick()
{
    // Shown before the criteria are checked, so the refusal below has to hide it again.
    showProgress(true);
    if (!prepareFilter()) {
        showProgress(false);
        return;
    }
    m_running = true;
    m_report->setEnabled(false);
    TPortalisDB &db = station().portalisDB();
    const QStringList paths = m_chooser->selectedPaths();
    TransLogReport::Run run;
    bool failed = false;
    try {
        // The shared component lets go of its table before fillWorkTable writes the new one in the
        // same folder.
        db.TransReportTable.close();
        // Qt draws a bar with the range 0 to 0 as an endless busy indicator; the lower limit of 1
        // avoids that when no file is selected.
        m_copyBar->setRange(0, qMax(1, int(paths.size())));
        run = TransLogReport::fillWorkTable(paths, m_filter, db.SysDataPath(), [this](int i, const QString &path) {
            m_copyBar->setValue(i);
            showReading(path);
        });
    } catch (const DbfError &e) {
        TellTableError(e, QStringLiteral("the report was not made."), this);
        failed = true;
    }
    // Placed after the catch, so the panel, the button and the flag are restored whether or not
    // the table could be written.
    showProgress(false);
    m_report->setEnabled(true);
    m_running = false;
    if (failed)
        return; // the work table's reason is told; no report of part of the rows
    tellUnread(run.unread);
    // Ends before the export state is touched, so a run that read nothing leaves the Export button
    // as it was. Files that could not be read have been told just above.
    if (run.read == 0) {
        ShowError(QStringLiteral("No file found!"), this);
        return;
    }
    // Export goes by the query the run opened last, as after a click in the list.
    m_lastQueryHasRecords = run.lastQueryHasRecords;
    m_export->setEnabled(m_lastQueryHasRecords);
    QThread::msleep(ReportPauseMs);
    try {
        const TableDef def = TransLogTableDef(QStringLiteral("Kx7REPORT"));
        // The distribution report uses a file of this name in this folder too, with other fields,
        // so the component is set up from scratch each time.
        db.TransReportTable.setDatabasePath(db.SysDataPath());
        db.TransReportTable.setTableName(QStringLiteral("Kx7REPORT.DBF"));
        db.TransReportTable.setIndexDefs(def.indexes);
        // The report takes its rows in the order of this index, which has to be among the
        // definitions set one line earlier.
        db.TransReportTable.setIndexName(QStringLiteral("I_FIELD"));
        db.TransReportTable.open();
        {
            // The block makes sure the report is gone before the table under it is closed.
            TR_logForm report(db.TransReportTable, this);
            SetReportHeader(report);
            report.Preview(this);
        }
        db.TransReportTable.close();
    } catch (const DbfError &e) {
        // The shared component is closed on this path as well, before the message box waits for an
        // answer.
        db.TransReportTable.close();
        ShowError(e.message(), this);
    }
}

// Handles the selected files one by one: read, ask for a target, filter, write. A failure or a
// cancelled dialog passes over that file only, and each file written gets its own completion
// message.
void TLogRptForm::bbnExportLogClick()
{
    if (!m_lastQueryHasRecords) {
        ShowMessageBox(ProductName(), { QStringLiteral("Error No record found!"), QString() }, 1, this);
        return;
    }
    if (!prepareFilter())
        return;
    const QString exportFolder = station().filePath(QStringLiteral("EXPORT"));
    // Creates the folder if needed, so the save dialog can open in it.
    QDir().mkpath(exportFolder);
    for (const QString &path : m_chooser->selectedPaths()) {
        QList<TransLogRecord> ranged;
        try {
            // Done before the save dialog, so a file that cannot be read is reported without first
            // asking for a name.
            ranged = TransLogReport::selectRanges(path, m_filter);
        } catch (const DbfError &e) {
            ShowError(e.message(), this);
            continue;
        }
        QFileDialog dialog(this);
        dialog.setObjectName(QStringLiteral("SDialogLog"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(QStringLiteral("Comma Separated Values File (*.CSV)"));
        dialog.setDefaultSuffix(QStringLiteral("CSV"));
        dialog.setDirectory(exportFolder);
        // Proposes the day file's own name with the extension exchanged, so a .DBF file is offered
        // as a .CSV of the same base name.
        dialog.selectFile(QFileInfo(path).completeBaseName() + QStringLiteral(".CSV"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            continue;
        const QString target = dialog.selectedFiles().first();
        // The default suffix is only added to a name that has none, so a typed "log.txt" gets this
        // far and is refused here. Case does not matter: "log.csv" passes.
        if (QFileInfo(target).suffix().toUpper() != QLatin1String("CSV")) {
            ShowError(QStringLiteral("Invalid file extension!"), this);
            continue;
        }
        // selectRanges has made the first cut; passes() now decides row by row which of those
        // records are written.
        QList<TransLogRecord> kept;
        for (const TransLogRecord &r : ranged)
            if (m_filter.passes(r))
                kept << r;
        try {
            // The second argument goes by the records in range, not by those kept: with the
            // setting on, 10 in range and none passing, it is still true.
            ExportText::writeFile(
                target, TransLogReport::csvLines(kept, station().globals().ExpoFileHeader && !ranged.isEmpty()));
        } catch (const std::exception &e) {
            ShowError(QString::fromLocal8Bit(e.what()), this);
            continue;
        }
        ShowInfo(QStringLiteral("Process completed!"), QString(), this);
    }
}

void TLogRptForm::bbnRebuildClick()
{
    Station &st = station();
    // Stays empty unless the communication object has been created; only then is st.comm() called,
    // and the work runs through it with the day files released. The lambda holds the station by
    // reference and is used only within this click.
    DayFileRebuild::Guard guard;
    if (st.creationOrder().contains(QStringLiteral("communication object")))
        guard = [&st](const std::function<void()> &work) { st.comm().RunWithDayFilesReleased(work); };
    DayFileRebuild rebuild(m_chooser->folder(), st.filePath(QStringLiteral("OLDDATA")), guard);

    // Counted beforehand because the number sets the length of the bar and also ends the loop:
    // with two files selected at positions 3 and 5, nothing after position 5 is visited.
    int selected = 0;
    for (int i = 0; i < m_files->count(); ++i)
        selected += m_files->item(i)->isSelected() ? 1 : 0;
    m_running = true;
    showProgress(true);
    m_copyBar->setRange(0, qMax(1, selected));
    bool failed = false;
    bool cutShort = false;
    int handled = 0;
    for (int i = 0; i < m_files->count() && handled < selected; ++i) {
        const QString name = m_files->item(i)->text();
        m_lblProgress->setText(Translate(QStringLiteral("Reindexing")) + QStringLiteral(" - ") + name);
        if (!m_files->item(i)->isSelected())
            continue;
        m_copyBar->setValue(++handled);
        // Lets the new file name and bar position be drawn before the rebuild occupies this
        // thread.
        QApplication::processEvents();
        if (!rebuild.rebuild(name)) {
            failed = true;
            ShowError(QStringLiteral("Process failed!"), this);
            // A file that could not be rebuilt (in use, a disk that refused
            // the copy) is told why; the file is as it was.
            if (!rebuild.refused())
                ShowError(rebuild.error(), this);
            // The first failure ends the whole run. Files handled before it remain rebuilt, and
            // those after it are not touched.
            break;
        }
        // A file cut short is told as it is met: the rebuilt file lacks its lost rows.
        for (const QString &note : rebuild.cutShort()) {
            ShowError(note, this);
            // A shortened file does not stop the loop, but it suppresses the completion message at
            // the end.
            cutShort = true;
        }
    }
    if (!failed && !cutShort)
        ShowInfo(QStringLiteral("Process completed!"), QString(), this);
    showProgress(false);
    m_running = false;
}

void TLogRptForm::bbnPreviewClick()
{
    OpenRegistered(QStringLiteral("TLogViewerForm"), this);
}

// Types are matched by position: entry i of the form is entry i of m_filter.types. The ticks are
// written back only after OK, so Cancel leaves the filter as it was.
void TLogRptForm::bbnTrnTypeClick()
{
    TSelectTransactionTypeForm form(this);
    form.resize(form.width(), 500);
    for (const TransLogFilter::Entry &e : m_filter.types)
        form.addTransactionEntry(e.name, e.ticked);
    if (form.exec() != QDialog::Accepted)
        return;
    for (int i = 0; i < m_filter.types.size(); ++i)
        m_filter.types[i].ticked = form.isTicked(i);
}

// Shared by the four list buttons. It works directly on the list inside m_filter, so accepted
// ticks are there for the next run; whether the list is switched on is left to prepareFilter.
void TLogRptForm::editNameList(TransLogFilter::NameList &list, const QString &caption)
{
    TCheckItemForm form(this);
    form.setWindowTitle(caption);
    // Only the first usedCount() entries are offered, and the same count limits the writing back.
    // With 12 entries and a count of 10, positions 0 to 9 can change and the last two keep their
    // ticks.
    const int used = list.usedCount();
    for (int i = 0; i < used; ++i)
        form.addItem(list.entries.at(i).name, list.entries.at(i).ticked);
    if (form.exec() != QDialog::Accepted)
        return;
    for (int i = 0; i < used; ++i)
        list.entries[i].ticked = form.isTicked(i);
}

void TLogRptForm::bbnDepartClick()
{
    editNameList(m_filter.departments, QStringLiteral("Department List"));
}

void TLogRptForm::bbnTitleClick()
{
    editNameList(m_filter.jobs, QStringLiteral("Job Title List"));
}

void TLogRptForm::bbnControllerClick()
{
    editNameList(m_filter.controllers, QStringLiteral("Controller List"));
}

void TLogRptForm::bbnDoorClick()
{
    editNameList(m_filter.doors, QStringLiteral("Door List"));
}
