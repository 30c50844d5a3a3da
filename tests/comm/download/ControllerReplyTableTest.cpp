// Every read of the download dialog that stores what a controller answers (a
// card's fingerprint user ID, its template IDs, the count of fingerprint
// users, the card of a fingerprint user ID, the firmware version), each run
// against a table of replies: the good answer and the odd ones (too short,
// the status alone, the card alone, another card's or ID's, another
// command's, letters where digits belong, numbers out of range). An odd reply
// stores nothing and fails the run, telling that the reply could not be
// taken; a good one is stored exactly as it came.

#include "ScriptedMessageService.h"
#include "ScriptedSender.h"
#include "TempStation.h"
#include "comm/download/SendDataEngine.h"
#include "store/TPortalisDB.h"

#include <gtest/gtest.h>

namespace {

using Op = DownloadOp;

const QString kCard = QStringLiteral("0000345678");
const QByteArray kLong = "0000345678"; // the card as a controller of ten-digit cards echoes it
const QByteArray kShort = "345678"; // as one of six-digit cards does

struct Reply
{
    const char *what;
    Op op;
    bool longCards;
    QString line; // the line, or the single data of the count
    char how; // the script's reply: a status digit, "S" too short, "W" another command's
    QByteArray tail; // what follows the status
    bool failed;
    QStringList stored = {}; // what the read leaves stored; empty: what was there before
};

const Reply replies[] = {
    // Fingerprint user ID of the card, into its T_RX7000_FPID.
    { "user ID", Op::ReadFPUserIds, true, "0" + kCard, '1', kLong + "0012", false, { "0012", "11112222" } },
    { "user ID of five digits", Op::ReadFPUserIds, true, "0" + kCard, '1', kLong + "00042", false,
        { "00042", "11112222" } },
    { "user ID, six-digit controller", Op::ReadFPUserIds, false, "0" + kCard, '1', kShort + "0012", false,
        { "0012", "11112222" } },
    { "user ID: nothing after the status", Op::ReadFPUserIds, true, "0" + kCard, '1', "", true },
    { "user ID: the card alone", Op::ReadFPUserIds, true, "0" + kCard, '1', kLong, true },
    { "user ID: the card alone, six digits", Op::ReadFPUserIds, false, "0" + kCard, '1', kShort, true },
    { "user ID: letters", Op::ReadFPUserIds, true, "0" + kCard, '1', kLong + "ABCD", true },
    { "user ID: another card's", Op::ReadFPUserIds, true, "0" + kCard, '1', "0000000099" + QByteArray("0042"), true },
    { "user ID: another card's, six digits", Op::ReadFPUserIds, false, "0" + kCard, '1', "000099" + QByteArray("0042"),
        true },
    { "user ID above the highest", Op::ReadFPUserIds, true, "0" + kCard, '1', kLong + "60000", true },
    { "user ID of six digits", Op::ReadFPUserIds, true, "0" + kCard, '1', kLong + "000012", true },
    { "user ID: reply too short", Op::ReadFPUserIds, true, "0" + kCard, 'S', "", true },
    { "user ID: another command's reply", Op::ReadFPUserIds, true, "0" + kCard, 'W', kLong + "0012", true },
    { "user ID: card not held", Op::ReadFPUserIds, true, "0" + kCard, '3', kLong + "0012", true },

    // Template ID of a reader, into the card's T_FPTID half and its cells of the controller.
    { "in template ID", Op::ReadFPTemplateIds, true, "1" + kCard, '1', kLong + "0042x031", false,
        { "00007", "00422222", "00422222", "0302", "10" } },
    { "out template ID, six-digit controller", Op::ReadFPTemplateIds, false, "4" + kCard, '1', kShort + "0042", false,
        { "00007", "11110042", "11110042", "0100", "00" } },
    { "template ID: nothing after the status", Op::ReadFPTemplateIds, true, "1" + kCard, '1', "", true },
    { "template ID: the card alone", Op::ReadFPTemplateIds, true, "1" + kCard, '1', kLong, true },
    { "template ID: another card's", Op::ReadFPTemplateIds, true, "1" + kCard, '1',
        "0000000099" + QByteArray("00420000"), true },
    { "template ID: another card's, six digits", Op::ReadFPTemplateIds, false, "4" + kCard, '1',
        "000099" + QByteArray("0042"), true },
    { "template ID: letters", Op::ReadFPTemplateIds, true, "1" + kCard, '1', kLong + "00A2x031", true },
    { "template ID of three digits", Op::ReadFPTemplateIds, true, "1" + kCard, '1', kLong + "042", true },
    { "template ID: reply too short", Op::ReadFPTemplateIds, true, "1" + kCard, 'S', "", true },
    { "template ID: another command's reply", Op::ReadFPTemplateIds, true, "1" + kCard, 'W', kLong + "0042", true },

    // The card of a fingerprint user ID, a row of the fingerprint work table.
    { "card of an ID", Op::ReadFPCards, true, "20001", '1', "0001" + kLong, false,
        { "00007", "11112222", "00010000345678/0001/N" } },
    { "card of an ID, six-digit controller", Op::ReadFPCards, false, "20001", '1', "0001" + QByteArray("0000") + kShort,
        false, { "00007", "11112222", "00010000345678/0001/N" } },
    { "no card at the ID", Op::ReadFPCards, true, "20001", '3', "0001", false },
    { "card of an ID: nothing after the status", Op::ReadFPCards, true, "20001", '1', "", true },
    { "card of an ID: the ID alone", Op::ReadFPCards, true, "20001", '1', "0001", true },
    { "card of an ID: another ID's", Op::ReadFPCards, true, "20001", '1', "0002" + kLong, true },
    { "card of an ID: letters", Op::ReadFPCards, true, "20001", '1', "0001" + QByteArray("00003456AB"), true },
    { "card of an ID of eleven digits", Op::ReadFPCards, true, "20001", '1', "0001" + QByteArray("10000345678"), true },
    { "card of an ID: reply too short", Op::ReadFPCards, true, "20001", 'S', "", true },
    { "card of an ID: another command's reply", Op::ReadFPCards, true, "20001", 'W', "0001" + kLong, true },

    // The count of fingerprint users, handed back in ReplyText.
    { "count", Op::CountFPUsers, true, "3", '1', "3", false, { "3" } },
    { "count of the highest ID", Op::CountFPUsers, true, "3", '1', "59999", false, { "59999" } },
    { "count of none", Op::CountFPUsers, true, "3", '1', "0", false, { "0" } },
    { "count: nothing after the status", Op::CountFPUsers, true, "3", '1', "", true },
    { "count: letters", Op::CountFPUsers, true, "3", '1', "ABCD", true },
    { "count above the highest ID", Op::CountFPUsers, true, "3", '1', "60000", true },
    { "count of six digits", Op::CountFPUsers, true, "3", '1', "123456", true },
    { "count of nine digits", Op::CountFPUsers, true, "3", '1', "123456789", true },
    { "count: reply too short", Op::CountFPUsers, true, "3", 'S', "", true },
    { "count: another command's reply", Op::CountFPUsers, true, "3", 'W', "3", true },

    // The firmware version, handed back in ReplyText (the caller shows it from its second character).
    { "version", Op::ReadFirmwareVersion, true, "", '1', "V1.2", false, { "01V1.2" } },
    { "version: too short", Op::ReadFirmwareVersion, true, "", '1', "V1.", true },
    { "version: another command's reply", Op::ReadFirmwareVersion, true, "", 'W', "V1.2", true },
};

class ControllerReplyTableTest : public ::testing::Test
{
protected:
    ControllerReplyTableTest()
    {
        StationTable scratch;
        db.CreateUserTable(scratch, "Kx7USER", true);
        db.CreateFingerTable(scratch, "Kx7FINGER", true);
        db.CreateFPWorkTable(scratch, "Kx7FPWORK", true);
    }

    // The card's user ID is 00007; its in and out template IDs 1111 and 2222
    // of one and two fingers; the work table is empty.
    void reset()
    {
        db.OpenUserTable();
        if (!db.UserTable.findKey(kCard)) {
            db.UserTable.append();
            db.UserTable.fieldByName("T_CARDNO").setAsString(kCard);
        } else {
            db.UserTable.edit();
        }
        db.UserTable.fieldByName("T_RX7000_FPID").setAsString("00007");
        db.UserTable.fieldByName("T_FPTID").setAsString("11112222");
        db.UserTable.post();
        db.SetFingerCells(1, kCard, "11112222");
        db.SetFingerCells(2, kCard, "0102");
        db.SetFingerCells(3, kCard, "00");
        db.OpenFPWorkTable();
        for (db.FPWorkTable.first(); !db.FPWorkTable.eof();)
            db.FPWorkTable.remove();
    }

    // What the reads can have stored: the card's T_RX7000_FPID and T_FPTID,
    // its T, E and R cells of controller 0/3, and the work table's rows.
    QStringList stored()
    {
        db.OpenUserTable();
        db.OpenFingerTable();
        db.OpenFPWorkTable();
        if (!db.UserTable.findKey(kCard) || !db.FingerIDTable.findKey(kCard))
            return { QStringLiteral("<no card>") };
        QStringList state { db.UserTable.fieldByName("T_RX7000_FPID").asString(),
            db.UserTable.fieldByName("T_FPTID").asString(), db.FingerIDTable.fieldByName("T0003").asString(),
            db.FingerIDTable.fieldByName("E0003").asString(), db.FingerIDTable.fieldByName("R0003").asString() };
        for (db.FPWorkTable.first(); !db.FPWorkTable.eof(); db.FPWorkTable.next())
            state << db.FPWorkTable.fieldByName("T_FIELD").asString() + u'/'
                    + db.FPWorkTable.fieldByName("T_NAME").asString() + u'/'
                    + db.FPWorkTable.fieldByName("T_STATUS").asString();
        return state;
    }

    TempStation station;
    TPortalisDB &db = station.station().portalisDB();
    ScriptedMessageService messages;
    ScriptedSender sender;
    SendDataEngine engine { sender, [](int) {} };
};

TEST_F(ControllerReplyTableTest, OddRepliesStoreNothingAndFail)
{
    for (const Reply &r : replies) {
        SCOPED_TRACE(r.what);
        reset();
        const QStringList before = stored();
        sender.longCards.clear();
        if (r.longCards)
            sender.longCards.insert({ 0, 3 });
        sender.script = { r.how };
        sender.tail = r.tail;
        sender.sent.clear();
        messages.clear();
        engine.BusNo = 0;
        engine.UnitAddr = 3;
        engine.OperationCode = r.op;
        const bool single = r.op == Op::CountFPUsers || r.op == Op::ReadFirmwareVersion;
        engine.ControllerLines = single ? QStringList() : QStringList { r.line };
        engine.SingleData = single ? r.line : QString();
        engine.Run();

        EXPECT_EQ(sender.sent.size(), 1);
        EXPECT_EQ(engine.SendFailed, r.failed);
        EXPECT_EQ(engine.InvalidReply, r.failed && r.how != '3') << "the failure says the reply was not taken";
        if (single && !r.failed)
            EXPECT_EQ(engine.ReplyText, r.stored.value(0));
        const QStringList after = stored();
        if (single || r.stored.isEmpty()) {
            EXPECT_EQ(after.join(u' ').toStdString(), before.join(u' ').toStdString());
        } else {
            QStringList expected = r.stored;
            if (expected.size() == 2) // a user ID: the cells as they were
                expected << before.mid(2, 3);
            else if (expected.size() == 3) // a work row: the cells as they were, then the row
                expected = expected.mid(0, 2) + before.mid(2, 3) + expected.mid(2);
            EXPECT_EQ(after.join(u' ').toStdString(), expected.join(u' ').toStdString());
        }
    }
}

} // namespace
