#pragma once
// "Reload Settings to Controller": the operator ticks controllers in the list
// on the left and presses one of the command buttons on the tabs; each button
// sends one kind of setting (or a whole reload) to every ticked controller it
// suits, through the download dialog. Which buttons show follows the
// operator's Reload rights, set again every time the window becomes active.
//
// Tag 0: the form lists every controller when shown. Tag 1: the opener has
// put the one controller into the list, ticked it and locked the list
// (ReloadControllerSettings does all of that).

#include "comm/reload/ReloadSettings.h"
#include "ui/PromptDialog.h"

#include <QList>

#include <memory>

class QFrame;
class QLabel;
class QListWidget;
class QTabWidget;
class QToolButton;
class RadioGroup;
class TSendDataForm;
class TickList;

class TfrmTransmitParam : public PromptDialog
{
    Q_OBJECT
public:
    // sendData: the download dialog to run the operations in (the station's one).
    explicit TfrmTransmitParam(TSendDataForm &sendData, QWidget *owner = nullptr);
    ~TfrmTransmitParam() override;

    int Tag = 0;

    QFrame *pnlSelection() const;
    QLabel *Panel3() const;
    QListWidget *clbController() const;
    RadioGroup *rdgSelectAll() const;
    QTabWidget *pgcControl() const { return m_pgcControl; }
    // Command k (1..44) of the Reload rights item.
    QToolButton *commandButton(int k) const { return m_buttons.value(k - 1); }
    QToolButton *button(const char *name) const;
    TSendDataForm &SendDataForm() const { return *m_sendData; }
    ReloadSettings &settings() { return *m_settings; }

    // Empties the list and lists every controller in name order, item 0 current.
    void FillControllerList();
    // Puts the one controller into the list, ticked, and locks the list.
    void SetSingleController(const QString &name);

public slots:
    void FormActivate();
    void rdgSelectAllClick();
    // Any command button: runs its command over the ticked controllers.
    void CommandClick(QToolButton *button);

protected:
    void FormShow() override;
    bool event(QEvent *event) override;

private:
    TSendDataForm *m_sendData;
    std::unique_ptr<ReloadSettings> m_settings;
    TickList *m_pnlSelection = nullptr;
    QTabWidget *m_pgcControl = nullptr;
    QList<QToolButton *> m_buttons;
};

// The menu command "Reload Settings to Controller": "No record found!" when
// no controller is set up, else the form for every controller. sendData: the
// station's download dialog.
void ReloadSettingsToController(TSendDataForm &sendData, QWidget *owner = nullptr);
// The controller list's "Reload Controller Settings", and a remote terminal's
// reload: the form for the one named controller. Nothing for a blank or "-"
// name; true when the form was shown.
bool ReloadControllerSettings(const QString &controllerName, TSendDataForm &sendData, QWidget *owner = nullptr);
