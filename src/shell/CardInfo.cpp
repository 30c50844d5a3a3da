/*
 * Looks up a card and opens the form that fits the result. Both look-ups work on the station's
 * shared user table, whose index in force decides what findKey() searches, so each sets the card
 * number index before a search. The locate path also notes the index beforehand and puts it back
 * once a card was picked and shown.
 */
#include "shell/CardInfo.h"

#include "comm/commsys/TCommSys.h"
#include "dbase/DbfError.h"
#include "shell/TLocateCardUserForm.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TextUtils.h"
#include "store/Translate.h"
#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"

#include <QScopeGuard>

namespace {

bool mayAddCards(Station &station)
{
    // The third character of this entry holds the right; a shorter text counts as not granted.
    const QString &rights = station.rights().item(2, 2);
    return rights.size() >= 3 && RightGranted(rights.at(2));
}

StationTable &userTable(Station &station)
{
    // Opened on first use. The callers keep this inside their try blocks, since opening may raise
    // a DbfError.
    TPortalisDB &db = station.portalisDB();
    if (!db.UserTable.isOpen())
        db.OpenUserTable();
    return db.UserTable;
}

} // namespace

void ShowCardInfo(Station &station, QWidget *owner, const QString &card)
{
    const bool mayAdd = mayAddCards(station);
    bool found = false;
    try {
        StationTable &users = userTable(station);
        if (users.indexName().compare(QStringLiteral("I_CARDNO"), Qt::CaseInsensitive) != 0)
            users.setIndex(QStringLiteral("I_CARDNO"));
        found = users.findKey(card);
    } catch (const DbfError &error) {
        ShowError(error.message(), owner);
        return;
    }
    if (found) {
        OpenRegisteredFor(kQuickCardForm, owner, card);
        return;
    }
    // Until the card user form is in the program, nothing is offered.
    if (!mayAdd || !ItemOpenerRegistered(kCardUserForm))
        return;
    if (AskYesNo(ProductName(),
            { QStringLiteral("Error :"),
                Translate(QStringLiteral("No record found!")) + u' ' + Translate(QStringLiteral("Add to system?")) },
            3, owner)
        != mrYes)
        return;
    // The search used the number as given; only the number handed to the add form is padded.
    OpenRegisteredFor(kCardUserForm, owner, PadString(true, 10, card, u'0'));
}

void LocateCardHolder(Station &station, QWidget *owner, bool showPhoto)
{
    // Shared by all calls: the picker runs its own event loop, so the command can arrive again
    // while it is open.
    static bool pickerOpen = false;
    if (pickerOpen)
        return;
    TPortalisDB &db = station.portalisDB();
    QString index;
    try {
        index = userTable(station).indexName();
    } catch (const DbfError &error) {
        ShowError(error.message(), owner);
        return;
    }
    QString picked;
    bool ok = false;
    {
        pickerOpen = true;
        // Ends with the inner block, so the flag falls even when the picker throws, and before the
        // result form opens.
        const auto closed = qScopeGuard([] { pickerOpen = false; });
        ok = PickCardUser(owner, QStringLiteral("I_CARDNO"), 0, picked, showPhoto);
    }
    if (!ok)
        return;
    // Runs on each return from here on, after the form has closed. It catches DbfError itself,
    // because an exception leaving a scope guard ends the program.
    const auto restore = qScopeGuard([&] {
        try {
            if (db.UserTable.isOpen() && db.UserTable.indexName() != index)
                db.UserTable.setIndex(index);
        } catch (const DbfError &) {
            // The index was there when it was noted.
        }
    });
    // The communication object is asked with the first ten characters, while the table look-ups
    // below use the whole picked number.
    const QString card = picked.left(10);
    QString holderText;
    if (!station.comm().FindCardHolder(card, holderText))
        return;
    QString holder;
    try {
        StationTable &view = db.CardDispTable;
        // The display table is used only when it already stands on the picked card; otherwise the
        // name is searched in the user table.
        if (view.isOpen() && view.hasRecord() && view.fieldByName(QStringLiteral("T_CARDNO")).asString() == picked)
            holder = view.fieldByName(QStringLiteral("T_STAFFN")).asString();
        else {
            StationTable &users = userTable(station);
            users.setIndex(QStringLiteral("I_CARDNO"));
            if (users.findKey(picked))
                holder = users.fieldByName(QStringLiteral("T_STAFFN")).asString();
        }
    } catch (const DbfError &) {
        // The name is only shown, so a table error leaves it blank and the form still opens.
        holder.clear();
    }
    TLocateCardUserForm form(station, owner);
    form.SetCard(card, holder, holderText);
    form.exec();
}
