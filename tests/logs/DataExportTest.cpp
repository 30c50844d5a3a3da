// The data table export: the export text shape of a department row, every
// one of the data types written out from a station made by the start-up
// validation and read back by independent readers, the software users'
// password column left empty, and the form's refusals.

#include "DialogTestSupport.h"
#include "WholeStation.h"

#include "dbase/DbfTable.h"
#include "logs/DataExport.h"
#include "logs/TDBExporterForm.h"
#include "store/Globals.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QProcess>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh fixture: a station whose tables ValidateDataFiles() has just checked, and
// a temporary folder for what it exports. Rows are seeded through a DbfTable straight into the
// file and then read through a StationTable, so the export works from what is on disk rather than
// from a view that is already open.
class DataExportTest : public ::testing::Test
{
protected:
    DataExportTest()
    {
        db().ValidateDataFiles();
        // Drops whatever the validation reported, because later tests compare the message lists
        // exactly.
        boxes().clear();
    }
    TPortalisDB &db() { return s.station().portalisDB(); }
    ScriptedMessageService &boxes() { return s.messages(); }

    // A view of a table file of its own, as the form reads it.
    void openView(StationTable &view, const QString &file)
    {
        db().SelectTableDatabase(view);
        view.setTableName(file);
        view.setIndexName(QString());
        view.open();
    }
    // Removes every row, the default ones included.
    void emptyTable(const QString &file)
    {
        DbfTable t;
        t.open(db().SysDataPath(), file);
        // The loop has no next(): it relies on remove() moving on to another row, and an added
        // step would skip rows.
        for (t.first(); !t.eof() && t.hasRecord();)
            t.remove();
    }
    // Values go in as text whatever the field's type. An empty map is allowed and appends a row
    // with no value set, which is enough to make an empty table exportable.
    void addRow(const QString &file, const QMap<QString, QString> &fields)
    {
        DbfTable t;
        t.open(db().SysDataPath(), file);
        t.append();
        for (auto it = fields.begin(); it != fields.end(); ++it)
            t.fieldByName(it.key()).setAsString(it.value());
        t.post();
    }
    // The arguments reach the script as sys.argv[1] onwards. A script that raises ends with a
    // non-zero exit code, and its error text is shown with the failure. The output is trimmed, so
    // expected strings leave out the newline of the last print.
    static QString python(const QString &script, const QStringList &args)
    {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), QStringList { QStringLiteral("-c"), script } + args);
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    WholeStation s;
    QTemporaryDir out;
};

TEST_F(DataExportTest, DepartmentRowInTheExportShape)
{
    emptyTable(QStringLiteral("Kx7DEPART.DBF"));
    addRow(QStringLiteral("Kx7DEPART.DBF"), { { "T_NAME", "A01" }, { "T_DESC", "Admin" } });
    StationTable view;
    openView(view, QStringLiteral("Kx7DEPART.DBF"));
    // The header takes three lines: the table, the fields with their widths, and a single blank.
    // The text format pads with asterisks to the field width and ignores the delimiters given:
    // "A01" gets 9 to fill 12, "Admin" gets 25 to fill 30, so the row is 42 characters long.
    const struct
    {
        const char *name;
        ExportText::Format format;
        bool header;
        const char *start;
        const char *end;
        QStringList lines;
    } cases[] = {
        { "csv with header", ExportText::Format::Csv, true, "\"", "\"",
            { "Table Name [Department]", "Field Name [T_NAME(12),T_DESC(30)]", " ", "\"A01\",\"Admin\"" } },
        { "txt", ExportText::Format::Txt, false, "\"", "\"", { "A01*********Admin*************************" } },
        { "csv without delimiters", ExportText::Format::Csv, false, "", "", { "A01,Admin" } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExportTableLines(view, c.format, QStringLiteral("Department"), c.header, QLatin1String(c.start),
                      QLatin1String(c.end)),
            c.lines)
            << c.name;

    // A number field has no text width.
    StationTable param;
    openView(param, QStringLiteral("Kx7PARAM.DBF"));
    const QStringList header = ExportTableLines(param, ExportText::Format::Csv, QStringLiteral("Software Setting"),
        true, QStringLiteral("\""), QStringLiteral("\""));
    // The field names are the second header line, so the size is asserted before that line is
    // indexed.
    ASSERT_GE(header.size(), 2);
    EXPECT_TRUE(header[1].contains(QStringLiteral("T_FPMSTCNT(0)"))) << header[1].toStdString();
}

TEST_F(DataExportTest, EveryDataTypeReadsBackWhole)
{
    // Ties the loop below to the full list; a new data type has to raise this number.
    ASSERT_EQ(ExportDataTypes().size(), 29);
    // Quotes and a comma have a meaning of their own in CSV, so this row puts their escaping to
    // the test: badly written, it would change the counts the reader returns.
    addRow(QStringLiteral("Kx7DEPART.DBF"), { { "T_NAME", "A01" }, { "T_DESC", "Say \"hi\", then go" } });
    for (const ExportDataType &type : ExportDataTypes()) {
        SCOPED_TRACE(type.caption.toStdString());
        StationTable view;
        openView(view, type.fileName);
        // The reader script looks at rows[0], which an empty table would not have. The view is
        // closed before another table object writes the row and is opened again afterwards, so
        // that the count below includes it.
        if (view.recordCount() == 0) {
            view.close();
            addRow(type.fileName, {});
            openView(view, type.fileName);
        }
        const int rows = view.recordCount();
        const QString csv = out.filePath(type.caption + QStringLiteral(".CSV"));
        ExportText::writeFile(csv,
            ExportTableLines(
                view, ExportText::Format::Csv, type.caption, false, QStringLiteral("\""), QStringLiteral("\"")));
        // Compares the number of rows and the number of fields in the first one; a department
        // table with one row would print "1 2". Opening with newline='' leaves the line ends to
        // the csv module.
        EXPECT_EQ(python(QStringLiteral("import csv, sys\n"
                                        "rows = list(csv.reader(open(sys.argv[1], newline='', encoding='cp1252')))\n"
                                        "print(len(rows), len(rows[0]))\n"),
                      { csv }),
            QStringLiteral("%1 %2").arg(rows).arg(view.fieldCount()));

        const QString copy = out.filePath(QStringLiteral("E") + type.fileName);
        ExportTableCopy(db(), type, view, copy);
        QStringList names;
        for (int i = 0; i < view.fieldCount(); ++i)
            names << view.fieldDef(i).name;
        // Strict decoding makes the script fail on a byte that does not fit the table's character
        // set. Byte 28 of a dBase header flags a production index, so the 0 on the second line
        // means the copy does not ask for an index file beside it.
        EXPECT_EQ(python(QStringLiteral("import sys, dbfread\n"
                                        "t = dbfread.DBF(sys.argv[1], char_decode_errors='strict')\n"
                                        "print(','.join(t.field_names), len(list(t)))\n"
                                        "print(open(sys.argv[1], 'rb').read()[28])\n"),
                      { copy }),
            names.join(u',') + u' ' + QString::number(rows) + QStringLiteral("\n0"))
            << "same fields and rows, no production index";
    }
}

TEST_F(DataExportTest, SoftwareUserPasswordsAreWrittenEmpty)
{
    const ExportDataType *users = nullptr;
    for (const ExportDataType &type : ExportDataTypes())
        if (type.caption == u"Software User")
            users = &type;
    // The pointer is used after the loop, so ExportDataTypes() has to hand out a list that lives
    // on.
    ASSERT_NE(users, nullptr);
    StationTable view;
    openView(view, users->fileName);
    // Without a row that holds a password, an empty column in the exports would prove nothing.
    ASSERT_GT(view.recordCount(), 0);
    ASSERT_FALSE(view.fieldByName(QStringLiteral("T_PASS")).asString().isEmpty()) << "the fixture has a stored hash";
    const QString csv = out.filePath(QStringLiteral("users.csv"));
    ExportText::writeFile(csv,
        ExportTableLines(
            view, ExportText::Format::Csv, users->caption, false, QStringLiteral("\""), QStringLiteral("\"")));
    const QString copy = out.filePath(QStringLiteral("EKx7SYSUSER.DBF"));
    ExportTableCopy(db(), *users, view, copy);
    // The CSV was written without a header, so its column names are taken from the table copy.
    // Each set gathers the distinct passwords of one export, and {''} means that all its rows have
    // an empty one.
    EXPECT_EQ(python(QStringLiteral(
                         "import csv, sys, dbfread\n"
                         "rows = list(csv.DictReader(open(sys.argv[1], newline='', encoding='cp1252'),\n"
                         "    fieldnames=dbfread.DBF(sys.argv[2]).field_names))\n"
                         "print(set(r['T_PASS'] for r in rows), set(r['T_PASS'] for r in dbfread.DBF(sys.argv[2])))\n"),
                  { csv, copy }),
        QStringLiteral("{''} {''}"));
}

TEST_F(DataExportTest, FormRefusalsAndTheEmptyTable)
{
    ModalSafetyNet net;
    emptyTable(QStringLiteral("Kx7DEPART.DBF"));
    addRow(QStringLiteral("Kx7DEPART.DBF"), { { "T_NAME", "A01" }, { "T_DESC", "Admin" } });
    TDBExporterForm form;
    form.show();
    EXPECT_EQ(form.cmbTblName()->currentText(), u"Card User");
    EXPECT_EQ(form.cmbEType()->currentText(), u"*.CSV");
    // ShowTable() is called directly, so the test does not depend on the combo box's signal. The
    // caption must be in the list: findText() gives -1 for an unknown one, which would clear the
    // selection.
    const auto choose = [&](const char *caption) {
        form.cmbTblName()->setCurrentIndex(form.cmbTblName()->findText(QLatin1String(caption)));
        form.ShowTable();
    };
    choose("Car Park Collection");
    EXPECT_FALSE(form.bbtnExport()->isEnabled()) << "an empty table";
    EXPECT_EQ(form.DBname()->text(), u"Table Name : [Kx7CARPARK]  Total Records : 0");
    choose("Department");
    EXPECT_TRUE(form.bbtnExport()->isEnabled());
    EXPECT_EQ(form.DBname()->text(), u"Table Name : [Kx7DEPART]  Total Records : 1");

    // Typed text that matches no listed format. No file dialog is answered here, because the
    // refusal is expected before one opens.
    form.cmbEType()->setEditText(QStringLiteral("*.XLS"));
    form.bbtnExport()->click();
    EXPECT_EQ(boxes().errors(), QStringList { "Invalid file extension!?" });

    // The format is an index into the type list, where 0 is *.CSV. "dept.TXT" is refused because
    // its extension does not fit that format, while "dept.csv" passes, so case does not matter.
    const struct
    {
        int format;
        const char *file;
        const char *error;
    } saves[] = { { 0, "dept.TXT", "Invalid file extension!" }, { 0, "dept.csv", nullptr },
        { 2, "EKx7DEPART.DBF", nullptr } };
    for (const auto &c : saves) {
        SCOPED_TRACE(c.file);
        boxes().clear();
        form.cmbEType()->setCurrentIndex(c.format);
        const QString path = out.filePath(QLatin1String(c.file));
        // Has to be set up before the click, which does not return until the modal file dialog has
        // been closed.
        auto watch = whenModal<QFileDialog>([path](QFileDialog &d) {
            d.selectFile(path);
            // QFileDialog makes accept() protected, while it is public in QDialog, hence the cast.
            static_cast<QDialog &>(d).accept();
        });
        form.bbtnExport()->click();
        if (c.error) {
            EXPECT_EQ(boxes().errors(), QStringList { QLatin1String(c.error) });
            EXPECT_FALSE(QFile::exists(path));
        } else {
            ASSERT_EQ(boxes().boxes().size(), 1u);
            EXPECT_EQ(boxes().boxes()[0].lines.Line1, u"Process completed!");
            EXPECT_TRUE(QFile::exists(path));
        }
    }
}

} // namespace
