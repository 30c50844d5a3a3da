/*
 * Shows the monthly attendance work table in a grid with read-only boxes for the current row, and
 * lets the user rebuild, clear, post or export it. The grid and boxes share TimeAttMonthlyTable of
 * the database object, and rowChanged() copies its current record into the boxes. Rebuild, clear
 * and post first take the table away from the grid, do their work, then call reopen() to show the
 * result, also after a DbfError. Post and export read the rows through a separate read-only
 * handle. FormClose() detaches the grid and closes the table once.
 */
#include "attendance/forms/TMonthlyTimeAttForm.h"

#include "attendance/MonthlyAtt.h"
#include "attendance/forms/ExportFileChoice.h"
#include "attendance/forms/MonthlyGrid.h"
#include "attendance/forms/TRequestMonthForm.h"
#include "attendance/forms/TTAttClearForm.h"
#include "attendance/forms/TViewTimeAttMonthlyMasterForm.h"
#include "dbase/DbfError.h"
#include "kit/TableNavigator.h"
#include "platform/Clock.h"
#include "store/ExportText.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/RefusedWrite.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "store/Translate.h"
#include "ui/ApplyLanguage.h"
#include "ui/TableGrid.h"
#include "ui/TableGridModel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {

// The bare table name; the places that need a file name add .DBF themselves.
const QString kWork = QStringLiteral("Kx7MTIME");

} // namespace

TMonthlyTimeAttForm::TMonthlyTimeAttForm(QWidget *owner)
    : QDialog(owner)
    , m_db(Station::current()->portalisDB())
{
    setObjectName(QStringLiteral("TMonthlyTimeAttForm"));
    setWindowTitle(QStringLiteral("Monthly Time Attendance Setting"));
    auto *layout = new QVBoxLayout(this);

    m_grid = MakeMonthlyGrid(this);
    layout->addWidget(m_grid, 1);

    auto *boxes = new QGridLayout;
    // The field name is also the key in m_bound, and rowChanged() fills each box from the field of
    // that name. A name that the table lacks would therefore fail there and not here.
    const auto bind = [&](const char *field) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("DBEdit") + QLatin1String(field));
        edit->setReadOnly(true);
        m_bound.insert(QLatin1String(field), edit);
        return edit;
    };
    const struct
    {
        const char *caption;
        const char *field;
    } singles[] = { { "Month", "CMONTH" }, { "Total Worked Hour", "TOTALWH" }, { "Total OT", "TOTALOT" },
        { "Non-Working Day", "NWCOUNT" }, { "In-Complete Swipe", "ICCOUNT" }, { "Absent", "ABCOUNT" },
        { "Over Time", "OTCOUNT" }, { "Leave", "LVCOUNT" } };
    int row = 0;
    for (const auto &s : singles) {
        boxes->addWidget(new QLabel(QLatin1String(s.caption), this), row, 0);
        boxes->addWidget(bind(s.field), row, 1);
        ++row;
    }
    boxes->addWidget(new QLabel(QStringLiteral("Total :"), this), 0, 4);
    const struct
    {
        const char *caption;
        const char *count;
        const char *time;
    } pairs[] = { { "Early In", "EICOUNT", "EITIME" }, { "Early Out", "EOCOUNT", "EOTIME" },
        { "Late In", "LICOUNT", "LITIME" }, { "Late Out", "LOCOUNT", "LOTIME" } };
    // The pairs start in row 1, under the "Total :" heading in row 0. Early In, for example, has
    // its label in column 2, its count in column 3 and its time in column 4.
    row = 1;
    for (const auto &p : pairs) {
        boxes->addWidget(new QLabel(QLatin1String(p.caption), this), row, 2);
        boxes->addWidget(bind(p.count), row, 3);
        boxes->addWidget(bind(p.time), row, 4);
        ++row;
    }
    layout->addLayout(boxes);

    // Moves made with the navigator reach the boxes through this callback; moves in the grid reach
    // them through rowMoved, connected below.
    layout->addWidget(new TableNavigator(this, QStringLiteral("DBNavigator1"), m_grid, [this] { rowChanged(); }));

    auto *buttons = new QHBoxLayout;
    // A null slot marks the button that closes the dialog. The names are the keys that button()
    // looks up.
    const struct
    {
        const char *name;
        const char *caption;
        void (TMonthlyTimeAttForm::*slot)();
    } kButtons[]
        = { { "bbtnClose", "&Close", nullptr }, { "bbtnRebuild", "&Rebuild", &TMonthlyTimeAttForm::bbtnRebuildClick },
              { "bbtnClear", "Clear &Table", &TMonthlyTimeAttForm::bbtnClearClick },
              { "bbtnPost", "&Post History", &TMonthlyTimeAttForm::bbtnPostClick },
              { "bbtnView", "&View History", &TMonthlyTimeAttForm::bbtnViewClick },
              { "bbtnSaveAs", "&Export", &TMonthlyTimeAttForm::bbtnSaveAsClick } };
    for (const auto &b : kButtons) {
        auto *button = new QPushButton(QLatin1String(b.caption), this);
        button->setObjectName(QLatin1String(b.name));
        buttons->addWidget(button);
        m_buttons.insert(QLatin1String(b.name), button);
        if (b.slot)
            connect(button, &QPushButton::clicked, this, b.slot);
        else
            connect(button, &QPushButton::clicked, this, &QDialog::reject);
    }
    m_eType = MakeExportTypeBox(this);
    buttons->addWidget(m_eType);
    buttons->addStretch();
    layout->addLayout(buttons);

    m_progress = new QLabel(QStringLiteral("Please Wait ..."), this);
    m_progress->setObjectName(QStringLiteral("ProgressStatus"));
    m_progress->setFrameShape(QFrame::Panel);
    m_progress->hide();
    layout->addWidget(m_progress);

    // Room for a screenful of rows above the details.
    resize(760, 560);

    connect(m_grid, &TableGrid::rowMoved, this, &TMonthlyTimeAttForm::rowChanged);

    // The monthly table opened fresh for the grid and the bound boxes.
    reopen();
}

TMonthlyTimeAttForm::~TMonthlyTimeAttForm()
{
    FormClose();
}

QPushButton *TMonthlyTimeAttForm::button(const QString &name) const
{
    // An unknown name gives a null pointer.
    return m_buttons.value(name);
}

// Reads the table afresh and gives it back to the grid, so each operation that called
// setTable(nullptr) must end here. The table has to be open and on its first row before the grid
// gets it.
void TMonthlyTimeAttForm::reopen()
{
    try {
        m_db.CloseTimeAttMonthlyTable();
        m_db.OpenTimeAttMonthlyTable();
        m_db.TimeAttMonthlyTable.first();
        m_grid->setTable(&m_db.TimeAttMonthlyTable);
        m_grid->reload();
        m_grid->followTable();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    // Outside the try block, so the boxes go blank when the table could not be opened.
    rowChanged();
}

void TMonthlyTimeAttForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Kept before ApplyLanguage() runs over the window, so that dialogCaption() has a title that
    // was translated once.
    m_title = Translate(windowTitle());
    ApplyLanguage(this);
}

// accept() and reject() both end here, so the table is closed however the dialog finishes.
void TMonthlyTimeAttForm::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TMonthlyTimeAttForm::FormClose()
{
    // done() and the destructor both call this. Without the flag the second call would close the
    // shared table again, even if other code had opened it in between.
    if (m_closed)
        return;
    m_closed = true;
    // The grid must let go of the table before it is closed, or it could still try to draw rows
    // from it.
    m_grid->setTable(nullptr);
    m_db.CloseTimeAttMonthlyTable();
}

void TMonthlyTimeAttForm::rowChanged()
{
    StationTable &t = m_db.TimeAttMonthlyTable;
    // The test for an open table comes first; a closed or empty table clears the boxes instead of
    // leaving the values of an earlier row.
    const bool rows = t.active() && t.hasRecord();
    for (auto it = m_bound.cbegin(); it != m_bound.cend(); ++it)
        it.value()->setText(rows ? t.fieldByName(it.key()).asString() : QString());
}

QString TMonthlyTimeAttForm::dialogCaption(const char *word) const
{
    // m_title is empty until the first showEvent(), so the title is translated on the spot in that
    // case.
    const QString title = m_title.isEmpty() ? Translate(windowTitle()) : m_title;
    return title + QStringLiteral(" - ") + Translate(QLatin1String(word));
}

// The buttons and the progress line take turns. The export type box is not in m_buttons and stays
// visible.
void TMonthlyTimeAttForm::ShowButtons(bool visible)
{
    for (QPushButton *b : std::as_const(m_buttons))
        b->setVisible(visible);
    m_progress->setVisible(!visible);
}

void TMonthlyTimeAttForm::progress(const QString &text)
{
    m_progress->setText(text);
    // repaint() draws at once, without waiting for the event loop, which does not run while a long
    // job holds this thread.
    m_progress->repaint();
}

void TMonthlyTimeAttForm::bbtnRebuildClick()
{
    TRequestMonthForm prompt(this);
    prompt.setWindowTitle(dialogCaption("Rebuild"));
    const QDate today = Clock::current().today();
    prompt.MM()->setValue(today.month());
    prompt.YY()->setValue(today.year());
    if (prompt.exec() == QDialog::Accepted) {
        // The second line of the question names the chosen period, for example "Year :2024 Month
        // :5" when untranslated.
        const QString second = Translate(QStringLiteral("Year")) + QStringLiteral(" :") + prompt.YY()->text()
            + QLatin1Char(' ') + Translate(QStringLiteral("Month")) + QStringLiteral(" :") + prompt.MM()->text();
        if (AskYesNo(ProductName(), { QStringLiteral("Confirm to rebuild the records?"), second }, 3, this) == mrYes)
            RebuildMonth(prompt.MM()->value(), prompt.YY()->value());
    }
    repaint();
}

// Runs the rebuild with the grid detached and the buttons hidden. Both catch blocks fall through
// to reopen(), so the window gets its rows and buttons back after a failure too.
void TMonthlyTimeAttForm::RebuildMonth(int month, int year)
{
    ShowButtons(false);
    progress(Translate(QStringLiteral("Please wait ...")));
    m_grid->setTable(nullptr);
    // Translated once and used below as a prefix to recognise the progress texts of single card
    // users. The rebuild gets its words through the same Translate(), so the two match.
    const QString rebuilding = Translate(QStringLiteral("Rebuilding"));
    // Set up before the first write and told only after reopen(), when the window is usable again.
    const RefusedWrites refused({ kWork + QStringLiteral(".DBF") });
    try {
        MonthlyAtt::RebuildMonth(
            m_db, month, year,
            [this, rebuilding](const QString &text) {
                // The text is painted every time, but events are handled only for texts that start
                // with the prefix. The empty check matters because every string starts with an
                // empty one. User input is left out, so a click cannot start a second job in the
                // middle of this one; it waits in the queue.
                progress(text);
                // Once per card user the window takes its pending messages.
                if (!rebuilding.isEmpty() && text.startsWith(rebuilding))
                    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            },
            [](const QString &word) { return Translate(word); });
    } catch (const DbfError &error) {
        // Another station has the month open: the last roll-up stays, shown again.
        TellTableError(error, QStringLiteral("the month was not rebuilt."), this);
    } catch (const std::exception &error) {
        ShowError(QString::fromLocal8Bit(error.what()), this);
    }
    reopen();
    progress(QString());
    ShowButtons(true);
    refused.tell(this);
    repaint();
}

void TMonthlyTimeAttForm::bbtnClearClick()
{
    m_db.TimeAttMonthlyTable.setIndexName(QStringLiteral("I_DATE"));
    TTAttClearForm dialog(this);
    dialog.setWindowTitle(dialogCaption("Clear"));
    const QDate today = Clock::current().today();
    dialog.startDateTimePicker()->setDate(today);
    dialog.endDateTimePicker()->setDate(today);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Both ways of clearing change the table under the grid, and the first one closes it, so the
    // grid has to be detached beforehand.
    m_grid->setTable(nullptr);
    const RefusedWrites refused({ kWork + QStringLiteral(".DBF") });
    try {
        // Clearing everything closes the table and creates it again, while a range removes rows
        // from the open table.
        if (dialog.clearAll()) {
            m_db.CloseTimeAttMonthlyTable();
            m_db.CreateMonthlyTimeAttTable(m_db.TimeAttMonthlyTable, kWork, true);
        } else {
            // Only year and month count: 2024/05/17 becomes 2024/05, so the day picked at either
            // end makes no difference. Left at today, both ends name the current month.
            const QString format = QStringLiteral("yyyy/MM");
            MonthlyAtt::ClearByMonths(m_db.TimeAttMonthlyTable, dialog.startDateTimePicker()->date().toString(format),
                dialog.endDateTimePicker()->date().toString(format));
        }
    } catch (const DbfError &error) {
        // Another station has the table open: its rows stay, shown again.
        TellTableError(error, QStringLiteral("nothing was cleared."), this);
    }
    reopen();
    refused.tell(this);
}

// The two questions differ in weight. Anything but Yes to the first stops the post, while anything
// but Yes to the second only skips the reindexing. The history table must open before either job
// can start.
void TMonthlyTimeAttForm::bbtnPostClick()
{
    if (AskYesNo(ProductName(), { QStringLiteral("Confirm posting to History Table?"), QString() }, 3, this) != mrYes)
        return;
    try {
        m_db.OpenMonthlyHistoryTable();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return;
    }
    if (AskYesNo(ProductName(), { QStringLiteral("Confirm to reindex History Table?"), QString() }, 3, this) == mrYes) {
        ShowButtons(false);
        progress(Translate(QStringLiteral("Reindexing")) + QStringLiteral("..."));
        PackTable(m_db.TimeAttMonthlyMasterTable);
        // Set again after PackTable(), so that posting begins with the history in I_DATE order.
        m_db.TimeAttMonthlyMasterTable.setIndexName(QStringLiteral("I_DATE"));
    }
    ShowButtons(false);
    m_grid->setTable(nullptr);
    const RefusedWrites refused({ QStringLiteral("Kx7ZTIME.DBF") });
    try {
        // Every working row, through a handle of the post's own.
        DbfTable work;
        // A table without a definition is opened with an empty list of indexes instead of
        // following a null pointer.
        const TableDef *def = FindTableDef(kWork);
        work.open(m_db.SysDataPath(), kWork + QStringLiteral(".DBF"), def ? def->indexes : DbfIndexDefs(),
            DbfTable::ReadOnly);
        work.setIndex(QStringLiteral("I_DATE"));
        MonthlyAtt::PostHistory(work, m_db.TimeAttMonthlyMasterTable, [this](const QString &row) {
            progress(Translate(QStringLiteral("Posting")) + QStringLiteral("... ") + row);
        });
        // Reached only when posting raised no DbfError; otherwise the error is shown and the
        // window is restored just the same.
        m_db.CloseMonthlyHistoryTable();
        m_db.OpenMonthlyHistoryTable();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    progress(QString());
    ShowButtons(true);
    reopen();
    refused.tell(this);
}

void TMonthlyTimeAttForm::bbtnViewClick()
{
    TViewTimeAttMonthlyMasterForm viewer(this);
    viewer.exec();
}

void TMonthlyTimeAttForm::bbtnSaveAsClick()
{
    StationTable &t = m_db.TimeAttMonthlyTable;
    // active() is tested first, so the record count is not asked of a closed table.
    if (!t.active() || t.recordCount() == 0) {
        ShowError(QStringLiteral("No record found!"), this);
        return;
    }
    const int kind = ExportKind(m_eType, this);
    if (kind < 0)
        return;
    // The choice packs two answers into one number: 0 is CSV, 1 CSV with detail, 2 TXT, 3 TXT with
    // detail. A negative number means there is nothing to export.
    ExportFile(kind < 2, kind % 2 == 1);
}

void TMonthlyTimeAttForm::ExportFile(bool csv, bool detail)
{
    const QString ext = csv ? QStringLiteral("CSV") : QStringLiteral("TXT");
    const QString path = ChooseExportFile(this, QStringLiteral("EMONTHLY"), ext, true);
    if (path.isEmpty())
        return;
    // The ending must fit the chosen format, in any letter case: for CSV, emonthly.csv passes and
    // emonthly.txt is refused before anything is written.
    if (QFileInfo(path).suffix().toUpper() != ext) {
        ShowError(QStringLiteral("Invalid file extension!"), this);
        return;
    }
    const GlobalSettings &g = Station::current()->globals();
    // A handle of its own lets the export run through the rows in I_DATE order without moving the
    // cursor that the grid and boxes share.
    DbfTable work;
    const TableDef *def = FindTableDef(kWork);
    work.open(
        m_db.SysDataPath(), kWork + QStringLiteral(".DBF"), def ? def->indexes : DbfIndexDefs(), DbfTable::ReadOnly);
    work.setIndex(QStringLiteral("I_DATE"));
    // The rows come from the separate handle, but the table name passed along is that of the table
    // on screen. All lines are built in memory before writeFile() is called.
    const QStringList lines = MonthlyAtt::ExportLines(work, csv ? ExportText::Format::Csv : ExportText::Format::Txt,
        detail, g.ExpoFileHeader, g.ExportStartDelimitor, g.ExportEndDelimitor, m_db.TimeAttMonthlyTable.tableName(),
        [](const QString &text) { return Translate(text); });
    ExportText::writeFile(path, lines);
    ShowInfo(QStringLiteral("Process completed!"));
}
