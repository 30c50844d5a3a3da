#pragma once
// The one-row dialog pattern: a dialog over the one row of a table whose key
// its opener gives (the door of the live door list, the controller of the
// live controller list, the card of the monitor), with Close, Modify, Report
// and Upload only. It is what SetupForm is for a whole table: configured per
// dialog by a OneRowDescriptor and the hooks below, a concrete dialog adds
// its pages and what is its own. It never adds, deletes or moves to another
// row.
//
// Modes, kept in the "tag" property: bbnClose 0 browse, 2 modify; bbnMod 1
// while it reads "&Save". Modify makes the pages writable, hides Report and
// Upload and ends the caption in " - Modify"; Save writes the row and goes
// back to browse mode (the dialog's own checks may keep it in modify mode);
// Cancel goes back to browse mode and shows the stored row again. Save
// writes only what the operator changed from what Modify showed, on the row
// as the file holds it: every other field keeps what the file holds,
// another station's change included.
//
// The row is kept on a handle of the dialog's own (HeldRow), so that
// whatever moves the shared table while the dialog is open cannot redirect
// what it writes or sends; the dialog finds it again by its key before each
// write, report and upload. An opener given the row's key (the item openers)
// runs the dialog with ExecFor, which takes the row of that key; otherwise the
// row is taken from where the shared table stands on first use.
//
// Upload: after Save the dialog asks "Update this setting to the
// controller?" when RequestUpload is on and the Upload button is enabled (a
// user whom the button refuses is never asked); the Upload button asks
// whatever RequestUpload says.

#include "store/HeldRow.h"
#include "store/ShownRow.h"
#include "ui/PromptDialog.h"

#include <QString>

#include <functional>

class DbfError;
class QFrame;
class QHBoxLayout;
class QPushButton;
class QTabWidget;
class Station;
class StationTable;
class TPortalisDB;

struct OneRowDescriptor
{
    QString caption; // "Door Setting"; translated when the dialog is shown
    // The station whose data module holds the table; null: the current one.
    Station *station = nullptr;
    StationTable TPortalisDB::*table = nullptr;
    QString keyIndex = QStringLiteral("I_NAME");
    QString keyField = QStringLiteral("T_NAME");
    // TopPanel: the raised panel pnlControl (made with the dialog, to be put
    // above the pages) with Close (the default button), Modify, Report,
    // Upload. BottomRow: the buttons in a row (made by makeButtonRow after
    // the pages, so that they come last in the focus chain, to be put under
    // them), Modify, Report, Upload, Close.
    enum class Bar { TopPanel, BottomRow };
    Bar bar = Bar::TopPanel;
    // Close ends the dialog with accept() instead of close().
    bool closeAccepts = false;
    // Whether the user may press Modify, Upload and Report, asked each time
    // the dialog is shown; unset, the button stays enabled.
    std::function<bool()> modifyRight;
    std::function<bool()> uploadRight;
    std::function<bool()> reportRight;
    // The setup report of the default Report offers "List By".
    bool reportListBy = false;
};

class OneRowDialog : public PromptDialog
{
    Q_OBJECT
public:
    ~OneRowDialog() override;

    // The translated caption, set when the dialog is shown.
    QString BaseCaption;

    QPushButton *bbnClose() const { return m_bbnClose; }
    QPushButton *bbnMod() const { return m_bbnMod; }
    QPushButton *bbnRep() const { return m_bbnRep; }
    QPushButton *bbnSend() const { return m_bbnSend; }
    // The panel of a TopPanel bar; null otherwise.
    QFrame *pnlControl() const { return m_pnlControl; }

    // Shows the dialog modally on the row of key, found in the table's file
    // on the key index, wherever the shared table stands. A key the table
    // does not hold is "No record found!" over the opener and shows nothing
    // (false), as does a table error (its message).
    bool ExecFor(const QString &key);

public slots:
    // Called each time the dialog is shown: the first page, the row shown.
    virtual void FormActivate();
    void bbnModClick();
    void bbnCloseClick();
    void bbnRepClick();
    void bbnSendClick();

protected:
    OneRowDialog(OneRowDescriptor descriptor, QWidget *owner);

    void FormShow() override;

    // ---- Building (subclasses, in their constructors).
    // A page control named name with bold tabs and its first page "S&etup"
    // (tbsSetup, setupPage()); it becomes the dialog's page control.
    QTabWidget *makePages(const QString &name);
    QWidget *setupPage() const { return m_setupPage; }
    // The page control FormActivate turns to its first page.
    void setPages(QTabWidget *pages) { m_pages = pages; }
    // The buttons of a BottomRow bar in their row, for the subclass's layout (which takes it).
    QHBoxLayout *makeButtonRow();
    // The control that takes the focus when Modify is pressed.
    void setModifyFocus(QWidget *control) { m_modifyFocus = control; }

    // ---- Hooks.
    // Copies the row held into the pages; an error is shown.
    virtual void ShowRow() = 0;
    // Makes the pages writable (or not).
    virtual void SetEditMode(bool editing) = 0;
    // The dialog's own checks before Save leaves modify mode: a refusal shows
    // its box and gives false, and the dialog stays in modify mode.
    virtual bool SaveChecks() { return true; }
    enum class Saved { Yes, No, RowGone };
    // Writes the pages into the row held. The default finds the row again
    // and writes it through WriteRow, then keeps what the operator left
    // (shownRow), an error shown and the edit cancelled. RowGone: not saved,
    // and the row is not shown again.
    virtual Saved SaveRow();
    virtual void WriteRow(StationTable &) { }
    // The row held to the controllers (the question has been answered Yes).
    virtual void Upload() = 0;
    // What follows the Upload button's upload.
    virtual void AfterUpload() { }
    // The Report button. The default: the setup report over the table, From
    // and To preset to the row held, which is shown again afterwards.
    virtual void Report();

    // ---- The row held.
    Station &station() const;
    // The dialog's own handle on its row (the shared table while it holds none).
    StationTable &rowTable();
    bool hasRow();
    // Back on the row held; false, after "No record found!", when it has gone.
    bool findRowAgain();
    // A table error of SaveRow, told (a row another program deleted or
    // rekeyed meanwhile as "No record found!") after the edit is dropped.
    Saved saveFailed(StationTable &table, const DbfError &error);
    // The row as Modify showed it: what a Save that writes the row itself
    // keeps (keepOthersChanges) before it posts.
    const ShownRow &shownRow() const { return m_shown; }
    // "Update this setting to the controller?" answered Yes.
    bool askUpload();

private:
    void connectButtons();
    void showBarMode(bool modifying);

    OneRowDescriptor m_descriptor;
    HeldRow m_row;
    ShownRow m_shown;
    bool m_holdTried = false;
    QFrame *m_pnlControl = nullptr;
    QPushButton *m_bbnClose = nullptr;
    QPushButton *m_bbnMod = nullptr;
    QPushButton *m_bbnRep = nullptr;
    QPushButton *m_bbnSend = nullptr;
    QTabWidget *m_pages = nullptr;
    QWidget *m_setupPage = nullptr;
    QWidget *m_modifyFocus = nullptr;
};
