#pragma once
// The top bar of the forms over the station's one settings row (the global
// door setting, the system settings) and of the one-row dialogs
// (kit/OneRowDialog.h): the raised panel pnlTopBar with Close
// (the default button), Modify, Report and, where the form uploads, Upload.
// While the row is edited Modify reads "Save" (Tag 1), Close reads "Cancel"
// (Tag 2), Report and Upload are hidden and the window's caption ends in
// " - Modify". A button's Tag is its dynamic property "tag".

#include <QString>

#include <functional>

class QFrame;
class QObject;
class QPushButton;
class QWidget;
class StationTable;
class TPortalisDB;

// A push button named name that Enter does not press, with its Tag.
QPushButton *MakeTagButton(QWidget *parent, const QString &name, const QString &caption, int tag = 0);
int TagOf(const QObject *object);
// The button's caption (translated) and Tag.
void SetTagButton(QPushButton *button, const char *caption, int tag);
// The two modes of such a bar on its buttons (report and upload may be
// null): modifying, "&Cancel" (Tag 2) and "&Save" (Tag 1) with Report and
// Upload hidden and the caption ending in " - Modify"; else browse mode,
// "&Close" and "&Modify" (Tags 0). caption: the form's own, translated.
void ShowBarMode(QWidget *form, const QString &caption, bool modifying, QPushButton *close, QPushButton *modify,
    QPushButton *report, QPushButton *upload);

class SettingRowBar
{
public:
    // panelName: the panel's objectName.
    SettingRowBar(QWidget *owner, bool upload, const QString &panelName = QStringLiteral("pnlTopBar"));

    QFrame *panel;
    QPushButton *close;
    QPushButton *modify;
    QPushButton *report;
    QPushButton *upload = nullptr; // bbnSend, with upload only

    // caption: the form's own caption, translated.
    void toModify(QWidget *form, const QString &caption) const;
    void toBrowse(QWidget *form, const QString &caption) const;

    enum class ModifyPress { Ignored, Modify, Save };
    // A press of Modify: ignored when the row is missing ("No record found!")
    // or Modify is neither Modify nor Save; Modify turns the bar to modify
    // mode, Save leaves the saving to the form.
    ModifyPress pressModify(QWidget *form, const QString &caption, StationTable &param) const;
    // A press of Close: Close closes the form (false); Cancel turns the bar
    // back to browse mode (true) and the form shows the row again.
    bool pressClose(QWidget *form, const QString &caption) const;
};

// The settings row made current, its table opened when it was closed; a
// table error is shown and false comes back.
bool OpenSettingRow(TPortalisDB &db, QWidget *owner);
// Whether the settings row is missing: the table closed or empty.
bool SettingRowMissing(StationTable &param);
// Runs preview, the report of the settings row; an error it throws is shown
// with "Report to System Support!".
void PreviewSettingReport(const std::function<void()> &preview, QWidget *owner);
