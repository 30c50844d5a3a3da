#pragma once
// The station's settings file (TARVIN.INI) read and written by Windows INI
// rules: section and key names compare without regard to case, values are
// trimmed, lines this program does not know (other keys, comments) are kept
// as they stand when the file is written back, booleans are written "1"/"0"
// and read as true for any non-zero number or "TRUE".
// The file is single-byte text in the station's code page.
//
// Other programs share the file (a second station on the folder, a person
// with an editor), so a write changes only what this program wrote: save()
// reads the file as it is on disk, puts the keys written and deleted since
// the last save into it and replaces it, under a lock file beside it
// (LockFileName()) that every station program takes for its writes. Reads
// come from the copy in memory, which becomes the file as written.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class IniFile
{
public:
    explicit IniFile(const QString &path = QString());

    // Reads the file; a missing file gives an empty set of sections.
    bool load();
    // Puts what was written since the last load or save into the file as it
    // is on disk (or the whole text after setText()), through a temporary
    // file, so that a failed write leaves the old file in place. A file that
    // is there but cannot be read is never replaced. False, with the reason
    // in errorString(), when nothing was written: the writes are kept for
    // the next save. The failure handler hears of each new reason once.
    bool save();
    const QString &path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }
    // Called with the reason when a save fails for a reason it did not fail
    // for last time (a save that works starts over).
    void setFailureHandler(std::function<void(const QString &reason)> handler) { m_onFailure = std::move(handler); }

    // The lock file of the file at path, and how long a save waits for
    // another program that holds it.
    static QString LockFileName(const QString &path);
    static constexpr int DefaultLockWaitMs = 3000;
    static void setLockWait(int ms);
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
    // Why the last refused write or failed save was refused.
    const QString &errorString() const { return m_error; }
    void deleteKey(const QString &section, const QString &key);

    // The file's text as this program holds it.
    QString text() const;
    // Takes text as the whole file: the next save writes it as it stands.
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

    // A write or a deletion (no value) since the last save.
    struct Edit
    {
        QString section;
        QString key;
        std::optional<QString> value;
    };

    Section *findSection(const QString &name);
    const Section *findSection(const QString &name) const;
    const Line *findLine(const QString &section, const QString &key) const;
    void parse(const QString &text);
    void put(const QString &section, const QString &key, const QString &value);
    void remove(const QString &section, const QString &key);
    void record(Edit edit);
    bool saveFailed(const QString &reason);

    QString m_path;
    QString m_error;
    std::vector<Section> m_sections; // the first has an empty name: lines before any header
    std::vector<Edit> m_edits;
    bool m_whole = false; // setText() since the last save
    QString m_lastFailure;
    std::function<void(const QString &reason)> m_onFailure;
};
