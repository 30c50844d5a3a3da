// Every setup form beside another station that changes what the form read:
// a row is added through the form itself (so that it is as the form writes
// it) and saved once more unchanged; then, for each field of the row in
// turn, Modify begins, another program changes that field through a handle
// of its own, the operator changes the description where the form has one,
// and Save is pressed; and Delete is pressed after another program changed
// that field. Another program's change is kept and the operator's stored, or
// the operator is told in a box; Delete removes the row the operator chose
// as the file holds it, or is told.
//
// Then every dialog over one row (the quick settings of a door, a controller
// and a card user) and the door form, beside another program: for each field
// of the row in turn, Modify begins, another program changes that field, the
// operator changes the one field of the case, and Save is pressed: the
// operator's change is stored and the other program's is kept. The row is
// first as the dialog saves it, then with the fields the case gives as an
// older program stored them (a group number without its zeros), which the
// dialog shows but does not let the operator change.

#include "ScriptedMessageService.h"
#include "StartupStation.h"

#include "access/AccessForms.h"
#include "access/TfrmQInfoDoor.h"
#include "attendance/forms/AttendanceForms.h"
#include "cards/CardForms.h"
#include "guardtour/GuardTourForms.h"
#include "kit/SetupForm.h"
#include "setup/ControllerForms.h"
#include "setup/SetupForms.h"
#include "setup/TfrmQInfoCtrl.h"
#include "setup/TimeForms.h"
#include "setup/TimeSettingForms.h"
#include "setup/WorkShiftForms.h"
#include "shell/TfrmQInfoCard.h"
#include "store/Globals.h"
#include "ui/FormRegistry.h"
#include "ui/TableGrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Answers every question as an operator who goes on would: Yes to delete,
// No to everything else; records every box.
class GoingOn : public MessageService
{
public:
    GoingOn()
        : m_previous(MessageService::setCurrent(this))
    { }
    ~GoingOn() override { MessageService::setCurrent(m_previous); }
    void showMessageBox(const QString &, const TMsgBoxRec &lines, quint8, QWidget *) override { told << lines; }
    int askYesNo(const QString &, const TMsgBoxRec &lines, quint8, QWidget *) override
    {
        return lines.Line1 == QLatin1String("Confirm to delete this record?") ? mrYes : mrNo;
    }
    void messageBeep() override { }
    QString text() const
    {
        QStringList lines;
        for (const TMsgBoxRec &box : told)
            lines << box.Line1 + u' ' + box.Line2;
        return lines.join(u'|');
    }
    QList<TMsgBoxRec> told;

private:
    MessageService *m_previous;
};

using Fields = QMap<QString, QString>;

// A value another program puts into a field in place of value: another
// character at its end, or a digit where it is empty.
QString otherValue(const DbfFieldDef &def, const QString &value)
{
    if (def.type == DbfFieldDef::Logical)
        return value == QLatin1String("T") ? QStringLiteral("F") : QStringLiteral("T");
    if (def.type == DbfFieldDef::Numeric || def.type == DbfFieldDef::Float)
        return QString::number(value.toDouble() + 1);
    if (def.type != DbfFieldDef::Character)
        return value;
    if (value.isEmpty())
        return QStringLiteral("1");
    QString other = value.left(def.width);
    const QChar last = other.back();
    other.back() = last.isDigit() ? QChar(u'0' + (last.digitValue() + 1) % 10) : (last == u'X' ? u'Y' : u'X');
    return other;
}

class SetupFormChangeSweep : public ::testing::Test, protected StartupStation
{
protected:
    void SetUp() override
    {
        // The station as it runs, every table made as a new installation makes it.
        scriptOptions({});
        scriptLogin(QStringLiteral("Tarvin"), kInitialPassword);
        startUp();
        ASSERT_TRUE(window().MonitorRunning());
        RegisterSetupForms();
        RegisterControllerForms();
        RegisterTimeSetForms();
        RegisterTimeZoneForms();
        RegisterTimeSettingForms();
        RegisterWorkShiftForms();
        RegisterAccessForms();
        RegisterCardForms();
        RegisterGuardTourForms();
        RegisterAttendanceForms();
        Globals().RequestUpload = false;
        // A controller with a door, for the forms whose rows name them.
        putRow(QStringLiteral("Kx7CTRLER.DBF"),
            { { "T_NAME", "STD" }, { "T_TYPE", "0" }, { "T_DMODE", "2" }, { "T_BUSNO", "0" }, { "T_ADDR", "2" } });
        comm().LoadControllers();
        putRow(QStringLiteral("Kx7DOOR.DBF"),
            { { "T_NAME", "D1" }, { "T_CTRLTAG", "STD" }, { "T_BUSNO", "0" }, { "T_ADDR", "2" }, { "T_DOORNO", "0" },
                { "T_FIELD", "000200" }, { "T_INTER", "000" }, { "T_ILGM", "N" } });
    }

    // Appends a row through a handle of the test's own; its place in the file.
    int putRow(const QString &file, const Fields &fields)
    {
        DbfTable t;
        t.open(db().SysDataPath(), file, FindTableDef(file)->indexes);
        t.append();
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            t.fieldByName(it.key()).setAsString(it.value());
        t.post();
        return t.recNo();
    }

    QMap<QString, Fields> rowsOf(const QString &file)
    {
        QMap<QString, Fields> rows;
        DbfTable t;
        t.open(db().SysDataPath(), file, {}, DbfTable::ReadOnly);
        for (t.first(); !t.eof() && t.hasRecord(); t.next()) {
            Fields row;
            for (int i = 0; i < t.fieldCount(); ++i)
                row.insert(t.fieldDef(i).name.toUpper(), t.field(i).asString());
            rows.insert(QString::number(t.recNo()), row);
        }
        return rows;
    }
    // Another program sets fields of the row at recNo, through a handle of its own.
    void otherSets(const QString &file, int recNo, const Fields &fields)
    {
        DbfTable t;
        t.open(db().SysDataPath(), file);
        for (t.first(); !t.eof() && t.recNo() != recNo; t.next()) { }
        ASSERT_EQ(t.recNo(), recNo);
        t.edit();
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            t.fieldByName(it.key()).setAsString(it.value());
        t.post();
    }
    std::unique_ptr<SetupForm> open(const QString &file)
    {
        const SetupFormFactory make = FindSetupForm(file);
        EXPECT_TRUE(make) << file.toStdString();
        auto form = std::unique_ptr<SetupForm>(qobject_cast<SetupForm *>(make(nullptr)));
        EXPECT_TRUE(form) << file.toStdString() << " has no setup form of the kit";
        if (form)
            form->show();
        return form;
    }
    // The form on the row at recNo.
    void sweep(const QString &file);
    QMap<QString, Fields> preset = {
        { "Kx7DOOR.DBF",
            { { "T_NAME", "D2" }, { "T_DESC", "Door" }, { "T_CTRLTAG", "STD" }, { "T_BUSNO", "0" }, { "T_ADDR", "2" },
                { "T_DOORNO", "1" }, { "T_FIELD", "000201" }, { "T_LOCK", "10" }, { "T_OPEN", "15" },
                { "T_INTER", "000" }, { "T_ILGM", "N" } } },
        { "Kx7DRINTER.DBF",
            { { "T_NAME", "002" }, { "T_DESC", "Group" }, { "T_CTRLTAG", "STD" }, { "T_BUSNO", "0" }, { "T_ADDR", "2" },
                { "T_DOOR1", "D1" }, { "T_DOOR1NO", "0" } } },
        { "Kx7HOLIDAY1.DBF", { { "T_DATE", "05/01" }, { "T_DESC", "Labour" } } },
        { "Kx7HOLIDAY2.DBF", { { "T_DATE", "12/25" }, { "T_DESC", "Christmas" } } },
        { "Kx7USER.DBF",
            { { "T_CARDNO", "0000000002" }, { "T_STAFFN", "Ann" }, { "T_STAFFC", "S2" }, { "T_SDATE", "2024/01/01" },
                { "T_EDATE", "2099/12/31" }, { "T_ACCESS", "001" }, { "T_LEAVE", "10" }, { "T_LFOR", "0" },
                { "T_LBAL", "10.00" }, { "T_LEXP", "0" } } },
        { "Kx7GTROUTE.DBF",
            { { "T_NAME", "002" }, { "T_DESC", "Route" }, { "T_CTLTAG", "STD" }, { "T_BUSNO", "0" },
                { "T_UNITNO", "2" } } },
    };
    static bool standOn(SetupForm &form, int recNo)
    {
        StationTable &t = form.table();
        for (t.first(); !t.eof() && t.hasRecord(); t.next())
            if (t.recNo() == recNo) {
                form.grid()->followTable();
                emit form.grid()->rowMoved();
                return true;
            }
        return false;
    }
};

TEST_F(SetupFormChangeSweep, AnotherProgramsChangeIsKeptOrTheOperatorTold)
{
    const QStringList files = { "Kx7DEPART.DBF", "Kx7JOB.DBF", "Kx7SITE.DBF", "Kx7EVNRELAY.DBF", "Kx7SYSUSER.DBF",
        "Kx7SHIFT.DBF", "Kx7TIMESET.DBF", "Kx7TIMEZONE.DBF", "Kx7CTRLER.DBF", "Kx7DACC.DBF", "Kx7DOOR.DBF",
        "Kx7DRINTER.DBF", "Kx7FZONE.DBF", "Kx7FACC.DBF", "Kx7LVTYPE.DBF", "Kx7SMS.DBF", "Kx7GTTIMER.DBF",
        "Kx7GTROUTE.DBF", "Kx7GTSHIFT.DBF", "Kx7HOLIDAY1.DBF", "Kx7HOLIDAY2.DBF", "Kx7MENU.DBF", "Kx7USER.DBF" };
    for (const QString &file : files)
        sweep(file);
}

void SetupFormChangeSweep::sweep(const QString &file)
{
    {
        SCOPED_TRACE(file.toStdString());
        // The row as the form writes it: added through the form (or, where a
        // new row needs a controller picked, as the form adds one), saved
        // once more.
        int recNo = 0;
        {
            GoingOn boxes;
            std::unique_ptr<SetupForm> form = open(file);
            if (!form)
                return;
            if (preset.contains(file)) {
                recNo = putRow(file, preset.value(file));
                form->FormActivate();
            } else {
                const QMap<QString, Fields> before = rowsOf(file);
                form->bbnAdd()->click();
                if (QLineEdit *key = form->keyEdit(); key && key->text().trimmed().isEmpty())
                    key->setText(QStringLiteral("ROW2"));
                form->bbnAdd()->click();
                const QMap<QString, Fields> after = rowsOf(file);
                for (auto it = after.cbegin(); it != after.cend(); ++it)
                    if (!before.contains(it.key()))
                        recNo = it.key().toInt();
            }
            ASSERT_GT(recNo, 0) << "Add wrote nothing: " << boxes.text().toStdString();
            ASSERT_TRUE(standOn(*form, recNo));
            form->bbnMod()->click();
            form->bbnMod()->click();
            ASSERT_TRUE(boxes.told.isEmpty()) << "Save alone: " << boxes.text().toStdString();
        }
        const Fields saved = rowsOf(file).value(QString::number(recNo));
        DbfTable defs;
        defs.open(db().SysDataPath(), file, {}, DbfTable::ReadOnly);
        const DbfFieldDefs fields = defs.fieldDefs();
        defs.close();
        for (const DbfFieldDef &def : fields) {
            const QString name = def.name.toUpper();
            const QString other = otherValue(def, saved.value(name));
            SCOPED_TRACE(name.toStdString() + " set to " + other.toStdString());
            {
                // Save.
                GoingOn boxes;
                std::unique_ptr<SetupForm> form = open(file);
                ASSERT_TRUE(standOn(*form, recNo));
                form->bbnMod()->click();
                otherSets(file, recNo, { { def.name, other } });
                const Fields changed = rowsOf(file).value(QString::number(recNo));
                // The operator changes the description, where the form has one.
                auto *desc = form->findChild<QLineEdit *>(QStringLiteral("edtDesc"));
                const bool typing = desc && desc->isEnabled() && !desc->isReadOnly() && name != u"T_DESC";
                if (typing)
                    desc->setText(QStringLiteral("Typed"));
                form->bbnMod()->click();
                const Fields now = rowsOf(file).value(QString::number(recNo));
                if (boxes.told.isEmpty()) {
                    EXPECT_EQ(now.value(name), changed.value(name)) << "another program's change is lost";
                    if (typing) {
                        EXPECT_EQ(now.value(QStringLiteral("T_DESC")), "Typed") << "the operator's change is stored";
                    }
                }
            }
            // The row as saved again for the next field.
            otherSets(file, recNo, saved);
        }
        for (const DbfFieldDef &def : fields) {
            const QString name = def.name.toUpper();
            const QString other = otherValue(def, saved.value(name));
            SCOPED_TRACE("Delete, " + name.toStdString() + " set to " + other.toStdString());
            GoingOn boxes;
            std::unique_ptr<SetupForm> form = open(file);
            ASSERT_TRUE(standOn(*form, recNo));
            otherSets(file, recNo, { { def.name, other } });
            form->bbnDel()->click();
            form.reset();
            const QMap<QString, Fields> rows = rowsOf(file);
            bool there = false;
            for (const Fields &row : rows)
                there = there || row == [&] {
                    Fields f = saved;
                    f.insert(name, other);
                    return f;
                }();
            if (boxes.told.isEmpty()) {
                EXPECT_FALSE(there) << "the row stays without a word";
            }
            // Back for the next field: the row as saved, wherever the delete left it.
            if (!there) {
                DbfTable t;
                t.open(db().SysDataPath(), file, FindTableDef(file)->indexes);
                t.append();
                for (auto it = saved.cbegin(); it != saved.cend(); ++it)
                    t.fieldByName(it.key()).setAsString(it.value());
                t.post();
                recNo = t.recNo();
            } else {
                otherSets(file, recNo, saved);
            }
        }
    }
}

} // namespace

namespace {

TEST_F(SetupFormChangeSweep, ADialogOverOneRowWritesOnlyWhatTheOperatorChanged)
{
    const Fields card = preset.value(QStringLiteral("Kx7USER.DBF"));
    putRow(QStringLiteral("Kx7CTRLER.DBF"),
        { { "T_NAME", "CTRL-B" }, { "T_DESC", "Second" }, { "T_TYPE", "0" }, { "T_DMODE", "2" }, { "T_CMODE", "0" },
            { "T_BUSNO", "0" }, { "T_ADDR", "3" } });
    // The shared table on the row of key (on its index), then the dialog over it.
    const auto quick = [this](StationTable TPortalisDB::*table, void (TPortalisDB::*openTable)(), const char *index,
                           const QString &key, std::function<QDialog *()> make) {
        return [=, this](int) -> std::unique_ptr<QWidget> {
            StationTable &t = db().*table;
            if (!t.active())
                (db().*openTable)();
            t.setIndex(QLatin1String(index));
            EXPECT_TRUE(t.findKey(key)) << key.toStdString();
            std::unique_ptr<QWidget> dialog(make());
            dialog->show();
            return dialog;
        };
    };
    const QString cardNo = card.value(QStringLiteral("T_CARDNO"));
    struct Case
    {
        const char *what;
        QString file;
        QString keyField; // which no dialog writes
        QString key;
        std::function<std::unique_ptr<QWidget>(int recNo)> open;
        const char *operatorEdit; // the control the operator types into
        const char *operatorField; // the field it writes
        Fields asStoredByAnOlderProgram;
    };
    const Case cases[] = {
        { "door quick setting", "Kx7DOOR.DBF", "T_NAME", "D1",
            quick(&TPortalisDB::DoorTable, &TPortalisDB::OpenDoorTable, "I_NAME", QStringLiteral("D1"),
                [] { return new TfrmQInfoDoor; }),
            "edtDesc", "T_DESC", { { "T_INTER", "3" }, { "T_ILGM", "Y" } } },
        { "door setting form", "Kx7DOOR.DBF", "T_NAME", "D1",
            [this](int recNo) -> std::unique_ptr<QWidget> {
                std::unique_ptr<SetupForm> form = open(QStringLiteral("Kx7DOOR.DBF"));
                EXPECT_TRUE(standOn(*form, recNo));
                return form;
            },
            "edtDesc", "T_DESC", { { "T_INTER", "3" }, { "T_ILGM", "Y" } } },
        { "controller quick setting", "Kx7CTRLER.DBF", "T_NAME", "CTRL-B",
            quick(&TPortalisDB::ControllerTable, &TPortalisDB::OpenControllerTables, "I_NAME", QStringLiteral("CTRL-B"),
                [] { return new TfrmQInfoCtrl; }),
            "edtDesc", "T_DESC", { { "T_BUSNO", "00" }, { "T_ADDR", "03" } } },
        { "card user quick setting", "Kx7USER.DBF", "T_CARDNO", cardNo,
            quick(&TPortalisDB::UserTable, &TPortalisDB::OpenUserTable, "I_CARDNO", cardNo,
                [this] { return new TfrmQInfoCard(station()); }),
            "edtStaffN", "T_STAFFN", {} },
    };
    int edits = 0;
    // Modify, then what happens meanwhile, then the operator's entry and Save.
    const auto save = [&](const Case &c, int recNo, const std::function<void()> &meanwhile) {
        std::unique_ptr<QWidget> dialog = c.open(recNo);
        auto *modify = dialog->findChild<QPushButton *>(QStringLiteral("bbnMod"));
        auto *entry = dialog->findChild<QLineEdit *>(QLatin1String(c.operatorEdit));
        if (!modify || !entry) {
            ADD_FAILURE() << "no bbnMod or " << c.operatorEdit;
            return QString();
        }
        modify->click();
        meanwhile();
        const QString typed = QStringLiteral("Edit %1").arg(++edits);
        entry->setText(typed);
        modify->click();
        return typed;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int recNo = 0;
        for (auto [row, fields] : rowsOf(c.file).asKeyValueRange())
            if (fields.value(c.keyField) == c.key)
                recNo = row.toInt();
        if (recNo == 0 && c.file == u"Kx7USER.DBF")
            recNo = putRow(c.file, card);
        ASSERT_GT(recNo, 0);
        {
            // The row as the dialog saves it, then with what an older program stored.
            GoingOn boxes;
            save(c, recNo, [] {});
            ASSERT_TRUE(boxes.told.isEmpty()) << boxes.text().toStdString();
            otherSets(c.file, recNo, c.asStoredByAnOlderProgram);
        }
        const Fields saved = rowsOf(c.file).value(QString::number(recNo));
        DbfTable defs;
        defs.open(db().SysDataPath(), c.file, {}, DbfTable::ReadOnly);
        const DbfFieldDefs fields = defs.fieldDefs();
        defs.close();
        for (const DbfFieldDef &def : fields) {
            const QString name = def.name.toUpper();
            if (name == c.keyField || name == QLatin1String(c.operatorField))
                continue;
            const QString other = otherValue(def, saved.value(name));
            SCOPED_TRACE(name.toStdString() + " set to " + other.toStdString());
            GoingOn boxes;
            QString changed;
            const QString typed = save(c, recNo, [&] {
                otherSets(c.file, recNo, { { def.name, other } });
                changed = rowsOf(c.file).value(QString::number(recNo)).value(name);
            });
            const Fields now = rowsOf(c.file).value(QString::number(recNo));
            EXPECT_TRUE(boxes.told.isEmpty()) << boxes.text().toStdString();
            EXPECT_EQ(now.value(QLatin1String(c.operatorField)), typed) << "the operator's change is stored";
            EXPECT_EQ(now.value(name), changed) << "another program's change is lost";
            otherSets(c.file, recNo, saved);
        }
    }
}

} // namespace
