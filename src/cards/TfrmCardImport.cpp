/*
 * Imports card users from a fixed-width text file chosen in a small folder browser. Showing the
 * window points the browser at the station's EXPORT folder, and Import passes the selected file to
 * importFile, which cuts each line by the configured layout and stores it through the station's
 * utility object. Import runs in the window's own thread and lets events through between lines, so
 * the buttons are disabled and the m_importing flag blocks closing until it ends. A second dialog
 * explains the file layout with a worked example.
 */
#include "cards/TfrmCardImport.h"

#include "comm/commsys/CardHolderLoader.h"
#include "comm/commsys/TCommSys.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TPortalisUtil.h"
#include "store/TextUtils.h"
#include "store/Translate.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace {

// How often the window is given its turn while lines are stored: whichever
// comes first.
constexpr int TurnIntervalMs = 100;
constexpr int TurnLines = 50;

QPushButton *makeButton(const char *name, const char *caption, QWidget *parent)
{
    auto *button = new QPushButton(QLatin1String(caption), parent);
    button->setObjectName(QLatin1String(name));
    // A push button in a dialog is auto-default unless told otherwise, and would take over the
    // Enter key when focused. Close is made the default explicitly below.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TfrmCardImport::TfrmCardImport(QWidget *owner)
    : PromptDialog(owner)
{
    setObjectName(QStringLiteral("frmCardImport"));
    setWindowTitle(QStringLiteral("Card User Importing Tool"));

    auto *location = new QGroupBox(QStringLiteral("Transaction Log File Location"), this);
    location->setObjectName(QStringLiteral("grbLocation"));
    auto *lists = new QHBoxLayout;
    m_lblFolder = new QLabel(location);
    m_lblFolder->setObjectName(QStringLiteral("lblFolder"));
    m_lblFolder->setProperty("tag", 99);
    m_dlbSource = new QListWidget(location);
    m_dlbSource->setObjectName(QStringLiteral("dlbSource"));
    m_flbSource = new QListWidget(location);
    m_flbSource->setObjectName(QStringLiteral("flbSource"));
    m_flbSource->setSelectionMode(QAbstractItemView::SingleSelection);
    lists->addWidget(m_dlbSource);
    lists->addWidget(m_flbSource);
    auto *locationLayout = new QVBoxLayout(location);
    locationLayout->addWidget(m_lblFolder);
    locationLayout->addLayout(lists);
    connect(m_dlbSource, &QListWidget::itemActivated, this, &TfrmCardImport::dlbSourceOpen);

    m_pnlProgress = new QWidget(this);
    m_pnlProgress->setObjectName(QStringLiteral("pnlProgress"));
    auto *progress = new QVBoxLayout(m_pnlProgress);
    auto *importing = new QLabel(QStringLiteral("Data Importing ..."), m_pnlProgress);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("Filename:"), m_pnlProgress));
    m_lblFileName = new QLabel(m_pnlProgress);
    m_lblFileName->setObjectName(QStringLiteral("lblFileName"));
    m_lblFileName->setProperty("tag", 99);
    fileRow->addWidget(m_lblFileName, 1);
    m_copyBar = new QProgressBar(m_pnlProgress);
    m_copyBar->setObjectName(QStringLiteral("CopyBar"));
    m_copyBar->setRange(0, 100);
    progress->addWidget(importing);
    progress->addLayout(fileRow);
    progress->addWidget(m_copyBar);
    m_pnlProgress->hide();

    m_bbnClose = makeButton("bbnClose", "&Close", this);
    // Enter closes the window and does not start an import.
    m_bbnClose->setDefault(true);
    m_bbnImport = makeButton("bbnImport", "&Import", this);
    m_bbnInfo = makeButton("bbnInfo", "More &Info.", this);
    // Goes through reject, so the check there covers this button as well.
    connect(m_bbnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_bbnImport, &QPushButton::clicked, this, &TfrmCardImport::bbnImportClick);
    connect(m_bbnInfo, &QPushButton::clicked, this, &TfrmCardImport::bbnInfoClick);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_bbnImport);
    buttons->addWidget(m_bbnInfo);
    buttons->addStretch(1);
    buttons->addWidget(m_bbnClose);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(location, 1);
    layout->addWidget(m_pnlProgress);
    layout->addLayout(buttons);
    // The window follows its layout's size, growing when the progress panel is shown and shrinking
    // when it is hidden. The operator cannot resize it, so the lists' minimum sizes below decide
    // how large they are.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_dlbSource->setMinimumSize(200, 200);
    m_flbSource->setMinimumSize(200, 200);
}

void TfrmCardImport::FormShow()
{
    // Kept before the base class's FormShow runs; the information window builds its title from it.
    m_caption = windowTitle();
    m_lblFileName->clear();
    if (Station *station = Station::current())
        setDirectory(station->filePath(QStringLiteral("EXPORT")));
    m_pnlProgress->hide();
    PromptDialog::FormShow();
}

// Makes the path the browser's current folder and refills both lists. Everything later is resolved
// against m_directory, so it has to change together with the lists.
void TfrmCardImport::setDirectory(const QString &path)
{
    QDir dir(path);
    // absolutePath also resolves "..": opening that entry in "/data/EXPORT" arrives as
    // "/data/EXPORT/.." and is kept as "/data", so the path does not grow with each step up.
    m_directory = dir.absolutePath();
    m_lblFolder->setText(QDir::toNativeSeparators(m_directory));
    m_dlbSource->clear();
    if (!dir.isRoot())
        m_dlbSource->addItem(QStringLiteral(".."));
    m_dlbSource->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    m_flbSource->clear();
    // Without QDir::CaseSensitive the mask matches cards.txt and CARDS.TXT alike.
    dir.setNameFilters({ QStringLiteral("*.TXT") });
    m_flbSource->addItems(dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void TfrmCardImport::dlbSourceOpen()
{
    QListWidgetItem *item = m_dlbSource->currentItem();
    if (!item)
        return;
    // The entry is a bare folder name or "..", so it is joined to the current folder first.
    setDirectory(QDir(m_directory).filePath(item->text()));
}

// Returns the number of lines handled, including blank and skipped ones, or 0 if the file cannot
// be opened. Ten lines with seven stored, one blank and two refused return 10 and set skipped to
// 2. A current station must exist. Errors thrown while storing pass to the caller, and the lines
// stored before them are not undone here.
int TfrmCardImport::importFile(const QString &path, int &skipped)
{
    Station &station = *Station::current();
    TPortalisUtil &util = station.portalisUtil();
    TFileStruRec rec;
    // The layout is read once per file; the same record is then cut anew for each line.
    util.LoadCardImportLayout(rec);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // The whole file is read into memory and closed at once, so it is not held open during a long
    // import.
    const QStringList lines = CardImportLines(file.readAll());
    file.close();
    // The communication object is used only if this station created one; without it, cards are
    // stored in the table alone.
    const bool withComm = station.creationOrder().contains(QStringLiteral("communication object"));
    // Must stay a named variable: it lives until the function returns or throws and so spans the
    // whole loop. An unnamed temporary would end on this line.
    const TPortalisUtil::FingerCellRun run(util);
    // The window is drawn and answers between lines, a few times a second:
    // a file of many thousand cards takes a while.
    QElapsedTimer sinceTurn;
    sinceTurn.start();
    int count = 0;
    // Counted here, from this run's own lines: a scheduled import, which may
    // run while this window turns, keeps a count of its own.
    skipped = 0;
    for (const QString &line : lines) {
        rec.cutLine(line);
        // Runs before the communication step, which is given UserTable as this call leaves it.
        // That step must therefore follow before the next line is imported.
        const CardImportResult result = util.ImportCardRecord(rec);
        if (withComm && (result == CardImportResult::Inserted || result == CardImportResult::Updated))
            CardHolderLoader::StoreCardHolder(station.comm(), station.portalisDB().UserTable);
        // A blank line is not counted as skipped, as it held no card to lose.
        if (result != CardImportResult::Inserted && result != CardImportResult::Updated
            && result != CardImportResult::Blank)
            ++skipped;
        ++count;
        // The bar shows activity, not the share done: it rises by one per line and goes back to 0
        // instead of reaching 100. After 250 lines it stands at 50.
        m_copyBar->setValue(m_copyBar->value() + 1 >= 100 ? 0 : m_copyBar->value() + 1);
        if (sinceTurn.elapsed() >= TurnIntervalMs || count % TurnLines == 0) {
            // Events handled here can run other code in the middle of the import, which is why the
            // caller disables its buttons and sets m_importing first.
            QApplication::processEvents();
            sinceTurn.restart();
        }
    }
    return count;
}

void TfrmCardImport::bbnImportClick()
{
    // Disabled before any events are let through, so that a second click cannot start another
    // import inside the first.
    for (QPushButton *button : { m_bbnImport, m_bbnClose, m_bbnInfo })
        button->setEnabled(false);
    m_pnlProgress->show();
    m_copyBar->setValue(0);
    m_lblFileName->clear();

    int lines = 0;
    int skipped = 0;
    bool failed = false;
    // Set before the first processEvents below, so Escape is already ignored when events are
    // handled.
    m_importing = true;
    QListWidgetItem *chosen = m_flbSource->currentItem();
    // A current item alone is not enough, as a list can have one that is not selected.
    if (m_flbSource->count() > 0 && chosen && chosen->isSelected()) {
        // Lets the progress panel appear before the file is read.
        QApplication::processEvents();
        m_lblFileName->setText(chosen->text());
        try {
            lines = importFile(QDir(m_directory).filePath(chosen->text()), skipped);
        } catch (const std::exception &e) {
            // Told with its reason; "No record found!" is for a file that held none.
            ShowError(QString::fromLocal8Bit(e.what()), this);
            // The throw leaves lines at 0, so without this flag "No record found!" would follow
            // the real reason.
            failed = true;
        }
    }
    // Cleared on success and failure alike; left set, it would keep the window from closing.
    m_importing = false;
    if (!failed && lines > 0) {
        m_copyBar->setValue(100);
        // The second line of the message stays empty when no line was skipped.
        ShowMessageBox(ProductName(),
            { QStringLiteral("Process completed!"),
                skipped > 0 ? Translate(QStringLiteral("Lines skipped :")) + QStringLiteral(" %1").arg(skipped)
                            : QString() },
            2, this);
    } else if (!failed) {
        // Reached when no file was selected, when the file could not be opened and when it held no
        // lines.
        ShowError(QStringLiteral("No record found!"), this);
    }

    for (QPushButton *button : { m_bbnImport, m_bbnClose, m_bbnInfo })
        button->setEnabled(true);
    m_pnlProgress->hide();
    repaint();
}

// Escape and the Close button both end here. During an import the request is dropped, because
// importFile is still using the window's widgets.
void TfrmCardImport::reject()
{
    if (!m_importing)
        PromptDialog::reject();
}

void TfrmCardImport::bbnInfoClick()
{
    TfrmImpoCdHelp help(this);
    help.setWindowTitle(Translate(m_caption) + QStringLiteral(" - ") + Translate(QStringLiteral("Information")));
    help.exec();
}

// ---------------------------------------------------------------- help

TfrmImpoCdHelp::TfrmImpoCdHelp(QWidget *owner)
    : PromptDialog(owner)
{
    setObjectName(QStringLiteral("frmImpoCdHelp"));
    setWindowTitle(QStringLiteral("Card User Importing Information"));
    auto *memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setStyleSheet(QStringLiteral("QPlainTextEdit { background: black; color: #e0e0e0; }"));
    // Set as plain text, so the blanks that line up the sample table are kept.
    memo->setPlainText(HelpText());
    memo->setMinimumSize(560, 420);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(memo);
}

// The sample layout, table and file rows describe the same two cards. A change to one width has to
// be carried through all three.
QString TfrmImpoCdHelp::HelpText()
{
    // Padded to the StaffName=30 of the sample layout: the ten characters of "LEE AH KOW" are
    // followed by twenty "*". Without the filler, the dates after it would be cut from the wrong
    // columns.
    const QString name = QStringLiteral("LEE AH KOW").leftJustified(30, u'*');
    const QString name2 = QStringLiteral("TAN MEI LING").leftJustified(30, u'*');
    // Each sample row is 10 + 6 + 30 + 10 + 10 + 1 = 67 characters, in the order of the layout.
    // Fields of width 0 take no room in the row, and the last character, "1" or "0", is the Yes or
    // No of the table.
    return QStringList {
        QStringLiteral("This process will read the imported file, containing the card detail, and then update the "
                       "card user table."),
        QStringLiteral("The file must be a standard industry text formated file, which is associated with TXT as "
                       "the extension."),
        QString(),
        QStringLiteral("By referring to the Portalis standard configuration file, the field allowed in this import "
                       "file are:"),
        QStringLiteral("  1. Card Number   : 10-digit (compulsory input)"),
        QStringLiteral("  2. Staff Code    : 15-alphanumeric"),
        QStringLiteral("  3. Staff Name    : 35-alphanumeric (patched with '*', which would be truncated once "
                       "imported into the Card User table.)"),
        QStringLiteral("  4. Start Date    : 10 (YYYY/MM/DD)"),
        QStringLiteral("  5. End Date      : 10 (YYYY/MM/DD)"),
        QStringLiteral("  6. Enabled Flag  : 1-character ('0'=Inactive, '1'=Active)"),
        QStringLiteral("  7. Vehicle No    : 20-alphanumeric"),
        QStringLiteral("  8. IC No         : 12-alphanumeric"),
        QStringLiteral("  9. Contact No    : 20-alphanumeric"),
        QStringLiteral(" 10. Address       : 255-alphanumeric"),
        QString(),
        QStringLiteral("The 'Card Number' must be included in the row record, with the size of 10-digit."),
        QString(),
        QStringLiteral("Example :-"),
        QStringLiteral("  [CardImport]"),
        QStringLiteral("  CardNo=10"),
        QStringLiteral("  StaffCode=6"),
        QStringLiteral("  StaffName=30"),
        QStringLiteral("  StartDate=10"),
        QStringLiteral("  EndDate=10"),
        QStringLiteral("  ActiveFlag=1"),
        QStringLiteral("  VehicleNo=0"),
        QStringLiteral("  ICNo=0"),
        QStringLiteral("  TelNo=0"),
        QStringLiteral("  Addr=0"),
        QString(),
        QStringLiteral("  Card User table after the import:"),
        QStringLiteral("  Card No     Staff Code  Staff Name    Start Date  End Date    Enabled"),
        QStringLiteral("  0000012345  EMP001      LEE AH KOW    2003/12/31  2004/12/31  Yes"),
        QStringLiteral("  0000012346  EMP002      TAN MEI LING  2004/01/01  2004/12/31  No"),
        QString(),
        QStringLiteral("  CARDUSER.TXT:"),
        QStringLiteral("  0000012345EMP001") + name + QStringLiteral("2003/12/312004/12/311"),
        QStringLiteral("  0000012346EMP002") + name2 + QStringLiteral("2004/01/012004/12/310"),
    }
        .join(u'\n');
}
