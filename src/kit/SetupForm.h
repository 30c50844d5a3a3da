#pragma once
// The setup form pattern: every setting the operator keeps in a table is
// edited in a form of this one shape, configured per table by a
// SetupFormDescriptor and by the hooks below; a concrete form adds only its
// detail controls and what is its own.
//
// Shape: a top bar (pnlTopBar) with the buttons Close (the default button),
// Add, Modify, Delete, Report, Find and, where the setting lives in the
// controllers, Upload (bbnClose ... bbnSend), and a record navigator
// (dbn<Component>: First, Prior, Next, Last, Refresh); a read-only grid over
// the table (dbg<Component>) and a page control (pgc<Component>) with the
// page "S&etup" (tbsSetup) holding the detail controls.
//
// Modes, kept in the "tag" property of three buttons: bbnClose 0 browse, 1
// add, 2 modify; bbnAdd and bbnMod 1 while they read "&Save". Browse shows
// the current row read-only; Add empties the entry with the key writable;
// Modify edits the current row with the key read-only. Save checks, in
// order: a blank key, the key's range, the form's own checks, a row with the
// same key (exact look-up of the normalised key in the whole table, whatever
// filter or range the form's view has), and the form's checks that must be
// made on the file as it is; then writes the row: a field the operator left
// as the form showed it when Modify began keeps what the file holds, another
// station's change included. The form goes back to browse
// mode on its first row after Save (also a refused one: the entry is
// dropped), Cancel, Delete and Report; after Find it stands on the row
// found. A table error while writing shows "Error :" with the engine's
// message and writes nothing.
//
// Upload: after Save and Delete the form asks "Update this setting to the
// controller?" when RequestUpload is on and the user's upload right enables
// the Upload button (without it nothing is asked or sent); the Upload button
// asks whatever RequestUpload says. A deleted row's cleared record goes out
// while the row is still current. The form runs the station's download
// dialog unless given another.
//
// A row that has gone while a question was open (deleted elsewhere) is told
// once, "No record found!", and ends the command: nothing more is asked.

#include "kit/SendToControllers.h"
#include "store/ShownRow.h"
#include "ui/PromptDialog.h"
#include "ui/TableGridModel.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QFrame;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class StationTable;
class TPortalisDB;
class TSendDataForm;
class TableGrid;
struct TMsgBoxRec;

struct SetupFormDescriptor
{
    QString caption; // "Department Setting"; translated when the form is shown
    // The name the grid, navigator and page control are called after:
    // "Dept" gives dbgDept, dbnDept, pgcDept.
    QString component;
    QString topBarName = QStringLiteral("pnlTopBar");
    // The data module's table and its open and pack operations (a table
    // without a pack operation of its own is packed with PackTable).
    StationTable TPortalisDB::*table = nullptr;
    void (TPortalisDB::*open)() = nullptr;
    std::function<bool(TPortalisDB &)> pack;
    QString keyIndex = QStringLiteral("I_NAME");
    QString descIndex = QStringLiteral("I_DESC");
    QList<TableGridModel::Column> gridColumns { { QStringLiteral("T_NAME"), QStringLiteral("Tag Name") } };
    // The labels of the two columns of the report dialog's data list.
    QString nameTitle = QStringLiteral("Tag Name");
    QString descTitle = QStringLiteral("Description");
    // The listing has a summary and a detail form ("List By").
    bool reportListBy = false;
    // The first lines of the refusals of a fixed default row (IsFixedRow).
    QString fixedModifyMessage = QStringLiteral("Can not modify the default setting!");
    QString fixedDeleteMessage = QStringLiteral("Can not delete the default setting!");
    // Save of a new row with its key left blank.
    QString blankKeyMessage = QStringLiteral("Invalid blank data entry!");
    // The refusals are error boxes ("Error :" / the message) with no record line.
    bool fixedRowErrorBox = false;
    // A form that keeps its table through a view of its own, on this file of
    // the station's table folder opened on keyIndex, rather than through the
    // data module's component: no other form's position, index or restriction
    // reaches it. The view is closed while the component packs the file.
    QString ownViewFile;
    // Forms whose setting is downloaded.
    std::optional<UploadDescriptor> upload;
    // Settings sent whole: Delete asks the upload question after the row has
    // gone and the table is packed, and sends what remains.
    bool uploadAfterDelete = false;
    // The upload question before a row is deleted names the row in its second line.
    bool deleteUploadNamesRow = false;
    // Delete on an empty table does nothing instead of "No record found!".
    bool quietDeleteWhenEmpty = false;
    // Find opens on an empty table too, its choices named by findChoices
    // (key and description; empty: "Tag Name" and "Description").
    bool findWhenEmpty = false;
    QStringList findChoices;
    // Fixed rows only modified: no Add and no Delete button.
    bool modifyOnly = false;
};

class SetupForm : public PromptDialog
{
    Q_OBJECT
public:
    explicit SetupForm(SetupFormDescriptor descriptor, QWidget *owner = nullptr);
    ~SetupForm() override;

    const SetupFormDescriptor &descriptor() const { return m_descriptor; }
    // The translated caption of the form, set when it is shown.
    QString BaseCaption;

    StationTable &table() const;
    // The download dialog Upload runs (not owned); the station's one when none is given.
    void setSendDataForm(TSendDataForm *dialog) { m_sendDataForm = dialog; }

    QFrame *pnlTopBar() const { return m_pnlTopBar; }
    QPushButton *bbnClose() const { return m_bbnClose; }
    QPushButton *bbnAdd() const { return m_bbnAdd; }
    QPushButton *bbnMod() const { return m_bbnMod; }
    QPushButton *bbnDel() const { return m_bbnDel; }
    QPushButton *bbnRep() const { return m_bbnRep; }
    QPushButton *bbnFind() const { return m_bbnFind; }
    // nullptr in forms whose setting is not downloaded.
    QPushButton *bbnSend() const { return m_bbnSend; }
    TableGrid *grid() const { return m_grid; }
    QWidget *navigator() const { return m_navigator; }
    QTabWidget *pageControl() const { return m_pageControl; }
    QWidget *tbsSetup() const { return m_tbsSetup; }
    QLineEdit *keyEdit() const { return m_keyEdit; }

public slots:
    // Page Setup, the table opened when it is closed, its first row shown.
    void FormActivate();
    void bbnCloseClick();
    void bbnAddClick();
    // Virtual for a form whose refused Save keeps it in modify mode.
    virtual void bbnModClick();
    void bbnDelClick();
    void bbnRepClick();
    void bbnFindClick();
    void bbnSendClick();
    // Enters modify mode for the row clicked.
    void dbgDblClick();

protected:
    void FormShow() override;

    // ---- Building the detail page (subclasses, in their constructors).
    // The key's edit and field: written when a row is added, writable only in add mode.
    void bindKeyEdit(QLineEdit *edit, const QString &fieldName);
    // A key shown by a control of the form's own (NormalizedKey gives it):
    // the field written when a row is added.
    void bindKeyField(const QString &fieldName);
    // An edit shown from and written (trimmed) to a field of the row.
    void bindDetailEdit(QLineEdit *edit, const QString &fieldName);
    // How the room beside the top bar is shared between the grid and the
    // page control (2 to 3 unless set).
    void setBodyStretch(int grid, int pages);
    // A detail control the subclass shows and writes itself: writable
    // (line edits) or enabled (others) only while editing.
    void addDetailControl(QWidget *control);

    // ---- Hooks. The defaults serve the bound edits.
    // Copies the current row into the detail controls (the table has a row).
    virtual void ShowRecord();
    // Empties the entry for a new row.
    virtual void ClearEntry();
    // What a form enables beside the detail controls in each mode.
    virtual void SetEditModeExtras(bool editing, bool adding);
    // The key as it is looked up and stored: the key edit's text trimmed.
    virtual QString NormalizedKey() const;
    // Forms whose key has a range: false gives "Invalid data entry!".
    virtual bool KeyInRange(const QString &key) const;
    // The form's own checks before a row is written; a refusal shows its box and gives false.
    virtual bool SaveChecks(bool adding);
    // Writes the detail fields into the row being added or edited.
    virtual void WriteRecord(StationTable &table, bool adding);
    // A WriteRecord that writes rows of other tables names the row it is
    // writing: a refusal of that write is told with this key instead of the
    // form's own (cleared at each Save).
    void WritingRow(const QString &key) { m_writingKey = key; }
    // The current row is a fixed default row that may not be modified or deleted.
    virtual bool IsFixedRow() const;
    // What follows a row written by Save (the table stands on it): the
    // copies other parts of the station keep of it. A table error it raises
    // undoes the Save: the row is put back as it was and the error told, so
    // that a row and the rows of other tables that belong to it are stored
    // together or not at all; what it wrote before it raised it puts back
    // itself.
    virtual void AfterSave(bool adding, const QString &key);
    // Other tables cleaned up after a row was deleted (before the pack). A
    // table error it raises brings the row back and is shown; what it changed
    // before it raised it puts back itself.
    virtual void AfterDelete(const QString &key);
    // The form's own checks that must see the file as it is: made at Save
    // under the table's lock of writes, just before the row is written (the
    // table on the row held when modifying). A refusal gives false with the
    // lines of its error box, which Save shows once the lock is let go, and
    // nothing is written.
    virtual bool SaveChecksOnTheFile(bool adding, TMsgBoxRec &refusal);
    // Before the post of a modified row: the edit is begun again with only
    // the fields the entry changed from what the form showed when Modify
    // began, so that the post leaves every other field as the file holds it,
    // another station's change included. Save does it after WriteRecord; a
    // WriteRecord that posts the row itself does it first.
    void KeepOthersChanges(StationTable &table);
    // A field of the row Delete deleted, as the file held it then (for AfterDelete).
    QString deletedField(const QString &name) const;

    void SetEditMode(bool editing, bool adding);
    // The upload step for the current row; a setting sent whole replaces it.
    virtual void SendToControllers(bool deleting);
    // The download dialog Upload runs.
    TSendDataForm &sendDataForm() const;
    // "Record : (key)".
    static QString recordLine(const QString &key);
    QString currentKey() const;
    // Shows the refusal of a fixed default row (Modify when modifying, else Delete).
    void refuseFixedRow(bool modifying);
    // The row shown becomes the row the form holds (called whenever the
    // form itself moves the table and shows the row it stands on).
    void HoldCurrentRow();
    // Puts the table back on the row held, found by its key; false, after
    // the refusal box, when that row has gone.
    bool FindHeldRow();
    // Whether the table holds a row of key, looked up on the key index in the
    // whole table: a view filtered to a list tab or ranged still sees every
    // row here, and the view does not move. Raises DbfError.
    bool KeyStored(const QString &key) const;

private:
    void buildTopBar();
    void ShowBrowseButtons(bool visible);
    void toBrowse();
    void toFirstRow();
    void showCurrent();
    bool tableEmpty() const;
    bool refuseEmpty();
    bool keyExists(const QString &key);
    // Why the key field cannot hold key whole; empty when it can.
    QString keyFault(const QString &key) const;
    bool SaveRecord(bool adding, const QString &key);
    // The upload question after Save (or, deleting, before a row is deleted);
    // false when the row held had gone by the answer (told).
    bool offerUpload(bool deleting = false, const QString &secondLine = QString());
    bool uploadGranted() const;
    void reloadGrid();
    // The form's table opened as the descriptor says.
    void openTable();

    SetupFormDescriptor m_descriptor;
    std::unique_ptr<StationTable> m_ownView;
    TSendDataForm *m_sendDataForm = nullptr;
    QFrame *m_pnlTopBar = nullptr;
    QPushButton *m_bbnClose = nullptr;
    QPushButton *m_bbnAdd = nullptr;
    QPushButton *m_bbnMod = nullptr;
    QPushButton *m_bbnDel = nullptr;
    QPushButton *m_bbnRep = nullptr;
    QPushButton *m_bbnFind = nullptr;
    QPushButton *m_bbnSend = nullptr;
    QWidget *m_navigator = nullptr;
    TableGrid *m_grid = nullptr;
    QTabWidget *m_pageControl = nullptr;
    QHBoxLayout *m_body = nullptr;
    QWidget *m_tbsSetup = nullptr;
    QLineEdit *m_keyEdit = nullptr;
    QString m_keyField;
    QString m_writingKey;
    QList<std::pair<QLineEdit *, QString>> m_boundEdits;
    QList<QWidget *> m_detailControls;
    // The row's fields as the form showed them when Modify began; the row
    // Delete deleted, as the file held it.
    ShownRow m_shownRow;
    QHash<QString, QString> m_deletedRow;
    // The row held: its key and its place in the file (for equal keys).
    bool m_holding = false;
    QString m_heldKey;
    int m_heldRecNo = 0;
};
