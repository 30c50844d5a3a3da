#include "store/TTSLEngine.h"

#include "dbase/DbfTable.h"
#include "platform/IniFile.h"
#include "ui/ApplyLanguage.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/Translate.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeView>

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

void saveIfChanged(IniFile &ini, const QString &before)
{
    if (ini.text() != before)
        ini.save();
}

bool skipped(const QObject *control)
{
    return control->property("tag").toInt() == 99;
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
    SetLanguageApplier([this](QWidget *form) {
        if (m_multiLanguage)
            TranslateForm(form);
    });
}

TTSLEngine::~TTSLEngine()
{
    if (g_installed == this) {
        g_installed = nullptr;
        SetTranslator({});
        SetLanguageApplier({});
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
    const QString before = ini.text();
    const QString language = ini.readString(kMain, QStringLiteral("LLanguage"), QStringLiteral("LChinese"));
    m_fontName = ini.readString(kMain, QStringLiteral("LFont"), QStringLiteral("MS Sans Serif"));
    m_fontSize = ini.readInteger(kMain, QStringLiteral("LFontSize"), 8);
    ini.writeString(kMain, QStringLiteral("LLanguage"), language);
    ini.writeString(kMain, QStringLiteral("LFont"), m_fontName);
    ini.writeInteger(kMain, QStringLiteral("LFontSize"), m_fontSize);
    saveIfChanged(ini, before);

    m_fileName = station->filePath(kLanguagesFolder + u'/' + language + QStringLiteral(".DBF"));
    return QFileInfo(m_fileName).isFile();
}

void TTSLEngine::TranslateForm(QWidget *form)
{
    if (!form)
        return;
    if (!findLanguageFile()) {
        m_multiLanguage = false;
        return;
    }
    const QString title = Translate(form->windowTitle());
    if (title != form->windowTitle())
        form->setWindowTitle(title);
    setFont(form, true);
    const QList<QObject *> controls = form->findChildren<QObject *>();
    for (QObject *control : controls)
        if (!skipped(control))
            translateControl(control);
}

void TTSLEngine::setFont(QWidget *widget, bool withSize) const
{
    QFont font = widget->font();
    font.setFamilies({ m_fontName });
    font.setFamily(m_fontName);
    if (withSize && m_fontSize > 0)
        font.setPointSize(m_fontSize);
    widget->setFont(font);
}

void TTSLEngine::translateControl(QObject *control)
{
    // Each setter runs only when the text changes: a label showing a
    // picture, an editable combo's text and the like stay untouched.
    auto translated = [this](const QString &text, auto set) {
        const QString t = Translate(text);
        if (t != text)
            set(t);
    };

    if (auto *action = qobject_cast<QAction *>(control)) {
        translated(action->text(), [action](const QString &t) { action->setText(t); });
        translated(action->toolTip(), [action](const QString &t) { action->setToolTip(t); });
        translated(action->statusTip(), [action](const QString &t) { action->setStatusTip(t); });
        return;
    }
    auto *widget = qobject_cast<QWidget *>(control);
    if (!widget)
        return;
    translated(widget->toolTip(), [widget](const QString &t) { widget->setToolTip(t); });

    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        // A tool bar's button shows its action, which is translated itself.
        auto *tool = qobject_cast<QToolButton *>(button);
        if (tool && tool->defaultAction())
            return;
        translated(button->text(), [button](const QString &t) { button->setText(t); });
        setFont(button, true);
    } else if (auto *label = qobject_cast<QLabel *>(widget)) {
        translated(label->text(), [label](const QString &t) { label->setText(t); });
        setFont(label, false);
    } else if (auto *group = qobject_cast<QGroupBox *>(widget)) {
        translated(group->title(), [group](const QString &t) { group->setTitle(t); });
        setFont(group, true);
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        for (int i = 0; i < combo->count(); ++i)
            translated(combo->itemText(i), [combo, i](const QString &t) { combo->setItemText(i, t); });
        setFont(combo, true);
    } else if (auto *list = qobject_cast<QListWidget *>(widget)) {
        bool checkList = false;
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem *item = list->item(i);
            checkList = checkList || item->flags().testFlag(Qt::ItemIsUserCheckable);
            translated(item->text(), [item](const QString &t) { item->setText(t); });
        }
        setFont(list, !checkList);
    } else if (qobject_cast<QTableView *>(widget) || qobject_cast<QTreeView *>(widget)) {
        auto *view = static_cast<QAbstractItemView *>(widget);
        if (QAbstractItemModel *model = view->model())
            for (int c = 0; c < model->columnCount(); ++c)
                translated(model->headerData(c, Qt::Horizontal).toString(),
                    [model, c](const QString &t) { model->setHeaderData(c, Qt::Horizontal, t); });
        // A string grid takes the font's name; data grids its size as well.
        setFont(view, !qobject_cast<QTableWidget *>(view));
    } else if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
        for (int i = 0; i < tabs->count(); ++i)
            translated(tabs->tabText(i), [tabs, i](const QString &t) { tabs->setTabText(i, t); });
        setFont(tabs, true);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(widget)) {
        QStringList lines = memo->toPlainText().split(u'\n');
        bool changed = false;
        for (QString &line : lines)
            translated(line, [&line, &changed](const QString &t) {
                line = t;
                changed = true;
            });
        if (changed)
            memo->setPlainText(lines.join(u'\n'));
        setFont(memo, true);
    }
    // A menu's title is its menu action, found among the controls like every
    // other action; menus and menu bars keep the font they have.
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
    const QString before = ini.text();
    const bool on = ini.readBool(kLanguage, QStringLiteral("LMultiLanguage"), false);
    ini.writeBool(kLanguage, QStringLiteral("LMultiLanguage"), on);
    saveIfChanged(ini, before);
    globals.LMultiLanguage = on;
    globals.LanguageEngine->setMultiLanguageYN(on);
}

TTSLEngine *LanguageEngine()
{
    Station *station = Station::current();
    return station ? station->globals().LanguageEngine.get() : nullptr;
}
