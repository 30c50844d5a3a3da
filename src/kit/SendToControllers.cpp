/*
 * Turns a setting row into download lines, one per eligible controller, and sends them through the
 * modal download dialog. SendToControllers gathers the controller rows, has BuildUploadLines make
 * the lines, reports problems and hands the lines to RunDownload. The dialog's engine is the
 * shared state: its sender answers whether units are ready, and its fields carry the lines in and
 * the result lines out.
 */
#include "kit/SendToControllers.h"

#include "comm/download/CommandSender.h"
#include "comm/download/SendDataEngine.h"
#include "comm/forms/TSendDataForm.h"
#include "dbase/DbfError.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "ui/TViewResultStringForm.h"

#include <QPlainTextEdit>

namespace {

// The integer of a bus or unit field's first two characters; -1 when they are no number.
int addressOf(const QString &text)
{
    // Only the first two characters count: "05" gives 5, "7 " gives 7 and "123" gives 12. Blank
    // text, letters and "-1" give -1, which ready refuses.
    const QString digits = text.left(2).trimmed();
    bool ok = false;
    const int value = digits.toInt(&ok);
    return ok && value >= 0 ? value : -1;
}

SettingTarget targetOf(const QString &name, const QString &bus, const QString &unit, const CommandSender &sender)
{
    SettingTarget target;
    target.name = name;
    target.bus = addressOf(bus);
    target.unit = addressOf(unit);
    // The sender is asked about the unit only with a valid address; otherwise lift and fingerprint
    // keep their defaults.
    if (target.bus >= 0 && target.unit >= 0) {
        target.lift = sender.LiftController(target.bus, target.unit);
        target.fingerprint = sender.FingerprintModel(target.bus, target.unit);
    }
    return target;
}

bool ready(const SettingTarget &target, const CommandSender &sender)
{
    return target.bus >= 0 && target.unit >= 0 && sender.IsUnitReady(target.bus, target.unit);
}

} // namespace

bool UploadDescriptor::granted() const
{
    if (grantedBy)
        return grantedBy();
    // A descriptor that leaves rightMain at 0 and sets no grantedBy is refused.
    return rightMain > 0 && RightGranted(ItemRight(rightMain, rightSub, rightIndex));
}

UploadLines BuildUploadLines(const UploadDescriptor &upload, const SettingRow &row, bool deleting,
    const QList<SettingRow> &controllers, const CommandSender &sender)
{
    QList<SettingTarget> targets;
    if (upload.targets == UploadDescriptor::Targets::OwnController) {
        targets << targetOf(
            row.text(upload.ownNameField), row.text(upload.ownBusField), row.text(upload.ownUnitField), sender);
    } else {
        for (const SettingRow &controller : controllers)
            targets << targetOf(controller.text(QStringLiteral("T_NAME")), controller.text(QStringLiteral("T_BUSNO")),
                controller.text(QStringLiteral("T_ADDR")), sender);
    }

    UploadLines out;
    for (const SettingTarget &target : std::as_const(targets)) {
        if (!ready(target, sender))
            continue;
        if (upload.targets == UploadDescriptor::Targets::LiftControllers && !target.lift)
            continue;
        // Set before the record is made, so a record error on a ready controller does not also
        // bring up "No active controller!". For LiftControllers, a ready controller without a lift
        // has been skipped above and does not count.
        out.anyReady = true;
        const RecordResult result = upload.record(row, target, deleting);
        if (!result.ok()) {
            // The same row is tried for each controller, so one bad field would repeat its
            // message; it is kept once.
            if (!out.errors.contains(result.error))
                out.errors << result.error;
            continue;
        }
        // The first character moves in front of the controller's prefix: record "1ABC" with prefix
        // "P" becomes "1PABC".
        if (upload.typeDigit)
            out.lines << result.record.left(1) + target.linePrefix() + result.record.mid(1);
        else
            out.lines << target.line(result.record);
    }
    return out;
}

QList<SettingRow> ControllerRows()
{
    StationTable controllers(QStringLiteral("ControllerTable"));
    PortalisDB().SelectTableDatabase(controllers);
    controllers.setTableName(QStringLiteral("Kx7CTRLER.DBF"));
    controllers.setIndexName(QStringLiteral("I_NAME"));
    controllers.setReadOnly(true);
    controllers.open();
    return rowsOf(controllers);
}

bool SendToControllers(
    const UploadDescriptor &upload, const SettingRow &row, bool deleting, TSendDataForm &dialog, QWidget *owner)
{
    SendDataEngine &engine = dialog.engine();
    UploadLines lines;
    try {
        const QList<SettingRow> controllers
            = upload.targets == UploadDescriptor::Targets::OwnController ? QList<SettingRow>() : ControllerRows();
        lines = BuildUploadLines(upload, row, deleting, controllers, engine.Sender());
    } catch (const DbfError &error) {
        ShowError(error.message(), owner);
        return false;
    }
    // An error does not end the step: lines that could be made for other controllers are still
    // sent below.
    if (!lines.errors.isEmpty())
        ShowMessageBox(ProductName(), { QStringLiteral("Error :"), lines.errors.join(u'\n') }, 1, owner);
    if (lines.lines.isEmpty()) {
        // Records that could not be made have been named; nothing else is wrong then.
        if (!lines.anyReady)
            ShowError(QStringLiteral("No active controller!"), owner);
        return false;
    }

    RunDownload(upload.operation, lines.lines, dialog, owner);
    return true;
}

void RunDownload(DownloadOp operation, const QStringList &lines, TSendDataForm &dialog, QWidget *owner)
{
    SendDataEngine &engine = dialog.engine();
    engine.ControllerLines = lines;
    // The engine belongs to the caller's dialog and may hold data from an earlier run, so old
    // replies and results are emptied before exec; otherwise they could show up in the result
    // window.
    engine.SingleData.clear();
    engine.ReplyText.clear();
    engine.ResultLines.clear();
    engine.OperationCode = operation;
    dialog.exec();

    TViewResultStringForm result(owner);
    result.ResultMemo()->clear();
    for (const QString &line : std::as_const(engine.ResultLines))
        result.ResultMemo()->appendPlainText(line);
    result.exec();
}
