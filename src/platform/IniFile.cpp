#include "platform/IniFile.h"

#include "platform/CodePage.h"

#include <QFile>
#include <QSaveFile>

IniFile::IniFile(const QString &path)
    : m_path(path)
{
    m_sections.push_back(Section {});
}

bool IniFile::load()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        setText(QString());
        return false;
    }
    setText(CodePage::decode(file.readAll()));
    return true;
}

void IniFile::setText(const QString &text)
{
    m_sections.clear();
    m_sections.push_back(Section {});
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = normalized.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &raw = lines[i];
        if (i == lines.size() - 1 && raw.isEmpty())
            break; // the newline that ends the last line
        const QString t = raw.trimmed();
        if (t.startsWith(u'[') && t.endsWith(u']')) {
            m_sections.push_back(Section { t.mid(1, t.size() - 2).trimmed(), raw, {} });
            continue;
        }
        Line line { raw, {}, {} };
        const qsizetype eq = t.indexOf(u'=');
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

bool IniFile::save() const
{
    // Unbuffered: the QSaveFile of Qt 6.4 commits even when its final flush
    // failed (disk full), which would replace the settings with a cut-short file.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray bytes = CodePage::encode(text());
    if (file.write(bytes) != bytes.size() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

IniFile::Section *IniFile::findSection(const QString &name)
{
    for (Section &s : m_sections)
        if (!s.header.isEmpty() && s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

const IniFile::Section *IniFile::findSection(const QString &name) const
{
    return const_cast<IniFile *>(this)->findSection(name);
}

const IniFile::Line *IniFile::findLine(const QString &section, const QString &key) const
{
    const Section *s = findSection(section);
    if (!s)
        return nullptr;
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
    bool ok = false;
    const qlonglong n = l->value.toLongLong(&ok);
    return ok ? n != 0 : def;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const auto breaksLine = [](const QString &text) { return text.contains(u'\r') || text.contains(u'\n'); };
    if (breaksLine(section) || breaksLine(key) || breaksLine(value)) {
        m_error = QStringLiteral("[%1] %2: a settings entry cannot hold a line break")
                      .arg(QString(section).replace(u'\r', u' ').replace(u'\n', u' '),
                          QString(key).replace(u'\r', u' ').replace(u'\n', u' '));
        return false;
    }
    Section *s = findSection(section);
    if (!s) {
        m_sections.push_back(Section { section, QLatin1Char('[') + section + QLatin1Char(']'), {} });
        s = &m_sections.back();
    }
    for (Line &l : s->lines) {
        if (!l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0) {
            l.value = value;
            l.raw = l.key + u'=' + value;
            return true;
        }
    }
    // A new key goes after the section's last key, before trailing blank lines.
    auto pos = s->lines.end();
    while (pos != s->lines.begin() && std::prev(pos)->raw.trimmed().isEmpty())
        --pos;
    s->lines.insert(pos, Line { key + u'=' + value, key, value });
    return true;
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
    Section *s = findSection(section);
    if (!s)
        return;
    std::erase_if(
        s->lines, [&](const Line &l) { return !l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0; });
}
