/*
 * Builds the mailbox record once and joins it to each controller row whose address parses and is
 * not a lift's; without a valid record the list stays empty.
 */
#include "cards/SmsMessageLines.h"

#include "comm/download/CommandSender.h"

namespace {

// The number of a bus or unit field's first two characters; -1 when they are none.
int addressOf(const QString &text)
{
    bool ok = false;
    // Cut before trimming: "123" gives 12, " 123" gives 1, and "A1" or an empty field gives -1.
    const int value = text.left(2).trimmed().toInt(&ok);
    return ok && value >= 0 ? value : -1;
}

} // namespace

QStringList SmsMessageLines(
    const QList<SettingRow> &controllers, const CommandSender &sender, const QString &cardNo, const QString &text)
{
    const RecordResult record = smsMailBoxRecord(SettingRow { { QStringLiteral("T_CARDNO"), cardNo } }, text);
    QStringList lines;
    if (!record.ok())
        return lines;
    for (const SettingRow &controller : controllers) {
        SettingTarget target;
        target.name = controller.text(QStringLiteral("T_NAME"));
        target.bus = addressOf(controller.text(QStringLiteral("T_BUSNO")));
        target.unit = addressOf(controller.text(QStringLiteral("T_ADDR")));
        // Tested in this order so that an address of -1 does not reach LiftController.
        if (target.bus < 0 || target.unit < 0 || sender.LiftController(target.bus, target.unit))
            continue;
        lines << target.line(record.record);
    }
    return lines;
}
