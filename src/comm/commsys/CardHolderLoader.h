#pragma once
// Fills the communication object's card holder table from the card user
// table, the way the station does once after log-in: one record per card
// (key: the card number; text: holder name, job title, department and four
// "N/A" for the last transaction, which transaction storage fills in). On the
// way it repairs the card user fields that must not be blank, rewrites the
// age from the date of birth and counts the fingerprint masters.
// TLoadCardHolderForm runs it behind its progress window.

#include <QString>

#include <functional>

class DbfTable;
class QWidget;
class TCommSys;
class TKitMemDB;

class CardHolderLoader
{
public:
    // Called after each card user with how many have been done and the card.
    using Step = std::function<void(int done, const QString &card)>;

    struct Result
    {
        int cardUsers = 0; // walked
        int masters = 0; // T_FPMAST "Y"
    };

    // Clears holders and walks users (open, in its index order) from its
    // first row. A card number that is already in the table (or a full
    // table) adds nothing. A card user whose repair is refused (see
    // RefusedWrite.h) is told in the text log: one another program deleted
    // meanwhile is no holder, and while another program holds the table the
    // rest load without their repairs. Other engine errors are raised.
    static Result Load(DbfTable &users, TKitMemDB &holders, const Step &step = {});
    // The load after log-in: the data module's card user table (opened when
    // it is closed) into holders, and the fingerprint master count of the
    // run-wide settings set from it. counted hears how many rows the table
    // has before the walk begins. Engine errors are raised.
    static Result LoadStationCardUsers(
        TKitMemDB &holders, const std::function<void(int rows)> &counted = {}, const Step &step = {});

    // The holder text of a card user before any transaction.
    static QString HolderText(const QString &name, const QString &title, const QString &department);
    // The holder text a card user form writes after Save:
    // "%-35s%-12s%-12s%-12s%-12s%-10s%-8s" of name, job title, department and
    // four empty texts; 101 characters, the last 42 the communication object's.
    static QString EditedHolderText(const QString &name, const QString &title, const QString &department);
    // Hands the card user users stands on to the communication object's card
    // table, as the import of card files does after each card it inserts or
    // updates, so that swipes carry the holder's name before the next start:
    // a card already there gets its holder part replaced (its last
    // transaction stays), a new one is added with HolderText. False when the
    // row has no card number or the table is full. Engine errors are raised.
    static bool StoreCardHolder(TCommSys &comm, DbfTable &users);
    // T_STAFFAGE for a date of birth "yyyy/mm/dd" (unreadable parts are
    // today's): the years between it and today, three digits; empty when the
    // birth year is still to come or the date names no day.
    static QString StaffAge(const QString &dateOfBirth);
};

// Shows the load after log-in to the operator: the installed window runs
// LoadStationCardUsers behind its progress bar and returns when it has
// closed. The forms of the communication code install it
// (InstallLoadCardHolderForm); with none installed the load runs at once
// without a window, an engine error going to an error box.
using CardHolderLoadWindow = std::function<void(TKitMemDB &holders, QWidget *owner)>;
// Installs the window; an empty function goes back to loading without one.
void SetCardHolderLoadWindow(CardHolderLoadWindow window);
void RunCardHolderLoad(TKitMemDB &holders, QWidget *owner);
