/*
 * Reads the day file chosen in the file list into memory and works from that copy: the grid, the
 * detail boxes and the exports all take their data from m_records, not from the file. showEvent
 * points the chooser at the station's LOGDATA folder, bbnRebuildClick fills m_records and
 * m_fileFields, and showCurrent follows the grid's current row. bbnExportClick picks the writer by
 * the text of the format box, after askFile has settled the path. Row numbers of the grid are
 * indexes into m_records, so the two must be filled together and in the same order.
 */
#include "logs/TLogViewerForm.h"

#include "dbase/DbfError.h"
#include "dbase/DbfQuery.h"
#include "logs/DayFileChooser.h"
#include "logs/TransLogExport.h"
#include "store/ExportTarget.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/RefusedWrite.h"
#include "store/Station.h"
#include "store/Translate.h"
#include "ui/ApplyLanguage.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Hands the widget back with its own type, so that it can be created, named and assigned in one
// expression.
template<class W> W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// Column order of the grid. The cells built in bbnRebuildClick must keep this order, and the
// number of titles sets the number of columns. The texts stay untranslated here because Translate
// is applied to them whenever the headers are set.
const QStringList kTitles = { QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Card No"),
    QStringLiteral("Name"), QStringLiteral("Department"), QStringLiteral("Job Title"), QStringLiteral("Tr Code"),
    QStringLiteral("Tr Description") };
// What the grid and the detail boxes show of each record.
const QStringList kShownFields
    = { QStringLiteral("DATE"), QStringLiteral("TIME"), QStringLiteral("CARDNO"), QStringLiteral("NAME"),
          QStringLiteral("DEPT"), QStringLiteral("JOB"), QStringLiteral("TRANS_CODE"), QStringLiteral("TRANS_DESC"),
          QStringLiteral("BUSNO"), QStringLiteral("CONTNAME"), QStringLiteral("READERNO"), QStringLiteral("DRNAME") };

// These texts are both the entries of the format box and the keys that bbnExportClick compares
// with, character for character, including the run of blanks in the Paradox entry. Changing one
// here changes both places at once.
const QString kCsv = QStringLiteral("*.CSV");
const QString kTxt = QStringLiteral("*.TXT");
const QString kDbf = QStringLiteral("*.DBF (DBase)");
const QString kDb = QStringLiteral("*.DB   (Paradox)");

// Gives a box that shows text but takes no typing; the parent deletes it.
QLineEdit *readOnly(QWidget *parent, const char *name)
{
    auto *e = named(new QLineEdit(parent), name);
    e->setReadOnly(true);
    return e;
}

} // namespace

TLogViewerForm::TLogViewerForm(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("LogViewerForm"));
    setWindowTitle(QStringLiteral("Transaction Log Preview"));

    auto *location = new QGroupBox(QStringLiteral("Transaction Log File Location"), this);
    auto *drive = named(new QComboBox(location), "DriveComboBox1");
    auto *folders = named(new QListWidget(location), "DirectoryListBox1");
    m_files = named(new QListWidget(location), "FileListBox1");
    auto *filterBox = named(new QComboBox(location), "FilterComboBox1");
    filterBox->addItem(QStringLiteral("Transaction Files (Tr*.dbf)"));
    // The chooser is given the three widgets and works on the same list that m_files points to, so
    // the file picked there is read back through m_files->currentItem().
    m_chooser = new DayFileChooser(drive, folders, m_files, this);
    auto *locationLayout = new QVBoxLayout(location);
    for (QWidget *w : std::initializer_list<QWidget *> { drive, folders, m_files, filterBox })
        locationLayout->addWidget(w);
    // A double click on a file does the same as the Preview button.
    connect(m_files, &QListWidget::itemDoubleClicked, this, &TLogViewerForm::bbnRebuildClick);

    m_grid = named(new QTableWidget(0, kTitles.size(), this), "dbgTranLog");
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Moving to another row, by mouse, by key or from code, refreshes the controller and door
    // boxes.
    connect(m_grid, &QTableWidget::currentCellChanged, this, &TLogViewerForm::showCurrent);

    auto *controller = new QGroupBox(QStringLiteral("Controller"), this);
    m_busNo = readOnly(controller, "dbeBusNo");
    m_ctrlName = readOnly(controller, "dbeCtrlName");
    auto *ctrlLayout = new QGridLayout(controller);
    ctrlLayout->addWidget(new QLabel(QStringLiteral("Bus No"), controller), 0, 0);
    ctrlLayout->addWidget(m_busNo, 0, 1);
    ctrlLayout->addWidget(new QLabel(QStringLiteral("Tag Name"), controller), 1, 0);
    ctrlLayout->addWidget(m_ctrlName, 1, 1);
    auto *door = new QGroupBox(QStringLiteral("Door"), this);
    m_doorNo = readOnly(door, "dbeDoorNo");
    m_doorName = readOnly(door, "dbeDoorName");
    auto *doorLayout = new QGridLayout(door);
    doorLayout->addWidget(new QLabel(QStringLiteral("Door No"), door), 0, 0);
    doorLayout->addWidget(m_doorNo, 0, 1);
    doorLayout->addWidget(new QLabel(QStringLiteral("Tag Name"), door), 1, 0);
    doorLayout->addWidget(m_doorName, 1, 1);

    auto *preview = named(new QPushButton(QStringLiteral("&Preview"), this), "bbnRebuild");
    m_export = named(new QPushButton(QStringLiteral("&Export"), this), "bbnExport");
    m_export->setEnabled(false);
    auto *formatBox = new QGroupBox(QStringLiteral("Export Format"), this);
    m_eType = named(new QComboBox(formatBox), "cmbEType");
    // The operator can type into this box too, so bbnExportClick has to expect a text that is none
    // of the four entries.
    m_eType->setEditable(true);
    m_eType->addItems({ kCsv, kTxt, kDbf, kDb });
    m_eType->setCurrentIndex(0);
    (new QVBoxLayout(formatBox))->addWidget(m_eType);
    auto *close = named(new QPushButton(QStringLiteral("&Close"), this), "bbnClose");
    connect(preview, &QPushButton::clicked, this, &TLogViewerForm::bbnRebuildClick);
    connect(m_export, &QPushButton::clicked, this, &TLogViewerForm::bbnExportClick);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *left = new QVBoxLayout;
    left->addWidget(location, 1);
    left->addWidget(controller);
    left->addWidget(door);
    left->addWidget(formatBox);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : { preview, m_export, close })
        buttons->addWidget(b);
    left->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(m_grid, 1);
    resize(900, 560);
}

TLogViewerForm::~TLogViewerForm() = default;

void TLogViewerForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window system shows the form again when a window that covered it
    // closes (a preview, a box): that is no new opening, and the operator's
    // file selection stays.
    if (event->spontaneous())
        return;
    // Needs a current Station, which is used without a test. Each real opening returns to LOGDATA,
    // even if another folder was chosen the time before.
    m_chooser->setFolder(Station::current()->filePath(QStringLiteral("LOGDATA")));
    QStringList titles;
    for (const QString &t : kTitles)
        titles << Translate(t);
    m_grid->setHorizontalHeaderLabels(titles);
    ApplyLanguage(this);
}

void TLogViewerForm::bbnRebuildClick()
{
    // Switched off first, so that every early return below leaves Export disabled; only a preview
    // that yields records switches it on again.
    m_export->setEnabled(false);
    QListWidgetItem *item = m_files->currentItem();
    if (!item) {
        ShowError(QStringLiteral("No log file being selected!"), this);
        return;
    }
    // The list holds bare file names; the chooser turns one into a full path. The file may have
    // gone since the list was filled, hence the test that follows.
    const QString path = m_chooser->path(item->text());
    if (!QFileInfo(path).isFile()) {
        ShowError(QStringLiteral("No record found!"), this);
        return;
    }
    // Both lists go together, since the text exports use the field list of the file the records
    // came from.
    m_records.clear();
    m_fileFields.clear();
    try {
        DbfQuery query;
        query.select(m_chooser->folder(), item->text());
        // A field shown that the file lacks would be shown and exported blank.
        TransLogRecord::requireFields(query.table(), kShownFields);
        // The names and widths of the file's own fields are kept for the CSV and text exports,
        // which get them along with the records.
        for (const DbfFieldDef &f : query.fieldDefs())
            m_fileFields << ExportField { f.name, f.width };
        // Made once for the table, before the loop, and then read once per row as the query moves
        // on.
        const TransLogRecord::Fields fields(query.table());
        for (query.first(); !query.eof(); query.next())
            m_records << fields.read();
    } catch (const DbfError &e) {
        ShowError(e.message(), this);
    }
    // Going through zero rows drops the old cells and the old current row, so nothing of the
    // previous file remains. m_records already holds the new data here, and showCurrent checks its
    // row against it if the grid signals a change meanwhile.
    m_grid->setRowCount(0);
    m_grid->setRowCount(int(m_records.size()));
    for (int row = 0; row < m_records.size(); ++row) {
        const TransLogRecord &r = m_records.at(row);
        const QStringList cells = { r.DATE, r.TIME, r.CARDNO, r.NAME, r.DEPT, r.JOB, r.TRANS_CODE, r.TRANS_DESC };
        for (int c = 0; c < cells.size(); ++c)
            m_grid->setItem(row, c, new QTableWidgetItem(cells.at(c)));
    }
    QStringList titles;
    for (const QString &t : kTitles)
        titles << Translate(t);
    // The headers are translated again with each preview.
    m_grid->setHorizontalHeaderLabels(titles);
    if (!m_records.isEmpty())
        m_grid->setCurrentCell(0, 0);
    // Called directly because an empty file makes no cell current; the boxes would otherwise keep
    // the controller and door of the file shown before.
    showCurrent();
    m_export->setEnabled(!m_records.isEmpty());
}

void TLogViewerForm::showCurrent()
{
    // currentRow is -1 when no cell is current. That, or a row beyond the records, falls back to a
    // default-made record instead of indexing outside the list.
    const int row = m_grid->currentRow();
    const TransLogRecord r = row >= 0 && row < m_records.size() ? m_records.at(row) : TransLogRecord();
    m_busNo->setText(r.BUSNO);
    m_ctrlName->setText(r.CONTNAME);
    m_doorNo->setText(r.READERNO);
    m_doorName->setText(r.DRNAME);
}

// The extension must be given in capitals, without a dot: the suffix of the chosen name is raised
// to capitals before the two are compared. An empty result tells the caller to stop without a
// further message.
QString TLogViewerForm::askFile(const QString &filter, const QString &extension)
{
    const QString folder = Station::current()->filePath(QStringLiteral("EXPORT"));
    // Creates the EXPORT folder when it is missing; an existing one is left as it is.
    QDir().mkpath(folder);
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Qt's own overwrite question is turned off; the chosen path is put to ExportTargetRefused
    // below instead.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(filter);
    // A name typed without a suffix gets this one: for CSV, "MAY" becomes "MAY.CSV" and passes the
    // test below, while "MAY.TXT" is turned down.
    dialog.setDefaultSuffix(extension);
    dialog.setDirectory(folder);
    dialog.selectFile(QStringLiteral("TREXPORT.") + extension);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString path = dialog.selectedFiles().first();
    if (QFileInfo(path).suffix().toUpper() != extension) {
        ShowError(QStringLiteral("Invalid file extension!"), this);
        return {};
    }
    if (ExportTargetRefused(path, this))
        return {};
    return path;
}

void TLogViewerForm::bbnExportClick()
{
    if (m_records.isEmpty()) {
        ShowError(QStringLiteral("No record found!"), this);
        return;
    }
    // Taken from the box as text, not as an index, because the box is editable.
    const QString format = m_eType->currentText();
    const GlobalSettings &g = Station::current()->globals();
    try {
        // In each branch an empty path ends the export quietly, before anything is written.
        if (format == kCsv) {
            const QString path = askFile(QStringLiteral("ASCII File (*.CSV)"), QStringLiteral("CSV"));
            if (path.isEmpty())
                return;
            ExportText::writeFile(path,
                TransLogExport::csvLines(
                    m_records, m_fileFields, g.ExpoFileHeader, path, g.ExportStartDelimitor, g.ExportEndDelimitor));
        } else if (format == kTxt) {
            const QString path = askFile(QStringLiteral("ASCII File (*.TXT)"), QStringLiteral("TXT"));
            if (path.isEmpty())
                return;
            ExportText::writeFile(path, TransLogExport::txtLines(m_records, m_fileFields, g.ExpoFileHeader, path));
        } else if (format == kDbf) {
            const QString path = askFile(QStringLiteral("DBASE File (*.DBF)"), QStringLiteral("DBF"));
            if (path.isEmpty())
                return;
            // The table writers get the records alone; the file's field list and the header and
            // delimiter settings serve only the text formats.
            TransLogExport::writeDbase(path, m_records);
        } else if (format == kDb) {
            const QString path = askFile(QStringLiteral("PARADOX File (*.DB)"), QStringLiteral("DB"));
            if (path.isEmpty())
                return;
            TransLogExport::writeParadox(path, m_records);
        } else {
            ShowError(QStringLiteral("Invalid file extension!?"), this);
            return;
        }
    } catch (const DbfError &e) {
        // Returning here keeps the completion message below from appearing after a failed write.
        TellTableError(e, ExportNotDone(), this);
        return;
    } catch (const std::exception &e) {
        ShowError(QString::fromLocal8Bit(e.what()), this);
        return;
    }
    // Lets waiting events, such as the repaint of the area the save dialog covered, run before the
    // message box opens.
    QApplication::processEvents();
    ShowInfo(QStringLiteral("Process completed!"), QString(), this);
}
