/*
 * Lets the operator browse the daily attendance rows, sort, group and find them, and start the
 * larger jobs on them. Showing the form opens the shared attendance tables and then the form's own
 * view; closing it releases both. Sort, group and find change the index, filter or position of
 * that view and end in reloadGrid, which ties the grid to the view again and refills the detail
 * pane from the current row. Rebuild, posting and authorisation reopen the view, so that the grid
 * reads the rows anew.
 */
#include "attendance/forms/TViewTimeAttForm.h"

#include "attendance/AttendanceEngine.h"
#include "attendance/DailyAttView.h"
#include "attendance/forms/ExportFileChoice.h"
#include "attendance/forms/TEditTimeSetIntervalRemarkForm.h"
#include "attendance/forms/TRebuildTimeAttendanceForm.h"
#include "attendance/forms/TSelectTimeAttForm.h"
#include "attendance/forms/TTAttClearForm.h"
#include "attendance/forms/TViewTimeAttMasterForm.h"
#include "dbase/DbfError.h"
#include "kit/TableNavigator.h"
#include "platform/Clock.h"
#include "store/ExportText.h"
#include "store/Globals.h"
#include "store/HeldRow.h"
#include "store/MessageService.h"
#include "store/RefusedWrite.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TextUtils.h"
#include "store/Translate.h"
#include "ui/ApplyLanguage.h"
#include "ui/OpenerRegistry.h"
#include "ui/TableGrid.h"
#include "ui/TableGridModel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {

const QString kDaily = QStringLiteral("Kx7DTIME.DBF");
// Each name here must have a panel made in the constructor on the tab that tabOfTime gives,
// because dscDAttDataChange writes straight to what panel() returns.
const QString kTimes[] = { QStringLiteral("TIMEIN"), QStringLiteral("ATIMEIN"), QStringLiteral("EARLYIN"),
    QStringLiteral("LATEIN"), QStringLiteral("TIMEOUT"), QStringLiteral("ATIMEOUT"), QStringLiteral("EARLYOUT"),
    QStringLiteral("LATEOUT"), QStringLiteral("BTIMEOUT"), QStringLiteral("BLATEOUT"), QStringLiteral("BTIMEIN"),
    QStringLiteral("BLATEIN") };
const QString kTotals[] = { QStringLiteral("WORKEDH"), QStringLiteral("OTH"), QStringLiteral("LIH") };
const QString kTexts[]
    = { QStringLiteral("STATSTR"), QStringLiteral("LEAVESTR"), QStringLiteral("BSTATSTR"), QStringLiteral("REMARKS") };

QPushButton *makeButton(QWidget *parent, const char *name, const char *caption)
{
    auto *button = new QPushButton(QLatin1String(caption), parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QComboBox *makeCombo(QWidget *parent, const char *name, const QStringList &items, bool editable)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(editable);
    box->addItems(items);
    box->setCurrentIndex(0);
    return box;
}

// The meal break times begin with B and sit on tab 1, so BTIMEOUT gives 1 and TIMEOUT gives 0.
// This holds for the names in kTimes only: BSTATSTR also begins with B, yet its panel is on tab 2.
int tabOfTime(const QString &field)
{
    return field.startsWith(QLatin1Char('B')) ? 1 : 0;
}

} // namespace

// Builds the widgets and connections but opens no table; that waits for FormShow.
TViewTimeAttForm::TViewTimeAttForm(QWidget *owner)
    : QDialog(owner)
    , m_db(Station::current()->portalisDB())
{
    setObjectName(QStringLiteral("TViewTimeAttForm"));
    setWindowTitle(QStringLiteral("Daily Time Attendance Setting"));
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    QPushButton *close = makeButton(this, "bbnClose", "&Close");
    QPushButton *rebuild = makeButton(this, "RebuildBtn", "&Rebuild");
    QPushButton *clear = makeButton(this, "bbnClear", "Clear &Table");
    QPushButton *find = makeButton(this, "FindBtn", "&Find");
    QPushButton *post = makeButton(this, "bbnPostMst", "&Post History");
    QPushButton *history = makeButton(this, "bbnViewMst", "&View History");
    QPushButton *save = makeButton(this, "bbnSaveText", "&Export");
    for (QPushButton *b : { close, rebuild, clear, find, post, history, save })
        top->addWidget(b);
    top->addStretch();
    layout->addLayout(top);

    m_grid = new TableGrid(this);
    m_grid->setObjectName(QStringLiteral("dbgDAtt"));
    m_grid->gridModel()->setColumns({ { QStringLiteral("CARDNO"), QStringLiteral("Card No") },
        { QStringLiteral("NAME"), QStringLiteral("Name") }, { QStringLiteral("STAFFNO"), QStringLiteral("Staff Code") },
        { QStringLiteral("DEPT"), QStringLiteral("Department") } });
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid, 1);

    layout->addWidget(new TableNavigator(this, QStringLiteral("dbnDAtt"), m_grid, [this] { dscDAttDataChange(); }));

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgcDAtt"));
    // Makes a picker that only displays a date, hence disabled, and stores it in m_dates so that
    // dscDAttDataChange can set it by tab and position. Only tabs 0 and 1 get pickers.
    auto makeDate = [this](QWidget *parent, int tab, int which) {
        auto *picker = new QDateEdit(parent);
        picker->setObjectName(QStringLiteral("dtpDate%1%2").arg(tab).arg(which));
        picker->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        picker->setEnabled(false);
        m_dates[tab][which] = picker;
        return picker;
    };
    // Builds one group box: the date first, then a panel for each field. Fields and captions are
    // matched by position, so captions needs at least as many entries as fields.
    auto makeGroup = [&](QWidget *page, int tab, const char *caption, int which, const QStringList &fields,
                         const QStringList &captions) {
        auto *group = new QGroupBox(QLatin1String(caption), page);
        auto *form = new QFormLayout(group);
        form->addRow(QStringLiteral("Date"), makeDate(group, tab, which));
        for (int i = 0; i < fields.size(); ++i)
            form->addRow(captions.at(i), addPanel(group, tab, fields.at(i)));
        return group;
    };
    auto *attendance = new QWidget(m_pages);
    auto *attLayout = new QHBoxLayout(attendance);
    const QStringList timeCaptions = { QStringLiteral("Recorded Time"), QStringLiteral("Authorized Time"),
        QStringLiteral("Early-In Time"), QStringLiteral("Late-In Time") };
    attLayout->addWidget(makeGroup(attendance, 0, "Time In", 0,
        { QStringLiteral("TIMEIN"), QStringLiteral("ATIMEIN"), QStringLiteral("EARLYIN"), QStringLiteral("LATEIN") },
        timeCaptions));
    attLayout->addWidget(makeGroup(attendance, 0, "Time Out", 1,
        { QStringLiteral("TIMEOUT"), QStringLiteral("ATIMEOUT"), QStringLiteral("EARLYOUT"),
            QStringLiteral("LATEOUT") },
        { QStringLiteral("Recorded Time"), QStringLiteral("Authorized Time"), QStringLiteral("Early-Out Time"),
            QStringLiteral("Late-Out Time") }));
    m_pages->addTab(attendance, QStringLiteral("&Attendance"));

    auto *meal = new QWidget(m_pages);
    auto *mealLayout = new QHBoxLayout(meal);
    mealLayout->addWidget(makeGroup(meal, 1, "Time Out", 0, { QStringLiteral("BTIMEOUT"), QStringLiteral("BLATEOUT") },
        { QStringLiteral("Recorded Time"), QStringLiteral("Late-Out Time") }));
    mealLayout->addWidget(makeGroup(meal, 1, "Time In", 1, { QStringLiteral("BTIMEIN"), QStringLiteral("BLATEIN") },
        { QStringLiteral("Recorded Time"), QStringLiteral("Late-In Time") }));
    m_pages->addTab(meal, QStringLiteral("Meal &Break"));

    auto *detail = new QWidget(m_pages);
    auto *detailForm = new QFormLayout(detail);
    auto *shiftRow = new QHBoxLayout;
    shiftRow->addWidget(addPanel(detail, 2, QStringLiteral("SHIFT")), 1);
    QPushButton *shiftNo = makeButton(detail, "bbnShiftNo", "&Working Shift");
    shiftRow->addWidget(shiftNo);
    detailForm->addRow(QStringLiteral("Working Shift"), shiftRow);
    const struct
    {
        const char *field;
        const char *caption;
    } kDetail[] = { { "WORKEDH", "Total Worked Hour" }, { "OTH", "Total Over Time" }, { "LIH", "Total Late-In Time" },
        { "STATSTR", "Attendance Status" }, { "LEAVESTR", "Leave Status" }, { "BSTATSTR", "Meal Break Status" },
        { "REMARKS", "Remarks" } };
    // A field added to this table gets an empty panel only; it must also be listed in kTotals or
    // kTexts for dscDAttDataChange to fill it.
    for (const auto &d : kDetail)
        detailForm->addRow(QLatin1String(d.caption), addPanel(detail, 2, QLatin1String(d.field)));
    m_pages->addTab(detail, QStringLiteral("Deta&il"));
    layout->addWidget(m_pages);

    m_progress = new QLabel(this);
    m_progress->setObjectName(QStringLiteral("ProgressStatus"));
    m_progress->setFrameShape(QFrame::Panel);
    m_progress->hide();
    layout->addWidget(m_progress);

    auto *bottom = new QHBoxLayout;
    m_eType = MakeExportTypeBox(this);
    m_sortBy = makeCombo(this, "cmbSortBy", DailyAtt::SortItems(), false);
    m_groupBy = makeCombo(this, "cmbGroupBy", DailyAtt::GroupItems(), true);
    bottom->addWidget(new QLabel(QStringLiteral("Export Format"), this));
    bottom->addWidget(m_eType);
    bottom->addWidget(new QLabel(QStringLiteral("Sort By:"), this));
    bottom->addWidget(m_sortBy);
    bottom->addWidget(new QLabel(QStringLiteral("Group By:"), this));
    bottom->addWidget(m_groupBy);
    layout->addLayout(bottom);

    // Room for a screenful of rows above the details.
    resize(760, 560);

    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(rebuild, &QPushButton::clicked, this, &TViewTimeAttForm::RebuildBtnClick);
    connect(clear, &QPushButton::clicked, this, &TViewTimeAttForm::bbnClearClick);
    connect(find, &QPushButton::clicked, this, &TViewTimeAttForm::FindBtnClick);
    connect(post, &QPushButton::clicked, this, &TViewTimeAttForm::bbnPostMstClick);
    connect(history, &QPushButton::clicked, this, &TViewTimeAttForm::bbnViewMstClick);
    connect(save, &QPushButton::clicked, this, &TViewTimeAttForm::bbnSaveTextClick);
    connect(shiftNo, &QPushButton::clicked, this, &TViewTimeAttForm::bbnShiftNoClick);
    // The activated signal comes from the operator's choice, not from setCurrentIndex, so code
    // that resets a box must call the handler itself or set the view to match, as FormShow does.
    connect(m_sortBy, &QComboBox::activated, this, &TViewTimeAttForm::cmbSortByChange);
    connect(m_groupBy, &QComboBox::activated, this, &TViewTimeAttForm::cmbGroupByChange);
    connect(m_grid, &TableGrid::rowMoved, this, &TViewTimeAttForm::dscDAttDataChange);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &TViewTimeAttForm::dbgDAttDblClick);
}

TViewTimeAttForm::~TViewTimeAttForm()
{
    FormClose();
}

// Makes a sunken label and files it under tab and field for panel() to find: tab 0 and TIMEIN give
// the key 0:TIMEIN and the object name pnlTIMEIN0.
QLabel *TViewTimeAttForm::addPanel(QWidget *parent, int tab, const QString &field)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("pnl%1%2").arg(field).arg(tab));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    m_panels.insert(QStringLiteral("%1:%2").arg(tab).arg(field), label);
    return label;
}

QLabel *TViewTimeAttForm::panel(int tab, const QString &field) const
{
    return m_panels.value(QStringLiteral("%1:%2").arg(tab).arg(field));
}

// Indexes outside the array give null, and so does tab 2, whose entries keep their null start
// value because that tab has no pickers.
QDateEdit *TViewTimeAttForm::datePicker(int tab, int which) const
{
    return tab >= 0 && tab < 3 && which >= 0 && which < 2 ? m_dates[tab][which] : nullptr;
}

QString TViewTimeAttForm::dialogCaption(const char *word) const
{
    return m_title + QStringLiteral(" - ") + Translate(QLatin1String(word));
}

void TViewTimeAttForm::openView(const QString &index)
{
    m_view.close();
    m_view.setDatabasePath(m_db.SysDataPath());
    m_view.setTableName(kDaily);
    m_view.setIndexName(index);
    m_view.open();
}

// Brings grid and pane in line with the view after its index, filter or contents changed. setTable
// is called each time because closing and clearing detach the grid with a null table. The pane is
// refreshed by a direct call, so it does not depend on the grid signalling a move.
void TViewTimeAttForm::reloadGrid()
{
    m_grid->setTable(&m_view);
    m_grid->reload();
    m_grid->followTable();
    dscDAttDataChange();
}

void TViewTimeAttForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window system shows the form again when a window that covered it
    // closes (a preview, a box): no new opening, and what the operator chose
    // stays.
    if (event->spontaneous())
        return;
    FormShow();
}

void TViewTimeAttForm::FormShow()
{
    // Cleared before the tables open, so that FormClose does its work even if one of the next
    // steps throws.
    m_closed = false;
    m_title = Translate(windowTitle());
    m_pages->setCurrentIndex(0);
    m_db.OpenTimeAttTables();
    openView(QStringLiteral("I_DATE"));
    m_groupBy->setCurrentIndex(0);
    // Setting the index sends no activated signal, so the handler is called here. The sort box
    // below gets no such call; the view was just opened on I_DATE.
    cmbGroupByChange();
    m_sortBy->setCurrentIndex(0);
    ApplyLanguage(this);
    reloadGrid();
}

void TViewTimeAttForm::done(int result)
{
    FormClose();
    QDialog::done(result);
}

// Detaches the grid before the view closes, so that it cannot draw from a closed table, and closes
// the shared tables last, the reverse of the opening order. m_closed makes a second call, such as
// the destructor's after done, do nothing, so the shared tables are closed once for each opening.
void TViewTimeAttForm::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    m_grid->setTable(nullptr);
    m_view.close();
    m_db.CloseTimeAttTables();
}

// Refills the whole pane from the current row. With a closed view or no current row each value
// counts as empty: times go blank, totals read 000.00, texts a dash and dates today.
void TViewTimeAttForm::dscDAttDataChange()
{
    const bool rows = m_view.active() && m_view.hasRecord();
    auto value = [&](const QString &field) { return rows ? m_view.fieldByName(field).asString() : QString(); };
    // An empty or unreadable date falls back to today. QDateEdit ignores an invalid date, so
    // without this the picker would keep the date of the row shown before.
    auto dateOf = [&](const QString &field) {
        const QString text = value(field);
        const QDate date = text.isEmpty() ? QDate() : ParseYMDDate(text);
        return date.isValid() ? date : Clock::current().today();
    };
    // Only the attendance tab's Time Out picker, tab 0 and position 1, shows DATEOUT; both meal
    // break pickers show DATEIN.
    for (int tab = 0; tab < 2; ++tab)
        for (int which = 0; which < 2; ++which)
            m_dates[tab][which]->setDate(
                dateOf(tab == 0 && which == 1 ? QStringLiteral("DATEOUT") : QStringLiteral("DATEIN")));
    for (const QString &field : kTimes) {
        const QString text = value(field);
        panel(tabOfTime(field), field)->setText(!rows ? QString() : text.isEmpty() ? QStringLiteral("00:00") : text);
    }
    for (const QString &field : kTotals) {
        const QString text = value(field);
        panel(2, field)->setText(text.isEmpty() ? QStringLiteral("000.00") : text);
    }
    auto translated = [&](const QString &field) {
        const QString text = value(field);
        return text.isEmpty() ? QStringLiteral("-") : Translate(text);
    };
    panel(2, QStringLiteral("SHIFT"))->setText(translated(QStringLiteral("SHIFT")));
    for (const QString &field : kTexts)
        panel(2, field)->setText(translated(field));
}

// Sees the grid's events before the grid does. Enter is consumed, so it starts the authorisation
// and does not also reach the dialog's default button.
bool TViewTimeAttForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                dbgDAttDblClick();
                return true;
            }
        }
        // The grid has not handled the key event yet, so the refresh is queued and runs after it.
        if (event->type() == QEvent::KeyRelease)
            QMetaObject::invokeMethod(this, &TViewTimeAttForm::dscDAttDataChange, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

void TViewTimeAttForm::cmbSortByChange()
{
    const QString index = DailyAtt::SortIndex(m_sortBy->currentText());
    if (index.isEmpty() || !m_view.active())
        return;
    m_view.setIndexName(index);
    reloadGrid();
}

// Text that names no group and a group without prefixes both mean all rows: the filter is dropped,
// the view goes to its first row and the box back to its first item. Otherwise the view is
// reopened on the index it had, so the sort survives, before the status filter is set.
void TViewTimeAttForm::cmbGroupByChange()
{
    const std::optional<QStringList> prefixes = DailyAtt::GroupPrefixes(m_groupBy->currentText());
    if (!m_view.active())
        return;
    if (!prefixes || prefixes->isEmpty()) {
        m_view.clearFilter();
        m_view.first();
        m_groupBy->setCurrentIndex(0);
        m_groupBy->setEditText(DailyAtt::GroupItems().first());
    } else {
        const QString index = m_view.indexName();
        m_view.close();
        m_view.setIndexName(index);
        m_view.open();
        m_view.setFilter(DailyAtt::StatusFilter(*prefixes));
    }
    reloadGrid();
}

// Looks up a date and card by index key. On I_DATE the search keeps that order; from any other
// index it switches to I_CARD, and the key is built for the index in use. The reload follows a
// failed search too, as the index may have changed.
void TViewTimeAttForm::FindBtnClick()
{
    TSelectTimeAttForm dialog(this);
    dialog.setWindowTitle(dialogCaption("Find"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString date = dialog.TDate()->date().toString(QStringLiteral("yyyy/MM/dd"));
    const QString card = dialog.TCardNo()->text();
    QString index = m_view.indexName();
    if (index.compare(QLatin1String("I_DATE"), Qt::CaseInsensitive) != 0) {
        index = QStringLiteral("I_CARD");
        m_view.setIndexName(index);
    }
    if (!m_view.findKey(DailyAtt::FindKey(index, date, card)))
        ShowError(QStringLiteral("No record found!"), this);
    reloadGrid();
}

// The view is closed while the rebuild dialog runs and is opened on the same index afterwards,
// whatever the dialog's result. Grid painting is off in between, since there is no open table to
// draw from.
void TViewTimeAttForm::RebuildBtnClick()
{
    m_pages->setCurrentIndex(0);
    const QString index = m_view.indexName();
    m_grid->setUpdatesEnabled(false);
    m_view.close();
    {
        TRebuildTimeAttendanceForm dialog(this);
        dialog.setWindowTitle(dialogCaption("Rebuild"));
        dialog.exec();
    }
    m_view.setIndexName(index);
    m_view.open();
    m_grid->setUpdatesEnabled(true);
    reloadGrid();
}

// Clears either the whole table, by making it anew, or a range of dates through the view. Cancel
// leaves before anything is deleted.
void TViewTimeAttForm::bbnClearClick()
{
    m_pages->setCurrentIndex(0);
    m_view.setIndexName(QStringLiteral("I_DATE"));
    TTAttClearForm dialog(this);
    dialog.setWindowTitle(dialogCaption("Clear"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (dialog.clearAll()) {
        // The grid, the view and the shared tables let go of the table first, in the same order as
        // in FormClose, because it is about to be created anew.
        m_grid->setTable(nullptr);
        m_view.close();
        m_db.CloseTimeAttTables();
        try {
            m_db.CreateDailyTimeAttTable(false, m_db.TimeAttTable, QStringLiteral("Kx7DTIME"), true);
        } catch (const DbfError &error) {
            // Another station has the table open: its rows stay, shown again.
            TellTableError(error, QStringLiteral("nothing was cleared."), this);
        }
        // Placed after the try block so that the tables open again whether the creation worked or
        // failed.
        reopenView(QStringLiteral("I_DATE"));
    } else {
        const QString format = QStringLiteral("yyyy/MM/dd");
        const RefusedWrites refused({ kDaily });
        m_grid->setUpdatesEnabled(false);
        try {
            DailyAtt::ClearByDate(m_view, dialog.startDateTimePicker()->date().toString(format),
                dialog.endDateTimePicker()->date().toString(format));
        } catch (const DbfError &error) {
            ShowError(error.message(), this);
        }
        m_grid->setUpdatesEnabled(true);
        refused.tell(this);
    }
    reloadGrid();
}

void TViewTimeAttForm::reopenView(const QString &index)
{
    try {
        m_db.OpenTimeAttTables();
        openView(index);
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
}

// Asks twice: anything but Yes to the first question stops, while the second only decides whether
// the history table is packed before posting. If the history cannot be opened, nothing is posted.
// A table error during the posting is shown and the method still runs to its end, so that painting
// comes back on, the history closes and the label is hidden.
void TViewTimeAttForm::bbnPostMstClick()
{
    if (AskYesNo(ProductName(), { QStringLiteral("Confirm posting to History Table?"), QString() }, 3, this) != mrYes)
        return;
    try {
        m_db.OpenDailyHistoryTable();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return;
    }
    if (AskYesNo(ProductName(), { QStringLiteral("Confirm to reindex History Table?"), QString() }, 3, this) == mrYes) {
        repaint();
        m_progress->setText(Translate(QStringLiteral("Reindexing")) + QStringLiteral("..."));
        m_progress->show();
        PackTable(m_db.TimeAttMasterTable);
        m_db.TimeAttMasterTable.setIndexName(QStringLiteral("I_DATE"));
    } else {
        m_progress->show();
    }
    const RefusedWrites refused({ QStringLiteral("Kx7XTIME.DBF") });
    m_grid->setUpdatesEnabled(false);
    try {
        m_view.close();
        m_view.setIndexName(QStringLiteral("I_INDEX"));
        m_view.open();
        DailyAtt::PostHistory(m_view, m_db.TimeAttMasterTable, [this](const QString &row) {
            m_progress->setText(Translate(QStringLiteral("Posting")) + QStringLiteral("...") + row);
            // Lets the label repaint during the loop; user input is held back, so no button can
            // start another job on the view in the middle of the posting.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        m_view.first();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    m_grid->setUpdatesEnabled(true);
    m_db.CloseDailyHistoryTable();
    m_progress->hide();
    refused.tell(this);
    reloadGrid();
}

void TViewTimeAttForm::bbnViewMstClick()
{
    TViewTimeAttMasterForm viewer(this);
    viewer.exec();
}

void TViewTimeAttForm::bbnShiftNoClick()
{
    // The working shift list, to look at only.
    OpenRegistered(QStringLiteral("TfrmSltWSData/View"), this);
}

// Checks in turn that there are rows, that a format and a file are chosen and that the file's
// ending fits the format; each failure stops before anything is written.
void TViewTimeAttForm::bbnSaveTextClick()
{
    m_view.first();
    if (!m_view.active() || !m_view.hasRecord()) {
        ShowError(QStringLiteral("No record found!"), this);
        return;
    }
    const int kind = ExportKind(m_eType, this);
    if (kind < 0)
        return;
    // The kind packs two choices: below 2 is CSV, and an odd number asks for detail. Kind 1 is CSV
    // with detail, kind 2 is TXT without it and kind 3 is TXT with it.
    const bool csv = kind < 2;
    const bool detail = kind % 2 == 1;
    const QString ext = csv ? QStringLiteral("CSV") : QStringLiteral("TXT");

    const QString path = ChooseExportFile(this, QStringLiteral("EDAILY"), ext, false);
    if (path.isEmpty())
        return;
    // Compared in upper case, so a file ending in .csv passes for CSV; a name with no ending gives
    // an empty suffix and is refused.
    if (QStringLiteral(".") + QFileInfo(path).suffix().toUpper() != QStringLiteral(".") + ext
        || QFileInfo(path).suffix().isEmpty()) {
        ShowError(QStringLiteral("Invalid file entension!"), this);
        return;
    }
    const GlobalSettings &g = Station::current()->globals();
    try {
        const QStringList lines = DailyAtt::ExportLines(m_view, csv ? ExportText::Format::Csv : ExportText::Format::Txt,
            detail, g.ExpoFileHeader, g.ExportStartDelimitor, g.ExportEndDelimitor, m_view.tableName(),
            [](const QString &text) { return Translate(text); });
        ExportText::writeFile(path, lines);
    } catch (const std::exception &error) {
        ShowError(QString::fromLocal8Bit(error.what()), this);
        return;
    }
    // ExportLines was given the very view the grid shows, so both are set to the first row
    // afterwards.
    m_view.first();
    m_grid->followTable();
    ShowInfo(QStringLiteral("Process completed!"));
}

// Authorises the current row: its values fill the dialog, the engine recalculates the record on
// OK, and the view is reopened to show the result. Does nothing without a current row, for
// instance when Enter is pressed in an empty grid.
void TViewTimeAttForm::dbgDAttDblClick()
{
    if (!m_view.active() || !m_view.hasRecord())
        return;
    auto value = [this](const char *field) { return m_view.fieldByName(QLatin1String(field)).asString(); };
    const QString cardNo = value("CARDNO");
    const QString dateIn = value("DATEIN");
    bool crosses = false;
    {
        // Asks the engine whether the shift of that day runs past midnight; with an unreadable
        // date the answer stays false.
        AttendanceEngine engine(*Station::current());
        const QDate date = ParseYMDDate(dateIn);
        if (date.isValid())
            crosses = engine.LoadShiftForDay(value("SHIFT"), date).OverNight;
    }
    {
        TEditTimeSetIntervalRemarkForm dialog(this);
        dialog.setWindowTitle(QStringLiteral("Change Auth In/Out Time"));
        dialog.preset(dateIn, value("DATEOUT"), value("ATIMEIN"), value("ATIMEOUT"), value("BTIMEOUT"),
            value("BTIMEIN"), value("REMARKS"));
        dialog.setShiftCrossesMidnight(crosses);
        // The engine evaluates the record again by itself: the rebuild
        // dialog is not made for it, so an authorisation writes no setting
        // and shows no window of its own. A table another program holds, or
        // a remark the day cannot hold, shows the dialog again with what was
        // entered, for a second OK.
        const QString key = value("IFIELD");
        // The dialog object outlives each attempt, which is what keeps the entries for the next
        // one. Cancel ends the loop, as do success, a vanished row and any error code other than
        // the two tested below.
        while (dialog.exec() == QDialog::Accepted) {
            try {
                if (!AttendanceEngine(*Station::current())
                         .RecalculateRecord(cardNo, dialog.dateIn(), dialog.dateOut(), dialog.timeIn(),
                             dialog.timeOut(), dialog.remark(), dialog.breakOut(), dialog.breakIn()))
                    TellRowGone(key, this);
                break;
            } catch (const DbfError &error) {
                TellWriteError(error, key, this);
                if (error.code() != DbfError::FileInUse && error.code() != DbfError::ValueOutOfRange)
                    break;
            }
        }
    }
    // Runs after Cancel as well. Reopening on the same index keeps the sort while the rows are
    // read anew.
    const QString index = m_view.indexName();
    m_view.close();
    m_view.setIndexName(index);
    m_view.open();
    reloadGrid();
}
