/*
 * Builds export lines from field widths and values, and writes them to disk. line() passes each
 * value through item(), which applies the chosen format, and joins the results; writeFile()
 * encodes finished lines and replaces the target in one go.
 */
#include "store/ExportText.h"

#include "platform/CodePage.h"

#include <QSaveFile>

#include <stdexcept>

ExportText::ExportText(Format format, const QString &startDelimiter, const QString &endDelimiter)
    : m_format(format)
    , m_start(startDelimiter)
    , m_end(endDelimiter)
{ }

QStringList ExportText::headerLines(
    const QString &tableName, const QString &title, const QString &fieldName, const QList<ExportField> &fields)
{
    QStringList entries;
    for (const ExportField &f : fields)
        entries << QStringLiteral("%1(%2)").arg(f.name).arg(f.width);
    return { tableName + QStringLiteral(" [") + title + QLatin1Char(']'),
        fieldName + QStringLiteral(" [") + entries.join(QLatin1Char(',')) + QLatin1Char(']'), QStringLiteral(" ") };
}

QString ExportText::item(const ExportField &field, const QString &value) const
{
    if (m_format == Format::Txt) {
        // Text is never cut: at width 5 "ab" becomes "ab***", but "abcdefg" stays whole.
        if (field.width <= 0 || value.size() >= field.width)
            return value;
        return value.leftJustified(field.width, QLatin1Char('*'));
    }
    QString text = value;
    const QString quote = QStringLiteral("\"");
    // With quotes on both sides, a"b is written as "a""b". Other delimiters inside a value are
    // left as they are.
    if (m_start == quote && m_end == quote)
        text.replace(quote, QStringLiteral("\"\""));
    return m_start + text + m_end;
}

QString ExportText::line(const QList<ExportField> &fields, const QStringList &values, bool trimWhileBuilding) const
{
    QString out;
    const QString separator = m_format == Format::Csv ? QStringLiteral(",") : QString();
    for (int i = 0; i < fields.size(); ++i) {
        // Missing values count as empty, so the line still has an item for each field.
        const QString value = i < values.size() ? values.at(i) : QString();
        if (i == 0) {
            out = item(fields.at(i), value);
            continue;
        }
        // Trimmed before the append, so the last item keeps its trailing blanks.
        if (trimWhileBuilding)
            out = out.trimmed();
        out += separator + item(fields.at(i), value);
    }
    return out;
}

void ExportText::writeFile(const QString &path, const QStringList &lines)
{
    // QSaveFile writes to a temporary file and replaces the target only at commit(), so a throw
    // before that leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("Cannot create %1").arg(path).toStdString());
    for (const QString &l : lines) {
        QByteArray bytes = CodePage::encode(l);
        bytes += "\r\n";
        if (file.write(bytes) != bytes.size())
            throw std::runtime_error(QStringLiteral("Cannot write %1").arg(path).toStdString());
    }
    if (!file.commit())
        throw std::runtime_error(QStringLiteral("Cannot write %1").arg(path).toStdString());
}
