// The language engine: the language table, the matching rules of Translate,
// the settings it reads and writes, a form translated control by control,
// and translation switched off.

#include "dbase/DbfMaintenance.h"
#include "dbase/DbfTable.h"
#include "ui/ApplyLanguage.h"
#include "store/Globals.h"
#include "store/TTSLEngine.h"
#include "store/Translate.h"

#include "ScriptedMessageService.h"
#include "TempStation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

void PrintTo(const QString &text, std::ostream *os);

namespace {

struct Row
{
    QString english;
    QString translation;
};

const QString kLong70 = QString(70, u'A');

// The rows every test's table holds, in file order.
const QList<Row> kRows = {
    { QStringLiteral("Close    "), QStringLiteral("Schließen") }, // trailing blanks in the file
    { QStringLiteral("Blank"), QStringLiteral("    ") },
    { QStringLiteral("Open"), QStringLiteral("Öffnen") },
    { QStringLiteral("Open"), QStringLiteral("Aufmachen") }, // a later row of the same text
    { QStringLiteral("Save"), QString() },
    { QStringLiteral("Save"), QStringLiteral("Sichern") },
    { QString(), QStringLiteral("Leer") },
    { kLong70, QStringLiteral("Lang") },
    { QStringLiteral("Long translation"), QString(70, u'x') },
    { QStringLiteral("  Padded  "), QStringLiteral("  Gepolstert  ") },
    // The form's texts.
    { QStringLiteral("Door Setting"), QStringLiteral("Türeinstellung") },
    { QStringLiteral("Door Name"), QStringLiteral("Türname") },
    { QStringLiteral("Name of the door"), QStringLiteral("Name der Tür") },
    { QStringLiteral("&Add"), QStringLiteral("&Hinzufügen") },
    { QStringLiteral("Active"), QStringLiteral("Aktiv") },
    { QStringLiteral("Lock Mode"), QStringLiteral("Sperrmodus") },
    { QStringLiteral("Normal"), QStringLiteral("Normal ") },
    { QStringLiteral("Secure"), QStringLiteral("Sicher") },
    { QStringLiteral("Monday"), QStringLiteral("Montag") },
    { QStringLiteral("Tuesday"), QStringLiteral("Dienstag") },
    { QStringLiteral("Wednesday"), QStringLiteral("Mittwoch") },
    { QStringLiteral("Card No"), QStringLiteral("Kartennr.") },
    { QStringLiteral("Date"), QStringLiteral("Datum") },
    { QStringLiteral("Time"), QStringLiteral("Zeit") },
    { QStringLiteral("&File"), QStringLiteral("&Datei") },
    { QStringLiteral("E&xit"), QStringLiteral("&Beenden") },
    { QStringLiteral("Print"), QStringLiteral("Drucken") },
    { QStringLiteral("Reports"), QStringLiteral("Berichte") },
    { QStringLiteral("General"), QStringLiteral("Allgemein") },
};

class LanguageEngineTest : public ::testing::Test
{
protected:
    void TearDown() override { Globals().LanguageEngine.reset(); }

    // The language table as the translators deliver it: field widths above
    // what the engine keeps, so the 60-character cut shows.
    void writeLanguageTable(const QString &relative, const QList<Row> &rows = kRows)
    {
        const QString path = station.folder() + u'/' + relative;
        DbfMaintenance::createTable(path,
            { DbfFieldDef::text(QStringLiteral("Tag_ID"), 100), DbfFieldDef::text(QStringLiteral("Msg01"), 100) });
        DbfTable table;
        const QFileInfo file(path);
        table.open(file.absolutePath(), file.fileName());
        for (const Row &row : rows) {
            table.append();
            table.fieldByName(QStringLiteral("TAG_ID")).setAsString(row.english);
            table.fieldByName(QStringLiteral("MSG01")).setAsString(row.translation);
            table.post();
        }
    }

    void switchOn(const QString &language = QString())
    {
        IniFile &ini = station.station().settings();
        ini.writeBool(QStringLiteral("Language"), QStringLiteral("LMultiLanguage"), true);
        if (!language.isEmpty())
            ini.writeString(QStringLiteral("Main"), QStringLiteral("LLanguage"), language);
    }

    static IniFile savedSettings(const TempStation &s)
    {
        IniFile ini(s.path(QStringLiteral("TARVIN.INI")));
        ini.load();
        return ini;
    }

    TempStation station;
};

TEST_F(LanguageEngineTest, TranslateMatchesTheTableTextExactly)
{
    QDir(station.folder()).mkdir(QStringLiteral("Languages"));
    writeLanguageTable(QStringLiteral("Languages/LChinese.DBF"));
    switchOn();
    InitLanguage();

    const struct
    {
        QString text;
        QString expected;
    } cases[] = {
        { QStringLiteral("Close"), QStringLiteral("Schließen") }, // the file side is trimmed
        { QStringLiteral("close"), QStringLiteral("close") }, // case counts
        { QStringLiteral(" Close"), QStringLiteral(" Close") }, // the given text is not trimmed
        { QStringLiteral("Close "), QStringLiteral("Close ") },
        { QStringLiteral("Blank"), QStringLiteral("Blank") }, // blank translation
        { QStringLiteral("Open"), QStringLiteral("Öffnen") }, // the first row wins
        { QStringLiteral("Save"), QStringLiteral("Save") }, // even when its translation is blank
        { QString(), QString() }, // a row without English text is no entry
        { kLong70, kLong70 }, // longer than 60 never matches
        { kLong70.left(60), QStringLiteral("Lang") }, // the stored text is the first 60
        { QStringLiteral("Long translation"), QString(60, u'x') },
        { QStringLiteral("Padded"), QStringLiteral("Gepolstert") },
        { QStringLiteral("  Padded  "), QStringLiteral("  Padded  ") },
        { QStringLiteral("Unknown text"), QStringLiteral("Unknown text") },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(LanguageEngine()->Translate(c.text), c.expected) << c.text.toStdString();
        // Every Translate() of the program goes through the engine.
        EXPECT_EQ(Translate(c.text), c.expected) << c.text.toStdString();
    }
    EXPECT_TRUE(Globals().LMultiLanguage);

    // The table was read once: a later change of it is not seen in this run.
    writeLanguageTable(QStringLiteral("Languages/LChinese.DBF"), { { QStringLiteral("Close"), QStringLiteral("Zu") } });
    EXPECT_EQ(Translate(QStringLiteral("Close")), QStringLiteral("Schließen"));

    // Without the engine, texts pass through again.
    Globals().LanguageEngine.reset();
    EXPECT_EQ(Translate(QStringLiteral("Close")), QStringLiteral("Close"));
}

TEST_F(LanguageEngineTest, TheLanguageTableIsFoundRegardlessOfCase)
{
    QDir(station.folder()).mkdir(QStringLiteral("languages"));
    writeLanguageTable(QStringLiteral("languages/german.dbf"));
    switchOn(QStringLiteral("German"));
    InitLanguage();
    QWidget form;
    form.setWindowTitle(QStringLiteral("Door Setting"));
    ApplyLanguage(&form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Türeinstellung"));
    EXPECT_TRUE(LanguageEngine()->MultiLanguageYN());
    // The engine made no second folder beside the existing one.
    EXPECT_FALSE(QFileInfo::exists(station.folder() + QStringLiteral("/Languages")));
}

TEST_F(LanguageEngineTest, ApplyLanguageTranslatesEveryKindOfControlAndKeepsSelections)
{
    QDir(station.folder()).mkdir(QStringLiteral("Languages"));
    writeLanguageTable(QStringLiteral("Languages/LChinese.DBF"));
    switchOn();
    station.station().settings().writeString(QStringLiteral("Main"), QStringLiteral("LFont"), QStringLiteral("Tahoma"));
    station.station().settings().writeInteger(QStringLiteral("Main"), QStringLiteral("LFontSize"), 11);
    InitLanguage();

    QWidget form;
    form.setWindowTitle(QStringLiteral("Door Setting"));
    auto *layout = new QVBoxLayout(&form);
    auto *label = new QLabel(QStringLiteral("Door Name"));
    label->setToolTip(QStringLiteral("Name of the door"));
    auto *add = new QPushButton(QStringLiteral("&Add"));
    add->setToolTip(QStringLiteral("Name of the door"));
    auto *active = new QCheckBox(QStringLiteral("Active"));
    active->setChecked(true);
    auto *lockMode = new QGroupBox(QStringLiteral("Lock Mode"));
    auto *radioLayout = new QVBoxLayout(lockMode);
    auto *normal = new QRadioButton(QStringLiteral("Normal"));
    auto *secure = new QRadioButton(QStringLiteral("Secure"));
    radioLayout->addWidget(normal);
    radioLayout->addWidget(secure);
    secure->setChecked(true);
    auto *days = new QComboBox;
    days->addItems({ QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Wednesday") });
    days->setCurrentIndex(2);
    auto *checkList = new QListWidget;
    checkList->addItems({ QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Wednesday") });
    for (int i = 0; i < checkList->count(); ++i) {
        checkList->item(i)->setFlags(checkList->item(i)->flags() | Qt::ItemIsUserCheckable);
        checkList->item(i)->setCheckState(i == 1 ? Qt::Unchecked : Qt::Checked);
    }
    checkList->setCurrentRow(1);
    auto *grid = new QTableWidget(2, 3);
    grid->setHorizontalHeaderLabels({ QStringLiteral("Card No"), QStringLiteral("Date"), QStringLiteral("Time") });
    auto *tree = new QTreeWidget;
    tree->setHeaderLabels({ QStringLiteral("Date"), QStringLiteral("Time") });
    auto *model = new QStandardItemModel(0, 2, &form);
    model->setHorizontalHeaderLabels({ QStringLiteral("Card No"), QStringLiteral("Door Name") });
    auto *dataGrid = new QTableView;
    dataGrid->setModel(model);
    auto *menuBar = new QMenuBar;
    QMenu *fileMenu = menuBar->addMenu(QStringLiteral("&File"));
    QAction *print = fileMenu->addAction(QStringLiteral("Print"));
    QMenu *reportsMenu = fileMenu->addMenu(QStringLiteral("Reports"));
    QAction *nested = reportsMenu->addAction(QStringLiteral("Door Name"));
    QAction *exit = fileMenu->addAction(QStringLiteral("E&xit"));
    auto *toolBar = new QToolBar;
    QAction *toolPrint = toolBar->addAction(QStringLiteral("Print"));
    auto *tabs = new QTabWidget;
    tabs->addTab(new QWidget, QStringLiteral("General"));
    tabs->addTab(new QWidget, QStringLiteral("Lock Mode"));
    // Controls marked 99 keep their texts and font.
    auto *kept = new QLabel(QStringLiteral("Door Name"));
    kept->setProperty("tag", 99);
    auto *keptCombo = new QComboBox;
    keptCombo->addItems({ QStringLiteral("Monday"), QStringLiteral("Tuesday") });
    keptCombo->setProperty("tag", 99);
    keptCombo->setFont(QFont(QStringLiteral("Courier"), 5));
    for (QWidget *w : std::initializer_list<QWidget *> { label, add, active, lockMode, days, checkList, grid, tree,
             dataGrid, menuBar, toolBar, tabs, kept, keptCombo })
        layout->addWidget(w);

    ApplyLanguage(&form);

    EXPECT_EQ(form.windowTitle(), QStringLiteral("Türeinstellung"));
    EXPECT_EQ(label->text(), QStringLiteral("Türname"));
    EXPECT_EQ(label->toolTip(), QStringLiteral("Name der Tür"));
    EXPECT_EQ(add->text(), QStringLiteral("&Hinzufügen"));
    EXPECT_EQ(add->toolTip(), QStringLiteral("Name der Tür"));
    EXPECT_EQ(active->text(), QStringLiteral("Aktiv"));
    EXPECT_TRUE(active->isChecked());
    EXPECT_EQ(lockMode->title(), QStringLiteral("Sperrmodus"));
    EXPECT_EQ(normal->text(), QStringLiteral("Normal")); // the table's trailing blank is trimmed
    EXPECT_EQ(secure->text(), QStringLiteral("Sicher"));
    EXPECT_TRUE(secure->isChecked());
    EXPECT_EQ(days->itemText(0), QStringLiteral("Montag"));
    EXPECT_EQ(days->itemText(2), QStringLiteral("Mittwoch"));
    EXPECT_EQ(days->currentIndex(), 2);
    EXPECT_EQ(days->currentText(), QStringLiteral("Mittwoch"));
    EXPECT_EQ(checkList->item(1)->text(), QStringLiteral("Dienstag"));
    EXPECT_EQ(checkList->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(checkList->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(checkList->item(2)->checkState(), Qt::Checked);
    EXPECT_EQ(checkList->currentRow(), 1);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Kartennr."));
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), QStringLiteral("Zeit"));
    EXPECT_EQ(tree->headerItem()->text(0), QStringLiteral("Datum"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Türname"));
    EXPECT_EQ(fileMenu->title(), QStringLiteral("&Datei"));
    EXPECT_EQ(print->text(), QStringLiteral("Drucken"));
    EXPECT_EQ(reportsMenu->title(), QStringLiteral("Berichte"));
    EXPECT_EQ(nested->text(), QStringLiteral("Türname"));
    EXPECT_EQ(exit->text(), QStringLiteral("&Beenden"));
    EXPECT_EQ(toolPrint->text(), QStringLiteral("Drucken"));
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Allgemein"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Sperrmodus"));

    // The language's font: name and size, labels the name alone.
    EXPECT_EQ(form.font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(form.font().pointSize(), 11);
    EXPECT_EQ(days->font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(days->font().pointSize(), 11);
    EXPECT_EQ(label->font().family(), QStringLiteral("Tahoma"));

    EXPECT_EQ(kept->text(), QStringLiteral("Door Name"));
    EXPECT_EQ(keptCombo->itemText(0), QStringLiteral("Monday"));
    EXPECT_EQ(keptCombo->font().family(), QStringLiteral("Courier"));
    EXPECT_EQ(keptCombo->font().pointSize(), 5);

    // The settings read were written back.
    const IniFile saved = savedSettings(station);
    EXPECT_EQ(saved.readString(QStringLiteral("Main"), QStringLiteral("LFont")), QStringLiteral("Tahoma"));
    EXPECT_EQ(saved.readString(QStringLiteral("Main"), QStringLiteral("LLanguage")), QStringLiteral("LChinese"));
    EXPECT_TRUE(saved.readBool(QStringLiteral("Language"), QStringLiteral("LMultiLanguage"), false));

    // A form shown again stays as it is: the translations are no English texts.
    ApplyLanguage(&form);
    EXPECT_EQ(label->text(), QStringLiteral("Türname"));
    EXPECT_EQ(days->currentIndex(), 2);
}

TEST_F(LanguageEngineTest, TranslationOffLeavesFormsTextsAndMainSettingsAlone)
{
    QDir(station.folder()).mkdir(QStringLiteral("Languages"));
    writeLanguageTable(QStringLiteral("Languages/LChinese.DBF"));
    InitLanguage();

    QWidget form;
    form.setWindowTitle(QStringLiteral("Door Setting"));
    auto *label = new QLabel(QStringLiteral("Door Name"), &form);
    const QFont font = label->font();
    ApplyLanguage(&form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Door Setting"));
    EXPECT_EQ(label->text(), QStringLiteral("Door Name"));
    EXPECT_EQ(label->font(), font);
    EXPECT_EQ(Translate(QStringLiteral("Close")), QStringLiteral("Close"));
    EXPECT_FALSE(Globals().LMultiLanguage);

    const IniFile saved = savedSettings(station);
    EXPECT_TRUE(saved.hasKey(QStringLiteral("Language"), QStringLiteral("LMultiLanguage")));
    EXPECT_FALSE(saved.readBool(QStringLiteral("Language"), QStringLiteral("LMultiLanguage"), true));
    EXPECT_FALSE(saved.hasSection(QStringLiteral("Main")));
}

TEST_F(LanguageEngineTest, AMissingLanguageTableSwitchesTranslationOffForTheRun)
{
    switchOn();
    InitLanguage();
    EXPECT_TRUE(QFileInfo(station.folder() + QStringLiteral("/Languages")).isDir());

    QWidget form;
    form.setWindowTitle(QStringLiteral("Door Setting"));
    ApplyLanguage(&form);
    EXPECT_FALSE(LanguageEngine()->MultiLanguageYN());
    EXPECT_TRUE(Globals().LMultiLanguage); // the setting's value stays
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Door Setting"));

    const IniFile saved = savedSettings(station);
    EXPECT_EQ(saved.readString(QStringLiteral("Main"), QStringLiteral("LLanguage")), QStringLiteral("LChinese"));
    EXPECT_EQ(saved.readString(QStringLiteral("Main"), QStringLiteral("LFont")), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(saved.readInteger(QStringLiteral("Main"), QStringLiteral("LFontSize"), 0), 8);

    // A table that appears later is not taken up in this run.
    writeLanguageTable(QStringLiteral("Languages/LChinese.DBF"));
    ApplyLanguage(&form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Door Setting"));
    EXPECT_EQ(Translate(QStringLiteral("Close")), QStringLiteral("Close"));
}

TEST_F(LanguageEngineTest, AnUnreadableLanguageTableIsReportedOnceAndTextsStayEnglish)
{
    QDir(station.folder()).mkdir(QStringLiteral("Languages"));
    QFile bad(station.folder() + QStringLiteral("/Languages/LChinese.DBF"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("this is not a table");
    bad.close();
    switchOn();
    InitLanguage();
    ScriptedMessageService boxes;

    EXPECT_EQ(Translate(QStringLiteral("Close")), QStringLiteral("Close"));
    EXPECT_EQ(Translate(QStringLiteral("Open")), QStringLiteral("Open"));
    ASSERT_EQ(boxes.errors().size(), 1);
    EXPECT_TRUE(boxes.errors().first().contains(QStringLiteral("LChinese.DBF"), Qt::CaseInsensitive));
}

} // namespace
