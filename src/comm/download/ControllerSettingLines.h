#pragma once
// The lines of one controller's own settings (operation 70): what the
// controller form uploads after a save and, cleared, before a controller row
// is deleted. Seven lines, in the order the download dialog sends them:
//
//   1  name (12), bus and unit (two digits each), then the LCD header text
//   2  general purpose relay time zone, three digits ("000": none)
//   3  event relay: duration (4) and twenty codes (2 each)
//   4  GSM mode, "1" on or "0" off
//   5-7  phone entry "01".."03" and its number (10)
//
// Pure: the event relay row is looked up by the caller's function.

#include "comm/download/SettingRecords.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The number a text field holds as three digits when it is nothing but
// digits, else "000" (a relay or time zone that names none).
QString settingNumber3(const QString &text);

// relayByName: the event relay row of a three-digit number, none when the
// table has no such row. It is not called for relay "000". Clearing: the
// header without its text, and every other line at its zero value.
QStringList controllerSettingLines(const SettingTarget &target, const SettingRow &controller, bool clearing,
    const std::function<std::optional<SettingRow>(const QString &)> &relayByName);
