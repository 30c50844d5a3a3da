// The card holder loading fixture: a station with card users whose fields the
// load repairs (blank, odd and repeated cards), and the communication object
// over it. Shared by the loader's tests and its window's.
#pragma once

#include "CommSysFixture.h"

namespace cardholders {

struct User
{
    const char *card, *name, *floorAccess, *overtime, *access, *master, *dateOfBirth, *age;
    // After the load.
    const char *wantFloorAccess, *wantOvertime, *wantAccess, *wantMaster, *wantAge;
};

// Today is 2024/03/05.
inline const User kUsers[] = {
    // Blank fields get their defaults; no date of birth is born today.
    { "0000000001", "Ann", "", "", "", "", "", "", "00", "Y", "", "N", "000" },
    { "0000000002", "Ben", "05", "N", "7", "Y", "1990/06/15", "", "05", "N", "007", "Y", "034" },
    { "0000000003", "Cid", "01", "Y", "012", "Y", "2030/01/01", "099", "01", "Y", "012", "Y", "099" },
    // A level that is not a number and a day that does not exist stay as they are.
    { "0000000004", "Dan", "01", "Y", "AB", "N", "1990/04/31", "050", "01", "Y", "AB", "N", "050" },
    // The same card again: only the first row of a card is a holder.
    { "0000000002", "Dup", "", "", "", "Y", "", "", "", "", "", "Y", "" },
};

class CardHolderLoaderTest : public CommSysFixture
{
protected:
    void SetUp() override
    {
        for (const User &u : kUsers)
            addRow(QStringLiteral("Kx7USER.DBF"),
                { { "T_CARDNO", u.card }, { "T_STAFFN", u.name }, { "T_TITLE", "Title" }, { "T_DEPART", "Dept" },
                    { "T_FLRACC", u.floorAccess }, { "T_OT", u.overtime }, { "T_ACCESS", u.access },
                    { "T_FPMAST", u.master }, { "T_STAFFDOB", u.dateOfBirth }, { "T_STAFFAGE", u.age } });
        makeCommSys();
    }

    QString holderText(const QString &card)
    {
        QString text;
        comm->FindCardHolder(card, text);
        return text;
    }

    // The card users in file order.
    static QList<Row> users()
    {
        QList<Row> all;
        DbfTable table;
        table.open(PortalisDB().SysDataPath(), QStringLiteral("Kx7USER.DBF"));
        for (table.first(); !table.eof(); table.next()) {
            Row row;
            for (const char *f : { "T_FLRACC", "T_OT", "T_ACCESS", "T_FPMAST", "T_STAFFAGE" })
                row[QLatin1String(f)] = table.fieldByName(QLatin1String(f)).asString();
            all.append(row);
        }
        return all;
    }
};

} // namespace cardholders
