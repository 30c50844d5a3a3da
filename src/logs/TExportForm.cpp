/*
 * Exports the card transactions of past day files to the EXPORT folder, one file after another,
 * and explains the resulting line layouts in a help window. The same bbnExportClick serves two
 * ways of working: the button, which takes its sources and format from the controls, and
 * AutoExport, which takes yesterday's file and the format from the settings. AutoExport must be
 * set before the form is shown, because showEvent is what starts that run. While a run is on,
 * m_running holds the dialog open; at the end the automatic run closes it and a manual one
 * releases the buttons again.
 */
#include "logs/TExportForm.h"

#include "dbase/DbfError.h"
#include "logs/CardTransExport.h"
#include "logs/DayFileChooser.h"
#include "platform/Clock.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/TextUtils.h"
#include "store/Translate.h"
#include "ui/ApplyLanguage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "dbase/TableFileRoutines.h"

namespace {

template<class W> W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

TExportForm::TExportForm(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("ExportForm"));
    setWindowTitle(QStringLiteral("Card Transaction Exporting Tool"));

    auto *type = new QGroupBox(QStringLiteral("Transaction Type"), this);
    m_trnType = named(new QComboBox(type), "cmbTrnType");
    m_trnType->addItems({ QStringLiteral("In Reader Only"), QStringLiteral("In + Out Reader") });
    m_fpTrans = named(new QCheckBox(QStringLiteral("Include Finger Print"), type), "chbFPTrans");
    m_incDoor = named(new QCheckBox(QStringLiteral("Include Door No"), type), "chbIncDoor");
    m_info = named(new QPushButton(QStringLiteral("More &Info."), type), "bbnInfo");
    auto *typeLayout = new QVBoxLayout(type);
    // The list type is spelled out because the four pointers have different classes, from which no
    // common element type could be deduced.
    for (QWidget *w : std::initializer_list<QWidget *> { m_trnType, m_fpTrans, m_incDoor, m_info })
        typeLayout->addWidget(w);

    // One call gives the group box, the file list and the chooser. The list tells which names are
    // selected, and the chooser turns a name into its full path.
    const DayFileLocation fileLocation = MakeDayFileLocation(this, "cmbSourceDrive", "dlbSource", "flbSource");
    QGroupBox *location = fileLocation.group;
    m_files = fileLocation.files;
    m_chooser = fileLocation.chooser;

    auto *format = new QGroupBox(QStringLiteral("Export Format"), this);
    m_eType = named(new QComboBox(format), "cmbEType");
    m_eType->setEditable(true);
    m_eType->addItems({ QStringLiteral("*.CSV"), QStringLiteral("*.TXT") });
    // Makes *.TXT the preset format.
    m_eType->setCurrentIndex(1);
    (new QVBoxLayout(format))->addWidget(m_eType);

    m_export = named(new QPushButton(QStringLiteral("&Export"), this), "bbnExport");
    m_close = named(new QPushButton(QStringLiteral("&Close"), this), "bbnClose");
    connect(m_export, &QPushButton::clicked, this, &TExportForm::bbnExportClick);
    connect(m_close, &QPushButton::clicked, this, &TExportForm::bbnCloseClick);
    connect(m_info, &QPushButton::clicked, this, &TExportForm::bbnInfoClick);

    m_progressPanel = named(new QWidget(this), "ProgressBar");
    m_label1 = named(new QLabel(m_progressPanel), "Label1");
    m_copyBar = named(new QProgressBar(m_progressPanel), "CopyBar");
    auto *progress = new QGridLayout(m_progressPanel);
    progress->addWidget(new QLabel(QStringLiteral("Data Exporting ..."), m_progressPanel), 0, 0, 1, 2);
    progress->addWidget(new QLabel(QStringLiteral("Filename:"), m_progressPanel), 1, 0);
    progress->addWidget(m_label1, 1, 1);
    progress->addWidget(m_copyBar, 2, 0, 1, 2);
    m_progressPanel->hide();

    auto *left = new QVBoxLayout;
    left->addWidget(type);
    left->addWidget(format);
    left->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(location, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_export);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addWidget(m_progressPanel);
}

TExportForm::~TExportForm() = default;

void TExportForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window system shows the form again when a window that covered it
    // closes (a preview, a box): that is no new opening, and the operator's
    // file selection stays.
    if (event->spontaneous())
        return;
    // Kept for bbnInfoClick, which puts it at the front of the help window's title.
    m_caption = windowTitle();
    m_label1->clear();
    m_chooser->setFolder(Station::current()->filePath(QStringLiteral("LOGDATA")));
    ApplyLanguage(this);
    // m_started limits the automatic export to one per form object, even if the form is hidden and
    // shown again. The zero timer lets this show event finish before the export begins.
    if (AutoExport && !m_started) {
        m_started = true;
        QTimer::singleShot(0, this, &TExportForm::bbnExportClick);
    }
}

void TExportForm::bbnExportClick()
{
    Station &station = *Station::current();
    GlobalSettings &g = station.globals();
    // The box is editable, but only its two formats write a file: anything
    // else typed into it is refused before the run starts.
    const QString format = m_eType->currentText();
    // The check is skipped in automatic mode, where the box plays no part and no message may wait
    // for an operator.
    if (!AutoExport && format != QLatin1String("*.CSV") && format != QLatin1String("*.TXT")) {
        ShowError(QStringLiteral("Invalid data entry!"), this);
        m_eType->setFocus();
        return;
    }
    // The loop below processes events, so clicks and keys still arrive during a run. This flag
    // makes bbnCloseClick and reject do nothing, and the disabled buttons keep a second run from
    // starting inside the first.
    m_running = true;
    for (QPushButton *b : { m_export, m_close, m_info })
        b->setEnabled(false);
    m_copyBar->setRange(0, 100);
    m_copyBar->setValue(0);
    m_progressPanel->show();

    CardTransExport::Options options;
    // Depends on the order in which the constructor fills the box: index 1 is "In + Out Reader",
    // and any other index counts as "In Reader Only".
    options.direction = m_trnType->currentIndex() == 1 ? CardTransExport::Direction::InOutReader
                                                       : CardTransExport::Direction::InReaderOnly;
    options.includeFingerprint = m_fpTrans->isChecked();
    options.includeDoor = m_incDoor->isChecked();
    // In automatic mode the setting is trimmed and compared without regard to case, so " csv "
    // gives CSV; any other value, an empty one included, gives text.
    const bool csv = AutoExport ? g.CardTrExportFormat.trimmed().compare(QLatin1String("CSV"), Qt::CaseInsensitive) == 0
                                : format == QLatin1String("*.CSV");

    QStringList sources;
    if (AutoExport) {
        // Takes the day before the station clock's date, across month ends too: a run on 1 March
        // asks for the file of the last day of February. If there is no such file, sources stays
        // empty and the run ends as one that exported nothing.
        const QString yesterday = QStringLiteral("Tr")
            + Clock::current().today().addDays(-1).toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".DBF");
        const QString path = ExistingFileName(QDir(station.filePath(QStringLiteral("LOGDATA"))).filePath(yesterday));
        if (QFileInfo(path).isFile())
            sources << path;
    } else {
        // Today's file is left out even when it is selected, without a message of its own.
        for (int i = 0; i < m_files->count(); ++i)
            if (m_files->item(i)->isSelected() && !IsTodayLogFileName(m_files->item(i)->text()))
                sources << m_chooser->path(m_files->item(i)->text());
    }

    bool exported = false;
    bool failed = false;
    const QString exportFolder = station.filePath(QStringLiteral("EXPORT"));
    for (const QString &path : sources) {
        // Runs between files only, to let the window repaint; while one file is being exported no
        // events are handled.
        QApplication::processEvents();
        m_label1->setText(QFileInfo(path).fileName());
        try {
            // A single file with a result above 0 is enough and later files cannot take it back:
            // results of 5 and then 0 leave exported true.
            exported |= CardTransExport::exportDayFile(
                            path, exportFolder, options, csv, g.ExportStartDelimitor, g.ExportEndDelimitor)
                > 0;
        } catch (const DbfError &e) {
            // The loop goes on with the next file. A manual run tells the reason at once; an
            // automatic one only remembers it.
            failed = true;
            if (!AutoExport)
                ShowError(e.message(), this);
        } catch (const std::exception &e) {
            // Failures other than table errors are treated alike, so they do not leave the loop
            // and skip the clean-up below.
            failed = true;
            if (!AutoExport)
                ShowError(QString::fromLocal8Bit(e.what()), this);
        }
    }

    m_running = false;
    if (AutoExport) {
        // This form only ever clears the flag. Whoever starts the automatic export has to set it
        // to true beforehand to be able to read the outcome.
        if (!exported)
            g.AutoExportOk = false;
        // The buttons stay disabled and the panel visible here, since the dialog is about to
        // close.
        QTimer::singleShot(0, this, &QDialog::accept);
        return;
    }
    // One exported file counts as completion even if another failed, as that one's reason was told
    // in the loop. A run with no file selected ends in "No record found!".
    if (exported) {
        m_copyBar->setValue(100);
        ShowInfo(QStringLiteral("Process completed!"), QString(), this);
    } else {
        // A file that failed was told with its reason, not as one without records.
        if (!failed)
            ShowError(QStringLiteral("No record found!"), this);
        m_copyBar->setValue(0);
    }
    for (QPushButton *b : { m_export, m_close, m_info })
        b->setEnabled(true);
    m_progressPanel->hide();
}

void TExportForm::bbnInfoClick()
{
    TExportHelp help(this);
    help.setWindowTitle(m_caption + QStringLiteral("(") + Translate(QStringLiteral("Information")) + u')');
    help.exec();
}

void TExportForm::bbnCloseClick()
{
    if (!m_running)
        accept();
}

// Qt sends Escape and the window's own close button through reject, so those ways out are held
// back during a run just as bbnCloseClick is.
void TExportForm::reject()
{
    if (!m_running)
        QDialog::reject();
}

TExportHelp::TExportHelp(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("ExportHelp"));
    setWindowTitle(QStringLiteral("Card Transaction Exporting Information"));
    auto *memo = named(new QPlainTextEdit(text(), this), "Memo1");
    memo->setReadOnly(true);
    memo->setStyleSheet(QStringLiteral("QPlainTextEdit { background: black; color: white; }"));
    QFont mono(QStringLiteral("Monospace"));
    // If no font called Monospace is installed, the hint steers Qt to a typewriter face, which
    // keeps the digits of the example lines in columns.
    mono.setStyleHint(QFont::TypeWriter);
    memo->setFont(mono);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(memo);
    resize(640, 420);
}

// Must be kept in step with what CardTransExport writes. The lengths are sums of the fields:
// 8+6+2+2+10+1 gives 29, and the door's 2 make 31. In the first example the date is followed by
// 073010 (time), 00 (bus), 01 (unit), 0000313830 (card) and I (entry).
QString TExportHelp::text()
{
    return QStringLiteral(
        "The card access transactions of the selected transaction log files (today's file is passed over)\n"
        "are filtered by the transaction type setting:\n"
        "  In Reader Only (Entry only): the first transaction of a card on the day is its entry (I),\n"
        "    every later one an exit (O).\n"
        "  In + Out Reader (Entry and Exit): the reader decides; entry readers give I, exit readers O.\n"
        "Each card gives its earliest entry and its latest exit of the day.\n"
        "The result goes to a *.TXT or *.CSV file of the same name as the log file in the EXPORT folder.\n"
        "\n"
        "Line layout without door number (29 characters):\n"
        "  Date 8 (yyyymmdd), Time 6 (hhmmss), Bus No 2, Unit No 2, Card No 10, In/Out Indicator 1\n"
        "  Example: 2003013107301000010000313830I\n"
        "           2003013118582100010000313830O\n"
        "Line layout with door number (31 characters):\n"
        "  Date 8, Time 6, Bus No 2, Unit No 2, Door No 2, Card No 10, In/Out Indicator 1\n"
        "  Example: 200301310730100001020000313830I\n"
        "\n"
        "A *.CSV file holds the same fields in the same order, each between the export delimiters,\n"
        "separated by commas, without a header line.");
}
