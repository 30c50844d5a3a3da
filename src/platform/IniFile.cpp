/*
 * Keeps an INI file in memory as sections of raw lines and merges this program's changes into the
 * file on disk when saving. load() and setText() fill the sections through parse(), and reads
 * search them. A write or deletion changes the sections at once through put() or remove() and is
 * also recorded as an edit. save() takes the lock file, parses the disk file afresh, replays the
 * edits on it and replaces the file; after setText() it writes the sections in memory instead.
 * Edits are cleared only once a save has succeeded, so a failed one can be repeated.
 */
#include "platform/IniFile.h"

#include "platform/CodePage.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

#include <atomic>

namespace {

// Shared by every IniFile in the process, and atomic so that it can be set while another thread
// saves.
std::atomic<int> g_lockWaitMs { IniFile::DefaultLockWaitMs };

} // namespace

IniFile::IniFile(const QString &path)
    : m_path(path)
{
    m_sections.push_back(Section {});
}

QString IniFile::LockFileName(const QString &path)
{
    return path + QStringLiteral(".lock");
}

void IniFile::setLockWait(int ms)
{
    g_lockWaitMs = ms;
}

bool IniFile::load()
{
    // Unsaved writes are dropped, even when the file then cannot be opened.
    m_edits.clear();
    m_whole = false;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        parse(QString());
        return false;
    }
    parse(CodePage::decode(file.readAll()));
    return true;
}

void IniFile::setText(const QString &text)
{
    parse(text);
    // The new text replaces earlier writes. Later ones go into the sections as well, so saving the
    // whole text includes them.
    m_edits.clear();
    m_whole = true;
}

void IniFile::parse(const QString &text)
{
    m_sections.clear();
    m_sections.push_back(Section {});
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = normalized.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &raw = lines[i];
        // "a=1\r\n" splits into "a=1" and an empty string. Kept as a line, that string would make
        // text() add a blank line at each save.
        if (i == lines.size() - 1 && raw.isEmpty())
            break; // the newline that ends the last line
        const QString t = raw.trimmed();
        // A repeated header starts another section of the same name; findSection() returns the
        // first.
        if (t.startsWith(u'[') && t.endsWith(u']')) {
            m_sections.push_back(Section { t.mid(1, t.size() - 2).trimmed(), raw, {} });
            continue;
        }
        Line line { raw, {}, {} };
        const qsizetype eq = t.indexOf(u'=');
        // Only the first '=' divides: " Port = 8=x " gives key "Port" and value "8=x". Comments
        // and lines starting with '=' keep an empty key, which makes look-ups pass over them while
        // text() still writes them.
        if (!t.startsWith(u';') && eq > 0) {
            line.key = t.left(eq).trimmed();
            line.value = t.mid(eq + 1).trimmed();
        }
        m_sections.back().lines.push_back(line);
    }
}

QString IniFile::text() const
{
    QString out;
    for (const Section &s : m_sections) {
        if (!s.header.isEmpty())
            out += s.header + QStringLiteral("\r\n");
        for (const Line &l : s.lines)
            out += l.raw + QStringLiteral("\r\n");
    }
    return out;
}

bool IniFile::save()
{
    if (m_edits.empty() && !m_whole)
        return true;
    if (m_path.isEmpty())
        return saveFailed(QStringLiteral("a settings file without a name cannot be written"));
    // Another station program writing the file at the same moment would
    // lose one of the two writes; a holder past the wait is taken to be
    // stuck, and the writes wait for the next save.
    QLockFile lock(LockFileName(m_path));
    if (!lock.tryLock(g_lockWaitMs.load())) {
        return saveFailed(lock.error() == QLockFile::LockFailedError
                ? QStringLiteral("%1: another program holds %2").arg(m_path, LockFileName(m_path))
                : QStringLiteral("%1: its lock file %2 cannot be made").arg(m_path, LockFileName(m_path)));
    }

    if (!m_whole) {
        // The file as it is now, with this program's writes put in it.
        QFile file(m_path);
        QString onDisk;
        // Only a missing file counts as empty. Treating an unreadable one that way would replace
        // it with just this program's keys.
        if (QFileInfo::exists(m_path)) {
            if (!QFileInfo(m_path).isFile() || !file.open(QIODevice::ReadOnly))
                return saveFailed(QStringLiteral("%1 cannot be read: %2").arg(m_path, file.errorString()));
            const QByteArray bytes = file.readAll();
            if (file.error() != QFileDevice::NoError)
                return saveFailed(QStringLiteral("%1 cannot be read: %2").arg(m_path, file.errorString()));
            onDisk = CodePage::decode(bytes);
        }
        // From here memory holds the disk's content, so other programs' changes become visible to
        // reads. If this program wrote A=5 and another has since saved B=7, the result holds both.
        parse(onDisk);
        for (const Edit &e : m_edits) {
            if (e.value)
                put(e.section, e.key, *e.value);
            else
                remove(e.section, e.key);
        }
        // The existence test matters when the only edits are deletions: both texts are then empty
        // for a missing file, which is still created.
        if (QFileInfo::exists(m_path) && text() == onDisk) {
            // The file says it all already: it is left untouched.
            m_edits.clear();
            m_lastFailure.clear();
            return true;
        }
    }

    // Unbuffered: the QSaveFile of Qt 6.4 commits even when its final flush
    // failed (disk full), which would replace the settings with a cut-short file.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return saveFailed(QStringLiteral("%1 cannot be written: %2").arg(m_path, file.errorString()));
    const QByteArray bytes = CodePage::encode(text());
    if (file.write(bytes) != bytes.size() || file.error() != QFileDevice::NoError) {
        // The reason is copied first because cancelWriting() can change the error text.
        const QString why = file.errorString();
        file.cancelWriting();
        return saveFailed(QStringLiteral("%1 cannot be written: %2").arg(m_path, why));
    }
    // The temporary file takes the place of the settings file only here; until then the old one is
    // untouched.
    if (!file.commit())
        return saveFailed(QStringLiteral("%1 cannot be written: %2").arg(m_path, file.errorString()));
    m_edits.clear();
    m_whole = false;
    m_lastFailure.clear();
    return true;
}

bool IniFile::saveFailed(const QString &reason)
{
    m_error = reason;
    // Reasons A, A, B, A reach the handler three times. The reason is stored before the call, so a
    // handler that saves again and fails the same way is not called again for it.
    if (reason != m_lastFailure) {
        m_lastFailure = reason;
        if (m_onFailure)
            m_onFailure(reason);
    }
    return false;
}

IniFile::Section *IniFile::findSection(const QString &name)
{
    // The header test skips the leading unnamed section, so an empty section name does not reach
    // the lines before the first header.
    for (Section &s : m_sections)
        if (!s.header.isEmpty() && s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

const IniFile::Section *IniFile::findSection(const QString &name) const
{
    // The cast only shares the search; the other overload changes nothing.
    return const_cast<IniFile *>(this)->findSection(name);
}

const IniFile::Line *IniFile::findLine(const QString &section, const QString &key) const
{
    const Section *s = findSection(section);
    if (!s)
        return nullptr;
    // The first line with the key counts, the same one put() changes.
    for (const Line &l : s->lines)
        if (!l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0)
            return &l;
    return nullptr;
}

bool IniFile::hasSection(const QString &section) const
{
    return findSection(section) != nullptr;
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    return findLine(section, key) != nullptr;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList out;
    if (const Section *s = findSection(section))
        for (const Line &l : s->lines)
            if (!l.key.isEmpty())
                out << l.key;
    return out;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const Line *l = findLine(section, key);
    // A key that is present with an empty value gives the empty string, not def.
    return l ? l->value : def;
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    const Line *l = findLine(section, key);
    if (!l)
        return def;
    QString v = l->value;
    bool ok = false;
    int n = 0;
    // "0x1F" and "$1F" both read as 31. Text that is not wholly a number, or one too large for
    // int, gives def.
    if (v.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive) || v.startsWith(u'$'))
        n = v.mid(v.startsWith(u'$') ? 1 : 2).toInt(&ok, 16);
    else
        n = v.toInt(&ok, 10);
    return ok ? n : def;
}

bool IniFile::readBool(const QString &section, const QString &key, bool def) const
{
    const Line *l = findLine(section, key);
    if (!l)
        return def;
    if (l->value.compare(QStringLiteral("TRUE"), Qt::CaseInsensitive) == 0)
        return true;
    if (l->value.compare(QStringLiteral("FALSE"), Qt::CaseInsensitive) == 0)
        return false;
    // "-1" reads as true, "0" as false, and "yes" gives def.
    bool ok = false;
    const qlonglong n = l->value.toLongLong(&ok);
    return ok ? n != 0 : def;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const auto breaksLine = [](const QString &text) { return text.contains(u'\r') || text.contains(u'\n'); };
    if (breaksLine(section) || breaksLine(key) || breaksLine(value)) {
        // Breaks in the names become spaces so that the message stays on one line. The failure
        // handler is not called for a refused write.
        m_error = QStringLiteral("[%1] %2: a settings entry cannot hold a line break")
                      .arg(QString(section).replace(u'\r', u' ').replace(u'\n', u' '),
                          QString(key).replace(u'\r', u' ').replace(u'\n', u' '));
        return false;
    }
    // put() makes the value readable at once; the recorded edit lets save() apply it again to the
    // file as it then stands.
    put(section, key, value);
    record(Edit { section, key, value });
    return true;
}

void IniFile::put(const QString &section, const QString &key, const QString &value)
{
    Section *s = findSection(section);
    if (!s) {
        m_sections.push_back(Section { section, QLatin1Char('[') + section + QLatin1Char(']'), {} });
        // Taken after push_back(), which may move the sections in memory.
        s = &m_sections.back();
    }
    for (Line &l : s->lines) {
        if (!l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0) {
            l.value = value;
            // The key keeps the file's spelling but loses the spacing around '=': writing 2 to
            // "port" turns "PORT = 1" into "PORT=2".
            l.raw = l.key + u'=' + value;
            return;
        }
    }
    // A new key goes after the section's last key, before trailing blank lines.
    auto pos = s->lines.end();
    // With the lines "a=1", blank, blank, the new key lands right after "a=1". In a section of
    // blank lines only, it lands directly under the header.
    while (pos != s->lines.begin() && std::prev(pos)->raw.trimmed().isEmpty())
        --pos;
    s->lines.insert(pos, Line { key + u'=' + value, key, value });
}

bool IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    remove(section, key);
    // Recorded even when memory has no such key, since another program may have added it to the
    // file.
    record(Edit { section, key, std::nullopt });
}

void IniFile::record(Edit edit)
{
    // Only the last write of a key counts, in the place of its first: writes
    // kept back while saves fail stay one per key, in the order written.
    for (Edit &e : m_edits) {
        if (e.section.compare(edit.section, Qt::CaseInsensitive) == 0
            && e.key.compare(edit.key, Qt::CaseInsensitive) == 0) {
            // A deletion replaces a pending write and the reverse. Writing A=1, B=2, A=3 leaves
            // A=3, B=2.
            e.value = std::move(edit.value);
            return;
        }
    }
    m_edits.push_back(std::move(edit));
}

void IniFile::remove(const QString &section, const QString &key)
{
    Section *s = findSection(section);
    if (!s)
        return;
    // Every line with the key goes, since a remaining duplicate would be found by the next read.
    // The section's header stays even when no lines are left.
    std::erase_if(
        s->lines, [&](const Line &l) { return !l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0; });
}
