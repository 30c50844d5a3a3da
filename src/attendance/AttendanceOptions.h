#pragma once
// What one attendance run is told: the rebuild option, where the swipes come
// from, which doors count, the overtime boxes and the selection of days,
// cards, shift and department. The rebuild dialog fills one value per run;
// the engine keeps no option of its own between runs.

#include <QString>
#include <QStringList>

#include <functional>

class IniFile;

// The eight overtime boxes, named by their keys of [Attendance] in TARVIN.INI.
struct OverTimeOptions
{
    bool OTEI = true; // "Early In"
    bool OTEO = false; // "Early Out"
    bool OTLI = false; // "Late In"
    bool OTLO = true; // "Late Out"
    bool OTLB = false; // "Meal Break"
    bool OTNWD = false; // "Non-Working Day"
    bool OTEIwMWT = true; // "Include Early In (with Min. Work Time)"
    bool OTEIwoMWT = false; // "Include Early In (without Min. Work Time)"

    // The eight keys of [Attendance], each set when it is 1; a missing key
    // gives the default above. Nothing is written.
    static OverTimeOptions fromSettings(const IniFile &settings);
};

// "Transaction Captured From".
enum class TransactionSource { InReaderOnly = 0, InAndOutReader = 1 };
// "Process Transaction Option".
enum class DoorChoice { AllDoors = 0, SelectedDoors = 1 };

struct AttendanceRunOptions
{
    // 0 normal working hours only, 1 overnight shifts only, 2 normal and
    // overnight, 3 normal, overnight and cross-over.
    int rebuildOption = 0;
    TransactionSource source = TransactionSource::InReaderOnly;
    DoorChoice doors = DoorChoice::AllDoors;
    // The names of the doors whose swipes count for attendance (T_TIMEATT
    // "Y"), without trailing blanks; read with "Selected Doors".
    QStringList attendanceDoors;
    OverTimeOptions overTime;

    // "yyyy/mm/dd".
    QString fromDate;
    QString toDate;
    // Ten digits each.
    QString firstCard = QStringLiteral("0000000000");
    QString lastCard = QStringLiteral("9999999999");
    // A working shift name and a department name; empty: all of them.
    QString shiftName;
    QString deptName;

    // The selection rule: whether a card user or a record with this shift
    // and department is selected.
    bool selects(const QString &shift, const QString &dept) const;
    // A shift or a department is chosen.
    bool narrowed() const { return !shiftName.isEmpty() || !deptName.isEmpty(); }
    // With "Selected Doors", whether a swipe at this door counts.
    bool doorCounts(const QString &doorName) const;
};

// Progress of a run: the step word ("Deleting", "Creating", "Non-OverNight
// Record", "On-Leave") and the date and card number in work (both empty when
// a step starts).
using AttendanceProgress = std::function<void(const QString &step, const QString &date, const QString &cardNo)>;
