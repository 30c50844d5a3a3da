#pragma once
// Forms of the later subsystems that the shared dialogs of this layer open:
// the setup form the data picker's "&Add New" opens for its table (the
// department and job title forms), the card user picker of the date prompt,
// and the listing report form the report options dialog prints for each
// table. Each subsystem registers its own forms here at start-up; this layer
// never includes them. Tables are named by their file name ("Kx7DEPART.DBF"),
// matched without regard to case and with or without ".DBF".

#include <QString>
#include <QStringList>

#include <functional>

class DbfQuery;
class DbfTable;
class QDialog;
class QObject;
class QWidget;
class ReportForm;
class ReportImage;
class ReportLabel;

// --- Setup forms (Add New of TfrmSelData and its family)

// Makes the setup form of a table, owned by owner; the picker shows it
// modally and frees it.
using SetupFormFactory = std::function<QDialog *(QWidget *owner)>;
// Runs after the table's form has closed: what the registering subsystem
// reloads of the table (the communication object's copy of it).
using SetupFormClosed = std::function<void()>;
// An empty factory takes the table's form away.
void RegisterSetupForm(const QString &tableName, SetupFormFactory factory, SetupFormClosed closed = {});
// Empty when the table has no setup form.
SetupFormFactory FindSetupForm(const QString &tableName);
// Makes the table's setup form, hands it to prepare (what the opener gives it
// beyond its owner), shows it modally, frees it and runs its closed hook.
// False, and nothing shown, when the table has no setup form.
bool OpenSetupForm(const QString &tableName, QWidget *owner, const std::function<void(QDialog &form)> &prepare = {});

// --- Card user picker (TFindSelectCardForm)

// The fields of the card user picked that callers read beside the card
// number: name ranges list by T_STAFFN, the car park form takes the validity.
struct PickedCardUser
{
    QString cardNo; // T_CARDNO
    QString staffName; // T_STAFFN
    QString startDate; // T_SDATE
    QString endDate; // T_EDATE
};

// Shows the card user picker modally, listed by the index indexName
// ("I_CARDNO") over the card users of kind tag (0: all). On OK gives true and
// the chosen card user's T_CARDNO in cardNo; otherwise false.
using CardUserPicker = std::function<bool(QWidget *owner, const QString &indexName, int tag, QString &cardNo)>;
// The same, giving the picked row's fields; showPhoto: the picker shows the
// photo of the card user under the cursor.
using CardUserRecordPicker
    = std::function<bool(QWidget *owner, const QString &indexName, int tag, PickedCardUser &picked, bool showPhoto)>;
// A picker that only gives the card number (test stand-ins); the other fields stay empty.
void SetCardUserPicker(CardUserPicker picker);
void SetCardUserRecordPicker(CardUserRecordPicker picker);
// False, and nothing shown, while no picker is installed.
bool PickCardUser(QWidget *owner, const QString &indexName, int tag, QString &cardNo, bool showPhoto = false);
bool PickCardUser(QWidget *owner, const QString &indexName, int tag, PickedCardUser &picked, bool showPhoto = false);
// Whether a card user picker is installed.
bool CardUserPickerInstalled();

// --- Interval editor (TEditTimeSetIntervalForm)

// A time of day interval as the interval editor edits it.
struct TimeInterval
{
    int startHour = 0;
    int startMin = 0;
    int endHour = 0;
    int endMin = 0;
};
// Shows the interval editor modally with caption, its validation flag and
// its tag set as given and interval loaded; on OK gives true and the
// interval as the editor left it.
using IntervalEditor
    = std::function<bool(QWidget *owner, const QString &caption, bool validate, int tag, TimeInterval &interval)>;
void SetIntervalEditor(IntervalEditor editor);
// False, and nothing shown, while no editor is installed.
bool EditInterval(QWidget *owner, const QString &caption, bool validate, int tag, TimeInterval &interval);

// --- Listing reports (TfrmSelRepOpt)

struct ListingReportMaker
{
    // Makes the report form, owned by owner. qryWork holds the rows the
    // operator selected, in name and description order.
    std::function<ReportForm *(DbfQuery &qryWork, QObject *owner)> make;
    // Only for a form that prints from a main table of its own rather than
    // from qryWork: that table. The dialog then runs no select; it filters
    // the table by the chosen ranges, or lifts its filter when there are none.
    std::function<DbfTable *(ReportForm *form)> mainTable;

    explicit operator bool() const { return bool(make); }
};

// The listing of a table: one form, or a summary and a detail form between
// which "List By" chooses. An empty summary maker takes the table's listing away.
void RegisterListingReport(
    const QString &tableName, const ListingReportMaker &summary, const ListingReportMaker &detail = {});
// The form for a table and "List By" choice: the detail form when asked for
// and registered, else the summary form; an empty maker when none is registered.
ListingReportMaker FindListingReport(const QString &tableName, bool detail);
// The tables a listing is registered for, as FindListingReport finds them,
// in name order.
QStringList ListingReportTables();

// --- Report header

// Fills the header of a report: the application title label, the company
// name label and the logo picture. The station's header routine
// (SetReportHeader) is installed here at start-up.
using ReportHeaderFiller = std::function<void(ReportLabel *title, ReportLabel *company, ReportImage *logo)>;
void SetReportHeaderFiller(ReportHeaderFiller filler);
// Calls the installed filler on the form's ApplTitle, CompanyName and
// LogoImage; leaves the header as it is while none is installed.
void FillReportHeader(ReportForm &form);
