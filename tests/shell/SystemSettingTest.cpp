// The system settings form driven through its controls on a temporary
// station: the save and show round trip, the task dates a save empties,
// Cancel, the modes and what each enables, the bus 1 port check, stored
// values the form does not know, the Modify right, the time prompt, the logo
// and the report read back from its PDF. Then, on a started main window, what
// the window applies once the form has closed.

#include "HangBound.h"
#include "ReportTestSupport.h"
#include "ScriptedMessageService.h"
#include "StartupStation.h"
#include "TempStation.h"

#include "shell/MainMenu.h"
#include "shell/ShellForms.h"
#include "shell/TfrmSysSet.h"
#include "store/Globals.h"
#include "store/StationTable.h"
#include "ui/OpenerRegistry.h"
#include "ui/ReportPreview.h"
#include "ui/TGetTimeForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

const Row kStored {
    { "T_COMP", "Acme Locks" },
    { "T_COMPLOGO", "N" },
    { "T_BEEP", "1" },
    { "T_FLRPLAN", "Y" },
    { "T_PORT", "1" },
    { "T_BAUD", "9600" },
    { "T_PORT1", "2" },
    { "T_BAUD1", "4800" },
    { "T_MODEM", "3" },
    { "T_USERDEF1", "Locker" },
    { "T_USERDEF2", "Car Plate" },
    { "T_PHOTO", "Y" },
    { "T_APHDISP", "Y" },
    { "T_ATREXFLAG", "Y" },
    { "T_ATREXDATE", "20240301" },
    { "T_ATREXTIME", "06:30" },
    { "T_ACDEXFLAG", "N" },
    { "T_ACDEXDATE", "20240302" },
    { "T_ACDEXTIME", "07:00" },
    { "T_ACDIMFLAG", "Y" },
    { "T_ACDIMDATE", "20240303" },
    { "T_ACDIMTIME", "08:00" },
    { "T_ACDIMPATH", "/data/cards.txt" },
};

// What the controls show, under the field each one edits.
const Row kStoredShown {
    { "T_COMP", "Acme Locks" },
    { "T_COMPLOGO", "No" },
    { "T_BEEP", "Continuous Beep" },
    { "T_FLRPLAN", "Yes" },
    { "T_PORT", "Serial Com. Port 1" },
    { "T_BAUD", "9600" },
    { "T_PORT1", "Serial Com. Port 2" },
    { "T_BAUD1", "4800" },
    { "T_MODEM", "Serial Com. Port 3" },
    { "T_USERDEF1", "Locker" },
    { "T_USERDEF2", "Car Plate" },
    { "T_PHOTO", "Yes" },
    { "T_APHDISP", "ticked" },
    { "T_ATREXFLAG", "ticked" },
    { "T_ATREXTIME", "06:30" },
    { "T_ACDEXFLAG", "" },
    { "T_ACDEXTIME", "07:00" },
    { "T_ACDIMFLAG", "ticked" },
    { "T_ACDIMTIME", "08:00" },
    { "T_ACDIMPATH", "/data/cards.txt" },
};

Row with(Row row, const Row &changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it)
        row[it.key()] = it.value();
    return row;
}

// As the operator picks an item.
void choose(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

void type(QLineEdit *edit, const QString &text)
{
    edit->clear();
    QTest::keyClicks(edit, text);
}

// Clicks a time button and answers the prompt; gives what the prompt was preset to.
QString pickTime(QPushButton *button, int hour, int minute)
{
    QString preset = QStringLiteral("not shown");
    onNextModal<TGetTimeForm>([&](TGetTimeForm &prompt) {
        preset = QString::asprintf("%02d:%02d", prompt.HH()->value(), prompt.MM()->value());
        prompt.HH()->setValue(hour);
        prompt.MM()->setValue(minute);
        prompt.findChild<QPushButton *>(QStringLiteral("bbnOK"))->click();
    });
    button->click();
    return preset;
}

class SysSetFormTest : public ::testing::Test
{
protected:
    SysSetFormTest()
    {
        db().CheckParamTable();
        db().OpenParamTable();
        setParams(kStored);
        station.station().rights().item(1, 1) = QStringLiteral("F");
        station.station().globals().SecondBusState = 2;
        // The notice of the table just made.
        boxes.clear();
    }

    TPortalisDB &db() { return station.station().portalisDB(); }

    void setParams(const Row &fields)
    {
        StationTable &t = db().ParamTable;
        t.first();
        t.edit();
        for (auto it = fields.begin(); it != fields.end(); ++it)
            t.fieldByName(it.key()).setAsString(it.value());
        t.post();
    }
    QString param(const QString &field)
    {
        StationTable &t = db().ParamTable;
        t.first();
        return t.fieldByName(field).asString();
    }
    Row params(const Row &like)
    {
        Row row;
        for (auto it = like.begin(); it != like.end(); ++it)
            row[it.key()] = param(it.key());
        return row;
    }

    TfrmSysSet &open()
    {
        form = std::make_unique<TfrmSysSet>(station.station());
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get(), kHangBoundMs));
        return *form;
    }

    Row shown() const
    {
        const auto ticked = [](QCheckBox *box) { return box->isChecked() ? QStringLiteral("ticked") : QString(); };
        const TfrmSysSet &f = *form;
        return {
            { "T_COMP", f.edtCompName()->text() },
            { "T_COMPLOGO", f.cmbCompLogo()->currentText() },
            { "T_BEEP", f.cmbABeepType()->currentText() },
            { "T_FLRPLAN", f.cmbOnFloor()->currentText() },
            { "T_PORT", f.cmbComBus0()->currentText() },
            { "T_BAUD", f.cmbBaudBus0()->currentText() },
            { "T_PORT1", f.cmbComBus1()->currentText() },
            { "T_BAUD1", f.cmbBaudBus1()->currentText() },
            { "T_MODEM", f.cmbModem()->currentText() },
            { "T_USERDEF1", f.edtUDef1()->text() },
            { "T_USERDEF2", f.edtUDef2()->text() },
            { "T_PHOTO", f.cmbPhoto()->currentText() },
            { "T_APHDISP", ticked(f.chbAPHDisp()) },
            { "T_ATREXFLAG", ticked(f.chbAutoTrEx()) },
            { "T_ATREXTIME", f.btnAutoTrEx()->text() },
            { "T_ACDEXFLAG", ticked(f.chbAutoCdEx()) },
            { "T_ACDEXTIME", f.btnAutoCdEx()->text() },
            { "T_ACDIMFLAG", ticked(f.chbAutoCdIm()) },
            { "T_ACDIMTIME", f.btnAutoCdIm()->text() },
            { "T_ACDIMPATH", f.edtCdImFile()->text() },
        };
    }

    TempStation station;
    ScriptedMessageService boxes;
    ModalSafetyNet safetyNet;
    std::unique_ptr<TfrmSysSet> form;
};

TEST_F(SysSetFormTest, EveryFieldGoesThroughItsControlAndComesBack)
{
    TfrmSysSet &f = open();
    EXPECT_EQ(f.windowTitle(), "System Setting");
    EXPECT_EQ(shown(), kStoredShown);

    const QString cards = station.path(QStringLiteral("EXPORT")) + QStringLiteral("/CARDS.TXT");
    QFile(cards).open(QIODevice::WriteOnly);
    f.bbnMod()->click();
    type(f.edtCompName(), QStringLiteral("Harbour Works"));
    choose(f.cmbCompLogo(), 1);
    choose(f.cmbABeepType(), 2);
    choose(f.cmbOnFloor(), 0);
    choose(f.cmbComBus1(), 4);
    choose(f.cmbBaudBus1(), 4);
    choose(f.cmbModem(), 0);
    type(f.edtUDef1(), QStringLiteral("Badge"));
    type(f.edtUDef2(), QString());
    f.chbAPHDisp()->click();
    pickTime(f.btnAutoTrEx(), 5, 15);
    f.chbAutoTrEx()->click();
    f.chbAutoCdEx()->click();
    pickTime(f.btnAutoCdEx(), 22, 5);
    pickTime(f.btnAutoCdIm(), 23, 0);
    QString startedIn;
    onNextModal<QFileDialog>([&](QFileDialog &dialog) {
        startedIn = dialog.directory().absolutePath();
        dialog.selectFile(cards);
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    f.bbnSrcFile()->click();
    f.bbnMod()->click();

    EXPECT_EQ(startedIn, station.path(QStringLiteral("EXPORT")));
    const Row saved = with(kStored,
        { { "T_COMP", "Harbour Works" }, { "T_COMPLOGO", "Y" }, { "T_BEEP", "2" }, { "T_FLRPLAN", "N" },
            { "T_PORT1", "4" }, { "T_BAUD1", "19200" }, { "T_MODEM", "0" }, { "T_USERDEF1", "Badge" },
            { "T_USERDEF2", "" }, { "T_APHDISP", "N" }, { "T_ATREXFLAG", "N" }, { "T_ATREXTIME", "05:15" },
            { "T_ACDEXFLAG", "Y" }, { "T_ACDEXDATE", "" }, { "T_ACDEXTIME", "22:05" }, { "T_ACDIMDATE", "" },
            { "T_ACDIMTIME", "23:00" }, { "T_ACDIMPATH", cards } });
    EXPECT_EQ(params(saved), saved);
    EXPECT_FALSE(station.station().globals().AutoPhotoDisplay);
    EXPECT_TRUE(boxes.boxes().empty());

    open();
    EXPECT_EQ(shown(),
        with(kStoredShown,
            { { "T_COMP", "Harbour Works" }, { "T_COMPLOGO", "Yes" }, { "T_BEEP", "MIDI Beep" }, { "T_FLRPLAN", "No" },
                { "T_PORT1", "Serial Com. Port 4" }, { "T_BAUD1", "19200" }, { "T_MODEM", "Not Installed" },
                { "T_USERDEF1", "Badge" }, { "T_USERDEF2", "" }, { "T_APHDISP", "" }, { "T_ATREXFLAG", "" },
                { "T_ATREXTIME", "05:15" }, { "T_ACDEXFLAG", "ticked" }, { "T_ACDEXTIME", "22:05" },
                { "T_ACDIMTIME", "23:00" }, { "T_ACDIMPATH", cards } }));
}

// The import source chosen in a folder the code page cannot spell, or longer
// than its field: refused with the field named, the stored settings kept,
// never stored as "?" or cut (the daily import would fail every day).
TEST_F(SysSetFormTest, AnImportSourceTheFieldCannotHoldIsRefusedWithItsField)
{
    const QString folder = station.path(QStringLiteral("EXPORT"));
    const QString cyrillic = folder + QStringLiteral("/ДВЕРЬ");
    const QString deep = folder + QStringLiteral("/%1/%1/%1").arg(QString(110, u'd'));
    for (const QString &dir : { cyrillic, deep }) {
        SCOPED_TRACE(dir.size());
        ASSERT_TRUE(QDir().mkpath(dir));
        const QString cards = dir + QStringLiteral("/CARDS.TXT");
        QFile(cards).open(QIODevice::WriteOnly);
        TfrmSysSet &f = open();
        const Row before = params(kStored);
        boxes.clear();
        f.bbnMod()->click();
        type(f.edtCompName(), QStringLiteral("Harbour Works"));
        onNextModal<QFileDialog>([&](QFileDialog &dialog) {
            dialog.selectFile(cards);
            QMetaObject::invokeMethod(&dialog, "accept");
        });
        f.bbnSrcFile()->click();
        EXPECT_EQ(f.edtCdImFile()->text(), cards) << "shown whole";
        f.bbnMod()->click();
        ASSERT_EQ(boxes.errors().size(), 1);
        EXPECT_TRUE(boxes.errors().front().contains(QStringLiteral("field T_ACDIMPAT:")))
            << boxes.errors().front().toStdString();
        EXPECT_EQ(params(kStored), before) << "nothing stored";
    }
}

TEST_F(SysSetFormTest, ASaveEmptiesTheDateOfATickedCardTaskWhoseTimeChanged)
{
    const struct
    {
        const char *name;
        int tag; // 0 export, 1 card expiry, 2 card import
        bool ticked;
        int hour; // 8 keeps the stored "08:00"
        bool emptied;
    } cases[] = {
        { "import moved earlier", 2, true, 6, true },
        { "import kept", 2, true, 8, false },
        { "import moved while off", 2, false, 6, false },
        { "expiry moved later", 1, true, 21, true },
        { "export moved", 0, true, 6, false },
    };
    const char *flags[] = { "T_ATREXFLAG", "T_ACDEXFLAG", "T_ACDIMFLAG" };
    const char *dates[] = { "T_ATREXDATE", "T_ACDEXDATE", "T_ACDIMDATE" };
    const char *times[] = { "T_ATREXTIME", "T_ACDEXTIME", "T_ACDIMTIME" };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setParams({ { flags[c.tag], c.ticked ? "Y" : "N" }, { dates[c.tag], "20240305" }, { times[c.tag], "08:00" } });
        TfrmSysSet &f = open();
        f.bbnMod()->click();
        QPushButton *const buttons[] = { f.btnAutoTrEx(), f.btnAutoCdEx(), f.btnAutoCdIm() };
        QPushButton *button = buttons[c.tag];
        if (c.ticked)
            pickTime(button, c.hour, 0);
        else
            button->setText(QString::asprintf("%02d:00", c.hour));
        f.bbnMod()->click();
        EXPECT_EQ(param(QLatin1String(dates[c.tag])), c.emptied ? "" : "20240305");
        EXPECT_EQ(param(QLatin1String(times[c.tag])), QString::asprintf("%02d:00", c.hour));
    }
}

TEST_F(SysSetFormTest, ModifySaveAndCancelSetCaptionsTagsAndWhatIsEditable)
{
    for (const int busState : { 0, 1 }) {
        SCOPED_TRACE(busState);
        station.station().globals().SecondBusState = quint8(busState);
        TfrmSysSet &f = open();
        EXPECT_TRUE(f.edtCompName()->isReadOnly());
        EXPECT_FALSE(f.cmbABeepType()->isEnabled());
        EXPECT_FALSE(f.btnAutoTrEx()->isEnabled());

        f.bbnMod()->click();
        EXPECT_EQ(f.windowTitle(), "System Setting - Modify");
        EXPECT_EQ(f.bbnClose()->text(), "&Cancel");
        EXPECT_EQ(f.bbnClose()->property("tag").toInt(), 2);
        EXPECT_EQ(f.bbnMod()->text(), "&Save");
        EXPECT_EQ(f.bbnMod()->property("tag").toInt(), 1);
        EXPECT_TRUE(f.bbnRep()->isHidden());
        EXPECT_FALSE(f.edtCompName()->isReadOnly());
        EXPECT_TRUE(f.edtCdImFile()->isReadOnly());
        for (QWidget *w : std::initializer_list<QWidget *> { f.cmbCompLogo(), f.cmbABeepType(), f.cmbOnFloor(),
                 f.cmbModem(), f.cmbPhoto(), f.chbAPHDisp(), f.chbAutoCdEx() })
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_FALSE(f.cmbComBus0()->isEnabled());
        EXPECT_FALSE(f.cmbBaudBus0()->isEnabled());
        EXPECT_EQ(f.cmbComBus1()->isEnabled(), busState != 0);
        EXPECT_EQ(f.cmbBaudBus1()->isEnabled(), busState != 0);
        // The time buttons follow their boxes (export and import ticked, expiry not).
        EXPECT_TRUE(f.btnAutoTrEx()->isEnabled());
        EXPECT_FALSE(f.btnAutoCdEx()->isEnabled());
        EXPECT_TRUE(f.bbnSrcFile()->isEnabled());
        f.chbAutoCdIm()->click();
        EXPECT_FALSE(f.btnAutoCdIm()->isEnabled());
        EXPECT_FALSE(f.bbnSrcFile()->isEnabled());
        f.chbAutoCdEx()->click();
        EXPECT_TRUE(f.btnAutoCdEx()->isEnabled());
        // "No" photo unticks the automatic display.
        choose(f.cmbPhoto(), 0);
        EXPECT_FALSE(f.chbAPHDisp()->isChecked());

        // Cancel writes nothing and shows the stored row again.
        type(f.edtCompName(), QStringLiteral("Changed"));
        choose(f.cmbABeepType(), 0);
        pickTime(f.btnAutoCdEx(), 1, 2);
        f.bbnClose()->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(shown(), kStoredShown);
        EXPECT_EQ(params(kStored), kStored);
        EXPECT_EQ(f.windowTitle(), "System Setting");
        EXPECT_EQ(f.bbnClose()->text(), "&Close");
        EXPECT_EQ(f.bbnClose()->property("tag").toInt(), 0);
        EXPECT_EQ(f.bbnMod()->text(), "&Modify");
        EXPECT_EQ(f.bbnMod()->property("tag").toInt(), 0);
        EXPECT_FALSE(f.bbnRep()->isHidden());
        EXPECT_TRUE(f.edtCompName()->isReadOnly());
        EXPECT_FALSE(f.cmbABeepType()->isEnabled());
        EXPECT_FALSE(f.cmbComBus1()->isEnabled());
        EXPECT_FALSE(f.btnAutoTrEx()->isEnabled());

        f.bbnClose()->click();
        EXPECT_FALSE(f.isVisible());
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(SysSetFormTest, Bus1OnBus0sPortIsRefused)
{
    const struct
    {
        const char *port0;
        int chosen;
        bool refused;
    } cases[] = { { "1", 1, true }, { "0", 0, true }, { "1", 3, false } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.port0);
        SCOPED_TRACE(c.chosen);
        boxes.clear();
        setParams({ { "T_PORT", c.port0 }, { "T_PORT1", "2" } });
        TfrmSysSet &f = open();
        f.bbnMod()->click();
        choose(f.cmbComBus1(), c.chosen);
        EXPECT_EQ(boxes.errors(), c.refused ? QStringList { "Invalid data entry!" } : QStringList());
        EXPECT_EQ(f.cmbComBus1()->currentText(), c.refused ? "Not Installed" : f.cmbComBus1()->itemText(c.chosen));
    }
}

TEST_F(SysSetFormTest, StoredValuesTheFormDoesNotKnow)
{
    setParams({ { "T_BAUD", "38400" }, { "T_PORT", "9" }, { "T_PORT1", "" }, { "T_BEEP", "x" }, { "T_MODEM", "" },
        { "T_BAUD1", "" } });
    TfrmSysSet &f = open();
    EXPECT_EQ(f.cmbBaudBus0()->currentIndex(), -1);
    EXPECT_EQ(f.cmbBaudBus1()->currentText(), "2400");
    EXPECT_EQ(f.cmbComBus0()->currentText(), "Not Installed");
    EXPECT_EQ(f.cmbComBus1()->currentText(), "Not Installed");
    EXPECT_EQ(f.cmbModem()->currentText(), "Not Installed");
    EXPECT_EQ(f.cmbABeepType()->currentText(), "Soft Beep");
    f.bbnMod()->click();
    f.bbnMod()->click();
    // The start-up writes bus 0's rate again at the next run.
    EXPECT_EQ(param(QStringLiteral("T_BAUD")), "");
    EXPECT_EQ(param(QStringLiteral("T_PORT")), "0");
}

// A beeper type beyond the form's three reads as the first, as one that is
// no number does, and a Save stores what the form shows with the operator's
// edits, never a value its field cannot hold.
TEST_F(SysSetFormTest, ABeeperTypeBeyondTheListReadsAsTheFirstAndSaves)
{
    for (const char *stored : { "3", "9" }) {
        SCOPED_TRACE(stored);
        setParams({ { "T_BEEP", QLatin1String(stored) }, { "T_COMP", "Acme Locks" } });
        boxes.clear();
        TfrmSysSet &f = open();
        EXPECT_EQ(f.cmbABeepType()->currentText(), "Soft Beep");
        f.bbnMod()->click();
        EXPECT_EQ(f.cmbABeepType()->currentText(), "Soft Beep");
        type(f.edtCompName(), QStringLiteral("Harbour Works"));
        f.bbnMod()->click();
        EXPECT_EQ(boxes.errors(), QStringList());
        EXPECT_EQ(param(QStringLiteral("T_BEEP")), "0");
        EXPECT_EQ(param(QStringLiteral("T_COMP")), "Harbour Works");
    }
}

TEST_F(SysSetFormTest, ModifyNeedsTheModifyBitOfItemRight111AndARow)
{
    const struct
    {
        const char *rights;
        bool enabled;
    } cases[] = { { "1", false }, { "3", true }, { "", false }, { "2000", true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rights);
        station.station().rights().item(1, 1) = QLatin1String(c.rights);
        EXPECT_EQ(open().bbnMod()->isEnabled(), c.enabled);
    }

    StationTable &t = db().ParamTable;
    t.first();
    t.remove();
    TfrmSysSet &f = open();
    EXPECT_EQ(f.edtCompName()->text(), "");
    f.bbnMod()->click();
    EXPECT_EQ(boxes.errors(), QStringList { "No record found!" });
    EXPECT_EQ(f.bbnMod()->text(), "&Modify");
}

TEST_F(SysSetFormTest, TheTimePromptStartsFromTheCaption)
{
    const struct
    {
        const char *caption;
        const char *preset;
    } cases[] = {
        { "07:45", "07:45" },
        { "24:60", "23:59" },
        { "7:45", "23:05" },
        { "", "23:59" },
        { "ab:cd", "23:59" },
    };
    TfrmSysSet &f = open();
    f.bbnMod()->click();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        f.btnAutoTrEx()->setText(QLatin1String(c.caption));
        EXPECT_EQ(pickTime(f.btnAutoTrEx(), 9, 5), QLatin1String(c.preset));
        EXPECT_EQ(f.btnAutoTrEx()->text(), "09:05");
    }
}

TEST_F(SysSetFormTest, TheLogoIsShownWhenChosenAndAnUnreadableOneIsTold)
{
    const QString logo = station.path(QStringLiteral("COMPANYLOGO.BMP"));
    QImage picture(80, 80, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    ASSERT_TRUE(picture.save(logo, "BMP"));

    setParams({ { "T_COMPLOGO", "Y" } });
    EXPECT_FALSE(open().Image1()->pixmap().isNull());
    setParams({ { "T_COMPLOGO", "N" } });
    EXPECT_TRUE(open().Image1()->pixmap().isNull());
    EXPECT_TRUE(boxes.boxes().empty());

    QFile file(logo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("not a picture");
    file.close();
    setParams({ { "T_COMPLOGO", "Y" } });
    TfrmSysSet &f = open();
    EXPECT_TRUE(f.Image1()->pixmap().isNull());
    EXPECT_EQ(f.cmbCompLogo()->currentText(), "Yes");
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_TRUE(boxes.boxes()[0].lines.Line1.startsWith(QStringLiteral("Error : ")));
    EXPECT_EQ(boxes.boxes()[0].lines.Line2, QStringLiteral("Unable to load image! (%1)").arg(logo));
}

// The body of the report: each printed line with its columns joined by " | ".
QStringList reportBody(const QString &page)
{
    QStringList lines;
    bool inside = false;
    for (const QString &raw : page.split(u'\n')) {
        // The PDF may draw "fi" as one ligature glyph.
        const QString line = raw.normalized(QString::NormalizationForm_KC).trimmed();
        if (line.startsWith(QStringLiteral("Company Name")))
            inside = true;
        if (line.startsWith(QStringLiteral("Page #")))
            break;
        if (inside && !line.isEmpty())
            lines << line.split(QRegularExpression(QStringLiteral("\\s{2,}"))).join(QStringLiteral(" | "));
    }
    return lines;
}

TEST_F(SysSetFormTest, TheReportPrintsEveryGroupInOrderByItsRules)
{
    ScriptedReportServices services;
    services.translations.insert(QStringLiteral("Baud Rate"), QStringLiteral("Speed"));
    QTemporaryDir out;
    const QStringList fixed {
        "Company Name | -",
        "Use Own Company Logo | No",
        "PC Alarm Beeper Type | %1",
        "Online Floor Plan | Yes",
        "PCI No. 1 Setting",
        "Serial Communication Port : | Not Installed",
        "Speed : | 9600",
        "PCI No. 2 Setting",
        "Serial Communication Port : | Not Installed",
        "Speed : | 4800",
        "Remote Setting",
        "Remote Terminal Port : | 5",
        "User Definable Field Setting",
        "User Defined #1 : | -",
        "User Defined #2 : | Car Plate",
        "Use Photo Image : | Yes",
        "Auto Show/Hide : | No",
        "Auto Transaction Exporting",
        "Triggering Mode : | Yes",
        "Triggering Time : | 06:30",
        "Last Transaction Date : | //",
        "Auto Card User Expiry Updating",
        "Triggering Mode : | No",
        "Triggering Time : | 07:00",
        "Last Transaction Date : | //",
        "Auto Card Data Importing",
        "Triggering Mode : | Yes",
        "Triggering Time : | 08:00",
        "Last Transaction Date : | 01/03/2005",
        "Source File : | /data/cards.txt",
    };
    const struct
    {
        const char *beep;
        const char *printed;
    } cases[] = { { "2", "MIDI Beep" }, { "7", "-" }, { "0", "Soft Beep" } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.beep);
        setParams({ { "T_COMP", "" }, { "T_BEEP", c.beep }, { "T_PORT", "0" }, { "T_PORT1", "" }, { "T_MODEM", "5" },
            { "T_USERDEF1", " " }, { "T_APHDISP", "" }, { "T_ATREXDATE", "" }, { "T_ACDEXDATE", "" },
            { "T_ACDIMDATE", "20050301" } });
        services.saveAnswer = out.filePath(QStringLiteral("settings-%1.pdf").arg(QLatin1String(c.beep)));
        TfrmSysSet &f = open();
        onNextModal<ReportPreview>([](ReportPreview &preview) {
            EXPECT_EQ(preview.windowTitle(), "System Setting Report");
            preview.findChild<QToolButton *>(QStringLiteral("tbnSave"))->click();
            preview.findChild<QToolButton *>(QStringLiteral("tbnClose"))->click();
        });
        f.bbnRep()->click();

        const QStringList pages = pdfPages(services.saveAnswer);
        ASSERT_EQ(pages.size(), 1);
        EXPECT_TRUE(pages[0].contains(QStringLiteral("System Setting Report")));
        EXPECT_TRUE(pages[0].contains(QStringLiteral("Page #1")));
        QStringList expected = fixed;
        expected[2] = expected[2].arg(QLatin1String(c.printed));
        EXPECT_EQ(reportBody(pages[0]), expected) << pages[0].toStdString();
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

// ---------------------------------------------------------------- the main window

class SystemSettingWindowTest : public ::testing::Test, protected StartupStation
{
protected:
    SystemSettingWindowTest() { RegisterShellForms(); }
    ~SystemSettingWindowTest() override { UnregisterOpener(QStringLiteral("SystemSetting1")); }

    void start(std::optional<int> port = {})
    {
        StartupOptions options;
        options.port = port;
        scriptOptions(options);
        scriptLogin(QStringLiteral("Tarvin"), kInitialPassword);
        startUp();
        ASSERT_TRUE(window().MonitorRunning());
    }

    // Through the station's own handle of the open table.
    void writeRow(const Row &fields)
    {
        StationTable &t = db().ParamTable;
        t.first();
        t.edit();
        for (auto it = fields.begin(); it != fields.end(); ++it)
            t.fieldByName(it.key()).setAsString(it.value());
        t.post();
    }
};

TEST_F(SystemSettingWindowTest, ClosingTheFormAppliesTheSavedRow)
{
    start();
    EXPECT_FALSE(window().windowTitle().contains(QStringLiteral("Harbour Works")));
    comm().busLink(0).setReopenCountdown(7);
    comm().busLink(1).setReopenCountdown(7);

    modals.on<TfrmSysSet>([](TfrmSysSet &f) {
        f.bbnMod()->click();
        type(f.edtCompName(), QStringLiteral("Harbour Works"));
        choose(f.cmbABeepType(), 2);
        choose(f.cmbOnFloor(), 1);
        choose(f.cmbPhoto(), 1);
        f.bbnMod()->click();
        f.bbnClose()->click();
    });
    window().mainMenu().action(QStringLiteral("SystemSetting1"))->trigger();
    EXPECT_TRUE(modals.done());

    EXPECT_TRUE(window().windowTitle().endsWith(QStringLiteral("] Harbour Works")));
    EXPECT_EQ(window().BeepMode(), 2);
    EXPECT_TRUE(window().FloorPlanOnAlarm());
    EXPECT_FALSE(window().OnlinePhotoButton()->isHidden());
    EXPECT_EQ(comm().busLink(0).ReopenCountdown(), 0);
    EXPECT_EQ(comm().busLink(1).ReopenCountdown(), 0);

    // And back: the photo button goes with the saved row.
    modals.on<TfrmSysSet>([](TfrmSysSet &f) {
        f.bbnMod()->click();
        choose(f.cmbPhoto(), 0);
        choose(f.cmbABeepType(), 0);
        f.bbnMod()->click();
        f.bbnClose()->click();
    });
    window().mainMenu().action(QStringLiteral("SystemSetting1"))->trigger();
    EXPECT_TRUE(window().OnlinePhotoButton()->isHidden());
    EXPECT_EQ(window().BeepMode(), 0);
}

TEST_F(SystemSettingWindowTest, Bus0IsReopenedOnlyWhenItsPortChanged)
{
    sim::Bus bus1;
    sim::Bus bus2;
    sim::Bus bus3;
    usePort(1, bus1);
    usePort(2, bus2);
    usePort(3, bus3);
    setParams({ { "T_PORT1", "2" }, { "T_BAUD1", "19200" } });
    start(1);
    ASSERT_EQ(window().SecondPort(), 2);
    TSxComm32 &port = comm().busLink(0).port();
    ASSERT_TRUE(port.IsOpen());
    ASSERT_EQ(port.devicePath(), bus1.deviceName());

    const struct
    {
        const char *name;
        const char *port;
        const char *baud;
        int commPort;
        QString device;
        TBaudRate rate;
    } cases[] = {
        { "the same port", "1", "4800", 1, bus1.deviceName(), br9600 },
        { "bus 1's port", "2", "4800", 1, bus1.deviceName(), br9600 },
        { "a new port", "3", "4800", 3, bus3.deviceName(), br4800 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeRow({ { "T_PORT", c.port }, { "T_BAUD", c.baud } });
        window().ReloadAfterSystemSetting();
        EXPECT_EQ(window().CommPort(), c.commPort);
        EXPECT_TRUE(port.IsOpen());
        EXPECT_EQ(port.devicePath(), c.device);
        EXPECT_EQ(port.BaudRate(), c.rate);
    }
    EXPECT_EQ(window().CommBaud(), 4800);
    whole.tearDown();
}

} // namespace
