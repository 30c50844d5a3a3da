/*
 * Lets the user pick transaction log files from a folder, rebuilds the guard tour summary and log
 * tables from them, and opens a preview. The rebuild runs in the interface thread:
 * GuardTourLogBuilder reports each step to showProgress, which repaints the form while its input
 * is disabled. The summary and log tables are shared through the database object, so they are
 * closed before the builder runs and opened again afterwards, whether or not it succeeded. Files
 * that were left out are listed at the end.
 */
#include "guardtour/TfrmGtLogRpt.h"

#include "dbase/DbfError.h"
#include "guardtour/TfrmGtTranView.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/Translate.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton *makeButton(QWidget *parent, const char *name, const char *caption)
{
    auto *button = new QPushButton(QLatin1String(caption), parent);
    button->setObjectName(QLatin1String(name));
    // Otherwise a push button in a dialog becomes an auto-default one, which Enter could press.
    button->setAutoDefault(false);
    return button;
}

// The data module's tables the rebuild reads, opened on I_NAME.
void openSetupTables(TPortalisDB &db)
{
    // The first table that fails to open throws and leaves the ones after it untried; the caller
    // reports the error.
    db.OpenGTTimerTable();
    db.OpenGTRouteTable();
    db.OpenGTShiftTable();
    db.OpenGTSchedTable();
}

} // namespace

TfrmGtLogRpt::TfrmGtLogRpt(QWidget *owner)
    : PromptDialog(owner)
{
    setObjectName(QStringLiteral("frmGtLogRpt"));
    setWindowTitle(QStringLiteral("Guard Tour Log Report"));
    auto *buttons = new QHBoxLayout;
    m_bbnClose = makeButton(this, "bbnClose", "&Close");
    m_bbnRebuild = makeButton(this, "bbnRebuild", "&Rebuild");
    m_bbnPreview = makeButton(this, "bbnPreview", "&Preview");
    for (QPushButton *b : { m_bbnClose, m_bbnRebuild, m_bbnPreview })
        buttons->addWidget(b);
    buttons->addStretch(1);

    auto *group = new QGroupBox(QStringLiteral("Transaction Log File Location"), this);
    group->setObjectName(QStringLiteral("gbxSource"));
    m_dlbSource = new QListWidget(group);
    m_dlbSource->setObjectName(QStringLiteral("dlbSource"));
    m_flbSource = new QListWidget(group);
    m_flbSource->setObjectName(QStringLiteral("flbSource"));
    m_flbSource->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto *lists = new QHBoxLayout(group);
    lists->addWidget(m_dlbSource);
    lists->addWidget(m_flbSource);

    m_pnlStatus = new QWidget(this);
    m_pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    m_lblStatus1 = new QLabel(QStringLiteral("Please wait ..."), m_pnlStatus);
    m_lblStatus1->setObjectName(QStringLiteral("lblStatus1"));
    m_ggbStatus1 = new QProgressBar(m_pnlStatus);
    m_ggbStatus1->setObjectName(QStringLiteral("ggbStatus1"));
    auto *status = new QVBoxLayout(m_pnlStatus);
    status->addWidget(m_lblStatus1);
    status->addWidget(m_ggbStatus1);
    m_pnlStatus->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(group, 1);
    layout->addWidget(m_pnlStatus);

    connect(m_bbnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_bbnRebuild, &QPushButton::clicked, this, &TfrmGtLogRpt::bbnRebuildClick);
    connect(m_bbnPreview, &QPushButton::clicked, this, &TfrmGtLogRpt::bbnPreviewClick);
    connect(m_dlbSource, &QListWidget::itemDoubleClicked, this, &TfrmGtLogRpt::dlbSourceDblClick);

    // Without a current station no folder is set, and both lists start empty.
    if (Station *station = Station::current())
        setFolder(station->filePath(QStringLiteral("LOGDATA")));
    resize(560, 360);
}

// The tables belong to the shared database object, so they would stay open after the form is gone.
TfrmGtLogRpt::~TfrmGtLogRpt()
{
    TPortalisDB &db = PortalisDB();
    db.CloseGTTimerTable();
    db.CloseGTRouteTable();
    db.CloseGTShiftTable();
    db.CloseGTSchedTable();
    db.GTSumTable.close();
    db.GTLogTable.close();
}

// Makes a folder current and refills both lists. absolutePath also resolves "..", so going up from
// "/data/LOGDATA" gives "/data" instead of an ever longer path.
void TfrmGtLogRpt::setFolder(const QString &folder)
{
    m_folder = QDir(folder).absolutePath();
    m_dlbSource->clear();
    QDir dir(m_folder);
    // A root folder has no parent, so it gets no ".." entry.
    if (!dir.isRoot())
        m_dlbSource->addItem(QStringLiteral(".."));
    m_dlbSource->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name));
    m_flbSource->clear();
    const QStringList files = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    // Offers names that begin with "tr" and end in ".dbf" in either case: "TR0105.DBF" is listed,
    // "tr0105.txt" is not.
    for (const QString &file : files)
        if (file.startsWith(QLatin1String("tr"), Qt::CaseInsensitive)
            && file.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive))
            m_flbSource->addItem(file);
}

void TfrmGtLogRpt::dlbSourceDblClick(QListWidgetItem *item)
{
    // The path is built from the item's text before setFolder runs. setFolder clears the list and
    // so deletes the item, which must not be used after this call.
    if (item)
        setFolder(QDir(m_folder).filePath(item->text()));
}

// Keeps the translated caption for the preview's title, and calls FormActivate itself so that the
// tables are open once the form is shown.
void TfrmGtLogRpt::FormShow()
{
    m_caption = Translate(QStringLiteral("Guard Tour Log Report"));
    m_pnlStatus->hide();
    PromptDialog::FormShow();
    FormActivate();
}

void TfrmGtLogRpt::FormActivate()
{
    TPortalisDB &db = PortalisDB();
    try {
        openSetupTables(db);
        // Tables that are already open are left alone, so their index and position are kept.
        for (StationTable *t : { &db.GTSumTable, &db.GTLogTable })
            if (!t->active())
                t->open();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
}

// Called by the builder during a rebuild. step.gauge picks the bar's colour and must be 0 to 2,
// the range of the array.
void TfrmGtLogRpt::showProgress(const GuardTourProgress &step)
{
    static const char *colours[] = { "red", "green", "aqua" };
    m_lblStatus1->setText(Translate(step.label));
    // A maximum of 0 would turn the bar into a busy indicator, so it is raised to 1. A step with
    // maximum 0 and position 5 is shown as 1 of 1.
    m_ggbStatus1->setMaximum(std::max(step.maximum, 1));
    m_ggbStatus1->setValue(std::clamp(step.position, 0, std::max(step.maximum, 1)));
    m_ggbStatus1->setStyleSheet(
        QStringLiteral("QProgressBar::chunk { background: %1; }").arg(QLatin1String(colours[int(step.gauge)])));
    // Lets the form repaint while the rebuild holds the thread. User input is held back, so no
    // click can start a second action in the middle.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmGtLogRpt::bbnRebuildClick()
{
    QStringList files;
    // Goes through the list from the top, so the files reach the builder in name order and not in
    // the order they were clicked.
    for (int i = 0; i < m_flbSource->count(); ++i)
        if (m_flbSource->item(i)->isSelected())
            files << m_flbSource->item(i)->text();
    if (files.isEmpty()) {
        ShowError(QStringLiteral("No file selected!"), this);
        return;
    }
    TPortalisDB &db = PortalisDB();
    m_pnlStatus->show();
    setEnabled(false);
    // Cleared first, so that a run that throws does not report the bad files of an earlier one.
    m_outcome = {};
    try {
        // Both tables must be released before the builder replaces them.
        db.GTSumTable.close();
        db.GTLogTable.close();
        GuardTourLogBuilder builder(db.SysDataPath(), m_folder);
        builder.setProgress([this](const GuardTourProgress &step) { showProgress(step); });
        m_outcome = builder.Run(files);
    } catch (const DbfError &error) {
        // Refused, the builder replaced nothing: the last rebuild is shown again.
        ShowError(error.message(), this);
    }
    // In a block of its own, so the tables are opened again even when the rebuild failed. Each
    // gets its index before being moved to the first record, since the index decides which record
    // is first.
    try {
        db.GTSumTable.open();
        db.GTSumTable.setIndex(QStringLiteral("I_FIELD1"));
        db.GTSumTable.first();
        db.GTLogTable.open();
        db.GTLogTable.setIndex(QStringLiteral("I_FIELD2"));
        db.GTLogTable.first();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    setEnabled(true);
    m_pnlStatus->hide();
    // Each day file left out, on a line of its own with the reason.
    QStringList bad;
    // The two lists run in parallel. value() gives an empty text when a file has no reason, where
    // at() would require one.
    for (qsizetype i = 0; i < m_outcome.badFiles.size(); ++i)
        bad << m_outcome.badFiles.at(i) + QStringLiteral(" : ") + m_outcome.reasons.value(i);
    if (!bad.isEmpty())
        ShowMessageBox(ProductName(), { QStringLiteral("Error :"), bad.join(u'\n') }, 1, this);
}

// The preview is modal and lives only for this call. Its title uses m_caption, which FormShow
// sets.
void TfrmGtLogRpt::bbnPreviewClick()
{
    TfrmGtTranView view(this);
    view.setWindowTitle(m_caption + QStringLiteral(" - ") + Translate(QStringLiteral("Preview")));
    view.exec();
}
