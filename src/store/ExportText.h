#pragma once
// The shape of every text export of the station (the data table export, the
// daily and monthly attendance exports): an optional three-line header, then
// one line per record, each ended by CR LF, in Windows-1252.
//
// CSV line: each value framed by the start and end delimiters of the
// settings and joined by ",". When both delimiters are a double quote, a
// double quote inside a value is doubled, so that a CSV reader gets the value
// back. TXT line: each value padded on the right with "*" to its field's
// width (a value at or over the width, or of a width-0 field, unchanged),
// joined with nothing. The trimming rule is the caller's: with trimming on,
// the line built so far loses its leading and trailing blanks each time an
// item is added after the first.

#include <QList>
#include <QString>
#include <QStringList>

struct ExportField
{
    QString name;
    int width = 0; // 0 for a field without a text width
};

class ExportText
{
public:
    enum class Format { Csv, Txt };

    ExportText(Format format, const QString &startDelimiter, const QString &endDelimiter);

    Format format() const { return m_format; }
    // The three header lines: "Table Name [title]", "Field Name [F(w),...]"
    // and one blank. tableName and fieldName are the translated words.
    static QStringList headerLines(
        const QString &tableName, const QString &title, const QString &fieldName, const QList<ExportField> &fields);
    // One data line of values, one per field, in field order.
    QString line(const QList<ExportField> &fields, const QStringList &values, bool trimWhileBuilding) const;
    // Writes the lines, each ended by CR LF, in the station's code page; an
    // existing file is replaced. Raises std::runtime_error when the file
    // cannot be written.
    static void writeFile(const QString &path, const QStringList &lines);

private:
    QString item(const ExportField &field, const QString &value) const;

    Format m_format;
    QString m_start;
    QString m_end;
};
