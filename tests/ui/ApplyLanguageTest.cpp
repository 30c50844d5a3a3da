// The language applied to forms: a form translated control by control with
// the language's font, the language table found regardless of case, and
// translation off or switched off by a missing table leaving forms alone.

#include "ui/ApplyLanguage.h"
#include "store/Globals.h"
#include "store/TTSLEngine.h"
#include "store/Translate.h"

#include "LanguageTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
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

// GoogleTest prints a value through a PrintTo found in the namespace of its type. QString is in
// the global namespace, so this must stay outside the unnamed one below, or failed comparisons
// would not print the text readably.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

TEST_F(LanguageEngineTest, TheLanguageTableIsFoundRegardlessOfCase)
{
    // Folder and file are in lower case while the setting says "German". On a case-sensitive file
    // system a plain path lookup would miss both. They must exist before InitLanguage runs.
    QDir(station.folder()).mkdir(QStringLiteral("languages"));
    writeLanguageTable(QStringLiteral("languages/german.dbf"));
    switchOn(QStringLiteral("German"));
    InitLanguage();
    QWidget form;
    form.setWindowTitle(QStringLiteral("Door Setting"));
    ApplyLanguage(&form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Türeinstellung"));
    // Translation is still on after the form was translated; the engine switches it off when it
    // finds no table, as a later test shows.
    EXPECT_TRUE(LanguageEngine()->MultiLanguageYN());
    // The engine made no second folder beside the existing one.
    EXPECT_FALSE(QFileInfo::exists(station.folder() + QStringLiteral("/Languages")));
}

// Builds one form with every control first, applies the language once, then checks texts,
// selections and fonts. States are set away from their defaults, so that a control refilled or
// reset by the translation would show it.
TEST_F(LanguageEngineTest, ApplyLanguageTranslatesEveryKindOfControlAndKeepsSelections)
{
    QDir(station.folder()).mkdir(QStringLiteral("Languages"));
    writeLanguageTable(QStringLiteral("Languages/LChinese.DBF"));
    switchOn();
    // Font name and size must be in the settings before InitLanguage; the form's font is checked
    // against them further down.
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
    // The radio buttons are children of the group box, not of the form itself, so they are reached
    // only if the translation goes down into nested controls.
    auto *radioLayout = new QVBoxLayout(lockMode);
    auto *normal = new QRadioButton(QStringLiteral("Normal"));
    auto *secure = new QRadioButton(QStringLiteral("Secure"));
    radioLayout->addWidget(normal);
    radioLayout->addWidget(secure);
    secure->setChecked(true);
    auto *days = new QComboBox;
    days->addItems({ QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Wednesday") });
    // The last entry rather than the first: a combo box that is cleared and filled again would
    // come back at index 0.
    days->setCurrentIndex(2);
    auto *checkList = new QListWidget;
    checkList->addItems({ QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Wednesday") });
    for (int i = 0; i < checkList->count(); ++i) {
        checkList->item(i)->setFlags(checkList->item(i)->flags() | Qt::ItemIsUserCheckable);
        // Leaves the middle item alone unchecked, so lost or shifted check marks would be noticed.
        checkList->item(i)->setCheckState(i == 1 ? Qt::Unchecked : Qt::Checked);
    }
    checkList->setCurrentRow(1);
    auto *grid = new QTableWidget(2, 3);
    grid->setHorizontalHeaderLabels({ QStringLiteral("Card No"), QStringLiteral("Date"), QStringLiteral("Time") });
    auto *tree = new QTreeWidget;
    tree->setHeaderLabels({ QStringLiteral("Date"), QStringLiteral("Time") });
    // The form owns the model, because a view does not take ownership of the model it is given.
    auto *model = new QStandardItemModel(0, 2, &form);
    model->setHorizontalHeaderLabels({ QStringLiteral("Card No"), QStringLiteral("Door Name") });
    auto *dataGrid = new QTableView;
    dataGrid->setModel(model);
    auto *menuBar = new QMenuBar;
    QMenu *fileMenu = menuBar->addMenu(QStringLiteral("&File"));
    QAction *print = fileMenu->addAction(QStringLiteral("Print"));
    // A menu inside a menu, with an entry of its own, to check that submenus are followed and not
    // just the top level.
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
    // The tag is a dynamic property, and the number 99 is what exempts a control. Both exempt
    // controls hold texts that are translated elsewhere on this form, so an unchanged text here is
    // due to the tag.
    kept->setProperty("tag", 99);
    auto *keptCombo = new QComboBox;
    keptCombo->addItems({ QStringLiteral("Monday"), QStringLiteral("Tuesday") });
    keptCombo->setProperty("tag", 99);
    // Differs from the language's font in both name and size, so either one being applied would be
    // seen.
    keptCombo->setFont(QFont(QStringLiteral("Courier"), 5));
    // Adding a control to the layout makes it a child of the form, without which ApplyLanguage
    // could not reach it from there.
    for (QWidget *w : std::initializer_list<QWidget *> { label, add, active, lockMode, days, checkList, grid, tree,
             dataGrid, menuBar, toolBar, tabs, kept, keptCombo })
        layout->addWidget(w);

    ApplyLanguage(&form);

    EXPECT_EQ(form.windowTitle(), QStringLiteral("Türeinstellung"));
    EXPECT_EQ(label->text(), QStringLiteral("Türname"));
    EXPECT_EQ(label->toolTip(), QStringLiteral("Name der Tür"));
    // The translation carries an ampersand too, so the button keeps a shortcut key, now on the H.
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
    // Index and text are checked separately: the selection stays at the third entry while the text
    // shown there is the translated one.
    EXPECT_EQ(days->currentIndex(), 2);
    EXPECT_EQ(days->currentText(), QStringLiteral("Mittwoch"));
    EXPECT_EQ(checkList->item(1)->text(), QStringLiteral("Dienstag"));
    // The three states must be the pattern set above, each on the same row as before.
    EXPECT_EQ(checkList->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(checkList->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(checkList->item(2)->checkState(), Qt::Checked);
    EXPECT_EQ(checkList->currentRow(), 1);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Kartennr."));
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), QStringLiteral("Zeit"));
    EXPECT_EQ(tree->headerItem()->text(0), QStringLiteral("Datum"));
    // Read from the model, not from the view, so the translated heading has to be written into the
    // model itself.
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Türname"));
    EXPECT_EQ(fileMenu->title(), QStringLiteral("&Datei"));
    EXPECT_EQ(print->text(), QStringLiteral("Drucken"));
    EXPECT_EQ(reportsMenu->title(), QStringLiteral("Berichte"));
    EXPECT_EQ(nested->text(), QStringLiteral("Türname"));
    // The shortcut may move with the language: it was on the x of "E&xit" and is now on the B.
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
    // The default is false, so a missing key would fail here just as a stored false would.
    EXPECT_TRUE(saved.readBool(QStringLiteral("Language"), QStringLiteral("LMultiLanguage"), false));

    // A form shown again stays as it is: the translations are no English texts.
    ApplyLanguage(&form);
    EXPECT_EQ(label->text(), QStringLiteral("Türname"));
    EXPECT_EQ(days->currentIndex(), 2);
}

// switchOn() is not called, so this also shows that translation is off when the settings say
// nothing about it.
TEST_F(LanguageEngineTest, TranslationOffLeavesFormsTextsAndMainSettingsAlone)
{
    QDir(station.folder()).mkdir(QStringLiteral("Languages"));
    // The table is there and could translate these texts, so an unchanged form can only be due to
    // translation being off.
    writeLanguageTable(QStringLiteral("Languages/LChinese.DBF"));
    InitLanguage();

    QWidget form;
    form.setWindowTitle(QStringLiteral("Door Setting"));
    auto *label = new QLabel(QStringLiteral("Door Name"), &form);
    // A copy taken before the call, to show that the font is left alone as well as the text.
    const QFont font = label->font();
    ApplyLanguage(&form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Door Setting"));
    EXPECT_EQ(label->text(), QStringLiteral("Door Name"));
    EXPECT_EQ(label->font(), font);
    EXPECT_EQ(Translate(QStringLiteral("Close")), QStringLiteral("Close"));
    EXPECT_FALSE(Globals().LMultiLanguage);

    const IniFile saved = savedSettings(station);
    // The switch is written to the settings even when it is off. The next line reads it with true
    // as the default, so a missing key could not pass for a stored false.
    EXPECT_TRUE(saved.hasKey(QStringLiteral("Language"), QStringLiteral("LMultiLanguage")));
    EXPECT_FALSE(saved.readBool(QStringLiteral("Language"), QStringLiteral("LMultiLanguage"), true));
    // With translation off, no language name or font is written, so the whole section is absent.
    EXPECT_FALSE(saved.hasSection(QStringLiteral("Main")));
}

TEST_F(LanguageEngineTest, AMissingLanguageTableSwitchesTranslationOffForTheRun)
{
    // Translation is asked for, but there is neither a table nor a folder for it.
    switchOn();
    InitLanguage();
    // InitLanguage makes the folder when none exists, unlike in the first test, where one in
    // another case was already there.
    EXPECT_TRUE(QFileInfo(station.folder() + QStringLiteral("/Languages")).isDir());

    QWidget form;
    form.setWindowTitle(QStringLiteral("Door Setting"));
    ApplyLanguage(&form);
    // Two flags are involved: the engine's own goes off when the table is missing, while the
    // global one keeps what the settings say.
    EXPECT_FALSE(LanguageEngine()->MultiLanguageYN());
    EXPECT_TRUE(Globals().LMultiLanguage); // the setting's value stays
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Door Setting"));

    const IniFile saved = savedSettings(station);
    EXPECT_EQ(saved.readString(QStringLiteral("Main"), QStringLiteral("LLanguage")), QStringLiteral("LChinese"));
    // No font was set in this test, so these are the defaults, written back although no form was
    // translated. The 0 passed for the size would show up if that key were missing.
    EXPECT_EQ(saved.readString(QStringLiteral("Main"), QStringLiteral("LFont")), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(saved.readInteger(QStringLiteral("Main"), QStringLiteral("LFontSize"), 0), 8);

    // A table that appears later is not taken up in this run.
    writeLanguageTable(QStringLiteral("Languages/LChinese.DBF"));
    ApplyLanguage(&form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Door Setting"));
    EXPECT_EQ(Translate(QStringLiteral("Close")), QStringLiteral("Close"));
}

} // namespace
