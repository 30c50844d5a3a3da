/*
 * Builds the seven text lines of a controller's settings. Defaults are set first and stay as they
 * are when clearing; otherwise the controller's row replaces them, with the relay record fetched
 * through the caller's lookup.
 */
#include "comm/download/ControllerSettingLines.h"

#include "comm/download/SettingRecordWriter.h"

namespace {

const QString kNoNumber = QStringLiteral("000");

QString zeroRelay()
{
    return QString(44, QLatin1Char('0'));
}

QString phoneLine(int entry, const QString &number)
{
    return QStringLiteral("%1").arg(entry, 2, 10, QLatin1Char('0')) + number;
}

} // namespace

QString settingNumber3(const QString &text)
{
    const QString t = text.trimmed();
    if (!isDigitsOnly(t))
        return kNoNumber;
    // Pads with zeros, so 7 gives 007; the width is a minimum and cuts nothing.
    return QStringLiteral("%1").arg(digitValue(t), 3, 10, QLatin1Char('0'));
}

QStringList controllerSettingLines(const SettingTarget &target, const SettingRow &controller, bool clearing,
    const std::function<std::optional<SettingRow>(const QString &)> &relayByName)
{
    QString lcdText;
    QString timeZone = kNoNumber;
    QString relay = zeroRelay();
    QString gsm = QStringLiteral("0");
    QStringList phones(3, QString(10, QLatin1Char('0')));
    if (!clearing) {
        lcdText = controller.text(QStringLiteral("T_CHEADER")).left(20);
        timeZone = settingNumber3(controller.text(QStringLiteral("T_GPRTZ")));
        const QString relayNo = settingNumber3(controller.text(QStringLiteral("T_EVNRELAY")));
        // Text that is no number and a plain 0 both arrive as 000, so neither is looked up.
        if (relayNo != kNoNumber && relayByName) {
            // A relay missing from the table, or one whose record cannot be
            // made, leaves the zero relay.
            if (const std::optional<SettingRow> row = relayByName(relayNo)) {
                const RecordResult record = eventRelayRecord(row);
                if (record.ok())
                    relay = record.record;
            }
        }
        if (controller.text(QStringLiteral("T_GSMMODE")).trimmed() == QLatin1String("Y")) {
            gsm = QStringLiteral("1");
            for (int n = 0; n < 3; ++n) {
                const QString phone = controller.text(QStringLiteral("T_EPHONE%1").arg(n + 1)).trimmed();
                // Always ten characters: 12345 becomes 12345NNNNN and a longer number loses its
                // end. A blank phone gives ten N, unlike the ten zeros sent with GSM off.
                phones[n] = phone.leftJustified(10, QLatin1Char('N'), true);
            }
        }
    }
    // Phone entries count from 1, so an unused first phone reads 010000000000.
    return { target.linePrefix() + lcdText, timeZone, relay, gsm, phoneLine(1, phones.at(0)),
        phoneLine(2, phones.at(1)), phoneLine(3, phones.at(2)) };
}
