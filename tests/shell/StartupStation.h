#pragma once
// A whole station with the program's main window on a temporary folder, and
// what a test of a run does to it and reads from it: the options and login
// dialogs of the start-up driven by their object names, the simulated
// controllers on pseudo-terminals as the serial ports, the day file, the
// text log and the settings file read back.

#include "ShellTestSupport.h"
#include "SimBus.h"
#include "WaitUntil.h"
#include "WholeStation.h"

#include "comm/commsys/TCommSys.h"
#include "comm/forms/TLoadCardHolderForm.h"
#include "comm/forms/TLoadSysUserForm.h"
#include "dbase/DbfTable.h"
#include "platform/Clock.h"
#include "shell/TLoginForm.h"
#include "shell/TOnlinePhotoForm.h"
#include "shell/TPortalisProMainForm.h"
#include "shell/TfrmStartupOp.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "ui/RadioGroup.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <memory>
#include <optional>

using Row = QMap<QString, QString>;

inline const QString kInitialPassword = QStringLiteral("Morvek"); // the installation's default

// The key=value lines of a section of a settings file as written, in order.
inline QStringList iniSectionOnDisk(const QString &path, const QString &section)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    bool inside = false;
    for (const QString &raw : QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"))) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'['))
            inside = line.compare(u'[' + section + u']', Qt::CaseInsensitive) == 0;
        else if (inside && !line.isEmpty())
            lines << line;
    }
    return lines;
}

// What the operator does in the options dialog.
struct StartupOptions
{
    std::optional<int> port; // chosen in rdgComm0; unset keeps the selection
    QString baud; // typed into cmbBaud; empty keeps "9600"
    bool ok = true;
};

// A whole station with the program's main window, and what a test of its
// start-up does to it and reads from it.
class StartupStation
{
public:
    // transactionServer: the answer to the servers' question; with Yes the
    // transaction server and the remote terminal module listen on the
    // loopback address.
    explicit StartupStation(bool transactionServer = false)
        : whole(wholeOptions(transactionServer))
        , folder(whole.station().folder())
    {
        TLoadCardHolderForm::setCloseDelay(0);
        TLoadSysUserForm::setCloseDelay(0);
    }
    ~StartupStation()
    {
        TLoadCardHolderForm::setCloseDelay(1000);
        TLoadSysUserForm::setCloseDelay(800);
    }

    static WholeStation::Options wholeOptions(bool transactionServer)
    {
        WholeStation::Options o;
        o.transactionServer = transactionServer;
        o.makeMainWindow = [](Station &station) { return std::make_unique<TPortalisProMainForm>(station); };
        o.makeOnlinePhotoForm = [](Station &station) { return std::make_unique<TOnlinePhotoForm>(station); };
        return o;
    }

    Station &station() { return whole.station(); }
    TPortalisProMainForm &window() { return *qobject_cast<TPortalisProMainForm *>(station().mainWindow()); }
    TPortalisDB &db() { return station().portalisDB(); }
    TCommSys &comm() { return station().comm(); }
    IniFile &ini() { return station().settings(); }

    // The simulated bus as COM<port>.
    void usePort(int port, const sim::Bus &bus)
    {
        ini().writeString(QStringLiteral("Ports"), QStringLiteral("COM%1").arg(port), bus.deviceName());
    }

    void scriptOptions(const StartupOptions &o)
    {
        modals.on<TfrmStartupOp>([o](TfrmStartupOp &form) {
            if (o.port)
                form.rdgComm0()->setItemIndex(*o.port);
            if (!o.baud.isEmpty())
                form.cmbBaud()->setCurrentText(o.baud);
            form.findChild<QPushButton *>(o.ok ? "bbnOK" : "bbnCancel")->click();
        });
    }

    void scriptLogin(const QString &userId, const QString &password, bool ok = true)
    {
        modals.on<TLoginForm>([=](TLoginForm &form) {
            QTest::keyClicks(form.UserId(), userId);
            QTest::keyClicks(form.Password(), password);
            form.findChild<QPushButton *>(ok ? "bbnOK" : "bbnCancel")->click();
        });
    }

    // The start-up as far as the operator lets it go.
    void startUp()
    {
        window().FormActivate();
        EXPECT_TRUE(modals.done());
    }

    // The start-up with the simulated bus as COM1, the port the settings
    // choose, the options taken as they stand and the installation's first
    // user logged in.
    void startUpOnCom1(const sim::Bus &bus)
    {
        usePort(1, bus);
        ini().writeInteger(QStringLiteral("Main"), QStringLiteral("CommPort"), 1);
        scriptOptions({});
        scriptLogin(QStringLiteral("Tarvin"), kInitialPassword);
        startUp();
    }

    // A controller on the controller table, made before the start-up.
    void addControllerRow(const QString &bus, const QString &unit, const QString &name)
    {
        db().CreateControllerTable(db().ControllerTable, QStringLiteral("Kx7CTRLER"), true);
        DbfTable table;
        table.open(db().SysDataPath(), QStringLiteral("Kx7CTRLER.DBF"),
            FindTableDef(QStringLiteral("Kx7CTRLER.DBF"))->indexes);
        table.append();
        for (const auto &[field, value] : { std::pair { "T_NAME", name }, { "T_BUSNO", bus }, { "T_ADDR", unit },
                 { "T_TYPE", QStringLiteral("0") }, { "T_DMODE", QStringLiteral("2") } })
            table.fieldByName(QLatin1String(field)).setAsString(value);
        table.post();
    }

    // A row appended to a SYSDATA table.
    void addRow(const char *file, const Row &fields)
    {
        DbfTable table;
        table.open(db().SysDataPath(), QLatin1String(file), FindTableDef(QLatin1String(file))->indexes);
        table.append();
        for (auto it = fields.begin(); it != fields.end(); ++it)
            table.fieldByName(it.key()).setAsString(it.value());
        table.post();
    }

    void setParams(const Row &fields)
    {
        db().CheckParamTable();
        DbfTable table;
        table.open(db().SysDataPath(), QStringLiteral("Kx7PARAM.DBF"));
        table.first();
        table.edit();
        for (auto it = fields.begin(); it != fields.end(); ++it)
            table.fieldByName(it.key()).setAsString(it.value());
        table.post();
    }

    QString param(const char *field)
    {
        StationTable &t = db().ParamTable;
        t.first();
        return t.fieldByName(QLatin1String(field)).asString();
    }

    QList<Row> dayRows(const QString &day = QStringLiteral("20240305"))
    {
        QList<Row> all;
        DbfTable table;
        table.open(folder + QStringLiteral("/LOGDATA"), QStringLiteral("TR") + day + QStringLiteral(".DBF"));
        for (table.first(); !table.eof(); table.next()) {
            Row row;
            for (const char *f : { "TRANS_CODE", "NAME", "CARDNO" })
                row[QLatin1String(f)] = table.fieldByName(QLatin1String(f)).asString();
            all.append(row);
        }
        return all;
    }
    QStringList dayCodes()
    {
        QStringList codes;
        for (const Row &r : dayRows())
            codes << r["TRANS_CODE"];
        return codes;
    }

    // The information boxes shown, each "first line / second line" (the
    // errors are in whole.messages().errors()).
    QStringList informationBoxes()
    {
        QStringList shown;
        for (const auto &box : whole.messages().boxes())
            if (!box.question && box.kind != 1)
                shown << box.lines.Line1 + QStringLiteral(" / ") + box.lines.Line2;
        return shown;
    }

    QString textLog() const
    {
        QFile file(folder + QStringLiteral("/Portalisv5.Log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }
    int logLines(const QString &text) const { return int(textLog().count(u'[' + text + u']')); }

    QStringList sectionOnDisk(const QString &section) const
    {
        return iniSectionOnDisk(folder + QStringLiteral("/TARVIN.INI"), section);
    }

    QString sysDataTables() const
    {
        return QDir(whole.path(QStringLiteral("SYSDATA")))
            .entryList({ QStringLiteral("*.DBF") }, QDir::Files)
            .join(u' ');
    }

    FixedClock clock { QDateTime(QDate(2024, 3, 5), QTime(9, 0, 0)) };
    ScopedClock useClock { clock };
    WholeStation whole;
    // The station's folder, for the files read after the station is gone.
    const QString folder;
    ModalSafetyNet safetyNet;
    ModalScript modals;
};
