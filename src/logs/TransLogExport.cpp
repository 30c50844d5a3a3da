/*
 * Turns a list of transaction records into text lines or into a table file. The text exports take
 * their field widths from the day file that was read, matched by name through pick(), and leave
 * the line format to ExportText; they return lines and write nothing themselves. The dBase and
 * Paradox writers use the fixed widths of tableLayout() instead and create the file at the given
 * path. A change to that layout therefore alters both table formats but not the text ones.
 */
#include "logs/TransLogExport.h"

#include "dbase/DbfTable.h"
#include "platform/CodePage.h"
#include "store/Translate.h"

#include <QFile>
#include <QFileInfo>

// pxlib's header declares its functions without C linkage of its own.
extern "C" {
#include <paradox.h>
}

#include <memory>
#include <stdexcept>
#include <vector>

namespace TransLogExport {

namespace {

// The result follows the order of names, not of the file. A name the file lacks stays in the list
// with width 0, so the fields keep lining up with the values by position.
QList<ExportField> pick(const QList<ExportField> &fileFields, const QStringList &names)
{
    QList<ExportField> out;
    for (const QString &name : names) {
        int width = 0;
        for (const ExportField &f : fileFields)
            if (f.name.compare(name, Qt::CaseInsensitive) == 0)
                width = f.width;
        out << ExportField { name, width };
    }
    return out;
}

} // namespace

const QList<ExportField> &tableLayout()
{
    static const QList<ExportField> layout
        = { { QStringLiteral("SITENM"), 10 }, { QStringLiteral("DATE"), 10 }, { QStringLiteral("TIME"), 8 },
              { QStringLiteral("TRANS_CODE"), 3 }, { QStringLiteral("TRANS_DESC"), 30 }, { QStringLiteral("BUSNO"), 2 },
              { QStringLiteral("UNITNO"), 2 }, { QStringLiteral("READERNO"), 2 }, { QStringLiteral("CONTNAME"), 12 },
              { QStringLiteral("DRNAME"), 12 }, { QStringLiteral("CARDNO"), 10 }, { QStringLiteral("NAME"), 35 },
              { QStringLiteral("DEPT"), 12 }, { QStringLiteral("JOB"), 12 }, { QStringLiteral("IFIELD"), 27 } };
    return layout;
}

QStringList headerLines(const QString &exportPath, const QList<ExportField> &fields)
{
    return ExportText::headerLines(
        Translate(QStringLiteral("Table Name")), exportPath, Translate(QStringLiteral("Field Name")), fields);
}

QStringList csvLines(const QList<TransLogRecord> &records, const QList<ExportField> &fileFields, bool header,
    const QString &exportPath, const QString &startDelimiter, const QString &endDelimiter)
{
    const QList<ExportField> fields = pick(fileFields, TransLogRecord::exportFieldNames());
    QStringList lines;
    // An empty record list gives no lines at all, even when a header is asked for.
    if (header && !records.isEmpty()) {
        lines << headerLines(exportPath, fields);
        // The line of names has a shape of its own, so it stays in double quotes whatever
        // delimiters the caller chose for the values.
        const ExportText names(ExportText::Format::Csv, QStringLiteral("\""), QStringLiteral("\""));
        lines << names.line(fields, TransLogRecord::exportFieldNames(), false);
    }
    const ExportText shape(ExportText::Format::Csv, startDelimiter, endDelimiter);
    for (const TransLogRecord &r : records)
        lines << shape.line(fields, r.exportValues(), false);
    return lines;
}

QStringList txtLines(
    const QList<TransLogRecord> &records, const QList<ExportField> &fileFields, bool header, const QString &exportPath)
{
    // The same cut to 13 is made on the values below; the two must change together, or values
    // would be set against the wrong fields.
    const QStringList names = TransLogRecord::exportFieldNames().mid(0, 13); // DATE..JOB
    const QList<ExportField> fields = pick(fileFields, names);
    QStringList lines;
    if (header && !records.isEmpty())
        lines << headerLines(exportPath, fields);
    const ExportText shape(ExportText::Format::Txt, QString(), QString());
    for (const TransLogRecord &r : records)
        lines << shape.line(fields, r.exportValues().mid(0, 13), false);
    return lines;
}

void writeDbase(const QString &path, const QList<TransLogRecord> &records)
{
    DbfFieldDefs defs;
    for (const ExportField &f : tableLayout())
        defs << DbfFieldDef::text(f.name, f.width);
    DbfTable::create(path, defs);
    const QFileInfo info(path);
    DbfTable table;
    // The index is given at the open, before any record is appended, so the table has it while the
    // rows are written.
    table.open(info.absolutePath(), info.fileName(), { { QStringLiteral("I_FIELD"), QStringLiteral("IFIELD"), false } },
        DbfTable::Exclusive);
    // Binds the record's fields to this table once, ahead of the loop; write() then fills the
    // record just appended, and post() has to follow it.
    const TransLogRecord::Fields fields(table);
    for (const TransLogRecord &r : records) {
        table.append();
        fields.write(r);
        table.post();
    }
    table.flush();
    table.close();
}

void writeParadox(const QString &path, const QList<TransLogRecord> &records)
{
    const QList<ExportField> &layout = tableLayout();
    std::vector<QByteArray> names;
    std::vector<pxfield_t> fields(layout.size());
    names.reserve(layout.size());
    int recordSize = 0;
    for (qsizetype i = 0; i < layout.size(); ++i) {
        names.push_back(layout.at(i).name.toLatin1());
        fields[i].px_fname = names.back().data();
        fields[i].px_ftype = pxfAlpha;
        fields[i].px_flen = layout.at(i).width;
        fields[i].px_fdc = 0;
        // Alpha fields lie end to end, one byte per character of width, so the fifteen widths add
        // up to a record of 187 bytes.
        recordSize += layout.at(i).width;
    }
    // An earlier file is removed first; if that fails, the export stops before a document is
    // created.
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw std::runtime_error(QStringLiteral("Cannot replace %1").arg(path).toStdString());

    // The deleter closes and then frees the document on every way out, including the throws below.
    // It is not called for a null pointer, so the test after it can simply throw.
    std::unique_ptr<pxdoc_t, void (*)(pxdoc_t *)> doc(PX_new(), [](pxdoc_t *d) {
        PX_close(d);
        PX_delete(d);
    });
    if (!doc)
        throw std::runtime_error("Cannot start the Paradox writer");
    // pxlib takes over the field array and frees it with the document.
    auto *owned = static_cast<pxfield_t *>(doc->malloc(doc.get(), sizeof(pxfield_t) * fields.size(), "fields"));
    for (size_t i = 0; i < fields.size(); ++i) {
        owned[i] = fields[i];
        // Names are copied into the document's own memory as well, with one byte more for the
        // terminator: SITENM takes 7. The pointers set earlier refer to local arrays that end with
        // this function.
        owned[i].px_fname = static_cast<char *>(doc->malloc(doc.get(), names[i].size() + 1, "name"));
        qstrcpy(owned[i].px_fname, names[i].constData());
    }
    const QByteArray file = QFile::encodeName(path);
    if (PX_create_file(doc.get(), owned, int(fields.size()), file.constData(), pxfFileTypNonIndexDB) < 0)
        throw std::runtime_error(QStringLiteral("Cannot create %1").arg(path).toStdString());
    // The table is named after the file without its last extension, so TR20240105.db gives
    // TR20240105.
    const QByteArray tableName = QFileInfo(path).completeBaseName().toLatin1();
    PX_set_tablename(doc.get(), tableName.constData());

    std::vector<char> data(recordSize);
    for (const TransLogRecord &r : records) {
        // The buffer is shared by all records, so it is zeroed to keep bytes of the previous one
        // out of the next.
        std::fill(data.begin(), data.end(), 0);
        int offset = 0;
        for (qsizetype i = 0; i < layout.size(); ++i) {
            // Encoded first and cut afterwards, so the limit counts bytes as stored: a NAME of 40
            // bytes keeps its first 35.
            QByteArray value = CodePage::encode(r.value(layout.at(i).name)).left(layout.at(i).width);
            PX_put_data_alpha(doc.get(), data.data() + offset, layout.at(i).width, value.data());
            // Must advance by the full width even for a short value: SITENM starts at 0, DATE at
            // 10, TIME at 20.
            offset += layout.at(i).width;
        }
        if (PX_put_record(doc.get(), data.data()) < 0)
            throw std::runtime_error(QStringLiteral("Cannot write %1").arg(path).toStdString());
    }
}

} // namespace TransLogExport
