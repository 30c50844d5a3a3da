/*
 * Builds translation tables in a temporary station's folder and changes that station's settings,
 * so that a test can run the language engine on known rows. A test derives from the fixture,
 * writes a table from the shared rows or its own, and turns translation on. The rows mix ordinary
 * form texts with edge cases: repeated, empty, blank-padded and overlong ones.
 */
#pragma once
// The language tables of the language engine's tests, and a station whose
// settings switch translation on.

#include "TempStation.h"
#include "dbase/DbfMaintenance.h"
#include "dbase/DbfTable.h"
#include "platform/IniFile.h"
#include "store/Globals.h"

#include <QFileInfo>
#include <QList>
#include <QString>
#include <gtest/gtest.h>

// One record of a language table. The source text is no unique key: "Open" stands twice in kRows
// with different translations, so row order matters.
struct LanguageRow
{
    QString english;
    QString translation;
};

// Longer than the 60 characters the engine keeps but within the 100 of the file's field, so the
// file holds all 70 and any cut is the engine's. It must stay above kRows, whose initialiser
// copies it.
inline const QString kLong70 = QString(70, u'A');

// The rows every test's table holds, in file order.
inline const QList<LanguageRow> kRows = {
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
    // The engine hangs on a global that outlives the test. Dropping it here, before the fixture's
    // members are destroyed, keeps it from outliving the station or reaching the next test.
    void TearDown() override { Globals().LanguageEngine.reset(); }

    // The language table as the translators deliver it: field widths above
    // what the engine keeps, so the 60-character cut shows.
    void writeLanguageTable(const QString &relative, const QList<LanguageRow> &rows = kRows)
    {
        const QString path = station.folder() + u'/' + relative;
        // The names are in mixed case here and in capitals where the rows are filled, so the two
        // spellings must find the same field.
        DbfMaintenance::createTable(path,
            { DbfFieldDef::text(QStringLiteral("Tag_ID"), 100), DbfFieldDef::text(QStringLiteral("Msg01"), 100) });
        DbfTable table;
        // Splits the path again because open takes folder and file name apart; relative may
        // therefore name a subfolder.
        const QFileInfo file(path);
        table.open(file.absolutePath(), file.fileName());
        for (const LanguageRow &row : rows) {
            table.append();
            table.fieldByName(QStringLiteral("TAG_ID")).setAsString(row.english);
            table.fieldByName(QStringLiteral("MSG01")).setAsString(row.translation);
            table.post();
        }
    }

    // An empty language leaves the LLanguage setting as it was.
    void switchOn(const QString &language = QString())
    {
        IniFile &ini = station.station().settings();
        ini.writeBool(QStringLiteral("Language"), QStringLiteral("LMultiLanguage"), true);
        if (!language.isEmpty())
            ini.writeString(QStringLiteral("Main"), QStringLiteral("LLanguage"), language);
    }

    static IniFile savedSettings(const TempStation &s)
    {
        // Reads the file afresh, so a test sees what was really saved and not what the station's
        // settings hold in memory.
        IniFile ini(s.path(QStringLiteral("TARVIN.INI")));
        ini.load();
        return ini;
    }

    TempStation station;
};
