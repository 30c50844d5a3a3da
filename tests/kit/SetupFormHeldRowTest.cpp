// A setup form on a data module table writes, deletes and sends only the row
// the operator chose, whatever moves that shared table meanwhile: the table
// is moved to another row (and another index) between Modify and Save and
// inside every box the form shows, as a second form or a timer would; or
// another program deletes the row while the form writes it. The file is read
// back with python3-dbfread; the upload line names its row.

#include "DialogTestSupport.h"
#include "UploadStation.h"

#include "comm/download/SettingRecordWriter.h"
#include "kit/SetupForm.h"
#include "store/Globals.h"
#include "store/TableStructures.h"
#include "ui/TViewResultStringForm.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// A setting kept in the department table; its download record carries the
// length of the row's name (ALPHA 5, ZED 3), so that a line shows which row
// went out, deleted or not.
class NamedSettingForm : public SetupForm
{
public:
    explicit NamedSettingForm(TSendDataForm &dialog)
        : SetupForm(descriptor())
    {
        auto *name = new QLineEdit(tbsSetup());
        name->setObjectName(QStringLiteral("edtName"));
        m_desc = new QLineEdit(tbsSetup());
        m_desc->setObjectName(QStringLiteral("edtDesc"));
        bindKeyEdit(name, QStringLiteral("T_NAME"));
        bindDetailEdit(m_desc, QStringLiteral("T_DESC"));
        setSendDataForm(&dialog);
    }
    QLineEdit *edtDesc() const { return m_desc; }
    // Runs after the form has written its entry into the row, before the post.
    std::function<void()> whileWriting;

protected:
    void WriteRecord(StationTable &table, bool adding) override
    {
        SetupForm::WriteRecord(table, adding);
        if (whileWriting)
            whileWriting();
    }

private:
    static SetupFormDescriptor descriptor()
    {
        SetupFormDescriptor d;
        d.caption = QStringLiteral("Named Setting");
        d.component = QStringLiteral("Setting");
        d.table = &TPortalisDB::DepartTable;
        d.open = &TPortalisDB::OpenDepartTable;
        d.pack = &TPortalisDB::PackDepartTable;
        UploadDescriptor upload;
        upload.operation = DownloadOp::SendTimeSet;
        upload.typeDigit = true;
        upload.rightMain = 3;
        upload.rightSub = 1;
        upload.rightIndex = 18;
        upload.record = [](const SettingRow &row, const SettingTarget &, bool) {
            RecordWriter w;
            w.raw(numberedPrefix(5));
            w.number(QStringLiteral("T_NAME"), row.text(QStringLiteral("T_NAME")).size(), 4);
            return w.result();
        };
        d.upload = upload;
        return d;
    }
    QLineEdit *m_desc;
};

// "name|description" of every row of the file, as python3-dbfread reads it.
QStringList rowsOnDisk(const QString &file)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"),
            QStringLiteral("import dbfread, sys\n"
                           "for r in dbfread.DBF(sys.argv[1], char_decode_errors='strict'):\n"
                           "    print(r['T_NAME'] + '|' + r['T_DESC'])\n"),
            file });
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        ADD_FAILURE() << python.readAllStandardError().toStdString();
        return {};
    }
    QStringList rows = QString::fromLatin1(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    rows.sort();
    return rows;
}

TEST(SetupFormHeldRowTest, SaveDeleteAndUploadActOnTheRowChosenWhereverTheSharedTableWent)
{
    enum Action { ModifySave, Delete, Upload };
    enum Gone { Kept, GoneBefore, GoneInConfirm, GoneWhileWriting };
    struct Case
    {
        const char *name;
        Action action;
        Gone rowGone; // another handle deletes ALPHA while the form shows it, or while it asks
        QStringList onDisk;
        QStringList sent;
        QStringList errors;
        int uploadQuestions;
    };
    const Case cases[] = {
        { "Modify, Save", ModifySave, Kept, { "ALPHA|Typed", "N/A|Not Available", "ZED|Zed" },
            { "0/1 20:050005", "1/15 20:050005", "0/3 20:050005" }, {}, 1 },
        { "Delete", Delete, Kept, { "N/A|Not Available", "ZED|Zed" },
            { "0/1 20:050005", "1/15 20:050005", "0/3 20:050005" }, {}, 1 },
        { "Upload", Upload, Kept, { "ALPHA|Alpha", "N/A|Not Available", "ZED|Zed" },
            { "0/1 20:050005", "1/15 20:050005", "0/3 20:050005" }, {}, 1 },
        { "Modify, Save of a row gone", ModifySave, GoneBefore, { "N/A|Not Available", "ZED|Zed" }, {},
            { "Record : (ALPHA)" }, 0 },
        // Another program deletes it between the form's edit and its post.
        { "Modify, Save of a row another program deletes meanwhile", ModifySave, GoneWhileWriting,
            { "N/A|Not Available", "ZED|Zed" }, {}, { "Record : (ALPHA)" }, 0 },
        { "Delete of a row gone", Delete, GoneBefore, { "N/A|Not Available", "ZED|Zed" }, {}, { "Record : (ALPHA)" },
            0 },
        // Told once, and the upload question is never asked.
        { "Delete of a row gone during the question", Delete, GoneInConfirm, { "N/A|Not Available", "ZED|Zed" }, {},
            { "Record : (ALPHA)" }, 0 },
        { "Upload of a row gone", Upload, GoneBefore, { "N/A|Not Available", "ZED|Zed" }, {}, { "Record : (ALPHA)" },
            1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ModalSafetyNet net;
        UploadStation fixture;
        TPortalisDB &db = fixture.station.station().portalisDB();
        db.CheckDepartTable();
        db.OpenDepartTable();
        for (const auto &[name, desc] : { std::pair { "ZED", "Zed" }, std::pair { "ALPHA", "Alpha" } }) {
            db.DepartTable.append();
            db.DepartTable.fieldByName(QStringLiteral("T_NAME")).setAsString(QLatin1String(name));
            db.DepartTable.fieldByName(QStringLiteral("T_DESC")).setAsString(QLatin1String(desc));
            db.DepartTable.post();
        }
        fixture.boxes.clear();
        Globals().RequestUpload = true;
        QString rights(50, u'0');
        rights[17] = u'F';
        CurrentUser().item(3, 1) = rights;
        auto watch = whenModal<TViewResultStringForm>([](TViewResultStringForm &view) { view.accept(); });

        // What another form or a timer does to the shared table: another row, another order.
        const auto moveAway = [&db] {
            StationTable &t = db.DepartTable;
            t.setIndex(QStringLiteral("I_DESC"));
            ASSERT_TRUE(t.findKey(QStringLiteral("Zed")));
        };
        const auto removeAlpha = [&fixture] {
            DbfTable own;
            own.open(fixture.station.path(QStringLiteral("SYSDATA")), QStringLiteral("Kx7DEPART.DBF"),
                FindTableDef(QStringLiteral("Kx7DEPART.DBF"))->indexes);
            own.setIndex(QStringLiteral("I_NAME"));
            ASSERT_TRUE(own.findKey(QStringLiteral("ALPHA")));
            own.remove();
        };
        // The engine tests' helper, another program on the file.
        const auto otherRemovesAlpha = [&fixture] {
            const QString sysData = fixture.station.path(QStringLiteral("SYSDATA"));
            DbfTable own;
            own.open(sysData, QStringLiteral("Kx7DEPART.DBF"), FindTableDef(QStringLiteral("Kx7DEPART.DBF"))->indexes);
            own.setIndex(QStringLiteral("I_NAME"));
            ASSERT_TRUE(own.findKey(QStringLiteral("ALPHA")));
            QProcess other;
            other.start(QStringLiteral(DBASE_WRITE_HELPER),
                { QStringLiteral("remove"), sysData, QStringLiteral("Kx7DEPART.DBF"), QString::number(own.recNo()) });
            ASSERT_TRUE(other.waitForFinished(kHangBoundMs));
            EXPECT_EQ(other.readAllStandardOutput().trimmed(), "done");
        };
        fixture.boxes.onBox = [&](const ScriptedMessageService::Box &) { moveAway(); };

        NamedSettingForm form(fixture.dialog);
        form.show();
        ASSERT_EQ(form.keyEdit()->text(), "ALPHA") << "the first row in name order";
        switch (c.action) {
        case ModifySave:
            form.bbnMod()->click();
            form.edtDesc()->setText(QStringLiteral("Typed"));
            if (c.rowGone == GoneBefore)
                removeAlpha();
            if (c.rowGone == GoneWhileWriting)
                form.whileWriting = otherRemovesAlpha;
            moveAway();
            if (c.rowGone == Kept)
                fixture.boxes.answer(mrYes); // the upload question
            form.bbnMod()->click();
            break;
        case Delete:
            if (c.rowGone == GoneBefore) {
                removeAlpha();
                moveAway();
            } else if (c.rowGone == Kept) {
                fixture.boxes.answers({ mrYes, mrYes }); // confirm, then the upload question
            } else {
                // Yes to the confirmation, during which the row goes; Yes to
                // an upload question, were one asked.
                fixture.boxes.answer(mrYes);
                fixture.boxes.onBox = [&](const ScriptedMessageService::Box &box) {
                    if (box.lines.Line1 == "Confirm to delete this record?")
                        removeAlpha();
                    else if (box.lines.Line1 == "Update this setting to the controller?")
                        fixture.boxes.answer(mrYes);
                    moveAway();
                };
            }
            form.bbnDel()->click();
            break;
        case Upload:
            fixture.boxes.answer(mrYes);
            if (c.rowGone == GoneBefore)
                removeAlpha();
            moveAway();
            form.bbnSend()->click();
            break;
        }
        fixture.boxes.onBox = {};
        EXPECT_EQ(rowsOnDisk(fixture.station.path(QStringLiteral("SYSDATA/Kx7DEPART.DBF"))), c.onDisk);
        EXPECT_EQ(fixture.sender.sent, c.sent);

        QStringList refusals;
        for (const auto &box : fixture.boxes.boxes())
            if (box.lines.Line1 == "No record found!")
                refusals << box.lines.Line2;
        EXPECT_EQ(refusals, c.errors);
        int uploadQuestions = 0;
        for (const auto &box : fixture.boxes.boxes())
            uploadQuestions += box.lines.Line1 == "Update this setting to the controller?";
        EXPECT_EQ(uploadQuestions, c.uploadQuestions);
        EXPECT_EQ(form.bbnClose()->property("tag").toInt(), 0) << "back in browse mode";
    }
}

} // namespace
