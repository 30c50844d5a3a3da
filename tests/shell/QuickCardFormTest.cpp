// The card user quick setting on a temporary station: what each field shows
// and writes back to Kx7USER.DBF, the card holder entry, the photo file, the
// finger ID check, the fingerprint master limit and the upload.

#include "CardFixtures.h"
#include "ShellTestSupport.h"
#include "WholeStation.h"

#include "comm/commsys/TCommSys.h"
#include "platform/Clock.h"
#include "shell/TfrmQInfoCard.h"
#include "store/Globals.h"
#include "ui/OpenerRegistry.h"
#include "ui/PhotoView.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The tests drive the real dialog through its buttons and named child widgets, then check the user
// file, the card holder entries and the messages. The dialog works on the station's shared user
// table, while stored() reads the file through a second handle.
class QuickCardFormTest : public ::testing::Test
{
protected:
    QuickCardFormTest()
    {
        makeCardTables(station());
        // These settings shape the dialog when it opens: photos are on, the first user field is
        // labelled Locker, and the second has no label and is hidden.
        setParams(station(), { { "T_PHOTO", "Y" }, { "T_USERDEF1", "Locker" }, { "T_USERDEF2", "" } });
        station().rights().item(2, 2) = QStringLiteral("FFFF");
        // With the upload request off, a plain save asks nothing, which the tests that expect no
        // message box rely on.
        station().globals().RequestUpload = false;
        whole.messages().clear();
    }
    // Tests register openers that refer to their own local variables, so the card update opener is
    // emptied after each test.
    ~QuickCardFormTest() override { RegisterItemOpener(TfrmQInfoCard::CardUpdateKey, {}); }

    Station &station() { return whole.station(); }
    TPortalisDB &db() { return station().portalisDB(); }

    // The dialog shown on card's row.
    std::unique_ptr<TfrmQInfoCard> open(const QString &card)
    {
        // The dialog shows the row the shared table stands on, so the card must be found before
        // the dialog is made.
        EXPECT_TRUE(db().UserTable.findKey(card));
        auto form = std::make_unique<TfrmQInfoCard>(station());
        form->show();
        return form;
    }
    template<class T> static T *child(TfrmQInfoCard &form, const char *name)
    {
        auto *w = form.findChild<T *>(QLatin1String(name));
        // A child that is not found is recorded as a failure and returned as null. The name must
        // therefore be right, as callers use the result at once.
        EXPECT_TRUE(w) << name;
        return w;
    }

    // A row of Kx7USER.DBF read through a handle of its own.
    CardRow stored(const QString &card)
    {
        // A handle of its own sees what was posted to the file and not an edit still pending in
        // the dialog. It also leaves the shared table on its row, so tests can check where the
        // dialog left it.
        DbfTable t;
        t.open(db().SysDataPath(), QStringLiteral("Kx7USER.DBF"), FindTableDef(QStringLiteral("Kx7USER.DBF"))->indexes,
            DbfTable::ReadOnly);
        // The index must be chosen before findKey(), which looks the card up by it.
        t.setIndex(QStringLiteral("I_CARDNO"));
        CardRow row;
        // A card not on file gives an empty row, so a later comparison with an expected text
        // fails.
        if (!t.findKey(card))
            return row;
        // Some names are longer than a dBase field name: each is read by the name the forms use.
        for (const char *name : { "T_CARDNO", "T_STAFFN", "T_SDATE", "T_EDATE", "T_ACTIVE", "T_ACCESS", "T_FLRACC",
                 "T_SMSMODE", "T_SMSDATA", "T_DCMATCHNO", "T_CARDTYPE", "T_GTMODE", "T_GTSHIFTNO", "T_FPMAST",
                 "T_DUALFPMAST", "T_PIN", "T_STAFFC", "T_DEPART", "T_TITLE", "T_SHIFT", "T_OT", "T_LEAVE", "T_LFOR",
                 "T_LBAL", "T_LEXP", "T_USER1", "T_USER2", "T_VEH", "T_STAFFIC", "T_STAFFDOB", "T_STAFFAGE",
                 "T_STAFFADD", "T_STAFFTEL", "T_RX7000_FPID" })
            row[QLatin1String(name)] = t.fieldByName(QLatin1String(name)).asString();
        return row;
    }

    void addLeave(const QString &card, const char *annual, const char *full)
    {
        // The leave table is made by the first call only, since making it again would lose the
        // rows added before.
        if (!QFile::exists(db().SysDataPath() + QStringLiteral("/Kx7LEAVE.DBF")))
            db().CreateLeaveTable(db().LeaveTable, QStringLiteral("Kx7LEAVE"), true);
        DbfTable t;
        t.open(db().SysDataPath(), QStringLiteral("Kx7LEAVE.DBF"));
        t.append();
        t.fieldByName(QStringLiteral("T_CARDNO")).setAsString(card);
        t.fieldByName(QStringLiteral("T_ISANN")).setAsString(QLatin1String(annual));
        t.fieldByName(QStringLiteral("T_FULL")).setAsString(QLatin1String(full));
        t.post();
    }

    static QByteArray fileHash(const QString &path)
    {
        QFile f(path);
        // A file that cannot be opened gives an empty array, which no SHA-1 hash equals, as those
        // are 20 bytes long.
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1)
                                           : QByteArray();
    }

    // The fixed clock comes before the station and so is in force while it is built. A blank end
    // date is then shown and saved as 2024/03/05.
    FixedClock clock { QDateTime(QDate(2024, 3, 5), QTime(9, 0, 0)) };
    ScopedClock useClock { clock };
    WholeStation whole;
    ModalSafetyNet safetyNet;
};

// Each card is opened, given a new name and saved. The other fields go through the dialog
// untouched, so a saved value that differs from the stored one shows the form the dialog writes it
// in.
TEST_F(QuickCardFormTest, EachFieldShowsItsStoredValueAndIsWrittenBackInItsForm)
{
    const QString lastUse = QStringLiteral("CTRL-A      Front Door  2024/03/0508:59:30");
    struct Case
    {
        const char *card;
        CardRow row;
        // The four values from here are what the widgets must show before anything is changed. The
        // saved row then lists only the fields worth checking, so it need not name them all.
        int cardType; // shown
        int age;
        const char *leave;
        int dcm;
        CardRow saved;
    };
    // The first card has most fields filled and the second has leave taken, while the third holds
    // texts that are no numbers. Card type X shows 1 like a blank one, age 4a shows 0, and a blank
    // leave is saved as 0 with a balance of 0.00.
    const Case cases[] = {
        { "0000000001",
            { { "T_STAFFN", "Ann Lee" }, { "T_CARDTYPE", "" }, { "T_STAFFAGE", "" }, { "T_LEAVE", "12.5" },
                { "T_LFOR", "3" }, { "T_DCMATCHNO", "7" }, { "T_SDATE", "2024/01/15" }, { "T_EDATE", "" },
                { "T_PIN", "1234" }, { "T_SMSDATA", "MSG1" }, { "T_LEXP", "4.5" }, { "T_ACTIVE", "Y" },
                { "T_STAFFADD", "  12 Road" }, { "T_STAFFTEL", " 555" }, { "T_DEPART", "SALES" },
                { "T_TITLE", "CLERK" }, { "T_USER1", "L-7" }, { "T_USER2", "hidden" }, { "T_DUALFPMAST", "Y" },
                { "T_RX7000_FPID", "00000" } },
            1, 0, "12.5", 7,
            { { "T_CARDTYPE", "1" }, { "T_STAFFAGE", "0" }, { "T_LEAVE", "12.5" }, { "T_LFOR", "3" },
                { "T_LBAL", "15.50" }, { "T_DCMATCHNO", "007" }, { "T_SDATE", "2024/01/15" },
                { "T_EDATE", "2024/03/05" }, { "T_PIN", "1234" }, { "T_SMSDATA", "MSG1" }, { "T_ACTIVE", "Y" },
                { "T_STAFFADD", "12 Road" }, { "T_STAFFTEL", "555" }, { "T_USER1", "L-7" }, { "T_USER2", "hidden" },
                { "T_DUALFPMAST", "Y" }, { "T_FPMAST", "N" }, { "T_SMSMODE", "N" }, { "T_RX7000_FPID", "00000" } } },
        { "0000000002",
            { { "T_STAFFN", "Bob Tan" }, { "T_CARDTYPE", "0" }, { "T_STAFFAGE", "42" }, { "T_LEAVE", "12.5" },
                { "T_LFOR", "3" }, { "T_DCMATCHNO", "abc" }, { "T_STAFFDOB", "1980/02/29" } },
            0, 42, "12.5", 0,
            { { "T_CARDTYPE", "0" }, { "T_STAFFAGE", "42" }, { "T_LBAL", "13.00" }, { "T_DCMATCHNO", "000" },
                { "T_STAFFDOB", "1980/02/29" } } },
        { "0000000003",
            { { "T_STAFFN", "Cy Ong" }, { "T_CARDTYPE", "X" }, { "T_STAFFAGE", "4a" }, { "T_LEAVE", "" },
                { "T_LFOR", "" } },
            1, 0, "0", 0,
            { { "T_CARDTYPE", "1" }, { "T_STAFFAGE", "0" }, { "T_LEAVE", "0" }, { "T_LFOR", "0" },
                { "T_LBAL", "0.00" } } },
    };
    // Two and a half days of annual leave for the second card, and leave that does not count.
    addLeave(QStringLiteral("0000000002"), "Y", "Y");
    // Two full days and the half day below make 2.5, so the second card's balance is 12.5 + 3 -
    // 2.5 = 13.00. Rows not marked as annual take nothing off, which leaves the first card at 12.5
    // + 3 = 15.50.
    addLeave(QStringLiteral("0000000002"), "Y", "Y");
    addLeave(QStringLiteral("0000000002"), "Y", "N");
    addLeave(QStringLiteral("0000000002"), "N", "Y");
    addLeave(QStringLiteral("0000000001"), "N", "Y");
    // All cards are on file before the first dialog opens, so a save that touched a neighbouring
    // row would show when that card's turn comes.
    for (const Case &c : cases) {
        CardRow row = c.row;
        row["T_CARDNO"] = QLatin1String(c.card);
        addCardUser(station(), row);
        station().comm().AddCardHolder(QLatin1String(c.card), QStringLiteral("Old").leftJustified(59) + lastUse);
    }

    for (const Case &c : cases) {
        SCOPED_TRACE(c.card);
        // Read before the dialog opens and compared after the save, because the dialog must leave
        // this field as it found it.
        const QString lexp = stored(QLatin1String(c.card))["T_LEXP"];
        auto form = open(QLatin1String(c.card));
        EXPECT_EQ(child<QComboBox>(*form, "cmbCardType")->currentIndex(), c.cardType);
        EXPECT_FALSE(child<QComboBox>(*form, "cmbCardType")->isEnabled());
        EXPECT_EQ(child<QSpinBox>(*form, "speStaffAge")->value(), c.age);
        EXPECT_EQ(child<QLineEdit>(*form, "medLeave")->text(), c.leave);
        EXPECT_EQ(child<QSpinBox>(*form, "speDCMNo")->value(), c.dcm);
        EXPECT_EQ(child<QLabel>(*form, "lblUser1")->text(), "Locker");
        EXPECT_FALSE(child<QLineEdit>(*form, "edtUser1")->isHidden());
        // Hiding the field must not lose its value: the first card stores a text in T_USER2 and
        // expects it back after the save.
        EXPECT_TRUE(child<QLineEdit>(*form, "edtUser2")->isHidden());
        EXPECT_TRUE(child<QLineEdit>(*form, "edtStaffN")->isReadOnly());

        // One button does both jobs. The first click turns on modify mode and renames it to Save,
        // and the second click saves and returns it to Modify.
        form->bbnMod()->click();
        EXPECT_EQ(form->bbnMod()->text(), "&Save");
        EXPECT_FALSE(child<QLineEdit>(*form, "edtStaffN")->isReadOnly());
        // The last digit of the card goes into the name, so a name saved to the wrong card can be
        // told.
        child<QLineEdit>(*form, "edtStaffN")->setText(QStringLiteral("New ") + QLatin1String(c.card).right(1));
        form->bbnMod()->click();
        EXPECT_EQ(form->bbnMod()->text(), "&Modify");
        EXPECT_TRUE(whole.messages().boxes().empty());

        CardRow after = stored(QLatin1String(c.card));
        // after is a local copy, so looking up a name it does not hold adds an empty entry there
        // and changes nothing on file.
        for (auto it = c.saved.begin(); it != c.saved.end(); ++it)
            EXPECT_EQ(after[it.key()], it.value()) << it.key().toStdString();
        EXPECT_EQ(after["T_STAFFN"], QStringLiteral("New ") + QLatin1String(c.card).right(1));
        EXPECT_EQ(after["T_LEXP"], lexp);
        QString holder;
        ASSERT_TRUE(station().comm().FindCardHolder(QLatin1String(c.card), holder));
        // The expected text is built from the row just read back, so the card holder entry is
        // checked against what was really stored, new name included.
        EXPECT_EQ(holder.left(59),
            after["T_STAFFN"].leftJustified(35) + after["T_TITLE"].leftJustified(12)
                + after["T_DEPART"].leftJustified(12));
        EXPECT_EQ(holder.mid(59, lastUse.size()), lastUse);
        // The save must leave the shared table on the card it was opened for.
        EXPECT_EQ(db().UserTable.fieldByName(QStringLiteral("T_CARDNO")).asString(), c.card);
    }
}

// A leave text that is no number, or one whose balance its field cannot hold,
// is refused with the entries named, before anything is written.
TEST_F(QuickCardFormTest, LeaveTextsThatAreNoNumbersAreRefusedBeforeAnythingIsWritten)
{
    addCardUser(station(), { { "T_CARDNO", "0000000001" }, { "T_STAFFN", "Ann" }, { "T_LEAVE", "10" } });
    // The first two texts are no numbers. The third is one, but 999999 with nothing brought
    // forward gives a balance of 999999.00, which is too long for its field, so the message names
    // the whole sum.
    const struct
    {
        const char *edit;
        const char *text;
        const char *error;
    } cases[] = {
        { "medLFor", "1.2.3", "Invalid data entry! (Leave B/F)" },
        { "medLeave", "A1", "Invalid data entry! (Leave Entitlement)" },
        { "medLeave", "999999", "Invalid data entry! (Leave Entitlement + Leave B/F = Leave Balance 999999.00)" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        whole.messages().clear();
        auto form = open(QStringLiteral("0000000001"));
        form->bbnMod()->click();
        // The name is changed along with the bad entry. Finding the old name on file afterwards
        // shows that the valid field was not written ahead of the refusal.
        child<QLineEdit>(*form, "edtStaffN")->setText(QStringLiteral("Changed"));
        child<QLineEdit>(*form, c.edit)->setText(QLatin1String(c.text));
        form->bbnMod()->click();
        EXPECT_EQ(whole.messages().errors(), QStringList { QLatin1String(c.error) });
        // Tag 1 on this button is modify mode: a refused save keeps the entries on screen to be
        // corrected.
        EXPECT_EQ(form->bbnMod()->property("tag").toInt(), 1);
        EXPECT_EQ(stored(QStringLiteral("0000000001"))["T_STAFFN"], "Ann");
        EXPECT_EQ(stored(QStringLiteral("0000000001"))["T_LEAVE"], "10");
        // Cancel shows the stored row again.
        form->bbnClose()->click();
        EXPECT_EQ(child<QLineEdit>(*form, "edtStaffN")->text(), "Ann");
        // The row has no days brought forward, and the dialog shows that as 0.
        EXPECT_EQ(child<QLineEdit>(*form, "medLFor")->text(), "0");
        // Tag 0 on the Close button is browse mode, where a click would close the dialog and no
        // longer cancel an edit.
        EXPECT_EQ(form->bbnClose()->property("tag").toInt(), 0);
    }
}

// The first part removes a photo through Reset and Save. The second loads pictures for a card that
// had none and checks the file that Save writes.
TEST_F(QuickCardFormTest, ThePhotoIsDeletedOnlyAfterResetAndLoadedPicturesAreSavedAsBitmaps)
{
    addCardUser(station(), { { "T_CARDNO", "0000000001" }, { "T_STAFFN", "Ann" } });
    addCardUser(station(), { { "T_CARDNO", "0000000002" }, { "T_STAFFN", "Bob" } });
    const QString photo1 = writeCardPhoto(station(), QStringLiteral("0000000001"), Qt::red);
    QTemporaryDir pictures;
    const QString bmp = pictures.filePath(QStringLiteral("face.bmp"));
    const QString jpg = pictures.filePath(QStringLiteral("face.jpg"));
    const QString broken = pictures.filePath(QStringLiteral("broken.jpg"));
    ASSERT_TRUE(solidImage(Qt::blue, 16, 16).save(bmp, "BMP"));
    // Quality 100 keeps the loss of the JPEG format small, so the colour can still be compared
    // further down.
    ASSERT_TRUE(solidImage(Qt::green, 16, 16).save(jpg, "JPG", 100));
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length is given because the bytes include a zero, at which a plain C string would
        // end after four of them.
        f.write(QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00 not really a picture", 32));
    }

    // Shown from the file; Reset and Save delete it.
    auto form = open(QStringLiteral("0000000001"));
    EXPECT_FALSE(form->imgPhoto()->isHidden());
    EXPECT_EQ(form->photo().pixelColor(0, 0), QColor(Qt::red));
    form->bbnMod()->click();
    child<QPushButton>(*form, "bbnReset")->click();
    // Reset changes the dialog only, and it is this save that deletes the file.
    form->bbnMod()->click();
    EXPECT_FALSE(QFile::exists(photo1));
    // This closes the dialog by destroying it, and has nothing to do with the photo's Reset
    // button.
    form.reset();

    // A bitmap and a JPEG picture loaded and saved as bitmaps; a damaged one
    // is told and the picture shown stays.
    const struct
    {
        QString file;
        QColor colour;
    } loads[] = { { bmp, Qt::blue }, { jpg, Qt::green } };
    for (const auto &l : loads) {
        SCOPED_TRACE(l.file.toStdString());
        whole.messages().clear();
        form = open(QStringLiteral("0000000002"));
        form->bbnMod()->click();
        form->LoadPhotoFile(l.file);
        // The broken file is loaded after the good one and before the save. One error is expected,
        // and the colour saved must still be that of the good picture.
        form->LoadPhotoFile(broken);
        EXPECT_EQ(whole.messages().errors(), QStringList { "Unable to load image!" });
        form->bbnMod()->click();
        const QColor saved = bitmapColour(station().filePath(QStringLiteral("PHOTO/_C0000000002.CDC")));
        ASSERT_TRUE(saved.isValid());
        // The differences of the three channels are added up and may reach 12, since a JPEG
        // picture does not give its colours back exactly. The check above ensures that there was a
        // picture to compare.
        EXPECT_LE(qAbs(saved.red() - l.colour.red()) + qAbs(saved.green() - l.colour.green())
                + qAbs(saved.blue() - l.colour.blue()),
            12);
        form.reset();
    }
}

TEST_F(QuickCardFormTest, WithoutPhotosNoPhotoFileIsReadOrWritten)
{
    // This replaces the setting made by the fixture, and must come before the dialog is opened.
    setParams(station(), { { "T_PHOTO", "N" } });
    addCardUser(station(), { { "T_CARDNO", "0000000001" }, { "T_STAFFN", "Ann" } });
    const QString photo = writeCardPhoto(station(), QStringLiteral("0000000001"), Qt::red);
    // The hash is compared after a full modify and save, so even a rewrite of the photo with other
    // bytes would be noticed.
    const QByteArray before = fileHash(photo);
    auto form = open(QStringLiteral("0000000001"));
    EXPECT_TRUE(child<QGroupBox>(*form, "pnlPhoto")->isHidden());
    EXPECT_TRUE(form->photo().isNull());
    EXPECT_FALSE(QFile::exists(station().filePath(QStringLiteral("_ABC.BMP"))));
    form->bbnMod()->click();
    // Modify mode enables the fields, but Reset stays disabled while photos are off.
    EXPECT_FALSE(child<QPushButton>(*form, "bbnReset")->isEnabled());
    form->bbnMod()->click();
    EXPECT_EQ(fileHash(photo), before);
    EXPECT_FALSE(QFile::exists(station().filePath(QStringLiteral("_ABC.BMP"))));
}

TEST_F(QuickCardFormTest, AFingerIdHeldByAnotherCardRefusesTheSave)
{
    // Both cases give two cards the same ID. Only 12345 is refused, as 00000 counts as no finger
    // ID and may be shared.
    const struct
    {
        const char *id;
        bool refused;
    } cases[] = { { "12345", true }, { "00000", false } };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        whole.messages().clear();
        // The counter moves twice in each case: the first uses cards 0000000100 and 0000000101,
        // the second 0000000102 and 0000000103. The rows of one case thus stay out of the other.
        const QString own = QStringLiteral("00000001%1").arg(n++, 2, 10, QChar(u'0'));
        const QString other = QStringLiteral("00000001%1").arg(n++, 2, 10, QChar(u'0'));
        addCardUser(station(), { { "T_CARDNO", own }, { "T_STAFFN", "Own" }, { "T_RX7000_FPID", c.id } });
        addCardUser(station(), { { "T_CARDNO", other }, { "T_STAFFN", "Other" }, { "T_RX7000_FPID", c.id } });
        auto form = open(own);
        form->bbnMod()->click();
        child<QLineEdit>(*form, "edtStaffN")->setText(QStringLiteral("Changed"));
        form->bbnMod()->click();
        // The box must name the other card and not the one being edited.
        if (c.refused) {
            ASSERT_EQ(whole.messages().boxes().size(), 1u);
            EXPECT_EQ(whole.messages().boxes()[0].lines.Line1, "Finger ID Record already existed!");
            EXPECT_EQ(whole.messages().boxes()[0].lines.Line2, QStringLiteral("Record : (") + other + u')');
            EXPECT_EQ(stored(own)["T_STAFFN"], "Own");
            // This refusal drops the entries and shows the stored row again, unlike a bad leave
            // text, which keeps the dialog in modify mode.
            EXPECT_EQ(child<QLineEdit>(*form, "edtStaffN")->text(), "Own");
        } else {
            EXPECT_TRUE(whole.messages().boxes().empty());
            EXPECT_EQ(stored(own)["T_STAFFN"], "Changed");
        }
        // Browse mode, on the card's own row.
        EXPECT_EQ(form->bbnMod()->property("tag").toInt(), 0);
        EXPECT_EQ(form->bbnClose()->property("tag").toInt(), 0);
        EXPECT_TRUE(child<QLineEdit>(*form, "edtStaffN")->isReadOnly());
        EXPECT_FALSE(form->bbnRep()->isHidden());
        // The search for the ID goes through the table's other rows, so the table must be back on
        // the edited card afterwards.
        EXPECT_EQ(db().UserTable.fieldByName(QStringLiteral("T_CARDNO")).asString(), own);
    }
}

// The dialog checks the limit as soon as the master box is changed, but moves the count only on a
// save that changes the stored flag.
TEST_F(QuickCardFormTest, TheMasterCountFollowsSavesAndStopsAtItsLimit)
{
    addCardUser(station(), { { "T_CARDNO", "0000000001" }, { "T_STAFFN", "Ann" }, { "T_FPMAST", "N" } });
    GlobalSettings &g = station().globals();
    auto form = open(QStringLiteral("0000000001"));
    auto *master = child<QComboBox>(*form, "cmbFPMaster");

    // The count is set straight to the limit, which spares making a thousand cards.
    g.FingerprintMasterCount = 1000;
    form->bbnMod()->click();
    master->setCurrentIndex(1);
    // The dialog itself puts the choice back, so the index is already 0 when the call above
    // returns.
    EXPECT_EQ(master->currentIndex(), 0);
    ASSERT_EQ(whole.messages().boxes().size(), 1u);
    EXPECT_EQ(whole.messages().boxes()[0].lines.Line1, "Maximum Finger Print Master User limit exceeded!");
    EXPECT_EQ(whole.messages().boxes()[0].lines.Line2, "Total: 1000");
    EXPECT_EQ(g.FingerprintMasterCount, 1000);
    // In modify mode this click cancels the edit and leaves the dialog open for the steps below.
    form->bbnClose()->click();

    g.FingerprintMasterCount = 5;
    form->bbnMod()->click();
    master->setCurrentIndex(1);
    // Cancelling a choice that was allowed must leave the count at 5 and show the stored No again.
    form->bbnClose()->click();
    EXPECT_EQ(g.FingerprintMasterCount, 5);
    EXPECT_EQ(master->currentIndex(), 0);

    // The choice goes to master, back, and to master again before the save. The count must rise
    // once, from 5 to 6, however often the box was changed.
    form->bbnMod()->click();
    master->setCurrentIndex(1);
    master->setCurrentIndex(0);
    master->setCurrentIndex(1);
    form->bbnMod()->click();
    EXPECT_EQ(g.FingerprintMasterCount, 6);
    EXPECT_EQ(stored(QStringLiteral("0000000001"))["T_FPMAST"], "Y");
    // Modify and Save with nothing changed: the card is a master already, so the count stays at 6.
    form->bbnMod()->click();
    form->bbnMod()->click();
    EXPECT_EQ(g.FingerprintMasterCount, 6);
    form->bbnMod()->click();
    // Taking the flag away and saving brings the count from 6 back to 5.
    master->setCurrentIndex(0);
    form->bbnMod()->click();
    EXPECT_EQ(g.FingerprintMasterCount, 5);
}

// The fixture has the upload request turned off, so the question seen here comes from the Upload
// button alone.
TEST_F(QuickCardFormTest, UploadAsksWhateverTheSettingSaysAndOpensTheCardUpdateForThisCard)
{
    addCardUser(station(), { { "T_CARDNO", "0000000001" }, { "T_STAFFN", "Ann" } });
    // The full strings hold the rights Upload needs. They are given before the dialog opens, as
    // its button is checked right after that.
    station().rights().item(3, 1) = QString(25, u'F');
    station().rights().item(3, 2) = QString(14, u'F');
    QStringList opened;
    // The opener stands in for the card update form. It notes the card it was given and reports
    // success.
    RegisterItemOpener(TfrmQInfoCard::CardUpdateKey, [&](QWidget *, const QString &card) {
        opened << card;
        return true;
    });
    auto form = open(QStringLiteral("0000000001"));
    ASSERT_TRUE(form->bbnSend()->isEnabled());

    // The answer is set before the click, because the question is asked and answered within it.
    whole.messages().answer(mrNo);
    form->bbnSend()->click();
    EXPECT_TRUE(opened.isEmpty());
    whole.messages().answer(mrYes);
    form->bbnSend()->click();
    EXPECT_EQ(opened, QStringList { "0000000001" });
    // Both questions are counted, the one answered No as well as the one answered Yes.
    ASSERT_EQ(whole.messages().boxes().size(), 2u);
    for (const auto &box : whole.messages().boxes()) {
        EXPECT_TRUE(box.question);
        EXPECT_EQ(box.lines.Line1, "Update this setting to the controller?");
    }
    form.reset();

    // One of the four rights missing, or no card update form: no Upload.
    station().rights().item(3, 2)[9] = u'0';
    // Index 9 is the tenth right, counted from zero. The dialog is opened anew after the change,
    // so the button shows the rights as they now stand.
    form = open(QStringLiteral("0000000001"));
    EXPECT_FALSE(form->bbnSend()->isEnabled());
    form.reset();
    station().rights().item(3, 2)[9] = u'F';
    // The right has been given back just above, so the opener taken away here is the one reason
    // left for Upload to be disabled.
    RegisterItemOpener(TfrmQInfoCard::CardUpdateKey, {});
    form = open(QStringLiteral("0000000001"));
    EXPECT_FALSE(form->bbnSend()->isEnabled());
}

TEST_F(QuickCardFormTest, SaveAsksTheUploadQuestionOnlyWhereTheUploadRightEnablesUpload)
{
    addCardUser(station(), { { "T_CARDNO", "0000000001" }, { "T_STAFFN", "Ann" } });
    QStringList opened;
    RegisterItemOpener(TfrmQInfoCard::CardUpdateKey, [&](QWidget *, const QString &card) {
        opened << card;
        return true;
    });
    struct Case
    {
        bool requestUpload;
        bool uploadRight;
        bool asked;
    };
    // The four rows are every pairing of the setting and the right. Only the pair with both on may
    // ask, so neither is enough by itself.
    const Case cases[]
        = { { true, true, true }, { true, false, false }, { false, true, false }, { false, false, false } };
    for (const Case &c : cases) {
        SCOPED_TRACE(
            QStringLiteral("RequestUpload %1, upload right %2").arg(c.requestUpload).arg(c.uploadRight).toStdString());
        station().globals().RequestUpload = c.requestUpload;
        station().rights().item(3, 1) = QString(25, u'F');
        // Without the right all 14 characters are 0, and the Upload button must be disabled as
        // well.
        station().rights().item(3, 2) = QString(14, c.uploadRight ? u'F' : u'0');
        whole.messages().clear();
        opened.clear();
        auto form = open(QStringLiteral("0000000001"));
        EXPECT_EQ(form->bbnSend()->isEnabled(), c.uploadRight);
        // An answer is set only where a question is expected, so none is left waiting in the cases
        // that ask nothing.
        if (c.asked)
            whole.messages().answer(mrYes);
        form->bbnMod()->click();
        form->bbnMod()->click();
        // Both halves are checked: whether the question came up, and whether its Yes opened the
        // card update for this card.
        EXPECT_EQ(whole.messages().boxes().size(), c.asked ? 1u : 0u);
        EXPECT_EQ(opened, c.asked ? QStringList { "0000000001" } : QStringList());
    }
}

TEST_F(QuickCardFormTest, ANameOutsideTheCodePageIsRefusedWithItsFieldAndTheStoredOneKept)
{
    addCardUser(station(), { { "T_CARDNO", "0000000001" }, { "T_STAFFN", "Ann" } });
    auto form = open(QStringLiteral("0000000001"));
    form->bbnMod()->click();
    child<QLineEdit>(*form, "edtStaffN")->setText(QStringLiteral("Анна"));
    whole.messages().clear();
    form->bbnMod()->click();
    // ASSERT stops the test here when there is no error, since front() on an empty list is
    // undefined.
    ASSERT_EQ(whole.messages().errors().size(), 1);
    EXPECT_TRUE(whole.messages().errors().front().contains(QStringLiteral("field T_STAFFN:")))
        << whole.messages().errors().front().toStdString();
    // Read from the file, so this shows that the refused name did not get there in part or as
    // replacement characters.
    EXPECT_EQ(stored(QStringLiteral("0000000001"))["T_STAFFN"], "Ann");
}

// A start date left showing a month it could not take still holds the date
// before it: Save refuses with a box naming the entry, stays in modify mode
// for it to be mended, and stores nothing until it is.
TEST_F(QuickCardFormTest, ADateLeftShowingWhatItCannotHoldIsRefusedNamingItUntilMended)
{
    addCardUser(station(), { { "T_CARDNO", "0000000001" }, { "T_STAFFN", "Ann" }, { "T_SDATE", "2024/02/01" } });
    auto form = open(QStringLiteral("0000000001"));
    form->bbnMod()->click();
    auto *date = child<QDateEdit>(*form, "dtpSDate");
    // The keys go to the selected section, so the month is selected before they are typed.
    date->setFocus();
    date->setSelectedSection(QDateTimeEdit::MonthSection);
    QTest::keyClicks(date, QStringLiteral("13"));
    // A precondition of the test: if the typed month were accepted, nothing below would check a
    // refusal.
    ASSERT_FALSE(date->hasAcceptableInput());
    // The text is taken as the widget shows it, because the message must repeat that and not the
    // date still held behind it.
    const QString shown = date->text();
    whole.messages().clear();
    form->bbnMod()->click();
    ASSERT_EQ(whole.messages().boxes().size(), 1u);
    EXPECT_EQ(
        whole.messages().boxes()[0].text(), QStringLiteral("Invalid data entry!\nValidation Date From : ") + shown);
    // Still in modify mode, so the same dialog can take the correction that follows.
    EXPECT_EQ(form->bbnMod()->property("tag").toInt(), 1);
    EXPECT_EQ(stored(QStringLiteral("0000000001"))["T_SDATE"], "2024/02/01");
    // Mended, the date shown is the date stored.
    QTest::keyClicks(date, QStringLiteral("1"));
    // The one key makes the month 11. The text is checked before the save, so a wrong stored date
    // can be told from a wrong key.
    ASSERT_EQ(date->text(), u"2024/11/01");
    whole.messages().clear();
    form->bbnMod()->click();
    EXPECT_TRUE(whole.messages().boxes().empty());
    EXPECT_EQ(stored(QStringLiteral("0000000001"))["T_SDATE"], "2024/11/01");
}

TEST_F(QuickCardFormTest, PickersFillTheirControlsAndThoseNotInTheProgramStayDisabled)
{
    // The starting level 000 is what the button shows first and what the picker must be handed.
    addCardUser(station(), { { "T_CARDNO", "0000000001" }, { "T_STAFFN", "Ann" }, { "T_ACCESS", "000" } });
    db().CreateAccessTable(db().AccessTable, QStringLiteral("Kx7DACC"), true);
    db().OpenAccessTable();
    db().CreateDepartTable(db().DepartTable, QStringLiteral("Kx7DEPART"), true);
    db().OpenDepartTable();
    // Both rows are added in name order, so SALES is the second row of the department list, at
    // index 1.
    for (const char *name : { "ACCOUNTS", "SALES" }) {
        db().DepartTable.append();
        db().DepartTable.fieldByName(QStringLiteral("T_NAME")).setAsString(QLatin1String(name));
        db().DepartTable.post();
    }
    db().AccessTable.append();
    db().AccessTable.fieldByName(QStringLiteral("T_NAME")).setAsString(QStringLiteral("007"));
    db().AccessTable.post();
    // A stand-in for the access level picker: it leaves the table on the row picked.
    QStringList starts;
    // The dialog hands over the current level and, when true comes back, takes the new one from
    // the row the table was left on.
    RegisterItemOpener(QStringLiteral("TfrmSltAccData"), [&](QWidget *, const QString &start) {
        starts << start;
        return db().AccessTable.findKey(QStringLiteral("007"));
    });
    RegisterOpener(QStringLiteral("TfrmSltAccData"), [&](QWidget *) { return false; });
    // The floor access and guard tour shift pickers are not in this program,
    // whatever an earlier test of the run registered.
    const QStringList absent { QStringLiteral("TfrmSltFaData"), QStringLiteral("TfrmSltGTShData") };
    // Each opener is looked up before it is removed, so the guard below can put back the ones that
    // were there.
    QList<FormOpener> earlier;
    for (const QString &key : absent) {
        earlier << FindOpener(key);
        UnregisterOpener(key);
    }
    // The guard runs on each way out, a failed ASSERT included. It matters because these openers
    // refer to local variables. The dialog is made after the guard and so is destroyed before the
    // openers are taken away.
    const auto unregister = qScopeGuard([&] {
        RegisterItemOpener(QStringLiteral("TfrmSltAccData"), {});
        UnregisterOpener(QStringLiteral("TfrmSltAccData"));
        for (int i = 0; i < absent.size(); ++i)
            if (earlier.at(i))
                RegisterOpener(absent.at(i), earlier.at(i));
    });

    auto form = open(QStringLiteral("0000000001"));
    auto *access = child<QPushButton>(*form, "bbnAccess");
    // Pickers are disabled in browse mode even when their form is registered, and modify mode
    // enables those that have an opener.
    EXPECT_FALSE(access->isEnabled());
    form->bbnMod()->click();
    EXPECT_TRUE(access->isEnabled());
    EXPECT_FALSE(child<QPushButton>(*form, "bbnGTShiftNo")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(*form, "bbnFAccess")->isEnabled());
    access->click();
    EXPECT_EQ(starts, QStringList { "000" });
    EXPECT_EQ(access->text(), "007");

    // The handler is set up before the click that needs it, since the click does not return until
    // the modal list is closed.
    onNextModal<QDialog>([](QDialog &picker) {
        EXPECT_EQ(picker.windowTitle(), "Department List");
        auto *grid = picker.findChild<QAbstractItemView *>(QStringLiteral("dbgSelData"));
        ASSERT_TRUE(grid);
        // Row 1 is picked and not row 0, so a list that returned its first row whatever was chosen
        // would fail.
        grid->setCurrentIndex(grid->model()->index(1, 0));
        picker.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
    });
    child<QPushButton>(*form, "bbnDept")->click();
    EXPECT_EQ(child<QLineEdit>(*form, "edtDept")->text(), "SALES");

    // Until this save the picked values stood in the dialog alone. Reading them from the file
    // shows that both pickers' results are stored.
    form->bbnMod()->click();
    EXPECT_EQ(stored(QStringLiteral("0000000001"))["T_ACCESS"], "007");
    EXPECT_EQ(stored(QStringLiteral("0000000001"))["T_DEPART"], "SALES");
}

} // namespace

// The fixture lives in the unnamed namespace above, but it can be used here as this is the same
// translation unit.
TEST_F(QuickCardFormTest, ReportOpensTheCardReportsForThisCard)
{
    addCardUser(station(), { { "T_CARDNO", "0000000007" }, { "T_STAFFN", "Ann" } });
    QStringList opened;
    RegisterItemOpener(TfrmQInfoCard::CardReportKey, [&](QWidget *, const QString &card) {
        opened << card;
        return true;
    });
    auto form = open(QStringLiteral("0000000007"));
    // The report needs no modify mode: the button is usable as soon as the dialog is open.
    ASSERT_TRUE(form->bbnRep()->isEnabled());
    form->bbnRep()->click();
    EXPECT_EQ(opened, QStringList { "0000000007" });
    // The dialog goes first, so it is not left open while its report opener is removed.
    form.reset();
    // The fixture empties only the card update opener, so this one, which refers to the local
    // list, is emptied by the test itself.
    RegisterItemOpener(TfrmQInfoCard::CardReportKey, {});
}
