// The card update commands that take things out of a controller before they
// put them back: Install Card for all cards clears the controller's card
// database and installs every card again; Synchronize FP DB deletes the
// fingerprint users that no card-plus-fingerprint card user holds. Each is
// run with every table of the station folder made unreadable in turn (removed,
// damaged, or held by another handle of its own) and the controllers kept as a
// controller keeps them from what it was sent: whatever table is missing, no
// controller ends without a card it held that the command sends again, and a
// press that sends less says why.

#include "CardUpdateStation.h"

#include <QDir>
#include <QSet>
#include <QToolButton>

namespace {

using Cmd = CardUpdate::Command;

// The cards each controller ("bus/unit") holds after the commands sent.
QHash<QString, QSet<QString>> keptCards(const QHash<QString, QSet<QString>> &before, const QStringList &sent)
{
    QHash<QString, QSet<QString>> cards = before;
    for (const QString &line : sent) {
        const QString unit = line.section(u' ', 0, 0);
        const QString command = line.section(u' ', 1).section(u':', 0, 0);
        const QString data = line.section(u':', 1);
        if (command == u"CA")
            cards[unit].clear();
        else if (command == u"CB")
            cards[unit].insert(data.left(10));
        else if (command == u"CC")
            cards[unit].remove(data.left(10));
        else if (command == u"CT")
            cards[unit].remove(data.mid(1, 10)); // without its templates the user is gone
    }
    return cards;
}

class ClearBeforeWriteTest : public ::testing::Test
{
protected:
    ClearBeforeWriteTest()
    {
        s.addUser(QStringLiteral("0000000001"), { { "T_CARDTYPE", "1" } });
        s.addUser(QStringLiteral("0000000002"));
        s.addUser(QStringLiteral("0000000003"), { { "T_ACCESS", "009" } }); // a level that is gone: never sent
        // The fingerprint controller holds IDs 1 to 3: a card-plus-fingerprint
        // user, a card-only user and a card the station does not know.
        s.sender.tails = { { "3", "3" }, { "20001", "00010000000001" }, { "20002", "00020000000002" },
            { "20003", "00030000000099" } };
    }

    std::unique_ptr<TfrmUpdCard> form(const QStringList &ticked) { return s.form(ticked); }

    // The station's table files, each once.
    QStringList tables()
    {
        return QDir(s.db().SysDataPath()).entryList({ QStringLiteral("*.DBF") }, QDir::Files, QDir::Name);
    }

    CardUpdateStation s;
};

struct Command
{
    const char *what;
    int k;
    QStringList ticked;
    QHash<QString, QSet<QString>> before; // what the controllers hold before
    QSet<QString> kept; // the cards the command puts back, or leaves, on each
};

const Command commands[] = {
    { "install all cards", Cmd::InsCard, { "CTRL-A", "CTRL-B" },
        { { "0/2", { "0000000001", "0000000002" } }, { "0/3", { "0000000001", "0000000002" } } },
        { "0000000001", "0000000002" } },
    { "synchronize the fingerprint users", Cmd::SynFPDB, { "FP-1" },
        { { "1/2", { "0000000001", "0000000002", "0000000099" } } }, { "0000000001" } },
};

TEST_F(ClearBeforeWriteTest, NoUnreadableTableLeavesAControllerWithoutWhatTheCommandSendsAgain)
{
    enum Fault { Removed, Damaged, Held };
    const char *faultNames[] = { "removed", "damaged", "held" };
    const QStringList files = tables();
    ASSERT_TRUE(files.contains(QStringLiteral("Kx7USER.DBF")));
    ASSERT_TRUE(files.contains(QStringLiteral("Kx7DACC.DBF")));
    for (const Command &c : commands) {
        // What the command sends with every table there.
        auto f = form(c.ticked);
        s.sender.sent.clear();
        if (c.k == Cmd::SynFPDB)
            s.messages().answer(mrYes);
        f->commandButton(c.k)->click();
        f.reset();
        const QStringList normal = s.sender.sent;
        for (const QSet<QString> &held : keptCards(c.before, normal))
            ASSERT_EQ(held, c.kept) << normal.join(u" | ").toStdString();

        for (const QString &file : files) {
            for (Fault fault : { Removed, Damaged, Held }) {
                SCOPED_TRACE(QStringLiteral("%1, %2 %3")
                                 .arg(QLatin1String(c.what), file, QLatin1String(faultNames[fault]))
                                 .toStdString());
                const QString path = s.db().SysDataPath() + u'/' + file;
                const QString saved = path + QStringLiteral(".saved");
                QFile::remove(saved);
                ASSERT_TRUE(QFile::copy(path, saved));
                f = form(c.ticked);
                s.sender.sent.clear();
                s.messages().clear();
                DbfTable holder;
                bool applied = true;
                if (fault == Removed) {
                    ASSERT_TRUE(QFile::remove(path));
                } else if (fault == Damaged) {
                    // A file of its name cut short in its header; a handle the
                    // station has open keeps the table it opened.
                    ASSERT_TRUE(QFile::remove(path));
                    QFile cut(path);
                    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
                    QFile whole(saved);
                    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
                    cut.write(whole.read(40));
                } else {
                    try {
                        holder.open(s.db().SysDataPath(), file, {}, DbfTable::Exclusive);
                    } catch (const DbfError &) {
                        applied = false; // the station holds it open itself
                    }
                }
                if (applied) {
                    if (c.k == Cmd::SynFPDB)
                        s.messages().answer(mrYes);
                    f->commandButton(c.k)->click();
                }
                holder.close();
                f.reset();
                if (fault == Damaged)
                    ASSERT_TRUE(QFile::remove(path));
                if (fault != Held)
                    ASSERT_TRUE(QFile::rename(saved, path));
                else
                    QFile::remove(saved);
                if (!applied)
                    continue;

                const QHash<QString, QSet<QString>> after = keptCards(c.before, s.sender.sent);
                for (auto it = c.before.cbegin(); it != c.before.cend(); ++it)
                    EXPECT_TRUE(after.value(it.key()).contains(c.kept))
                        << it.key().toStdString() << " is left with "
                        << QStringList(after.value(it.key()).values()).join(u',').toStdString() << " after "
                        << s.sender.sent.join(u" | ").toStdString();
                if (s.sender.sent != normal)
                    EXPECT_FALSE(s.messages().errors().isEmpty())
                        << "a press that sends less says why: " << s.sender.sent.join(u" | ").toStdString() << " / "
                        << s.boxTexts().join(u" / ").toStdString();
            }
        }
    }
}

} // namespace
