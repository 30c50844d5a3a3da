#pragma once
// The language engine: every text the operator sees is written in English in
// the program and shown in the station's language when multi-language is on.
// The engine holds the English texts and their translations, read once per
// run from the language table Languages/<LLanguage>.DBF of the station folder
// (fields Tag_ID, the English text, and Msg01, its translation), and serves
// the two entry points of the whole program: Translate (store/Translate.h),
// one text, and ApplyLanguage (ui/ApplyLanguage.h), a whole form's captions,
// hints, list items and fonts, which the ui layer applies with the engine's
// texts and font. While it lives it is installed behind Translate; with
// translation off both hand everything back unchanged.
//
// Settings (TARVIN.INI): [Language] LMultiLanguage turns translation on;
// [Main] LLanguage (the table's name, default "LChinese"), LFont and
// LFontSize (the font forms get, default "MS Sans Serif" 8) are read, and
// written back, each time a form is translated. A language table that does
// not exist turns translation off for the rest of the run.

#include <QHash>
#include <QObject>
#include <QString>

class TTSLEngine : public QObject
{
    Q_OBJECT
public:
    // Longest English text and translation the engine keeps; a longer one in
    // the table is cut, so a longer text of the program never matches.
    static constexpr int MaxTextLength = 60;

    // Makes the station's folder "Languages" when it is missing.
    explicit TTSLEngine(QObject *owner = nullptr);
    ~TTSLEngine() override;

    bool MultiLanguageYN() const { return m_multiLanguage; }
    void setMultiLanguageYN(bool on) { m_multiLanguage = on; }
    const QString &FontName() const { return m_fontName; }
    int FontSize() const { return m_fontSize; }
    // The language table's path as last computed; empty before a form was
    // translated.
    const QString &languageFileName() const { return m_fileName; }

    // Reads (and writes back) the [Main] language and font settings and
    // computes the table's path; false when the table does not exist. A form
    // about to be translated calls it first (ui/ApplyLanguage.h).
    bool findLanguageFile();
    // Reads the language table (at most once per run).
    void LoadTexts();
    // The translation of text, or text itself when the table has none (or a
    // blank one). The match is exact: case and blanks count.
    QString Translate(const QString &text);

private:
    bool m_multiLanguage = false;
    QString m_fontName;
    int m_fontSize = 0;
    QString m_fileName;
    bool m_loaded = false;
    QHash<QString, QString> m_texts; // English text -> translation (blank: none)
};

// Creates the station's language engine (held by Globals()) and sets
// translation on or off from TARVIN.INI [Language] LMultiLanguage.
void InitLanguage();
// The station's language engine; nullptr before InitLanguage.
TTSLEngine *LanguageEngine();
