// The card views of the main window on a temporary station: the card tab's
// transactions of the selected card, the card information look-up, the
// locate window and the photo window.

#include "CardFixtures.h"
#include "DrawnPhoto.h"
#include "ShellTestSupport.h"
#include "ShownWhole.h"
#include "WholeStation.h"

#include "comm/commsys/TCommSys.h"
#include "shell/CardInfo.h"
#include "shell/CardTransactionTab.h"
#include "shell/ShellForms.h"
#include "shell/TLocateCardUserForm.h"
#include "shell/TOnlinePhotoForm.h"
#include "shell/TfrmQInfoCard.h"
#include "store/Globals.h"
#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"
#include "ui/PhotoView.h"
#include "ui/TFindSelectCardForm.h"
#include "ui/TableGrid.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Drives the card windows of the shell directly against a temporary station that holds three card
// users, 0000000001 to 0000000003. Each test gets its own station, writes the day files, photos or
// message rows it needs, then acts on a tab or window and reads back its widgets. Modal windows
// are checked from a callback armed before the call that opens them. Openers and the card picker
// are registered through free functions outside the station, so they outlast it unless they are
// taken back. Countdowns are mostly given an interval of an hour and ticked by hand, so the
// outcome does not depend on the speed of the machine.
class CardViewsTest : public ::testing::Test
{
protected:
    CardViewsTest()
    {
        // The tables come first, because addCardUser appends to a UserTable that must already be
        // open.
        makeCardTables(station());
        // Only this user names a message in T_SMSDATA. The test of the photo click relies on that,
        // and on the second user having none.
        addCardUser(station(), { { "T_CARDNO", "0000000001" }, { "T_STAFFN", "Ann Lee" }, { "T_SMSDATA", "MSG1" } });
        addCardUser(station(), { { "T_CARDNO", "0000000002" }, { "T_STAFFN", "Bob Tan" } });
        addCardUser(station(), { { "T_CARDNO", "0000000003" }, { "T_STAFFN", "Cy Ong" } });
        setParams(station(), { { "T_PHOTO", "Y" } });
        // Boxes raised while the station is filled are dropped, so a test that expects no box, or
        // exactly one, counts its own only.
        whole.messages().clear();
    }
    // The openers and the picker set by the tests capture local variables by reference. Left
    // registered, they would refer to variables of a test that has ended, so each is replaced by
    // an empty function here.
    ~CardViewsTest() override
    {
        RegisterItemOpener(kQuickCardForm, {});
        RegisterItemOpener(kCardUserForm, {});
        SetCardUserPicker({});
    }

    Station &station() { return whole.station(); }

    WholeStation whole;
    ModalSafetyNet safetyNet;
};

// Reads the displayed texts of column c from top to bottom, so a comparison checks the order of
// the rows as well as their content. An empty grid gives an empty list.
QStringList column(const TableGrid *grid, int c)
{
    QStringList texts;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        texts << grid->model()->index(r, c).data().toString();
    return texts;
}

TEST_F(CardViewsTest, TheCardTabListsTheDaysRowsOfTheSelectedCardOnly)
{
    // Two cards share the day, with the rows of the first on either side of the second's. A list
    // that was not filtered by card, or that stopped at the first row of another card, would show
    // up below.
    writeDayFile(station(), QStringLiteral("20240305"),
        { { { "CARDNO", "0000000001" }, { "TIME", "08:00:00" } },
            { { "CARDNO", "0000000002" }, { "TIME", "08:05:00" } },
            { { "CARDNO", "0000000001" }, { "TIME", "09:00:00" } } });
    QTabWidget pages;
    pages.resize(900, 600);
    // No delete is needed: addTab hands the page to pages, and the layout belongs to the page. The
    // layout is also read again further down for its margins. Since pages is declared before the
    // tab, it outlives it.
    auto *page = new QWidget;
    new QVBoxLayout(page);
    pages.addTab(page, QStringLiteral("Card User Transaction"));
    CardTransactionTab tab(station(), &pages, page, {});
    tab.ReloadCardUsers();
    // The date must be the day written above, as the rows come from that day's file,
    // TR20240305.DBF.
    tab.DT1()->setDate(QDate(2024, 3, 5));

    tab.dbgCardUser()->selectRow(1);
    EXPECT_EQ(column(tab.dbgCardTran(), 0), QStringList { "08:05:00" });
    tab.dbgCardUser()->selectRow(0);
    EXPECT_EQ(column(tab.dbgCardTran(), 0), QStringList({ "08:00:00", "09:00:00" }));
    EXPECT_EQ(tab.dbgCardTran()->model()->headerData(5, Qt::Horizontal).toString(), "Tr Description");
    // The third user has no row on this day, so the rows of the card selected before must go away.
    tab.dbgCardUser()->selectRow(2);
    EXPECT_EQ(tab.dbgCardTran()->model()->rowCount(), 0);

    // A day without its file: an empty grid, the panels arranged all the same.
    // They fill the page at every size it takes later, however large it was
    // when they were arranged.
    tab.dbgCardUser()->selectRow(0);
    pages.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pages));
    tab.DT1()->setDate(QDate(2024, 3, 6));
    EXPECT_EQ(tab.dbgCardTran()->model()->rowCount(), 0);
    // From 900 x 600 the page shrinks twice and then grows again, so panels that only follow in
    // one direction are caught.
    for (const QSize size : { QSize(760, 520), QSize(640, 420), QSize(700, 480) }) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        pages.resize(size);
        // Layout changes are carried out by posted events, so the positions are right only after
        // these have run.
        QCoreApplication::processEvents();
        // mapTo gives the place within the page whatever widgets lie between, so both panels can
        // be compared with the page's own rectangle.
        const QRect left(tab.Panel11()->mapTo(page, QPoint(0, 0)), tab.Panel11()->size());
        const QRect right(tab.Panel18()->mapTo(page, QPoint(0, 0)), tab.Panel18()->size());
        const QRect inside = page->contentsRect().marginsRemoved(page->layout()->contentsMargins());
        EXPECT_EQ(pages.size(), size);
        EXPECT_EQ(left.left(), inside.left());
        EXPECT_EQ(right.right(), inside.right());
        // QRect::right() is the last column inside the rectangle, so a strict less-than means that
        // the panels share no column.
        EXPECT_LT(left.right(), right.left());
        for (const QRect &panel : { left, right }) {
            EXPECT_EQ(panel.top(), inside.top());
            EXPECT_EQ(panel.bottom(), inside.bottom());
        }
        // Moves on to 7, 8 and 9 March in turn, days that have no file either. The panels are thus
        // arranged anew at the present size before the next resize puts them to the test.
        tab.DT1()->setDate(tab.DT1()->date().addDays(1));
    }
    EXPECT_TRUE(whole.messages().boxes().empty());
}

// The card tab's double click asks for the card of the row clicked, even when
// something moved the shared card table between the press and the double
// click (a timer, a scheduled import, another window).
TEST_F(CardViewsTest, TheCardTabsDoubleClickAsksForTheCardOfTheRowClicked)
{
    QTabWidget pages;
    pages.resize(700, 500);
    auto *page = new QWidget;
    new QVBoxLayout(page);
    pages.addTab(page, QStringLiteral("Card User Transaction"));
    QStringList asked;
    // The tab asks its owner through these two callbacks. The first permits the look-up, and the
    // second only records the card, so no window opens.
    CardTransactionTab tab(station(), &pages, page,
        { .findCardEnabled = [] { return true; }, .showCardInfo = [&](const QString &card) { asked << card; } });
    tab.ReloadCardUsers();
    pages.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pages));

    TableGrid *grid = tab.dbgCardUser();
    QWidget *viewport = grid->viewport();
    // visualRect is in viewport coordinates, which is why the events go to the viewport and not to
    // the grid.
    const QPoint at = grid->visualRect(grid->model()->index(0, 1)).center();
    // Sends one mouse event at a time, so that the table can be moved between the first click and
    // the double click. sendEvent returns only after the event has been handled.
    const auto send = [&](QEvent::Type type) {
        // The buttons of a mouse event are those still down after it, so a release of the only
        // button carries none.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), QPointF(viewport->mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    // The shared table now stands on 0000000003. A tab that read the card from the table and not
    // from the clicked row would ask for that one.
    station().portalisDB().CardDBTable.last();
    send(QEvent::MouseButtonDblClick);
    send(QEvent::MouseButtonRelease);
    EXPECT_EQ(asked, QStringList { "0000000001" });
}

TEST_F(CardViewsTest, CardInformationOpensTheQuickSettingOrOffersToAddTheCard)
{
    // Each row leads to one outcome: the quick setting, the add form, or neither. An empty quickOn
    // or added means that the window in question must not open.
    const struct
    {
        const char *label;
        QString card;
        bool mayAdd;
        bool addFormThere;
        int answer; // 0: no question expected
        QString quickOn; // the row the quick setting opened on
        QString added; // the number the add form opened with
    } cases[] = {
        { "card on file", "0000000002", true, true, 0, "0000000002", "" },
        { "unknown, no add right", "12", false, true, 0, "", "" },
        { "unknown, add refused", "12", true, true, mrNo, "", "" },
        { "unknown, added", "12", true, true, mrYes, "", "0000000012" },
        { "unknown, no card user form yet", "12", true, false, 0, "", "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        whole.messages().clear();
        // The two values are opposites in every digit, so a check that looked at the wrong digit
        // would turn the outcomes round.
        station().rights().item(2, 2) = c.mayAdd ? QStringLiteral("00F0") : QStringLiteral("FF0F");
        QString quickOn, added;
        // The opener is not told the card it is for, so it notes where UserTable stands.
        // ShowCardInfo has to put the table on the card before it opens the quick setting.
        RegisterItemOpener(kQuickCardForm, [&](QWidget *, const QString &) {
            quickOn = station().portalisDB().UserTable.fieldByName(QStringLiteral("T_CARDNO")).asString();
            return true;
        });
        // Registrations last from one case to the next, so the case without an add form has to
        // replace the earlier one with an empty function.
        if (c.addFormThere)
            RegisterItemOpener(kCardUserForm, [&](QWidget *, const QString &card) {
                added = card;
                return true;
            });
        else
            RegisterItemOpener(kCardUserForm, {});
        // An answer is laid ready only where a question is expected.
        if (c.answer)
            whole.messages().answer(c.answer);

        // The number 12 is typed short on purpose: it has to reach the add form filled up with
        // zeros to ten digits, as 0000000012.
        ShowCardInfo(station(), nullptr, c.card);

        EXPECT_EQ(quickOn, c.quickOn);
        EXPECT_EQ(added, c.added);
        if (c.answer) {
            ASSERT_EQ(whole.messages().boxes().size(), 1u);
            EXPECT_TRUE(whole.messages().boxes()[0].question);
            EXPECT_EQ(whole.messages().boxes()[0].lines.Line1, "Error :");
            EXPECT_EQ(whole.messages().boxes()[0].lines.Line2, "No record found! Add to system?");
        } else {
            EXPECT_TRUE(whole.messages().boxes().empty());
        }
    }
}

TEST_F(CardViewsTest, LocateShowsWhereTheCardWasLastUsed)
{
    TCommSys &comm = station().comm();
    // The holder text has fixed columns: 59 characters for the name, 12 for the controller, 12 for
    // the door, 10 for the date and 8 for the time, 101 in all. One blank too few in any of them
    // would shift all that follow.
    const QString holder = QStringLiteral("Ann Lee").leftJustified(59);
    comm.AddCardHolder(
        QStringLiteral("0000000001"), holder + QStringLiteral("CTRL-A      Front Door  2024/03/0508:59:30"));
    // Padded to the full 101 characters, this holder has blank columns for the place and time,
    // which the window must show as "No record found!".
    comm.AddCardHolder(QStringLiteral("0000000002"), QStringLiteral("Bob Tan").leftJustified(101));
    writeCardPhoto(station(), QStringLiteral("0000000001"), Qt::red);
    QString pick;
    // Stands in for the list of card users: it returns at once with the card in pick, which the
    // test changes before each call.
    SetCardUserPicker([&](QWidget *, const QString &index, int tag, QString &card) {
        EXPECT_EQ(index, "I_CARDNO");
        EXPECT_EQ(tag, 0);
        card = pick;
        return true;
    });

    const struct
    {
        const char *card;
        const char *staff;
        const char *controller;
        const char *door;
        const char *at;
        bool photo;
    } shown[] = {
        { "0000000001", "Ann Lee", "CTRL-A      ", "Front Door  ", "2024/03/05 08:59:30", true },
        { "0000000002", "Bob Tan", "No record found!", "No record found!", "No record found!", false },
    };
    for (const auto &s : shown) {
        SCOPED_TRACE(s.card);
        pick = QLatin1String(s.card);
        bool seen = false;
        // Armed before LocateCardHolder, because the window is modal and the checks must run while
        // it is open. The flag seen proves that they did, as a window that never opened would
        // otherwise pass unnoticed.
        onNextModal<TLocateCardUserForm>([&](TLocateCardUserForm &form) {
            seen = true;
            EXPECT_EQ(form.windowTitle(), "Card User Information");
            EXPECT_EQ(form.pnlCardNo()->text(), s.card);
            EXPECT_EQ(form.pnlStaffN()->text(), s.staff);
            EXPECT_EQ(form.pnlContName()->text(), s.controller);
            EXPECT_EQ(form.pnlDrName()->text(), s.door);
            EXPECT_EQ(form.pnlDateTime()->text(), s.at);
            // The panel stays visible for a card without a photo; only the picture in it is
            // hidden.
            EXPECT_TRUE(form.PhotoPanel()->isVisible());
            EXPECT_EQ(form.PhotoImage()->isVisible(), s.photo);
            EXPECT_EQ(form.LocateCountdown(), TLocateCardUserForm::CountdownStart);
            form.reject();
        });
        LocateCardHolder(station(), nullptr, true);
        EXPECT_TRUE(seen);
    }

    // A card the card holder table does not hold: nothing is shown.
    pick = QStringLiteral("0000000003");
    bool seen = false;
    // No window is expected, so this only looks for one and closes it if it is there, or the call
    // below would wait on it.
    QTimer::singleShot(0, [&] {
        if (auto *form = qobject_cast<TLocateCardUserForm *>(QApplication::activeModalWidget())) {
            seen = true;
            form->reject();
        }
    });
    LocateCardHolder(station(), nullptr, true);
    // Lets the timer above fire even when no window ran an event loop. Without it, seen would be
    // false merely because nobody had looked, and the callback could run after seen is gone.
    QCoreApplication::processEvents();
    EXPECT_FALSE(seen);
}

// The name as long as the card user table holds it, shown whole.
TEST_F(CardViewsTest, TheLocateWindowShowsALongNameWhole)
{
    TLocateCardUserForm form(station());
    const QString name = QStringLiteral("WILHELMINA MARGARETHA VANDERWAL");
    form.SetCard(QStringLiteral("0000000002"), name, QString());
    // An hour between ticks, so the countdown cannot close the window while it is measured.
    form.Timer1()->setInterval(3600 * 1000);
    form.show();
    // The smallest size the window can take is the hardest case for the name.
    form.resize(form.minimumSize());
    QCoreApplication::processEvents();
    EXPECT_EQ(form.pnlStaffN()->text(), name);
    EXPECT_TRUE(ShowsWhole(form.pnlStaffN(), name));
    // W is among the widest letters, so 35 of them need far more room than the 31 characters of
    // the name above.
    EXPECT_TRUE(ShowsWhole(form.pnlStaffN(), QString(35, u'W')));
}

TEST_F(CardViewsTest, LocateAsksTheCardPickerForPhotosWhenTheyAreShown)
{
    // The application's own picker is used here, so the flag given to LocateCardHolder has to
    // travel all the way to the card list.
    InstallCardUserPicker();
    for (const bool showPhoto : { true, false }) {
        SCOPED_TRACE(showPhoto);
        bool seen = false;
        onNextModal<TFindSelectCardForm>([&](TFindSelectCardForm &picker) {
            seen = true;
            EXPECT_EQ(picker.pnlPhoto()->isVisible(), showPhoto);
            picker.reject();
        });
        LocateCardHolder(station(), nullptr, showPhoto);
        EXPECT_TRUE(seen);
    }
}

TEST_F(CardViewsTest, TheLocateWindowClosesItselfAfterItsCountdown)
{
    TLocateCardUserForm form(station());
    form.SetCard(QStringLiteral("0000000002"), QStringLiteral("Bob Tan"), QString());
    form.Timer1()->setInterval(3600 * 1000);
    form.show();
    ASSERT_TRUE(form.Timer1()->isActive());
    // The ticks are called directly. Fifty bring the bar down to 0 with the window still open, and
    // it takes one more to close it.
    for (int tick = 1; tick <= 50; ++tick)
        form.Timer1Timer();
    EXPECT_EQ(form.ProgressBar1()->value(), 0);
    EXPECT_TRUE(form.isVisible());
    form.Timer1Timer();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(CardViewsTest, ThePhotoWindowTakesPhotosOnlyWhileInUse)
{
    writeCardPhoto(station(), QStringLiteral("0000000001"), Qt::green);
    TOnlinePhotoForm form(station());
    form.setCountdownInterval(3600 * 1000);

    // Tag is still 0 here, so the window is not in use and must ignore the photo, leaving no
    // _OLPHO.BMP in the station folder either.
    form.ShowCardUserPhoto(QStringLiteral("0000000001"), QStringLiteral("Ann Lee  "));
    EXPECT_TRUE(form.PhotoImage()->isHidden());
    EXPECT_FALSE(QFile::exists(station().filePath(QStringLiteral("_OLPHO.BMP"))));

    form.Tag = 1;
    // The refused cards stand between two good ones. They must therefore clear the picture, the
    // texts and the file left by the first, and the last must bring them all back.
    const struct
    {
        const char *card;
        bool photo;
    } cases[] = {
        { "0000000001", true },
        { "0000000002", false }, // no photo file
        { "../PHOTO/_C0000000001", false }, // no card number
        { "0000000001", true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.card);
        // The name comes with trailing blanks, as a padded table field would give it, and is shown
        // without them.
        form.ShowCardUserPhoto(QLatin1String(c.card), QStringLiteral("Ann Lee  "));
        EXPECT_EQ(!form.PhotoImage()->isHidden(), c.photo);
        EXPECT_EQ(form.CardNo()->text(), c.photo ? "0000000001" : "");
        EXPECT_EQ(form.CardName()->text(), c.photo ? "Ann Lee" : "");
        EXPECT_EQ(QFile::exists(station().filePath(QStringLiteral("_OLPHO.BMP"))), c.photo);
    }
}

TEST_F(CardViewsTest, ACardTransactionOpensThePhotoWindowOnlyForTheCodesThatOpenIt)
{
    writeCardPhoto(station(), QStringLiteral("0000000001"), Qt::green);
    const struct
    {
        bool autoDisplay;
        const char *code;
        bool opens;
    } cases[] = {
        { true, "Ca", true },
        { true, "Dm", true },
        { true, "Sa", false },
        { false, "Ca", false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.autoDisplay ? " auto" : " manual"));
        station().globals().AutoPhotoDisplay = c.autoDisplay;
        // A new window for each case, so that Tag starts at 0 and an earlier case cannot leave it
        // in use.
        TOnlinePhotoForm form(station());
        form.setCountdownInterval(3600 * 1000);
        form.TakeCardTransaction(QLatin1String(c.code), QStringLiteral("0000000001"), QStringLiteral("Ann Lee  "));
        EXPECT_EQ(form.isVisible(), c.opens);
        EXPECT_EQ(form.Tag, c.opens ? 1 : 0);
        // Only a window in use takes the photo.
        EXPECT_EQ(form.CardNo()->text(), c.opens ? "0000000001" : "");
    }

    // The operator's "Online Photo": in use and shown, whatever the setting.
    station().globals().AutoPhotoDisplay = false;
    TOnlinePhotoForm form(station());
    form.ShowInUse();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Tag, 1);
    // The code Sa does not open the window, as seen above, but one already in use takes the photo
    // and name of any such transaction.
    form.TakeCardTransaction(QStringLiteral("Sa"), QStringLiteral("0000000001"), QStringLiteral("Ann Lee  "));
    EXPECT_EQ(form.CardName()->text(), "Ann Lee");
}

TEST_F(CardViewsTest, AClickOnThePhotoShowsAndHidesTheCardsSmsMessage)
{
    TPortalisDB &db = station().portalisDB();
    db.CreateSMSTable(db.SMSTable, QStringLiteral("Kx7SMS"), true);
    db.OpenSMSTable();
    db.SMSTable.append();
    // The name matches T_SMSDATA of the first card user, which is how the message is found from
    // the card.
    db.SMSTable.fieldByName(QStringLiteral("T_NAME")).setAsString(QStringLiteral("MSG1"));
    db.SMSTable.fieldByName(QStringLiteral("T_DESC")).setAsString(QStringLiteral("Please see the guard"));
    db.SMSTable.post();
    db.CloseSMSTable();
    writeCardPhoto(station(), QStringLiteral("0000000001"), Qt::green);
    // The second card gets a photo too, so that its click fails to show a message for want of the
    // message, not for want of a picture.
    writeCardPhoto(station(), QStringLiteral("0000000002"), Qt::green);
    TOnlinePhotoForm form(station());
    form.Tag = 1;

    form.ShowCardUserPhoto(QStringLiteral("0000000002"), QStringLiteral("Bob Tan"));
    form.PhotoImageClick();
    EXPECT_FALSE(form.SMSShown());
    EXPECT_EQ(form.height(), TOnlinePhotoForm::BaseHeight);

    form.ShowCardUserPhoto(QStringLiteral("0000000001"), QStringLiteral("Ann Lee"));
    form.PhotoImageClick();
    EXPECT_TRUE(form.SMSShown());
    EXPECT_FALSE(form.Memo1()->isHidden());
    EXPECT_EQ(form.Memo1()->toPlainText(), "Please see the guard");
    // The message adds 80 pixels to the height, and the second click has to take the same 80 away
    // again.
    EXPECT_EQ(form.height(), TOnlinePhotoForm::BaseHeight + 80);
    form.PhotoImageClick();
    EXPECT_FALSE(form.SMSShown());
    EXPECT_TRUE(form.Memo1()->isHidden());
    EXPECT_EQ(form.height(), TOnlinePhotoForm::BaseHeight);
}

// A photo larger than the screen, and a window left near the screen's corner:
// the photo fills the window, which stays inside the screen.
TEST_F(CardViewsTest, ThePhotoWindowStaysInsideTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The last case puts the window's corner 60 pixels left of and 40 above the screen's corner,
    // so most of it starts off the screen and it has to move.
    const struct
    {
        const char *name;
        QSize photo;
        QPoint at;
    } cases[] = {
        { "a small photo", QSize(120, 160), area.topLeft() },
        { "a photo larger than the screen", area.size() + QSize(800, 400), area.topLeft() },
        { "near the bottom right corner", QSize(120, 160), area.bottomRight() - QPoint(60, 40) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The format is given by name, because Qt cannot tell a bitmap from the ending .CDC.
        ASSERT_TRUE(solidImage(Qt::green, c.photo.width(), c.photo.height())
                        .save(station().filePath(QStringLiteral("PHOTO/_C0000000001.CDC")), "BMP"));
        TOnlinePhotoForm form(station());
        form.setCountdownInterval(3600 * 1000);
        form.move(c.at);
        form.ShowInUse();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.ShowCardUserPhoto(QStringLiteral("0000000001"), QStringLiteral("Ann Lee"));
        QCoreApplication::processEvents();
        // frameGeometry counts the title bar and borders, so these must lie within the screen as
        // well.
        EXPECT_TRUE(area.contains(form.frameGeometry()))
            << form.frameGeometry().x() << "," << form.frameGeometry().y() << " " << form.frameGeometry().width() << "x"
            << form.frameGeometry().height();
        ASSERT_FALSE(form.PhotoImage()->isHidden());
        // The photo as drawn: green in the middle of its place.
        const QImage shot = form.PhotoImage()->grab().toImage();
        // Only the centre is tested, since a picture scaled with its proportions kept may leave
        // bars at the sides.
        EXPECT_EQ(shot.pixelColor(shot.rect().center()), QColor(Qt::green));
    }
}

// Every window that shows a card user's photo draws it scaled to fit its
// place, its proportions kept, in the middle: a portrait, a wide picture and
// one larger than the screen.
TEST_F(CardViewsTest, EveryWindowThatShowsAPhotoDrawsItToFitWithItsProportions)
{
    InstallCardUserPicker();
    const QString card = QStringLiteral("0000000001");
    const QString file = station().filePath(QStringLiteral("PHOTO/_C0000000001.CDC"));
    // Each entry opens its window in its own way and passes the widget holding the photo to check
    // while the window is still alive. An ASSERT that fails inside an entry leaves that function
    // only, and the loop goes on.
    const struct
    {
        const char *name;
        // Shows card's photo and checks it with check, in the window's own place.
        std::function<void(const std::function<void(QWidget *)> &check)> show;
    } windows[] = {
        { "online photo",
            [&](const auto &check) {
                TOnlinePhotoForm form(station());
                form.setCountdownInterval(3600 * 1000);
                form.ShowInUse();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
                form.ShowCardUserPhoto(card, QStringLiteral("Ann Lee"));
                QCoreApplication::processEvents();
                check(form.PhotoImage());
            } },
        { "locate",
            [&](const auto &check) {
                TLocateCardUserForm form(station());
                form.SetCard(card, QStringLiteral("Ann Lee"), QString());
                form.Timer1()->setInterval(3600 * 1000);
                form.show();
                QCoreApplication::processEvents();
                check(form.PhotoImage());
            } },
        { "card quick setting",
            [&](const auto &check) {
                // The quick setting shows the card on which UserTable stands, so the table is put
                // on the first user, the one whose photo file is written below.
                station().portalisDB().UserTable.first();
                TfrmQInfoCard form(station());
                form.show();
                QCoreApplication::processEvents();
                check(form.imgPhoto());
            } },
        { "card user list",
            [&](const auto &check) {
                // The card list is modal, so the check runs from within it. Without seen, a list
                // that never opened would count as a pass.
                bool seen = false;
                onNextModal<TFindSelectCardForm>([&](TFindSelectCardForm &picker) {
                    seen = true;
                    QCoreApplication::processEvents();
                    check(picker.imgPhoto());
                    picker.reject();
                });
                LocateCardHolder(station(), nullptr, true);
                EXPECT_TRUE(seen);
            } },
    };
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    for (const QSize photo : { QSize(300, 400), QSize(640, 160), screen + QSize(800, 400) }) {
        // The same file is written over for each size. Every entry makes its window anew, so each
        // reads the picture of the present size.
        ASSERT_TRUE(solidImage(Qt::green, photo.width(), photo.height()).save(file, "BMP"));
        for (const auto &w : windows) {
            SCOPED_TRACE(
                std::string(w.name) + " " + std::to_string(photo.width()) + "x" + std::to_string(photo.height()));
            w.show([&](QWidget *image) {
                ASSERT_FALSE(image->isHidden());
                ExpectPhotoDrawnToFit(image, photo, Qt::green);
            });
        }
    }
}

// A photo much taller than wide leaves room beside it in the card user
// list's photo panel: there the panel shows its background, not its "No
// Photo" caption.
TEST_F(CardViewsTest, TheCardUserListShowsNoCaptionBesideAPhoto)
{
    InstallCardUserPicker();
    ASSERT_TRUE(
        solidImage(Qt::green, 60, 400).save(station().filePath(QStringLiteral("PHOTO/_C0000000001.CDC")), "BMP"));
    bool seen = false;
    onNextModal<TFindSelectCardForm>([&](TFindSelectCardForm &picker) {
        seen = true;
        QCoreApplication::processEvents();
        auto *panel = qobject_cast<QLabel *>(picker.pnlPhoto());
        ASSERT_NE(panel, nullptr);
        // Without a photo the caption is rightly visible, so the comparison below would say
        // nothing about the room beside one.
        ASSERT_FALSE(picker.imgPhoto()->photo().isNull());
        // The panel is drawn once with its caption and once with the text removed. If the two
        // pictures are the same, no part of the caption showed beside the photo.
        const QImage shown = panel->grab().toImage();
        const QString caption = panel->text();
        // With an empty caption both pictures would be equal whatever the panel drew.
        EXPECT_FALSE(caption.isEmpty());
        panel->setText(QString());
        EXPECT_EQ(shown, panel->grab().toImage()) << "the caption shows beside the photo";
        panel->setText(caption);
        picker.reject();
    });
    LocateCardHolder(station(), nullptr, true);
    EXPECT_TRUE(seen);
}

TEST_F(CardViewsTest, TheShellRegistersTheQuickSettingOnTheCardFound)
{
    RegisterShellForms();
    // The fixture's destructor does not name this opener, so it is taken back here. The guard runs
    // even when a failed ASSERT ends the test early.
    const auto unregister = qScopeGuard([] { UnregisterOpener(QStringLiteral("sbFindCard")); });
    EXPECT_TRUE(OpenerRegistered(QStringLiteral("sbFindCard")));
    QString shown;
    onNextModal<TfrmQInfoCard>([&](TfrmQInfoCard &form) {
        EXPECT_EQ(form.windowTitle(), "Card User Setting");
        shown = form.findChild<QLineEdit *>(QStringLiteral("edtCardNo"))->text();
        form.bbnClose()->click();
    });
    ShowCardInfo(station(), nullptr, QStringLiteral("0000000002"));
    EXPECT_EQ(shown, "0000000002");
    // UserTable still stands on the card found after the window has closed.
    EXPECT_EQ(station().portalisDB().UserTable.fieldByName(QStringLiteral("T_CARDNO")).asString(), "0000000002");
}

} // namespace
