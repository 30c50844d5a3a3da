#pragma once
// The upload step of the setup forms: a setting saved (or about to be
// deleted) goes to the controllers as one download line per target
// controller, through the download dialog, and the dialog's result lines are
// shown in the result window. Each form describes its setting once in an
// UploadDescriptor: the operation, the record its row makes for one
// controller (the cleared record when the row is being deleted), whether the
// record's first character is a type digit, which controllers receive it, and
// the item right that enables its Upload button.
//
// Targets: every ready controller of the controller table, walked from its
// first row in name order (bus and unit from the first two characters of
// T_BUSNO and T_ADDR); only the ready lift controllers among them; or the
// row's own controller, named by fields of the row (a door's T_CTRLTAG,
// T_BUSNO, T_ADDR). Readiness and the lift and fingerprint flags are asked of
// the download dialog's CommandSender.
//
// A line is the type digit (when the setting has one), the controller's name
// padded to 12, bus and unit as two digits each, then the rest of the record.
// A record that cannot be made is not sent; the reasons (each naming the
// field) are shown together in one "Error :" box, as the reload form does.

#include "comm/download/DownloadOperations.h"
#include "comm/download/SettingRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class CommandSender;
class QWidget;
class TSendDataForm;

struct UploadDescriptor
{
    enum class Targets { EveryReadyController, LiftControllers, OwnController };

    DownloadOp operation = DownloadOp::SendTimeSet;
    // The record for one controller; deleting: the cleared record of the row.
    std::function<RecordResult(const SettingRow &row, const SettingTarget &target, bool deleting)> record;
    // The record starts with a type digit, which leads the line before the header.
    bool typeDigit = false;
    Targets targets = Targets::EveryReadyController;
    // OwnController: the fields of the row that name its controller.
    QString ownNameField = QStringLiteral("T_CTRLTAG");
    QString ownBusField = QStringLiteral("T_BUSNO");
    QString ownUnitField = QStringLiteral("T_ADDR");
    // The item right (main menu, sub-menu, character from 1) of the Upload button.
    int rightMain = 0;
    int rightSub = 0;
    int rightIndex = 0;

    // Forms whose Upload needs more than the one right: the test that replaces it.
    std::function<bool()> grantedBy;

    // Whether the current user's right enables Upload ("1".."9", "A".."F").
    bool granted() const;
};

struct UploadLines
{
    QStringList lines;
    QStringList errors; // one per record that could not be made, without repeats
    bool anyReady = false; // a target controller was ready
};

// The lines of the row for the controllers (rows of the controller table in
// the order they are walked). Pure but for the sender's answers.
UploadLines BuildUploadLines(const UploadDescriptor &upload, const SettingRow &row, bool deleting,
    const QList<SettingRow> &controllers, const CommandSender &sender);

// Every row of the controller table (Kx7CTRLER.DBF in the station's SYSDATA)
// in name order, read through a handle of its own so that no form's position
// moves. Raises DbfError.
QList<SettingRow> ControllerRows();

// Runs the download dialog modally on the lines for the operation, then shows
// its result lines in the result window.
void RunDownload(DownloadOp operation, const QStringList &lines, TSendDataForm &dialog, QWidget *owner);

// The whole step for the row: the lines, the record errors in one box, "No
// active controller!" when no target controller was ready, else the download
// dialog modally and its result lines in the result window. A table error is
// shown as "Error :" with its message. True when the dialog ran.
bool SendToControllers(
    const UploadDescriptor &upload, const SettingRow &row, bool deleting, TSendDataForm &dialog, QWidget *owner);
