// The online and alarm lists: their shape and headers, the alarm title, the
// drawing of rows and header, the card look-up from a row, and the
// acknowledgement with the "Sl" that comes back through the live queue.

#include "LiveTestDoubles.h"
#include "ScriptedMessageService.h"
#include "ShellTestSupport.h"
#include "TempStation.h"

#include "shell/LiveIntake.h"
#include "shell/LiveListDelegate.h"
#include "shell/LiveListHeader.h"
#include "shell/LiveMonitor.h"
#include "shell/LiveTransactionGrid.h"
#include "shell/LiveTransactionModel.h"
#include "store/Globals.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Drives a LiveMonitor against scripted doubles and checks what comes out in models, palettes,
// painted images and recorded calls. Records enter directly through AddOnline and AddAlarm, or are
// pushed into comm and drained by intake, which passes them on to the same monitor. The monitor
// asks the fixture through hooks, so a test steers it by changing running and findCard and reads
// the effect in soundStops and cardsShown. Mouse tests must go through shownGrid first, because a
// row has a place to click once the grid is laid out. The painting tests need no window: they run
// the delegate on an image.
class LiveMonitorTest : public ::testing::Test
{
protected:
    // Starts with rights "000" and findCard false, so a card look-up is refused until a test opens
    // one of the two ways. Both lists are cleared here, which leaves one empty row in each.
    LiveMonitorTest()
    {
        CurrentUser().userId = QStringLiteral("TARVIN");
        CurrentUser().item(2, 2) = QStringLiteral("000");
        // The hooks are positional: is monitoring running, stop the sound, may cards be looked up,
        // show this card. They capture the fixture and read its members when called, so a test can
        // change running or findCard after this point and the monitor sees the new value.
        monitor.setHooks({ [this] { return running; }, [this] { ++soundStops; }, [this] { return findCard; },
            [this](const QString &card) { cardsShown << card; } });
        monitor.ClearOnlineList();
        monitor.ClearAlarmList();
    }

    // The online grid on screen (offscreen), so that rows have places.
    LiveTransactionGrid &shownGrid()
    {
        // The wait is an EXPECT because this function returns a value, and the ASSERT macros of
        // gtest can be used only in void functions. The fixed size leaves room for the few rows
        // these tests add.
        LiveTransactionGrid &grid = *monitor.OnlineTransactionScreen();
        grid.resize(1000, 400);
        grid.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid, kHangBoundMs));
        return grid;
    }

    void doubleClickRow(int row)
    {
        // The grid is shown before the row's rectangle is asked for. visualRect answers in
        // viewport coordinates, so the events go to the viewport and not to the grid itself.
        LiveTransactionGrid &grid = shownGrid();
        doubleClick(
            grid.viewport(), grid.visualRect(grid.model()->index(row, LiveTransactionModel::DateColumn)).center());
    }

    // The events of a double click, sent straight to the widget: QTest's
    // double click goes through the platform's double-click detection, which
    // depends on the clicks that came before.
    static void doubleClick(QWidget *widget, QPoint at)
    {
        // Both positions describe the same point, as a real mouse event would carry them.
        const QPointF local(at);
        const QPointF global(widget->mapToGlobal(at));
        for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                 QEvent::MouseButtonRelease }) {
            // The held buttons are the state after the event: a release of the left button leaves
            // none down, while a press or double click has the left one down.
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, local, global, Qt::LeftButton, held, Qt::NoModifier);
            // sendEvent delivers before it returns, so the event may live on the stack and the
            // caller can check the result straight away.
            QApplication::sendEvent(widget, &event);
        }
    }

    // Reads the colour from the title's palette, not from pixels, so the title need not be on
    // screen.
    QColor alarmTitleColour() const { return monitor.AlarmTitle()->palette().color(QPalette::Window); }

    // The order of these members matters. monitor is built from comm, and intake from comm,
    // outputs, monitor and window, so each must be declared after what it refers to; destruction
    // then runs the other way round.
    TempStation station;
    ScriptedMessageService boxes;
    ScriptedCommLink comm;
    RecordingOutputs outputs;
    RecordingWindow window;
    LiveMonitor monitor { comm };
    LiveIntake intake { comm, outputs, monitor, window };
    bool running = true;
    bool findCard = false;
    int soundStops = 0;
    QStringList cardsShown;
};

TEST_F(LiveMonitorTest, BothGridsHaveTheTenTranslatedColumnsAndOneEmptyRow)
{
    // The translator puts marks round what it translates, so "<Date>" proves that a header went
    // through translation. The constructor cleared the lists before it existed, hence the second
    // clearing with it in place.
    const MarkingTranslator translator;
    monitor.ClearOnlineList();
    monitor.ClearAlarmList();
    const QStringList headers { "<Date>", "<Time>", "<Controller Name>", "<Door Name>", "<Bus>", "<Addr>", "<Door>",
        "<Card No>", "<Card Name>", "<Transactions>" };
    // Lower bounds, not exact widths: "<Bus>" in a column set to 30 may need more in the font of
    // the machine that runs the test.
    const QList<int> widths { 65, 55, 80, 80, 30, 30, 30, 70, 140, 200 };
    for (LiveTransactionGrid *grid : { monitor.OnlineTransactionScreen(), monitor.OnlineAlarmMonitor() }) {
        SCOPED_TRACE(grid->objectName().toStdString());
        QStringList shownHeaders;
        QList<int> shownWidths;
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            shownHeaders << grid->model()->headerData(c, Qt::Horizontal).toString();
            shownWidths << grid->horizontalHeader()->sectionSize(c);
        }
        EXPECT_EQ(shownHeaders, headers);
        // The set widths, widened where the font needs more for a header or a value.
        const QFontMetrics headerFont(grid->horizontalHeader()->font());
        for (int c = 0; c < 10; ++c) {
            EXPECT_GE(shownWidths[c], widths[c]) << c;
            // A header must fit with 2 pixels to spare, so that it is not cut off.
            EXPECT_LE(headerFont.horizontalAdvance(shownHeaders[c]) + 2, shownWidths[c]) << c;
        }
        // An ASSERT, since the loop below reads row 0 and would mean nothing without it.
        ASSERT_EQ(grid->model()->rowCount(), 1);
        for (int c = 0; c < 10; ++c)
            EXPECT_EQ(grid->model()->index(0, c).data().toString(), QString());
    }
    EXPECT_EQ(monitor.OnlineTransactionScreen()->selectionBehavior(), QAbstractItemView::SelectRows);
}

TEST_F(LiveMonitorTest, ARowShowsItsEntryWithTheCodeInTheTransactionColumn)
{
    const MarkingTranslator translator;
    // The first record takes the place of the empty row and is therefore read at row 0. Of the ten
    // values just the description comes back marked: names such as "Lobby" are data and stay as
    // they are, and the code is put in front in brackets, giving "(Ca) <Description of Ca>".
    monitor.AddOnline(liveRecord(QStringLiteral("Ca")));
    QStringList row;
    for (int c = 0; c < 10; ++c)
        row << monitor.OnlineList().index(0, c).data().toString();
    EXPECT_EQ(row,
        QStringList({ "2005/03/01", "08:15:30", "Lobby", "MainDoor", "01", "03", "05", "1234567890", "GUARD",
            "(Ca) <Description of Ca>" }));
}

TEST_F(LiveMonitorTest, AlarmTitleTurnsRedWithAnAlarmAndBackWhenTheListIsCleared)
{
    // Taken before the alarm, so that the return to normal is compared with the real starting
    // colour.
    const QColor normal = alarmTitleColour();
    EXPECT_EQ(normal, QApplication::palette().color(QPalette::Button));
    monitor.AddAlarm(liveRecord(QStringLiteral("Ag")));
    EXPECT_EQ(alarmTitleColour(), QColor(255, 0, 0));
    EXPECT_EQ(monitor.AlarmCount(), 1);
    monitor.ClearAlarmList();
    EXPECT_EQ(alarmTitleColour(), normal);
    EXPECT_EQ(monitor.AlarmCount(), 0);
    // The count and the rows differ on a cleared list: AlarmCount is 0 while the model still shows
    // its one empty row.
    EXPECT_EQ(monitor.AlarmList().rowCount(), 1);
}

// The delegate painted into an image, its text without antialiasing so that
// text pixels have the text colour exactly.
QImage paintCell(const QModelIndex &index, bool current)
{
    // White is none of the expected colours, so a pixel that the delegate leaves unpainted shows
    // up in the checks. The format has no alpha, which keeps the comparison of colours exact.
    QImage image(120, 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    option.font = QApplication::font();
    option.font.setStyleStrategy(QFont::NoAntialias);
    // The selected state is what tells the delegate that the row is the current one.
    option.state = QStyle::State_Enabled | (current ? QStyle::State_Selected : QStyle::State_None);
    LiveListDelegate delegate;
    QPainter painter(&image);
    delegate.paint(&painter, option, index);
    return image;
}

int pixelsOf(const QImage &image, const QColor &colour)
{
    // Adds the comparison itself, 1 for an exact match and 0 otherwise. A cell of paintCell has
    // 120 x 24 = 2880 pixels, which is the result for a cell of a single colour.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

TEST_F(LiveMonitorTest, RowsAreDrawnInTheColourOfTheirClass)
{
    struct Case
    {
        const char *code;
        QColor text;
    };
    // The order counts: records are added in this order, and the loop below uses the same number
    // for the case and its row.
    const Case cases[] = {
        { "Ca", QColor(0, 255, 0) }, // normal: lime
        { "Cc", QColor(0, 255, 255) }, // warning: aqua
        { "x60", QColor(0, 255, 255) }, // an error code is a warning
        { "Ag", QColor(255, 0, 0) }, // alarm: red
    };
    for (const Case &c : cases)
        monitor.AddOnline(liveRecord(QString::fromLatin1(c.code)));
    for (int row = 0; row < int(std::size(cases)); ++row) {
        SCOPED_TRACE(cases[row].code);
        for (bool current : { false, true }) {
            // The time is the same "08:15:30" in all the rows, so the drawings differ by colour
            // alone.
            const QImage image = paintCell(monitor.OnlineList().index(row, LiveTransactionModel::TimeColumn), current);
            // A current alarm row turns round (red on blue does not read).
            const bool turned = current && cases[row].text == QColor(255, 0, 0);
            // Three outcomes: a row that is not current is black, a current one is blue, and a
            // current alarm is red with black text. So "Ca" goes from lime on black to lime on
            // blue, while "Ag" goes from red on black to black on red.
            const QColor background = turned ? cases[row].text : current ? QColor(0, 0, 255) : QColor(0, 0, 0);
            const QColor text = turned ? QColor(0, 0, 0) : cases[row].text;
            // The text starts 2 pixels in: the first two rows and columns are background.
            for (int i = 0; i < 2; ++i) {
                EXPECT_EQ(image.pixelColor(i, image.height() / 2), background);
                EXPECT_EQ(image.pixelColor(image.width() / 4, i), background);
            }
            // The far corner shows that the background fills the cell to its edge.
            EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), background);
            // More than a few stray pixels, yet few enough to hold for any usual font.
            EXPECT_GT(pixelsOf(image, text), 10);
            EXPECT_GE(LiveListDelegate::Contrast(text, background), LiveListDelegate::ReadableContrast);
            for (const Case &other : cases) {
                // Colours of other classes must be absent. Those equal to the row's own are passed
                // over, since "Cc" and "x60" are both aqua and would otherwise fail each other.
                if (other.text != cases[row].text && other.text != background) {
                    EXPECT_EQ(pixelsOf(image, other.text), 0) << other.code;
                }
            }
        }
    }
}

TEST_F(LiveMonitorTest, AnEmptyRowIsBlackAndTheDoorLeftOpenSettingColoursDe)
{
    // The list still has the empty row from the constructor. Every pixel must be black, so the
    // white fill has to be covered completely.
    const QImage empty = paintCell(monitor.OnlineList().index(0, 0), false);
    EXPECT_EQ(pixelsOf(empty, Qt::black), empty.width() * empty.height());
    monitor.AddOnline(liveRecord(QStringLiteral("De")));
    // The same index is painted before and after the setting changes, without adding the record
    // again. Aqua turning to red shows that the colour is worked out at drawing time, not stored
    // with the row.
    const QModelIndex de = monitor.OnlineList().index(0, LiveTransactionModel::TimeColumn);
    EXPECT_GT(pixelsOf(paintCell(de, false), QColor(0, 255, 255)), 10);
    Globals().DoorLeftOpenAlarm = true;
    EXPECT_GT(pixelsOf(paintCell(de, false), QColor(255, 0, 0)), 10);
}

TEST_F(LiveMonitorTest, TheHeaderIsSilverWithARaisedEdge)
{
    LiveTransactionGrid &grid = shownGrid();
    QHeaderView *header = grid.horizontalHeader();
    ASSERT_NE(qobject_cast<LiveListHeader *>(header), nullptr);
    // The first and the last section, where an edge is most easily lost.
    for (int section : { 0, 9 }) {
        SCOPED_TRACE(section);
        // The grid is no wider than the screen: the section is scrolled into view.
        grid.scrollTo(grid.model()->index(0, section));
        const QImage image = header->grab().toImage();
        // Asked for after the scrolling, because the position is relative to the viewport and
        // moves with it. The right edge is the last pixel inside: a section at 0 that is 65 wide
        // ends at 64.
        const int left = header->sectionViewportPosition(section);
        const int right = left + header->sectionSize(section) - 1;
        const int bottom = header->height() - 1;
        const int middle = header->height() / 2;
        // Ten pixels in, to stay clear of the corner where the light and dark edges meet.
        EXPECT_EQ(image.pixelColor(left + 10, 0), QColor(255, 255, 255)); // top
        EXPECT_EQ(image.pixelColor(left, middle), QColor(255, 255, 255)); // left
        EXPECT_EQ(image.pixelColor(right, middle), QColor(128, 128, 128)); // right
        EXPECT_EQ(image.pixelColor(left + 10, bottom), QColor(128, 128, 128)); // bottom
        EXPECT_EQ(image.pixelColor(right - 3, middle), QColor(192, 192, 192)); // face
        EXPECT_EQ(image.pixelColor(left + 1, 1), QColor(192, 192, 192));
    }
}

TEST_F(LiveMonitorTest, DoubleClickOrEnterOnACardRowLooksTheCardUp)
{
    struct Case
    {
        const char *name;
        OnlineTransactionRecord record;
        bool shown;
    };
    // Records that liveRecord leaves unedited carry the card 1234567890, so "Cf", "x60" and "Ag"
    // are refused for their code and not for lack of a number. The edited "Ca" records test the
    // card itself: padding is accepted, letters and blanks are not.
    const Case cases[] = {
        { "unknown card, ten digits", liveRecord(QStringLiteral("Cc")), true },
        { "valid card, padded", liveRecord(QStringLiteral("Ca"), "08:15:30", [](auto &r) { r.Card = " 00042 "; }),
            true },
        { "lift access", liveRecord(QStringLiteral("Ii")), true },
        { "reset anti-passback: no card code", liveRecord(QStringLiteral("Cf")), false },
        { "card with letters", liveRecord(QStringLiteral("Ca"), "08:15:30", [](auto &r) { r.Card = "12AB56"; }),
            false },
        { "no card", liveRecord(QStringLiteral("Ca"), "08:15:30", [](auto &r) { r.Card = "  "; }), false },
        { "error code", liveRecord(QStringLiteral("x60")), false },
        { "door alarm", liveRecord(QStringLiteral("Ag")), false },
    };
    // Opens the look-up for the whole test, so a refusal can come only from the row.
    findCard = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        monitor.ClearOnlineList();
        monitor.AddOnline(liveRecord(QStringLiteral("Sa"))); // a row before it
        monitor.AddOnline(c.record);
        // The card is handed over trimmed: " 00042 " arrives as "00042", with its leading zeros
        // kept.
        const QStringList expected = c.shown ? QStringList { c.record.Card.trimmed() } : QStringList();
        cardsShown.clear();
        doubleClickRow(1);
        EXPECT_EQ(cardsShown, expected) << "double click";
        // Emptied between the two ways in, so that each has to produce the card by itself.
        cardsShown.clear();
        monitor.OnlineTransactionScreen()->SelectRow(1);
        QTest::keyClick(monitor.OnlineTransactionScreen(), Qt::Key_Return);
        EXPECT_EQ(cardsShown, expected) << "Enter";
    }
}

TEST_F(LiveMonitorTest, TheHeaderAnEmptyRowAndTheAlarmListOpenNoCard)
{
    // With the look-up allowed, an empty result cannot be put down to missing rights.
    findCard = true;
    LiveTransactionGrid &grid = shownGrid();
    doubleClickRow(0); // the one empty row
    // Row 0 now holds a card that would open from the grid, which gives the double click on the
    // header something to get wrong.
    monitor.AddOnline(liveRecord(QStringLiteral("Cc")));
    doubleClick(grid.horizontalHeader()->viewport(), QPoint(20, 5));
    monitor.AddAlarm(liveRecord(QStringLiteral("Cc")));
    LiveTransactionGrid &alarms = *monitor.OnlineAlarmMonitor();
    alarms.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&alarms, kHangBoundMs));
    alarms.SelectRow(0);
    QTest::keyClick(&alarms, Qt::Key_Return);
    // One check for all three attempts, as nothing empties cardsShown in between.
    EXPECT_EQ(cardsShown, QStringList());
}

TEST_F(LiveMonitorTest, TheCardLookUpNeedsTheFindButtonOrTheCardRight)
{
    monitor.AddOnline(liveRecord(QStringLiteral("Cc")));
    struct Case
    {
        bool findCardEnabled;
        const char *rights;
        bool shown;
    };
    // Without the find button the third digit decides: "FF0" is refused although the other two are
    // full, and "001" is enough. An empty string counts as no right. The last case shows that the
    // button suffices with "000".
    const Case cases[] = {
        { false, "000", false },
        { false, "FF0", false },
        { false, "00a", false }, // rights digits are upper case
        { false, "", false },
        { false, "001", true },
        { false, "00F", true },
        { true, "000", true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rights);
        // Both conditions are set anew for each case and take effect at once, because they are
        // read at the double click.
        findCard = c.findCardEnabled;
        CurrentUser().item(2, 2) = QString::fromLatin1(c.rights);
        cardsShown.clear();
        doubleClickRow(0);
        EXPECT_EQ(cardsShown.size(), c.shown ? 1 : 0);
    }
}

TEST_F(LiveMonitorTest, AcknowledgementRecordsSlThenStopsTheSound)
{
    // While monitoring is not running, the button must not record anything.
    running = false;
    monitor.sbAcknow()->click();
    EXPECT_EQ(comm.acknowledgements, QStringList());

    running = true;
    monitor.sbAcknow()->click();
    EXPECT_EQ(comm.acknowledgements, QStringList({ "TARVIN" }));
    EXPECT_EQ(soundStops, 0); // only after the pause
    // Runs the event loop until the delayed stop has happened, and gives up after the bound
    // instead of hanging.
    EXPECT_TRUE(QTest::qWaitFor([&] { return soundStops == 1; }, kHangBoundMs));
}

TEST_F(LiveMonitorTest, AnAcknowledgedAlarmEmptiesTheAlarmListWhenTheSlComesBack)
{
    // The double sends "Sl" back only if both flags are set, and it resets alarmPending when it
    // does.
    comm.echoAcknowledgement = true;
    comm.alarmPending = true;
    comm.push(liveRecord(QStringLiteral("Ag"), QStringLiteral("08:15:30")));
    comm.push(liveRecord(QStringLiteral("Dd"), QStringLiteral("08:15:31")));
    // A single timer step takes both records off the queue.
    intake.OnlineTimerTimer();
    ASSERT_EQ(monitor.AlarmCount(), 2);
    // Both records name bus 01, unit 03 and reader 05, and the flags are kept as a set, so one
    // door stands for the two alarms.
    ASSERT_EQ(comm.doorAlarms.size(), 1u);
    ASSERT_EQ(alarmTitleColour(), QColor(255, 0, 0));

    monitor.sbAcknowClick();
    // The click has put "Sl" into the queue, but the lists change when the next timer step reads
    // it.
    EXPECT_EQ(monitor.AlarmCount(), 2); // nothing until it comes back
    intake.OnlineTimerTimer();
    // The online list keeps its history: "Ag", "Dd" and now "Sl" at index 2. Just the alarm list
    // is emptied.
    EXPECT_EQ(monitor.OnlineCount(), 3);
    EXPECT_EQ(monitor.OnlineList().Entry(2).Code, QStringLiteral("Sl"));
    EXPECT_EQ(monitor.AlarmCount(), 0);
    EXPECT_EQ(monitor.AlarmList().rowCount(), 1);
    EXPECT_EQ(alarmTitleColour(), QApplication::palette().color(QPalette::Button));
    EXPECT_TRUE(comm.doorAlarms.empty());
    EXPECT_TRUE(window.calls.contains(QStringLiteral("top panel")));

    // With no alarm pending nothing is stored, so nothing comes back.
    monitor.sbAcknowClick();
    // The first acknowledgement reset alarmPending, so the queue is empty here and the count stays
    // at 3.
    intake.OnlineTimerTimer();
    EXPECT_EQ(monitor.OnlineCount(), 3);
}

} // namespace
