#pragma once
// What the card update form does, without its window: each command button
// goes over the ticked controllers in list order, keeps those that suit the
// command (lift, fingerprint), walks the card users of the chosen range in
// card number order and runs the download dialog with that controller's
// lines: once per controller for the card commands, once per card for the
// fingerprint ID commands, and the synchronisation's steps for the
// fingerprint database.
//
// The download dialog is reached through its engine and a function that shows
// it modally. Boxes go through the message service; the automatic run of the
// scheduled card expiry installs one that writes them to the text log.
// One command runs at a time; its state is this object's.

#include "comm/download/SettingRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class SendDataEngine;
class TPortalisDB;

class CardUpdate
{
public:
    // The command buttons, numbered as their rights digits (3,2,k).
    enum Command : int {
        InsCard = 1,
        DelCard,
        UpdCardPIN,
        ClrCardAPB,
        ClrCardLO,
        UpdCardStatus,
        UpdCardDAcc,
        UpdDualCard,
        InsSMS,
        DelSMS,
        ClrSMS,
        UpdSMSBox,
        InsGTUser,
        DelGTUser,
        GetFPUID,
        SetFPUID,
        GetFPTID,
        SetFPTID,
        SynFPDB,
        DelFPTID,
        UpdCardFAcc,
    };
    static constexpr int CommandCount = 21;

    using ShowDialog = std::function<void()>;
    using Wait = std::function<void(int ms)>;

    struct Item
    {
        QString text;
        bool ticked = false;
    };
    // The cards a command goes to: all, or the range From..To (card texts).
    struct Cards
    {
        bool all = true;
        QString from = QStringLiteral("0000000000");
        QString to = QStringLiteral("9999999999");
    };

    CardUpdate(
        TPortalisDB &db, SendDataEngine &engine, ShowDialog showDialog, Wait wait = {}, QWidget *owner = nullptr);

    // Whether command k goes to a controller of this kind.
    static bool Suits(int k, bool lift, bool fingerprint);

    // The template ID commands' reader side (the template ID type dialog).
    bool OutReader = false;

    // The controller being worked on.
    QString Name;
    int Bus = 0;
    int Unit = 0;
    bool LongCardNumbers = false;
    bool LiftController = false;
    bool FingerprintModel = false;

    // Of the last press: controllers handled, download runs, and whether
    // every run succeeded.
    int Handled = 0;
    int Runs = 0;
    bool AllSucceeded = true;

    // The button press of command k; "Nothing to send.." when no ticked
    // controller suits it. A table error ends it with an error box.
    void Press(int k, const QList<Item> &items, const Cards &cards);

    // The card users of the range in card number order, each with its card
    // number as sent. Read afresh through a handle of its own.
    struct CardRow
    {
        QString card;
        SettingRow row;
    };
    QList<CardRow> CardsOf(const Cards &cards) const;

private:
    bool LookUp(const Item &item);
    SettingTarget Target() const;
    void RunDialog(DownloadOp op, const QStringList &lines, const QString &singleData = {});
    void CardCommand(int k, const Cards &cards);
    void CardByCard(int k, const Cards &cards);
    void DeleteTemplates(const Cards &cards);
    void Synchronize(const Cards &cards);
    bool Confirmed();
    void Error(const QString &line2);

    TPortalisDB &m_db;
    SendDataEngine &m_engine;
    ShowDialog m_showDialog;
    Wait m_wait;
    QWidget *m_owner;
    bool m_running = false;
    // A run for the controller being worked on failed on a reply it could not take.
    bool m_invalidReply = false;
};
