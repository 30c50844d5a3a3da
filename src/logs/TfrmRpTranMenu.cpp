/*
 * Builds a launcher menu with two groups of report buttons. Each button is given an opener that
 * takes the owner widget and hands back the result of OpenRegistered; the transaction log opener
 * also keeps the shared setting tables closed while its call runs.
 */
#include "logs/TfrmRpTranMenu.h"

#include "store/TPortalisDB.h"

#include <QScopeGuard>

namespace {

// The closure keeps the bare pointer, so key has to outlive the menu; the string literals passed
// here do.
FormOpener registered(const char *key)
{
    return [key](QWidget *owner) { return OpenRegistered(QLatin1String(key), owner); };
}

} // namespace

TfrmRpTranMenu::TfrmRpTranMenu(QWidget *owner)
    : LauncherMenu(QStringLiteral("Transaction Log Report Menu Options"), owner)
{
    setObjectName(QStringLiteral("frmRpTranMenu"));
    addGroup(QStringLiteral("gbxTransaction"), QStringLiteral("Transaction"));
    addButton({ QStringLiteral("spbTrnView"), QStringLiteral("Preview &Log"), 5, 1, 1, {}, registered("TLogViewerForm"),
        {} });
    // The report reads the common setting tables through handles of its own
    // while the data module's stay closed.
    addButton({ QStringLiteral("spbTrnLog"), QStringLiteral("&Transaction Log"), 5, 1, 2, {},
        [](QWidget *owner) {
            TPortalisDB &db = PortalisDB();
            db.CloseCommonSettingTables();
            // Runs after OpenRegistered has returned or thrown, so the tables are reopened on
            // either path.
            const auto reopen = qScopeGuard([&db] { db.OpenCommonSettingTables(); });
            return OpenRegistered(QStringLiteral("TLogRptForm"), owner);
        },
        {} });
    addGroup(QStringLiteral("gbxCardUserTran"), QStringLiteral("Card User Transaction"));
    addButton({ QStringLiteral("spbCardTrack"), QStringLiteral("Card User T&racking"), 5, 1, 3, {},
        registered("TTrackingReportForm"), {} });
    addButton({ QStringLiteral("spbCardDis"), QStringLiteral("Card User &Distribution"), 5, 1, 4, {},
        registered("TDisRptForm"), {} });
}
