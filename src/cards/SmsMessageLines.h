#pragma once
// The download lines that carry one SMS message to the controllers for one
// card: one line per controller of the controller table that is not a lift
// controller (door and fingerprint controllers alike), in the order the rows
// are given: the controller's name padded to 12, bus and unit as two digits,
// the card number, the text's length as two digits and the text, trimmed and
// cut to 50 characters. Readiness is left to the download dialog, which
// reports a controller it cannot reach in its result lines.

#include "comm/download/SettingRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

class CommandSender;

QStringList SmsMessageLines(
    const QList<SettingRow> &controllers, const CommandSender &sender, const QString &cardNo, const QString &text);
