/*
 * Shows one of the station's tables in a grid and writes it out as text or as a table copy.
 * Choosing a data type runs ShowTable(), which opens that table read-only in m_query; the grid and
 * the export both work on this one object. The export button therefore writes the table on show,
 * in the format picked at the moment of the click. The grid has to be detached from m_query before
 * the table is closed.
 */
#include "logs/TDBExporterForm.h"

#include "dbase/DbfError.h"
#include "logs/DataExport.h"
#include "store/ExportTarget.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/RefusedWrite.h"
#include "store/Station.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/Translate.h"
#include "ui/TableGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One export format. item is both the entry in the list and the text the export looks it up by;
// extension is in capitals because the chosen file's suffix is compared in capitals. copy selects
// a table copy instead of text lines.
struct Format
{
    const char *item;
    const char *filter;
    const char *extension;
    bool copy;
};

const Format kFormats[] = {
    { "*.CSV", "ASCII File (*.CSV)", "CSV", false },
    { "*.TXT", "ASCII File (*.TXT)", "TXT", false },
    { "*.DBF (DBase)", "DBASE File (*.DBF)", "DBF", true },
};

} // namespace

TDBExporterForm::TDBExporterForm(QWidget *owner)
    : PromptDialog(owner, ResizableFrame)
    , m_query(std::make_unique<StationTable>(QStringLiteral("Query1")))
{
    setObjectName(QStringLiteral("DBExporterForm"));
    setWindowTitle(QStringLiteral("Data File Exporting Tool"));

    m_cmbTblName = new QComboBox(this);
    m_cmbTblName->setObjectName(QStringLiteral("cmbTblName"));
    // The entries keep the order of ExportDataTypes(), since the index in the box is used directly
    // as the index in that list.
    for (const ExportDataType &type : ExportDataTypes())
        m_cmbTblName->addItem(type.caption);
    m_cmbTblName->setMaxVisibleItems(m_cmbTblName->count());
    m_cmbEType = new QComboBox(this);
    m_cmbEType->setObjectName(QStringLiteral("cmbEType"));
    // As the operator can type here, the text may match no format; bbtnExportClick() checks it.
    m_cmbEType->setEditable(true);
    for (const Format &f : kFormats)
        m_cmbEType->addItem(QLatin1String(f.item));
    m_dbName = new QLabel(this);
    m_dbName->setObjectName(QStringLiteral("DBname"));
    m_dbName->setFrameShape(QFrame::Panel);
    m_dbName->setFrameShadow(QFrame::Sunken);
    m_grid = new TableGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_bbtnExport = new QPushButton(QStringLiteral("&Export"), this);
    m_bbtnExport->setObjectName(QStringLiteral("bbtnExport"));
    // Without this, Enter in another field could press the button, as QDialog does with
    // auto-default buttons.
    m_bbtnExport->setAutoDefault(false);
    m_bbtnClose = new QPushButton(QStringLiteral("&Close"), this);
    m_bbtnClose->setObjectName(QStringLiteral("bbtnClose"));
    m_bbtnClose->setAutoDefault(false);
    connect(m_bbtnExport, &QPushButton::clicked, this, &TDBExporterForm::bbtnExportClick);
    connect(m_bbtnClose, &QPushButton::clicked, this, &QDialog::close);
    // activated comes only from a choice by the operator, not from setCurrentIndex(), so
    // FormShow() has to call ShowTable() itself.
    connect(m_cmbTblName, &QComboBox::activated, this, &TDBExporterForm::ShowTable);

    auto *choices = new QFormLayout;
    auto *lblTbl = new QLabel(QStringLiteral("Data Type"), this);
    lblTbl->setObjectName(QStringLiteral("lblTblName"));
    auto *lblType = new QLabel(QStringLiteral("Export Format"), this);
    lblType->setObjectName(QStringLiteral("lblEType"));
    choices->addRow(lblTbl, m_cmbTblName);
    choices->addRow(lblType, m_cmbEType);
    auto *buttons = new QHBoxLayout;
    buttons->addLayout(choices);
    buttons->addStretch(1);
    buttons->addWidget(m_bbtnExport);
    buttons->addWidget(m_bbtnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_dbName);
    layout->addWidget(m_grid, 1);
    resize(760, 480);
}

TDBExporterForm::~TDBExporterForm()
{
    // The grid is a child widget and outlives m_query, which goes with the members, so it must let
    // go of the table first.
    m_grid->setTable(nullptr);
    m_query->close();
}

void TDBExporterForm::FormShow()
{
    m_cmbTblName->setCurrentIndex(0);
    m_cmbEType->setCurrentIndex(0);
    ShowTable();
    PromptDialog::FormShow();
}

void TDBExporterForm::ShowTable()
{
    const int index = m_cmbTblName->currentIndex();
    if (index < 0)
        return;
    const ExportDataType &type = ExportDataTypes().at(index);
    // Detached before the close, so the grid never shows a table that is closed or changing its
    // name. If the open fails it simply stays empty.
    m_grid->setTable(nullptr);
    m_query->close();
    // Stays 0 when the table cannot be opened, which disables the export button and shows a total
    // of 0.
    int count = 0;
    try {
        PortalisDB().SelectTableDatabase(*m_query);
        m_query->setTableName(type.fileName);
        m_query->setIndexName(QString());
        m_query->setReadOnly(true);
        m_query->open();
        m_grid->setTable(m_query.get());
        count = m_query->recordCount();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    m_bbtnExport->setEnabled(count > 0);
    m_dbName->setText(Translate(QStringLiteral("Table Name")) + QStringLiteral(" : [")
        + QFileInfo(type.fileName).completeBaseName() + QStringLiteral("]  ")
        + Translate(QStringLiteral("Total Records")) + QStringLiteral(" : ") + QString::number(count));
}

void TDBExporterForm::bbtnExportClick()
{
    // Repeats the test behind the button's state on the table as it is now, since its count may
    // have changed since it was shown.
    if (!m_query->isOpen() || m_query->recordCount() == 0) {
        ShowError(QStringLiteral("No record found!"), this);
        return;
    }
    const Format *format = nullptr;
    for (const Format &f : kFormats)
        if (m_cmbEType->currentText() == QLatin1String(f.item))
            format = &f;
    if (!format) {
        ShowError(QStringLiteral("Invalid file extension!?"), this);
        return;
    }
    const ExportDataType &type = ExportDataTypes().at(m_cmbTblName->currentIndex());
    const QString extension = QLatin1String(format->extension);
    const QString base = QFileInfo(type.fileName).completeBaseName();
    // For a table file ABC.DBF the copy is suggested as EABC.DBF, and the text formats as ABC.CSV
    // or ABC.TXT.
    QString suggested = format->copy ? QStringLiteral("E") + type.fileName : base + u'.' + extension;
    // A file name with nothing before its extension would suggest a bare ".CSV"; DBEXPORT stands
    // in for it.
    if (base.isEmpty())
        suggested = QStringLiteral("DBEXPORT.") + extension;

    Station &station = *Station::current();
    const QString folder = station.filePath(QStringLiteral("EXPORT"));
    QDir().mkpath(folder);
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    // Qt's own dialog is used, so the object name and the options set here apply to the window the
    // operator sees.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QLatin1String(format->filter));
    dialog.setDefaultSuffix(extension);
    dialog.setDirectory(folder);
    dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    // The default suffix is added only to a name without one, so a typed "list.txt" under CSV
    // reaches this test and is refused. "list.csv" passes, as the case is evened out first.
    if (QFileInfo(path).suffix().toUpper() != extension) {
        ShowError(QStringLiteral("Invalid file extension!"), this);
        return;
    }
    if (ExportTargetRefused(path, this))
        return;
    const GlobalSettings &g = station.globals();
    try {
        if (format->copy) {
            ExportTableCopy(station.portalisDB(), type, *m_query, path);
            // Lets the window repaint after the copy but holds back clicks and keys, so no second
            // export can start inside this one.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        } else {
            // All lines are built before the file is written, so an error while reading the table
            // leaves the target untouched.
            const QStringList lines
                = ExportTableLines(*m_query, extension == u"CSV" ? ExportText::Format::Csv : ExportText::Format::Txt,
                    m_cmbTblName->currentText(), g.ExpoFileHeader, g.ExportStartDelimitor, g.ExportEndDelimitor);
            ExportText::writeFile(path, lines);
        }
    } catch (const DbfError &error) {
        // Table errors are told apart from the rest, such as a text file that cannot be written,
        // whose own message is shown. Either way the method ends without the completion message.
        TellTableError(error, ExportNotDone(), this);
        return;
    } catch (const std::exception &error) {
        ShowError(QString::fromLocal8Bit(error.what()), this);
        return;
    }
    // The export was given the same table object the grid shows, so both are put back on the first
    // record, wherever the export left it.
    m_query->first();
    m_grid->followTable();
    ShowInfo(QStringLiteral("Process completed!"));
}
