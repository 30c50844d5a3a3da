/*
 * Builds a menu of five buttons, each with its rights, a way to open its form and, for four of
 * them, a step that reloads a cache afterwards. Those four create their form through a factory;
 * the working shift button leaves the factory empty and opens its form by registered name.
 */
#include "setup/TfrmDtTimeSetMenu.h"

#include "dbase/DbfError.h"
#include "setup/TfrmHolSet.h"
#include "setup/TfrmTimeSet.h"
#include "setup/TfrmTimeZone.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/TPortalisUtil.h"
#include "ui/OpenerRegistry.h"

namespace {

// Only the member pointer is captured; the station is looked up when the step runs, so the cache
// reloaded is that of the station current then. A DbfError is shown here and does not reach the
// menu.
std::function<void()> reload(bool (TPortalisUtil::*cache)(int))
{
    return [cache] {
        try {
            (Station::current()->portalisUtil().*cache)(1);
        } catch (const DbfError &error) {
            ShowError(error.message());
        }
    };
}

} // namespace

TfrmDtTimeSetMenu::TfrmDtTimeSetMenu(QWidget *owner)
    : LauncherMenu(QStringLiteral("Time Setting Menu Options"), owner)
{
    setObjectName(QStringLiteral("frmDtTimeSetMenu"));
    addButton({ QStringLiteral("spbTimeSet"), QStringLiteral("&Time Set"), 2, 1, 1,
        [](QWidget *o) -> QDialog * { return new TfrmTimeSet(o); }, {},
        reload(qOverload<int>(&TPortalisUtil::TimeSetCache)) });
    addButton({ QStringLiteral("spbTimeZone"), QStringLiteral("Time &Zone"), 2, 1, 2,
        [](QWidget *o) -> QDialog * { return new TfrmTimeZone(o); }, {}, reload(&TPortalisUtil::TimeZoneCache) });
    addButton({ QStringLiteral("spbHolSetT1"), QStringLiteral("&Holiday Type I"), 2, 1, 3,
        [](QWidget *o) -> QDialog * { return new TfrmHolSet(1, o); }, {}, reload(&TPortalisUtil::Holiday1Cache) });
    addButton({ QStringLiteral("spbHolSetT2"), QStringLiteral("Holiday &Type II"), 2, 1, 3,
        [](QWidget *o) -> QDialog * { return new TfrmHolSet(2, o); }, {}, reload(&TPortalisUtil::Holiday2Cache) });
    addButton({ QStringLiteral("spbWorkShift"), QStringLiteral("&Working Shift"), 2, 1, 4, {},
        [](QWidget *o) { return OpenRegistered(QStringLiteral("TfrmWorkShift"), o); }, {} });
}
