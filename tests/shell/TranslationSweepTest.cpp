// A translated station shows every text in its language. The sweep first
// walks every form the commands open in English and notes every text the
// program shows or hands to the translation; a language table prepared
// outside the program (written byte for byte in its own code page, the way
// a translator's tool writes it) then maps each of them to a marked text,
// and the same walk on a station that uses it finds every caption, label,
// button, tab, group title, grid column title, list item, message box line
// and printed report heading marked: nothing the program shows is left in
// English, except where the language engine's own rules leave it so.

#include "ForeignTable.h"
#include "FormSweep.h"
#include "LongestRows.h"

#include "dbase/DbfQuery.h"
#include "dbase/DbfTable.h"
#include "report/Report.h"
#include "report/ReportForm.h"
#include "store/TTSLEngine.h"
#include "store/TableStructures.h"
#include "store/Translate.h"
#include "ui/ApplyLanguage.h"
#include "ui/FormRegistry.h"
#include "ui/StationReportServices.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// A language table's code page and the marks it puts around a translation.
struct Language
{
    const char *name; // LLanguage
    quint8 languageByte;
    const char *codePage;
    QString open;
    QString close;
};

void PrintTo(const Language &language, std::ostream *os)
{
    *os << language.name << " (" << language.codePage << ')';
}

const Language kWestern { "LMarked", 0x03, "windows-1252", QStringLiteral("\u2039"), QStringLiteral("\u203A") };
const Language kChinese { "LChinese", 0x7A, "GBK", QStringLiteral("\u3010"), QStringLiteral("\u3011") };

// The translation a table of that language holds for an English text: the
// text between the marks, cut as the language engine cuts what it reads.
QString marked(const Language &language, const QString &english)
{
    return (language.open + english + language.close).left(60);
}

// A text the operator reads, with where it stands.
struct Shown
{
    QString where;
    QString text;
};

// Whether the widget is shown on its form, on whichever page of a page
// control it stands: hidden only by itself or by a control it is in.
bool shownOnForm(const QWidget *widget, const QWidget *form)
{
    for (const QWidget *w = widget; w && w != form; w = w->parentWidget())
        if (w->isHidden() && !qobject_cast<const QStackedWidget *>(w->parentWidget()))
            return false;
    return true;
}

// Every text of a form that its language applies to: its caption and the
// captions of its labels, buttons, tabs and group boxes, the column titles of
// its grids and the items of its lists.
QList<Shown> formTexts(QWidget *form)
{
    const QString title = QLatin1String(form->metaObject()->className()) + u'|' + form->windowTitle();
    QList<Shown> texts { { title + QStringLiteral(" caption"), form->windowTitle() } };
    const auto add = [&](const QWidget *w, const QString &what, const QString &text) {
        if (!text.isEmpty())
            texts.append({ title + u' ' + w->objectName() + u' ' + what, text });
    };
    for (QWidget *w : form->findChildren<QWidget *>()) {
        // A control of Tag 99 keeps its text.
        if (!shownOnForm(w, form) || w->property("tag").toInt() == 99)
            continue;
        if (auto *label = qobject_cast<QLabel *>(w))
            add(w, QStringLiteral("label"), label->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            add(w, QStringLiteral("button"), button->text());
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            add(w, QStringLiteral("group"), group->title());
        else if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i))
                    add(w, QStringLiteral("tab"), tabs->tabText(i));
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            if (!combo->isEditable())
                for (int i = 0; i < combo->count(); ++i)
                    add(w, QStringLiteral("item"), combo->itemText(i));
        } else if (auto *list = qobject_cast<QListWidget *>(w)) {
            for (int i = 0; i < list->count(); ++i)
                add(w, QStringLiteral("item"), list->item(i)->text());
        } else if (qobject_cast<QTableView *>(w) || qobject_cast<QTreeView *>(w)) {
            auto *view = static_cast<QAbstractItemView *>(w);
            const QHeaderView *header = qobject_cast<QTableView *>(w) ? static_cast<QTableView *>(w)->horizontalHeader()
                                                                      : static_cast<QTreeView *>(w)->header();
            if (!view->model() || !header || header->isHidden())
                continue;
            for (int c = 0; c < view->model()->columnCount(view->rootIndex()); ++c)
                if (!header->isSectionHidden(c))
                    add(w, QStringLiteral("column"), view->model()->headerData(c, Qt::Horizontal).toString());
        }
    }
    return texts;
}

// The fixed texts a report prints on its pages.
QList<Shown> reportTexts(ReportForm &form, const QString &name)
{
    QList<Shown> texts;
    const ReportPages pages = form.report()->prepare();
    for (int page = 0; page < pages.count(); ++page)
        for (const ReportDrawOp &op : pages.page(page))
            if (op.kind == ReportDrawOp::Text)
                texts.append({ name + QStringLiteral(" page ") + QString::number(page + 1), op.text });
    return texts;
}

// Every text value of every table of the station, and the tables' names:
// what the forms and reports show of the rows and files, which no language
// table translates.
std::set<QString> storedTexts(const QString &folder)
{
    std::set<QString> values;
    QDirIterator it(folder, { QStringLiteral("*.DBF") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        if (file.absolutePath().endsWith(QLatin1String("Languages"), Qt::CaseInsensitive))
            continue;
        values.insert(file.completeBaseName());
        try {
            DbfTable table;
            table.open(file.absolutePath(), file.fileName(), {}, DbfTable::ReadOnly);
            for (table.first(); !table.eof() && table.hasRecord(); table.next())
                for (int f = 0; f < table.fieldCount(); ++f)
                    if (const QString v = table.field(f).asString().trimmed(); !v.isEmpty())
                        values.insert(v);
        } catch (const DbfError &) {
            // A table another test step left behind half made holds no text.
        }
    }
    return values;
}

bool hasLetters(const QString &text)
{
    static const QRegularExpression letter(QStringLiteral("[A-Za-z]"));
    return text.contains(letter);
}

// The texts a Part leaves in English where they are shown (a place whose
// name holds that), and the Part.
struct KeptEnglish
{
    const char *where;
    const char *text;
    const char *because;
};

const KeptEnglish kKeptEnglish[] = {
    { "KX7SITE ", "Unknown", "a site's decoded type: only the site report's labels are translated" },
    { " lblCModel ", "Door",
        "the door count of a controller's type text (\"Tarvin 4-Door\", ControllerTypeText), "
        "which the door forms show as the controller table gives it" },
};

// Why the text (or word of a text) shown there stays English; empty when
// it should not.
QString leftEnglishBecause(const QString &text, const QString &where = QString())
{
    if (text.size() > 60)
        return QStringLiteral("longer than the 60 characters a language table keeps");
    if (text != text.trimmed())
        return QStringLiteral("blanks around it: a table's texts are trimmed and matched exactly");
    for (const KeptEnglish &kept : kKeptEnglish)
        if (text == QLatin1String(kept.text) && where.contains(QLatin1String(kept.where)))
            return QLatin1String(kept.because);
    return {};
}

// The words of texts: runs of letters and digits.
std::set<QString> wordsOf(const std::set<QString> &texts)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z0-9]+"));
    std::set<QString> words;
    for (const QString &text : texts)
        for (auto it = word.globalMatch(text); it.hasNext();)
            words.insert(it.next().captured());
    return words;
}

// What of a shown text is still English: its words outside the marked
// parts that are not words of the stored values it shows (nor transaction
// codes, "[Aa]", which are the controllers' own); empty when none is.
QString englishLeft(const Language &language, const Shown &shown, const std::set<QString> &stored)
{
    static std::set<QString> storedWords;
    static const std::set<QString> *wordsFor = nullptr;
    if (wordsFor != &stored) {
        storedWords = wordsOf(stored);
        wordsFor = &stored;
    }
    QString text = shown.text;
    if (stored.count(text.trimmed()) || !leftEnglishBecause(text, shown.where).isEmpty())
        return {};
    for (qsizetype open = text.indexOf(language.open); open >= 0; open = text.indexOf(language.open)) {
        const qsizetype close = text.indexOf(language.close, open);
        text.remove(open, close < 0 ? text.size() - open : close - open + language.close.size());
    }
    static const QRegularExpression code(QStringLiteral("\\[[A-Za-z0-9]{2}\\]"));
    text.remove(code);
    static const QRegularExpression word(QStringLiteral("[A-Za-z0-9]+"));
    QStringList left;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString w = it.next().captured();
        if (hasLetters(w) && !storedWords.count(w) && leftEnglishBecause(w, shown.where).isEmpty())
            left << w;
    }
    return left.join(u' ');
}

// The station of one walk, English or translated: every form the commands
// open and every listing report, each text they show handed to a check.
class Walk : public FormSweep
{
public:
    // The station's report services, as the program installs them: report
    // titles and labels through the language engine.
    Walk() { ReportServices::setCurrent(&m_reportServices); }
    ~Walk() { ReportServices::setCurrent(nullptr); }

    // Translation on, with the table of that language in the station's
    // folder "Languages", as the main window finds it when it is made.
    void useLanguage(const Language &language, const std::set<QString> &english)
    {
        QList<QStringList> rows;
        for (const QString &text : english)
            rows << QStringList { text, marked(language, text) };
        QDir(folder).mkpath(QStringLiteral("Languages"));
        WriteForeignTable(
            folder + QStringLiteral("/Languages/") + QLatin1String(language.name) + QStringLiteral(".DBF"),
            language.languageByte, language.codePage, { { "TAG_ID", 254 }, { "MSG01", 130 } }, rows);
        ini().writeBool(QStringLiteral("Language"), QStringLiteral("LMultiLanguage"), true);
        ini().writeString(QStringLiteral("Main"), QStringLiteral("LLanguage"), QLatin1String(language.name));
        ini().save();
        InitLanguage();
    }

    // Every text shown, by form, box and report, once the sweep's station
    // is prepared.
    QList<Shown> walk()
    {
        QList<Shown> texts;
        QList<ScriptedMessageService::Box> boxes;
        sweepEveryForm([&](QWidget *form) {
            texts << formTexts(form);
            for (QTabWidget *pages : form->findChildren<QTabWidget *>()) {
                // Lists filled as a page is turned to.
                const int shown = pages->currentIndex();
                for (int i = 0; i < pages->count(); ++i)
                    pages->setCurrentIndex(i);
                pages->setCurrentIndex(shown);
            }
        });
        for (const ScriptedMessageService::Box &box : whole.messages().boxes())
            for (const QString &line : { box.lines.Line1, box.lines.Line2 })
                if (!line.isEmpty())
                    texts.append({ QStringLiteral("box \"") + box.lines.Line1 + u'"', Translate(line) });
        texts << reports();
        return texts;
    }

    // Every listing report of the station printed over a row of its table.
    QList<Shown> reports()
    {
        QList<Shown> texts;
        QTemporaryDir tables;
        for (const QString &name : ListingReportTables()) {
            const TableDef *def = FindTableDef(name);
            if (!def)
                continue;
            // Every text of the row digits: what the report prints of the
            // row itself has no letters, its decoded values and labels do.
            CreateStationTable(*def, tables.path(), def->name, true);
            FillLongestRows(*def, tables.path(), 1,
                [](const QString &, const DbfFieldDef &field, int) { return QString(field.width, u'7'); });
            for (const bool detail : { false, true }) {
                const ListingReportMaker maker = FindListingReport(name, detail);
                DbfQuery rows;
                rows.select(tables.path(), def->name + QStringLiteral(".DBF"), {}, {});
                const std::unique_ptr<ReportForm> form(maker.make(rows, nullptr));
                if (!form || maker.mainTable)
                    continue;
                texts << reportTexts(*form, name + (detail ? QStringLiteral(" detail") : QStringLiteral(" listing")));
            }
        }
        return texts;
    }

    // The values of the station's tables.
    std::set<QString> stored() { return storedTexts(folder); }

private:
    StationReportServices m_reportServices;
};

class TranslationSweep : public ::testing::TestWithParam<Language>
{ };

TEST_P(TranslationSweep, EveryFormBoxAndReportShowsTheLanguagesTexts)
{
    const Language &language = GetParam();
    // The English walk: every text shown, and every text handed to the
    // translation on the way (the parts of texts made at run time).
    std::set<QString> english;
    {
        Walk walk;
        const auto note = [&english](const QString &text) {
            if (hasLetters(text) && leftEnglishBecause(text).isEmpty())
                english.insert(text);
        };
        // From the start-up on, after the language engine took its place.
        SetTranslator([&](const QString &text) {
            note(text);
            return text;
        });
        SetLanguageApplier([&](QWidget *form) {
            for (const Shown &s : formTexts(form))
                note(s.text);
        });
        walk.prepareSweep();
        for (const Shown &s : walk.walk())
            note(s.text);
        SetLanguageApplier({});
        SetTranslator({});
        for (const QString &value : walk.stored())
            english.erase(value);
    }
    ASSERT_GT(english.size(), 500u);

    Walk walk;
    walk.useLanguage(language, english);
    walk.prepareSweep();
    const QList<Shown> shown = walk.walk();
    const std::set<QString> stored = walk.stored();
    std::map<QString, QStringList> left; // where: the English left
    for (const Shown &s : shown)
        if (const QString rest = englishLeft(language, s, stored); !rest.isEmpty())
            left[s.where] << s.text + QStringLiteral(" (") + rest + u')';
    for (const auto &[where, texts] : left)
        ADD_FAILURE() << where.toStdString() << ": " << texts.join(QStringLiteral(" | ")).toStdString();
    // The walk reached the forms, the boxes and the reports.
    EXPECT_GT(shown.size(), 2000);
}

INSTANTIATE_TEST_SUITE_P(LanguageTables, TranslationSweep, ::testing::Values(kWestern, kChinese),
    [](const ::testing::TestParamInfo<Language> &info) {
        return std::string(info.param.codePage == std::string("GBK") ? "Gbk" : "Windows1252");
    });

} // namespace
