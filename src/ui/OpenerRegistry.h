#pragma once
// The forms the main window's menus and tool buttons open, keyed by the
// command's component name ("SystemSetting1", "sbTimeSet") or, where the
// form is opened from more than one place, by its class ("TfrmSltCtrData",
// "TfrmUpdCard", "TSaveForm"). The folder that owns a form registers its
// opener from its own registration function, which main() and the test
// fixtures call; the main window includes none of these forms. A command
// whose key has no opener stays disabled whatever the operator's rights.

#include <QString>

#include <functional>

class QWidget;

// Makes the form owned by owner, shows it modally and frees it. True when
// the form ended with OK: a picker leaves its table on the row picked.
using FormOpener = std::function<bool(QWidget *owner)>;

// An empty opener takes the key's opener away, as UnregisterOpener does.
void RegisterOpener(const QString &key, FormOpener opener);
void UnregisterOpener(const QString &key);
// Empty when nothing is registered under key.
FormOpener FindOpener(const QString &key);
bool OpenerRegistered(const QString &key);
// Runs the key's opener; false, and nothing shown, when none is registered.
bool OpenRegistered(const QString &key, QWidget *owner);

// Forms opened for one named item: door operations for one door ("TfrmDoorOp"),
// the quick-setting dialogs for one door or controller ("TfrmQInfoDoor",
// "TfrmQInfoCtrl"), a form in its one-item mode. The text is the item's
// name as its table holds it; what the form does with it is its own, but it
// takes its row from that key, never from where a shared table stands (the
// data module's tables move underneath an open form).
using ItemFormOpener = std::function<bool(QWidget *owner, const QString &item)>;

void RegisterItemOpener(const QString &key, ItemFormOpener opener);
bool ItemOpenerRegistered(const QString &key);
// Runs the key's opener for item; false, and nothing shown, when none is registered.
bool OpenRegisteredFor(const QString &key, QWidget *owner, const QString &item);
