// The lines the live intake makes of a live record: the transaction server's
// 74 characters, the remote terminals' 119, the print line and the
// last-transaction label, as exact strings, and the agreement of the queued
// layouts with the wire layouts their readers cut from them.

#include "LiveRecord.h"
#include "ShellTestSupport.h"

#include "comm/remote/TRemoteModule.h"
#include "comm/remote/TransactionServer.h"
#include "shell/LiveLines.h"

#include <gtest/gtest.h>

namespace {

QString blanks(int n)
{
    // Gives the fill of a column as a count, the width less the text: GUARD in a column of 35
    // needs blanks(30).
    return QString(n, u' ');
}

// Exactly as long as the holder column of the server line, so the cut to 30 there comes from the
// line's own rule and not from a lack of room.
const QString kLongHolder = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678"); // 35
// Six characters over the 30 that the remote line keeps of a description.
const QString kLongDescription = QStringLiteral("0123456789abcdefghijklmnopqrstUVWXYZ"); // 36

// Log-in of operator TARVIN: the holder is the user ID, no card, no door.
OnlineTransactionRecord logIn()
{
    return liveRecord(QStringLiteral("Sa"), QStringLiteral("17:02:09"), [](OnlineTransactionRecord &r) {
        r.Description = QStringLiteral("Log In");
        r.Holder = QStringLiteral("TARVIN");
        r.Card.clear();
        r.Bus.clear();
        r.Unit.clear();
        r.Reader.clear();
        r.Controller.clear();
        r.Door.clear();
    });
}

OnlineTransactionRecord longFields()
{
    // Card, controller and door are each one character too long for their columns of 10, 12 and
    // 12, so a missing cut would shift whatever follows.
    return liveRecord(QStringLiteral("Ca"), QStringLiteral("08:15:30"), [](OnlineTransactionRecord &r) {
        r.Holder = kLongHolder;
        r.Description = kLongDescription;
        r.Controller = QStringLiteral("ControllerXYZ"); // 13
        r.Door = QStringLiteral("DoorNameLong1"); // 13
        r.Card = QStringLiteral("12345678901"); // 11
    });
}

// One row of the line tables below; the name goes into the trace, so a failure tells which row it
// was.
struct LineCase
{
    const char *name;
    OnlineTransactionRecord record;
    QString expected;
};

// The columns are code 3, date 8, time 6, card 10, holder 35 and door 12, together 74. Date and
// time lose their separators, and a code of two characters is filled with a blank where x60 uses
// all three places.
TEST(LiveLines, TransactionServerLine)
{
    const LineCase cases[] = {
        { "card transaction", liveRecord(QStringLiteral("Ca")),
            QStringLiteral("Ca 20050301081530"
                           "1234567890"
                           "GUARD")
                + blanks(30) + QStringLiteral("MainDoor") + blanks(4) },
        { "holder cut to 30, then blank-filled to 35; card and door cut", longFields(),
            QStringLiteral("Ca 20050301081530"
                           "1234567890"
                           "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123")
                + blanks(5) + QStringLiteral("DoorNameLong") },
        { "software event: the user ID as holder", logIn(),
            QStringLiteral("Sa 20050301170209") + blanks(10) + QStringLiteral("TARVIN") + blanks(29) + blanks(12) },
        { "error code of three characters", liveRecord(QStringLiteral("x60"), QStringLiteral("23:59:59")),
            QStringLiteral("x6020050301235959"
                           "1234567890"
                           "GUARD")
                + blanks(30) + QStringLiteral("MainDoor") + blanks(4) },
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString line = TransactionServerLine(c.record);
        EXPECT_EQ(line, c.expected);
        // Measured against the server's own constant, so a change of length on one side alone
        // fails here.
        EXPECT_EQ(line.size(), TransactionServer::LineLength);
    }
}

// The columns are code 3, date 10, time 8, card 10, holder 30, unit 2, reader 2, controller 12,
// door 12 and description 30, together 119. In the log-in row, blanks(28) stands for the empty
// unit, reader, controller and door: 2 + 2 + 12 + 12.
TEST(LiveLines, RemoteTerminalLine)
{
    const LineCase cases[] = {
        { "card transaction", liveRecord(QStringLiteral("Ca")),
            QStringLiteral("Ca 2005/03/0108:15:30"
                           "1234567890"
                           "GUARD")
                + blanks(25) + QStringLiteral("0305Lobby") + blanks(7) + QStringLiteral("MainDoor") + blanks(4)
                + QStringLiteral("Description of Ca") + blanks(13) },
        { "holder, names and description cut", longFields(),
            QStringLiteral("Ca 2005/03/0108:15:30"
                           "1234567890"
                           "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"
                           "0305"
                           "ControllerXY"
                           "DoorNameLong"
                           "0123456789abcdefghijklmnopqrst") },
        { "software event: the user ID as holder", logIn(),
            QStringLiteral("Sa 2005/03/0117:02:09") + blanks(10) + QStringLiteral("TARVIN") + blanks(24) + blanks(28)
                + QStringLiteral("Log In") + blanks(24) },
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString line = RemoteTerminalLine(c.record);
        EXPECT_EQ(line, c.expected);
        EXPECT_EQ(line.size(), TRemoteModule::LineLength);
    }
}

TEST(LiveLines, PrintLineOfBothFamiliesWithTranslatedDescription)
{
    // While this object lives, translated text comes back between < and >, so the marks in the
    // expected lines prove that the description went through translation. The description is the
    // last field and is neither cut nor filled.
    const MarkingTranslator translator;
    const LineCase cases[] = {
        { "card transaction: the card", liveRecord(QStringLiteral("Ca")),
            QStringLiteral("2005/03/01 08:15:30 Lobby") + blanks(7) + QStringLiteral(" MainDoor") + blanks(4)
                + QStringLiteral(" 1234567890 <Description of Ca>") },
        { "software event: the user ID", logIn(),
            QStringLiteral("2005/03/01 17:02:09 ") + blanks(12) + u' ' + blanks(12) + QStringLiteral(" TARVIN")
                + blanks(6) + QStringLiteral(" <Log In>") },
        { "fields cut to their columns, the description whole", longFields(),
            QStringLiteral("2005/03/01 08:15:30 ControllerXY DoorNameLong 1234567890 <") + kLongDescription + u'>' },
        { "acknowledgement with a long user ID: 12 characters of it",
            liveRecord(QStringLiteral("Sl"), QStringLiteral("09:00:00"),
                [](OnlineTransactionRecord &r) {
                    // The card is left in this record, yet the line shows the user ID: the code
                    // decides which of the two is printed, not whether the card is empty. The
                    // trailing blanks of the description are removed before it is translated.
                    r.Holder = QStringLiteral("OPERATOR-NUMBER-7");
                    r.Description = QStringLiteral("Alarm Acknowledged   ");
                }),
            QStringLiteral("2005/03/01 09:00:00 Lobby") + blanks(7) + QStringLiteral(" MainDoor") + blanks(4)
                + QStringLiteral(" OPERATOR-NUM <Alarm Acknowledged>") },
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OnlinePrintLine(c.record), c.expected);
    }
}

// The blanks inside a field do not break (U+00A0): a wrapped label breaks
// only between fields.
TEST(LiveLines, LastTransactionLabelCutsNothing)
{
    const MarkingTranslator translator;
    const QString caption = QString::fromUtf16(u"<Last\u00A0Trans.\u00A0:> ");
    // Short fields are filled to their columns with ordinary blanks, here GUARD to 35, and a line
    // may break at those.
    EXPECT_EQ(LastTransactionText(liveRecord(QStringLiteral("Ca"))),
        caption + QStringLiteral("2005/03/01 08:15:30 Lobby") + blanks(7) + QStringLiteral(" MainDoor") + blanks(4)
            + QStringLiteral(" 1234567890 GUARD") + blanks(30) + QString::fromUtf16(u" <Description\u00A0of\u00A0Ca>"));
    // Fields longer than their columns stay whole, so the later ones move to the right.
    EXPECT_EQ(LastTransactionText(longFields()),
        caption + QStringLiteral("2005/03/01 08:15:30 ControllerXYZ DoorNameLong1 12345678901 ") + kLongHolder
            + QStringLiteral(" <") + kLongDescription + u'>');
    const OnlineTransactionRecord named
        = liveRecord(QStringLiteral("Ca"), QStringLiteral("08:15:30"), [](OnlineTransactionRecord &r) {
              r.Controller = QStringLiteral("NORTH WING");
              r.Door = QStringLiteral("MAIN ENTRANC");
              r.Holder = QStringLiteral("ANN LEE");
          });
    // NORTH WING has 10 characters, so two blanks of fill and one separator follow it, three in
    // all. The blank inside the name is U+00A0, those three are not.
    EXPECT_EQ(LastTransactionText(named),
        caption + QString::fromUtf16(u"2005/03/01 08:15:30 NORTH\u00A0WING   MAIN\u00A0ENTRANC 1234567890 ANN\u00A0LEE")
            + blanks(28) + QString::fromUtf16(u" <Description\u00A0of\u00A0Ca>"));
}

TEST(LiveLines, TransactionColumnCarriesTheCode)
{
    const MarkingTranslator translator;
    const QString text = TransactionColumnText(liveRecord(QStringLiteral("x60"), QStringLiteral("08:15:30"),
        [](OnlineTransactionRecord &r) { r.Description = QStringLiteral("Trn.Log (Auto-Export Failed)  "); }));
    EXPECT_EQ(text, QStringLiteral("(x60) <Trn.Log (Auto-Export Failed)>"));
    // Two characters after the bracket are taken, so a three-character code comes back shortened:
    // x60 gives x6. A text too short to hold two gives an empty string, as the last two checks
    // show.
    EXPECT_EQ(CodeOfTransactionColumn(text), QStringLiteral("x6"));
    EXPECT_EQ(CodeOfTransactionColumn(QStringLiteral("(Ca) Valid")), QStringLiteral("Ca"));
    EXPECT_EQ(CodeOfTransactionColumn(QStringLiteral("(C")), QString());
    EXPECT_EQ(CodeOfTransactionColumn(QString()), QString());
}

// The readers cut the wire layout out of the queued line: the fields must
// land where they look.
TEST(LiveLines, WireLayoutsOfTheReadersFindTheFields)
{
    const OnlineTransactionRecord r = liveRecord(QStringLiteral("Ca"));
    // The wire line leaves out the third code column and the first four characters of the card, so
    // 1234567890 arrives as 567890.
    EXPECT_EQ(TransactionServer::WireLine(TransactionServerLine(r)),
        QStringLiteral("Ca20050301081530"
                       "567890"
                       "GUARD")
            + blanks(30) + QStringLiteral("MainDoor") + blanks(4));
    const QString remote = TRemoteModule::WireLine(RemoteTerminalLine(r));
    EXPECT_EQ(remote.size(), TRemoteModule::WireLength);
    // These 26 characters are code 2, date 10, time 8 and the last six of the card.
    EXPECT_EQ(remote.left(26), QStringLiteral("Ca2005/03/0108:15:30567890"));
    // The same fields take 3 + 10 + 8 + 10 = 31 characters in the queued line. From the holder on,
    // the two layouts must match character for character.
    EXPECT_EQ(remote.mid(26), RemoteTerminalLine(r).mid(31));
}

} // namespace
