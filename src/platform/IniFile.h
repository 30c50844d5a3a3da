#pragma once
// The station's settings file (TARVIN.INI) read and written by Windows INI
// rules: section and key names compare without regard to case, values are
// trimmed, lines this program does not know (other keys, comments) are kept
// as they stand when the file is written back, booleans are written "1"/"0"
// and read as true for any non-zero number or "TRUE".
// The file is single-byte text in the station's code page.

#include <QString>
#include <QStringList>
#include <vector>

class IniFile
{
public:
    explicit IniFile(const QString &path = QString());

    // Reads the file; a missing file gives an empty set of sections.
    bool load();
    // Writes the file whole through a temporary file, so that a failed write
    // leaves the old file in place. False when it could not be written.
    bool save() const;
    const QString &path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }

    bool hasSection(const QString &section) const;
    bool hasKey(const QString &section, const QString &key) const;
    QStringList keys(const QString &section) const;

    QString readString(const QString &section, const QString &key, const QString &def = QString()) const;
    int readInteger(const QString &section, const QString &key, int def) const;
    bool readBool(const QString &section, const QString &key, bool def) const;

    // A section, key or value holding CR or LF is refused: written as it
    // stands it would start a line of its own, even a section that overrides
    // the real one when the file is read again. The write then fails, leaves
    // the settings as they were and errorString() says why.
    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInteger(const QString &section, const QString &key, int value);
    bool writeBool(const QString &section, const QString &key, bool value);
    // Why the last refused write was refused.
    const QString &errorString() const { return m_error; }
    void deleteKey(const QString &section, const QString &key);

    // The file's text as it would be saved.
    QString text() const;
    void setText(const QString &text);

private:
    struct Line
    {
        QString raw; // the line as read (comments, blank lines, unparsable lines)
        QString key; // empty unless a key=value line
        QString value;
    };
    struct Section
    {
        QString name; // as first spelled
        QString header; // the header line as read, kept on write
        std::vector<Line> lines;
    };

    Section *findSection(const QString &name);
    const Section *findSection(const QString &name) const;
    const Line *findLine(const QString &section, const QString &key) const;

    QString m_path;
    QString m_error;
    std::vector<Section> m_sections; // the first has an empty name: lines before any header
};
