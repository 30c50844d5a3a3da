#include "store/TTSLEngine.h"

#include "dbase/DbfTable.h"
#include "platform/IniFile.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/Translate.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kMain = QStringLiteral("Main");
const QString kLanguage = QStringLiteral("Language");
const QString kLanguagesFolder = QStringLiteral("Languages");

TTSLEngine *g_installed = nullptr;

// Blanks and control characters off both ends, as the language tables were
// always read (a no-break space is text).
QString trimmedText(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

TTSLEngine::TTSLEngine(QObject *owner)
    : QObject(owner)
{
    if (Station *station = Station::current()) {
        const QString folder = station->filePath(kLanguagesFolder);
        if (!QFileInfo(folder).isDir())
            QDir().mkpath(folder);
    }
    g_installed = this;
    SetTranslator([this](const QString &text) { return m_multiLanguage ? Translate(text) : text; });
}

TTSLEngine::~TTSLEngine()
{
    if (g_installed == this) {
        g_installed = nullptr;
        SetTranslator({});
    }
}

bool TTSLEngine::findLanguageFile()
{
    Station *station = Station::current();
    if (!station) {
        m_fileName.clear();
        return false;
    }
    IniFile &ini = station->settings();
    const QString language = ini.readString(kMain, QStringLiteral("LLanguage"), QStringLiteral("LChinese"));
    m_fontName = ini.readString(kMain, QStringLiteral("LFont"), QStringLiteral("MS Sans Serif"));
    m_fontSize = ini.readInteger(kMain, QStringLiteral("LFontSize"), 8);
    ini.writeString(kMain, QStringLiteral("LLanguage"), language);
    ini.writeString(kMain, QStringLiteral("LFont"), m_fontName);
    ini.writeInteger(kMain, QStringLiteral("LFontSize"), m_fontSize);
    // A file that holds these already is left untouched.
    ini.save();

    m_fileName = station->filePath(kLanguagesFolder + u'/' + language + QStringLiteral(".DBF"));
    return QFileInfo(m_fileName).isFile();
}

void TTSLEngine::LoadTexts()
{
    if (m_loaded)
        return;
    // Set first: a table that cannot be read is reported once, not at every
    // text, and the program goes on in English.
    m_loaded = true;
    m_texts.clear();
    if (m_fileName.isEmpty() && !findLanguageFile()) {
        m_multiLanguage = false;
        return;
    }
    try {
        const QFileInfo file(m_fileName);
        DbfTable table;
        table.open(file.absolutePath(), file.fileName(), {}, DbfTable::ReadOnly);
        DbfField english = table.fieldByName(QStringLiteral("Tag_ID"));
        DbfField translation = table.fieldByName(QStringLiteral("Msg01"));
        for (table.first(); !table.eof(); table.next()) {
            const QString key = trimmedText(english.asString()).left(MaxTextLength);
            // A row without English text would translate every empty caption
            // and hint.
            if (key.isEmpty())
                continue;
            // The first row of a text counts, even with a blank translation.
            if (!m_texts.contains(key))
                m_texts.insert(key, trimmedText(translation.asString()).left(MaxTextLength));
        }
    } catch (const DbfError &e) {
        m_texts.clear();
        ShowError(e.message());
    }
}

QString TTSLEngine::Translate(const QString &text)
{
    LoadTexts();
    const auto found = m_texts.constFind(text);
    if (found == m_texts.constEnd() || found->isEmpty())
        return text;
    return *found;
}

void InitLanguage()
{
    GlobalSettings &globals = Globals();
    // The old engine leaves first, so that it cannot uninstall the new one.
    globals.LanguageEngine.reset();
    globals.LanguageEngine = std::make_unique<TTSLEngine>();

    IniFile &ini = Station::current()->settings();
    const bool on = ini.readBool(kLanguage, QStringLiteral("LMultiLanguage"), false);
    ini.writeBool(kLanguage, QStringLiteral("LMultiLanguage"), on);
    ini.save();
    globals.LMultiLanguage = on;
    globals.LanguageEngine->setMultiLanguageYN(on);
}

TTSLEngine *LanguageEngine()
{
    Station *station = Station::current();
    return station ? station->globals().LanguageEngine.get() : nullptr;
}
