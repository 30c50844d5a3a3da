/*
 * Builds a launcher menu whose buttons open a dialog directly, open a form by its registered key,
 * or run one of the static house keeping actions below. Those actions run their dialogs modally
 * and return false when the operator backs out of the first question. They prepare shared state
 * before the working dialog opens: the station is suspended for a backup, and the card table is
 * closed for a reindex.
 */
#include "logs/TfrmTsDataManMenu.h"

#include "kit/StationSuspend.h"
#include "logs/TDBExporterForm.h"
#include "logs/TEraseTransactionFileForm.h"
#include "logs/TSaveForm.h"
#include "platform/Clock.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/Translate.h"
#include "ui/TGetDateRangeForm.h"
#include "ui/TReindexDBForm.h"

#include <QDateEdit>
#include <QScopeGuard>

#include <utility>

namespace {

FormOpener registered(const char *key)
{
    return [key](QWidget *owner) { return OpenRegistered(QLatin1String(key), owner); };
}

} // namespace

TfrmTsDataManMenu::TfrmTsDataManMenu(QWidget *owner)
    : LauncherMenu(QStringLiteral("Data File Maintenance Menu Options"), owner)
{
    setObjectName(QStringLiteral("frmTsDataManMenu"));
    addGroup(QStringLiteral("gbxExport"), QStringLiteral("Export"));
    addButton({ QStringLiteral("spbDtExp"), QStringLiteral("&Data File"), 6, 1, 1,
        [](QWidget *o) -> QDialog * { return new TDBExporterForm(o); }, {}, {} });
    addButton(
        { QStringLiteral("spbLgExp"), QStringLiteral("&Transaction Log"), 6, 1, 2, {}, registered("TExportForm"), {} });
    addGroup(QStringLiteral("gbxImport"), QStringLiteral("Import"));
    addButton(
        { QStringLiteral("spbCdImp"), QStringLiteral("Card &User"), 6, 1, 3, {}, registered("TfrmCardImport"), {} });
    addGroup(QStringLiteral("gbxHouseKeeping"), QStringLiteral("House Keeping"));
    addButton({ QStringLiteral("spbBakSys"), QStringLiteral("&Backup/Restore System Files"), 6, 2, 1, {},
        &TfrmTsDataManMenu::BackupRestore, {} });
    addButton({ QStringLiteral("spbClrLog"), QStringLiteral("&Clear Transaction Log"), 6, 2, 2, {},
        &TfrmTsDataManMenu::ClearTransactionLog, {} });
    addButton({ QStringLiteral("spbReindex"), QStringLiteral("&Reindex Data Files"), 6, 2, 3, {},
        &TfrmTsDataManMenu::Reindex, {} });
}

bool TfrmTsDataManMenu::BackupRestore(QWidget *owner)
{
    // A current station must exist by now, since its pointer is dereferenced here. The form is
    // created inside the callback, so its whole life falls within the call that suspends the
    // station.
    return RunWithStationSuspended(*Station::current(), owner, [owner] {
        TSaveForm form(owner);
        form.exec();
    });
}

bool TfrmTsDataManMenu::ClearTransactionLog(QWidget *owner)
{
    QString start;
    QString end;
    {
        // The inner block destroys the range dialog before the erase form is built; only the two
        // day strings outlive it.
        TGetDateRangeForm range(owner);
        range.setWindowTitle(Translate(QStringLiteral("Clear Transaction Log")));
        const QDate today = Clock::current().today();
        range.StartDate()->setDate(today);
        range.EndDate()->setDate(today);
        if (range.exec() != QDialog::Accepted)
            return false;
        start = range.StartDate()->date().toString(QStringLiteral("yyyyMMdd"));
        end = range.EndDate()->date().toString(QStringLiteral("yyyyMMdd"));
    }
    // Year-first, zero-padded days sort as text in date order, so a reversed range is simply
    // turned round: 20240310 to 20240305 becomes 20240305 to 20240310.
    if (start > end)
        std::swap(start, end);
    TEraseTransactionFileForm form(owner);
    form.StartDay = start;
    form.EndDay = end;
    form.exec();
    return true;
}

bool TfrmTsDataManMenu::Reindex(QWidget *owner)
{
    if (AskYesNo(ProductName(), { QStringLiteral("Reindex Database Now?"), QString() }, 3, owner) != mrYes)
        return false;
    TPortalisDB &db = PortalisDB();
    db.CardDispTable.close();
    // Declared before the form, so it runs after the form is destroyed, even on an exception. The
    // test avoids a second open if the table is already open by then.
    const auto reopen = qScopeGuard([&db] {
        if (!db.CardDispTable.isOpen())
            db.CardDispTable.open();
    });
    TReindexDBForm form(db, owner);
    form.exec();
    return true;
}
