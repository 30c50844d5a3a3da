/*
 * Runs one table-backed settings form through browse, add and modify, with the button tags as the
 * mode and the table's current row as the data. Each command first returns to the row the form
 * holds, because the table may have moved or the row may have gone since it was shown. Save goes
 * from the form's checks through SaveRecord to AfterSave, and Delete goes from the questions
 * through the removal and AfterDelete to the pack; both keep a RowUndo, so a failing follow-up
 * step can be reversed. A command that changes mode ends with toBrowse, SetEditMode and toFirstRow
 * in that order. Table errors are caught here and shown, so slots do not let them out.
 */
#include "kit/SetupForm.h"

#include "comm/forms/TSendDataForm.h"
#include "dbase/DbfError.h"
#include "kit/SetupReport.h"
#include "kit/TableNavigator.h"
#include "store/Globals.h"
#include "store/HeldRow.h"
#include "store/MessageService.h"
#include "store/RefusedWrite.h"
#include "store/RowUndo.h"
#include "store/Station.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/Translate.h"
#include "ui/FormParts.h"
#include "ui/RadioGroup.h"
#include "ui/TableGrid.h"
#include "ui/TfrmFindRec.h"
#include "ui/WrapRow.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A button whose property was never set reads as 0, which is the browse value.
int tagOf(const QWidget *widget)
{
    return widget->property("tag").toInt();
}

// Caption and tag change in one call so that what a button says and what its click does stay in
// step.
void setButton(QPushButton *button, const char *text, int tag)
{
    button->setText(Translate(QLatin1String(text)));
    button->setProperty("tag", tag);
}

// Auto-default is off so that a button with the focus does not take the default role away from
// Close.
QPushButton *makeButton(QWidget *parent, const char *name, const char *text)
{
    auto *button = new QPushButton(QLatin1String(text), parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    button->setProperty("tag", 0);
    return button;
}

} // namespace

// After the move only m_descriptor holds the settings; the parameter must not be read in the body.
SetupForm::SetupForm(SetupFormDescriptor descriptor, QWidget *owner)
    : PromptDialog(owner, MaximizableFrame)
    , m_descriptor(std::move(descriptor))
{
    setWindowTitle(m_descriptor.caption);
    BaseCaption = m_descriptor.caption;
    // Whether m_ownView exists is the one switch between a private view and the data module's
    // table: table(), openTable(), FindHeldRow() and Delete all test it.
    if (!m_descriptor.ownViewFile.isEmpty())
        m_ownView = std::make_unique<StationTable>(m_descriptor.component + QStringLiteral("View"));
    // Must come before the grid is wired up, since it creates the navigator that setGrid is called
    // on below.
    buildTopBar();

    m_grid = new TableGrid(this);
    m_grid->setObjectName(QStringLiteral("dbg") + m_descriptor.component);
    m_grid->gridModel()->setColumns(m_descriptor.gridColumns);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    connect(m_grid, &TableGrid::rowMoved, this, [this] { showCurrent(); });
    connect(m_grid, &QTableView::doubleClicked, this, &SetupForm::dbgDblClick);
    // A row the form selects after moving the table itself is the row it holds.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &at) {
        // The record number is compared so that a selection which does not match the table's
        // position leaves the held row alone. The active and hasRecord tests come first because
        // recNo has a meaning only on a row.
        const StationTable &t = table();
        if (at.isValid() && t.active() && t.hasRecord() && m_grid->gridModel()->rowOf(t.recNo()) == at.row())
            HoldCurrentRow();
    });
    // m_navigator is kept as a plain QWidget, and the cast holds because buildTopBar stores
    // nothing but a TableNavigator in it.
    static_cast<TableNavigator *>(m_navigator)->setGrid(m_grid, [this] { showCurrent(); });

    m_pageControl = MakeSetupPages(this, QStringLiteral("pgc") + m_descriptor.component, m_tbsSetup);

    m_body = new QHBoxLayout;
    m_body->addWidget(m_grid, 2);
    m_body->addWidget(m_pageControl, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pnlTopBar);
    layout->addLayout(m_body, 1);
    resize(720, 420);
}

void SetupForm::setBodyStretch(int grid, int pages)
{
    m_body->setStretchFactor(m_grid, grid);
    m_body->setStretchFactor(m_pageControl, pages);
}

SetupForm::~SetupForm()
{
    // The grid is a child widget and is destroyed by the base class, after the members. Without
    // this it would outlive m_ownView while still pointing at it.
    m_grid->setTable(nullptr);
}

void SetupForm::buildTopBar()
{
    m_pnlTopBar = new QFrame(this);
    m_pnlTopBar->setObjectName(m_descriptor.topBarName);
    m_pnlTopBar->setFrameShape(QFrame::Panel);
    m_pnlTopBar->setFrameShadow(QFrame::Raised);

    auto *operBar = new QWidget(m_pnlTopBar);
    operBar->setObjectName(QStringLiteral("pnlOperBar"));
    auto *buttons = new QHBoxLayout(operBar);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_bbnClose = makeButton(operBar, "bbnClose", "&Close");
    m_bbnClose->setDefault(true);
    m_bbnAdd = makeButton(operBar, "bbnAdd", "&Add");
    m_bbnMod = makeButton(operBar, "bbnMod", "&Modify");
    m_bbnDel = makeButton(operBar, "bbnDel", "&Delete");
    m_bbnRep = makeButton(operBar, "bbnRep", "&Report");
    m_bbnFind = makeButton(operBar, "bbnFind", "&Find");
    for (QPushButton *button : { m_bbnClose, m_bbnAdd, m_bbnMod, m_bbnDel, m_bbnRep, m_bbnFind })
        buttons->addWidget(button);
    m_bbnAdd->setVisible(!m_descriptor.modifyOnly);
    m_bbnDel->setVisible(!m_descriptor.modifyOnly);
    // Without an upload descriptor m_bbnSend stays null, so code that touches it has to test the
    // pointer first.
    if (m_descriptor.upload) {
        m_bbnSend = makeButton(operBar, "bbnSend", "&Upload");
        buttons->addWidget(m_bbnSend);
        connect(m_bbnSend, &QPushButton::clicked, this, &SetupForm::bbnSendClick);
    }
    connect(m_bbnClose, &QPushButton::clicked, this, &SetupForm::bbnCloseClick);
    connect(m_bbnAdd, &QPushButton::clicked, this, &SetupForm::bbnAddClick);
    connect(m_bbnMod, &QPushButton::clicked, this, &SetupForm::bbnModClick);
    connect(m_bbnDel, &QPushButton::clicked, this, &SetupForm::bbnDelClick);
    connect(m_bbnRep, &QPushButton::clicked, this, &SetupForm::bbnRepClick);
    connect(m_bbnFind, &QPushButton::clicked, this, &SetupForm::bbnFindClick);

    auto *navBar = new QWidget(m_pnlTopBar);
    navBar->setObjectName(QStringLiteral("pnlNavBar"));
    auto *navLayout = new QHBoxLayout(navBar);
    navLayout->setContentsMargins(0, 0, 0, 0);
    m_navigator = new TableNavigator(navBar, QStringLiteral("dbn") + m_descriptor.component);
    navLayout->addWidget(m_navigator);

    // The navigator goes under the buttons where the window is too narrow for both.
    auto *bar = new WrapRow(m_pnlTopBar);
    bar->setLastAtRightEnd(true);
    bar->addWidget(operBar);
    bar->addWidget(navBar);
}

// Without a view of its own the form needs descriptor.table to be set, as the member pointer is
// followed unchecked.
StationTable &SetupForm::table() const
{
    return m_ownView ? *m_ownView : PortalisDB().*(m_descriptor.table);
}

// Lets DbfError through to the caller. The view is closed first so that the same steps serve the
// first opening and the reopening after a pack.
void SetupForm::openTable()
{
    if (!m_ownView) {
        (PortalisDB().*(m_descriptor.open))();
        return;
    }
    m_ownView->close();
    PortalisDB().SelectTableDatabase(*m_ownView);
    m_ownView->setTableName(m_descriptor.ownViewFile);
    m_ownView->setIndexName(m_descriptor.keyIndex);
    m_ownView->open();
    m_ownView->first();
}

// ---------------------------------------------------------------- building

void SetupForm::bindKeyEdit(QLineEdit *edit, const QString &fieldName)
{
    // The edit starts read-only; SetEditMode alone opens it, and only for a new row.
    m_keyEdit = edit;
    m_keyField = fieldName;
    m_keyEdit->setReadOnly(true);
}

void SetupForm::bindKeyField(const QString &fieldName)
{
    // m_keyEdit stays null here, so the default ShowRecord and ClearEntry leave the key alone and
    // the form has to show and clear it itself.
    m_keyField = fieldName;
}

// The edit goes into two lists: m_boundEdits moves its data to and from the row, m_detailControls
// makes it writable by mode.
void SetupForm::bindDetailEdit(QLineEdit *edit, const QString &fieldName)
{
    m_boundEdits.append({ edit, fieldName });
    addDetailControl(edit);
}

void SetupForm::addDetailControl(QWidget *control)
{
    m_detailControls.append(control);
    // A line edit is made read-only rather than disabled, so its text can still be selected and
    // copied while browsing.
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setReadOnly(true);
    else
        control->setEnabled(false);
}

// ---------------------------------------------------------------- hooks

void SetupForm::ShowRecord()
{
    // A field that cannot be read raises DbfError, which showCurrent turns into a box.
    StationTable &t = table();
    if (m_keyEdit)
        m_keyEdit->setText(t.fieldByName(m_keyField).asString());
    for (const auto &[edit, field] : std::as_const(m_boundEdits))
        edit->setText(t.fieldByName(field).asString());
}

void SetupForm::ClearEntry()
{
    m_pageControl->setCurrentWidget(m_tbsSetup);
    if (m_keyEdit)
        m_keyEdit->clear();
    for (const auto &bound : std::as_const(m_boundEdits))
        bound.first->clear();
}

void SetupForm::SetEditModeExtras(bool, bool) { }

QString SetupForm::NormalizedKey() const
{
    // With no key edit this gives an empty key, which Add refuses as blank, so a form that uses
    // bindKeyField has to override it to be able to add rows.
    return m_keyEdit ? m_keyEdit->text().trimmed() : QString();
}

bool SetupForm::KeyInRange(const QString &) const
{
    return true;
}

bool SetupForm::SaveChecks(bool)
{
    return true;
}

void SetupForm::WriteRecord(StationTable &t, bool)
{
    // The key is not written here: SaveRecord sets it on an added row, and a modified row keeps
    // the one it has. Text is stored trimmed, so " 12 " goes in as "12".
    for (const auto &[edit, field] : std::as_const(m_boundEdits))
        t.fieldByName(field).setAsString(edit->text().trimmed());
}

bool SetupForm::IsFixedRow() const
{
    return false;
}

void SetupForm::AfterSave(bool, const QString &) { }

void SetupForm::AfterDelete(const QString &) { }

// ---------------------------------------------------------------- modes

void SetupForm::FormShow()
{
    BaseCaption = Translate(m_descriptor.caption);
    setWindowTitle(BaseCaption);
    // The upload right is read at each showing, so a change of user takes effect when the form is
    // next shown.
    if (m_bbnSend)
        m_bbnSend->setEnabled(uploadGranted());
    PromptDialog::FormShow();
    FormActivate();
}

void SetupForm::FormActivate()
{
    m_pageControl->setCurrentWidget(m_tbsSetup);
    StationTable &t = table();
    // A table that is already open is used as it is. When opening fails the box is shown and the
    // method stops, since there is no first row to go to.
    try {
        if (!t.active())
            openTable();
        m_grid->setTable(&t);
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return;
    }
    toFirstRow();
}

void SetupForm::SetEditMode(bool editing, bool adding)
{
    m_pageControl->setCurrentWidget(m_tbsSetup);
    if (m_keyEdit) {
        // Both flags are needed: Modify passes (true, false) and keeps the key locked, and the end
        // of an Add passes (false, true), which also locks it.
        const bool keyWritable = editing && adding;
        m_keyEdit->setReadOnly(!keyWritable);
        // During Modify the key cannot take the focus, so Tab passes from one changeable control
        // to the next. In browse mode it can, which allows its text to be copied.
        m_keyEdit->setFocusPolicy(keyWritable || !editing ? Qt::StrongFocus : Qt::NoFocus);
    }
    for (QWidget *control : std::as_const(m_detailControls)) {
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            edit->setReadOnly(!editing);
        else
            control->setEnabled(editing);
    }
    // With the grid and navigator disabled the operator cannot move the table off the row being
    // edited. dbgDblClick relies on the same flag to ignore clicks during an edit.
    m_grid->setEnabled(!editing);
    m_navigator->setEnabled(m_grid->isEnabled());
    // Called after the standard controls are set, so a form can override their state for its own
    // needs.
    SetEditModeExtras(editing, adding);
    m_grid->viewport()->update();
}

void SetupForm::ShowBrowseButtons(bool visible)
{
    for (QPushButton *button : { m_bbnDel, m_bbnRep, m_bbnFind, m_bbnSend })
        if (button)
            button->setVisible(visible);
    // The loop above has just shown Delete again when visible is true, so a modify-only form hides
    // it once more.
    if (m_descriptor.modifyOnly)
        m_bbnDel->setVisible(false);
}

void SetupForm::toBrowse()
{
    // The row remembered by Modify is dropped here, so this must run after SaveRecord, which still
    // compares the entry with it. The method changes only buttons and caption; callers follow it
    // with SetEditMode.
    m_shownRow.clear();
    setWindowTitle(BaseCaption);
    setButton(m_bbnClose, "&Close", 0);
    setButton(m_bbnAdd, "&Add", 0);
    setButton(m_bbnMod, "&Modify", 0);
    m_bbnAdd->setVisible(!m_descriptor.modifyOnly);
    m_bbnMod->setVisible(true);
    ShowBrowseButtons(true);
}

void SetupForm::toFirstRow()
{
    // An error here is told but does not stop the rest: the grid and the entry are still brought
    // in line with wherever the table stands.
    try {
        reloadGrid();
        table().first();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    m_grid->followTable();
    showCurrent();
}

void SetupForm::reloadGrid()
{
    m_grid->reload();
}

void SetupForm::showCurrent()
{
    // With no row to show, an entry left from a refused Save or a deleted
    // row is dropped rather than left standing as if it were a row.
    if (tableEmpty()) {
        // Nothing is held any more, so a later FindHeldRow refuses instead of looking for the old
        // key.
        m_holding = false;
        ClearEntry();
        return;
    }
    try {
        // Held before it is shown, so that a failure while filling the controls still leaves the
        // form tied to the right row.
        HoldCurrentRow();
        ShowRecord();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
}

void SetupForm::HoldCurrentRow()
{
    StationTable &t = table();
    // On a closed or empty table the held row is reset to record 0 and an empty key, so no trace
    // of an earlier row remains.
    m_holding = t.active() && t.hasRecord();
    m_heldRecNo = m_holding ? t.recNo() : 0;
    m_heldKey = m_holding && !m_keyField.isEmpty() ? t.fieldByName(m_keyField).asString() : QString();
}

bool SetupForm::FindHeldRow()
{
    // A view of the form's own stays where the form put it.
    if (m_ownView)
        return !tableEmpty();
    StationTable &t = table();
    // Shows the box and returns false, so that each way of missing the row is a single return
    // statement.
    const auto refuse = [this] {
        ShowMessageBox(ProductName(), { QStringLiteral("No record found!"), recordLine(m_heldKey) }, 1, this);
        return false;
    };
    if (!m_holding || !t.active())
        return refuse();
    try {
        // Without a key field there is nothing to search by, so the row counts as found only if
        // the table still stands on the same record number.
        if (m_keyField.isEmpty())
            return t.hasRecord() && t.recNo() == m_heldRecNo ? true : refuse();
        // The look-up runs on the current index, so a table left on another order, such as the
        // description, is put back on the key index first.
        if (t.indexName().compare(m_descriptor.keyIndex, Qt::CaseInsensitive) != 0)
            t.setIndex(m_descriptor.keyIndex);
        if (!t.findKey(m_heldKey))
            return refuse();
        // Among rows of one key, the one held; else the first of them.
        while (t.recNo() != m_heldRecNo) {
            // With keys A, B, B, C at records 5, 3, 9, 2 and record 9 held, the look-up lands on 3
            // and one step reaches 9. If 9 has gone, the step reaches C, whose key differs, and
            // the second look-up returns to record 3.
            t.next();
            if (t.eof() || t.fieldByName(m_keyField).asString() != m_heldKey) {
                t.findKey(m_heldKey);
                break;
            }
        }
        // When another row of the same key was taken, it becomes the held one, so the next call
        // settles on the same row.
        m_heldRecNo = t.recNo();
        return true;
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return false;
    }
}

// A closed table counts as empty, so callers need no separate test before they read the row.
bool SetupForm::tableEmpty() const
{
    const StationTable &t = table();
    return !t.active() || !t.hasRecord();
}

// True means the command was refused and the box shown, so the caller has only to return.
bool SetupForm::refuseEmpty()
{
    if (!tableEmpty())
        return false;
    ShowError(QStringLiteral("No record found!"), this);
    return true;
}

QString SetupForm::currentKey() const
{
    return tableEmpty() || m_keyField.isEmpty() ? QString() : table().fieldByName(m_keyField).asString();
}

QString SetupForm::recordLine(const QString &key)
{
    return Translate(QStringLiteral("Record :")) + QStringLiteral(" (%1)").arg(key);
}

void SetupForm::refuseFixedRow(bool modifying)
{
    const QString &message = modifying ? m_descriptor.fixedModifyMessage : m_descriptor.fixedDeleteMessage;
    if (m_descriptor.fixedRowErrorBox)
        ShowError(message, this);
    else
        ShowMessageBox(ProductName(), { message, recordLine(currentKey()) }, 1, this);
}

void SetupForm::bbnCloseClick()
{
    const int mode = tagOf(m_bbnClose);
    if (mode == 0) {
        close();
        return;
    }
    // Cancel of Add and of Modify are handled alike: the entry is dropped without a question and
    // the first row is read again.
    toBrowse();
    SetEditMode(false, false);
    toFirstRow();
}

void SetupForm::bbnAddClick()
{
    // Hiding the button is not enough, because the slot is public and can be called directly.
    if (m_descriptor.modifyOnly)
        return;
    switch (tagOf(m_bbnAdd)) {
    case 0: {
        setWindowTitle(BaseCaption + QStringLiteral(" - ") + Translate(QStringLiteral("Add")));
        setButton(m_bbnClose, "&Cancel", 1);
        setButton(m_bbnAdd, "&Save", 1);
        m_bbnMod->setVisible(false);
        ShowBrowseButtons(false);
        ClearEntry();
        SetEditMode(true, true);
        if (m_keyEdit)
            m_keyEdit->setFocus();
        break;
    }
    case 1: {
        setWindowTitle(BaseCaption);
        // Blankness is judged on the text as typed, because a form's NormalizedKey may turn an
        // empty entry into a key that is not empty. All later checks use the normalised key.
        const QString typed = m_keyEdit ? m_keyEdit->text().trimmed() : NormalizedKey();
        const QString key = NormalizedKey();
        // The checks stop at the first refusal, which has shown its box.
        const auto accepted = [&] {
            if (!EntriesHoldWhatTheyShow(this))
                return false;
            if (typed.isEmpty()) {
                ShowError(m_descriptor.blankKeyMessage, this);
                return false;
            }
            if (!KeyInRange(key)) {
                ShowError(QStringLiteral("Invalid data entry!"), this);
                return false;
            }
            if (!SaveChecks(true))
                return false;
            // A key the field cannot hold whole would be looked up, and
            // stored, as another.
            if (const QString fault = keyFault(key); !fault.isEmpty()) {
                ShowError(fault, this);
                return false;
            }
            if (keyExists(key)) {
                ShowMessageBox(ProductName(), { QStringLiteral("Record already existed!"), recordLine(key) }, 1, this);
                return false;
            }
            return true;
        };
        // The upload is offered before the return to browse mode, while the held row is still the
        // one just saved; toFirstRow would replace it. Whatever the outcome, the form then leaves
        // add mode.
        if (accepted() && SaveRecord(true, key))
            offerUpload();
        toBrowse();
        SetEditMode(false, true);
        toFirstRow();
        break;
    }
    default:
        break;
    }
}

void SetupForm::bbnModClick()
{
    switch (tagOf(m_bbnMod)) {
    case 0: {
        if (refuseEmpty())
            return;
        // The row may have been deleted elsewhere since it was shown. The box has been shown by
        // then, and the form moves on to a row that exists.
        if (!FindHeldRow()) {
            toFirstRow();
            return;
        }
        if (IsFixedRow()) {
            refuseFixedRow(true);
            return;
        }
        setWindowTitle(BaseCaption + QStringLiteral(" - ") + Translate(QStringLiteral("Modify")));
        setButton(m_bbnClose, "&Cancel", 2);
        setButton(m_bbnMod, "&Save", 1);
        m_bbnAdd->setVisible(false);
        ShowBrowseButtons(false);
        SetEditMode(true, false);
        // The row is read afresh before it is remembered, so m_shownRow matches what the controls
        // show. Save compares against that copy to tell which fields the operator changed.
        showCurrent();
        if (tableEmpty())
            m_shownRow.clear();
        else
            m_shownRow.take(table());
        for (QWidget *control : std::as_const(m_detailControls))
            if (control->isEnabled() && control->focusPolicy() != Qt::NoFocus) {
                control->setFocus();
                break;
            }
        break;
    }
    case 1: {
        if (!refuseEmpty()) {
            setWindowTitle(BaseCaption);
            // The order matters: SaveChecks may show boxes or move the table, so the row is found
            // again after it, and currentKey() is read only once the table stands there. The first
            // refusal ends the chain and nothing is written.
            if (EntriesHoldWhatTheyShow(this) && FindHeldRow() && SaveChecks(false) && FindHeldRow()
                && SaveRecord(false, currentKey()))
                offerUpload();
        }
        toBrowse();
        SetEditMode(false, false);
        toFirstRow();
        break;
    }
    default:
        break;
    }
}

void SetupForm::dbgDblClick()
{
    if (!m_grid->isEnabled())
        return;
    // The tag is forced to browse so that a double click starts an edit and cannot be taken for
    // Save.
    m_bbnMod->setProperty("tag", 0);
    bbnModClick();
}

// ---------------------------------------------------------------- saving

bool SetupForm::KeyStored(const QString &key) const
{
    return table().openOwnHandle(m_descriptor.keyIndex)->findKey(key);
}

QString SetupForm::keyFault(const QString &key) const
{
    // With no key field or a closed table there is no field to measure against, and the key
    // passes.
    StationTable &t = table();
    if (m_keyField.isEmpty() || !t.active())
        return {};
    return t.fieldByName(m_keyField).def().wholeTextFault(key);
}

bool SetupForm::keyExists(const QString &key)
{
    try {
        return KeyStored(key);
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        // A look-up that failed counts as a match, so Add refuses the row rather than risk storing
        // a second one with the same key.
        return true;
    }
}

// Returns true only when the row is posted and AfterSave has finished; on false a box has been
// shown.
bool SetupForm::SaveRecord(bool adding, const QString &key)
{
    StationTable &t = table();
    m_writingKey.clear();
    RowUndo undo;
    try {
        // What the operator entered is stored as shown or not at all.
        const DbfWholeTextOnly whole(t);
        TMsgBoxRec refusal;
        bool accepted = true;
        {
            // Decided on the file as it is: the lock of writes takes in what
            // another station wrote since the form showed the row. The box
            // waits until the lock is let go.
            const WriteRun decide(t);
            accepted = SaveChecksOnTheFile(adding, refusal);
        }
        // Tested outside the block above, whose end releases the lock, so other stations do not
        // wait for the operator to answer the box.
        if (!accepted) {
            ShowMessageBox(ProductName(), refusal, 1, this);
            return false;
        }
        if (adding) {
            t.append();
            t.fieldByName(m_keyField).setAsString(key);
        } else {
            // The old row is noted before the edit begins, because undo needs the contents from
            // before the change.
            undo.changing(t, m_descriptor.keyIndex, key);
            t.edit();
        }
        WriteRecord(t, adding);
        // Runs after WriteRecord because it compares the entered values with those remembered at
        // Modify. If the description was left alone and another station changed it meanwhile, that
        // station's text survives the post.
        if (!adding)
            KeepOthersChanges(t);
        // From here a failure concerns the form's own row again, so it must be reported under this
        // row's key and not one named by WriteRecord.
        m_writingKey.clear();
        t.post();
        // Noted only after the post, when there is a row to take back. The key is read from the
        // field, so it is the one actually stored.
        if (adding)
            undo.added(t, m_descriptor.keyIndex, t.fieldByName(m_keyField).asString());
        // An added row becomes the held one, which is what lets the upload question find it
        // afterwards.
        HoldCurrentRow();
    } catch (const DbfError &error) {
        // Nothing half-written: the row being added or changed is dropped.
        if (t.active() && t.state() != DbfTable::Browse)
            t.cancel();
        TellWriteError(error, m_writingKey.isEmpty() ? key : m_writingKey, this);
        return false;
    }
    try {
        AfterSave(adding, key);
    } catch (const DbfError &error) {
        // What belongs to the row could not be written: the row is put back
        // as it was, so that the operator's Save did nothing rather than half.
        undo.undo();
        TellWriteError(error, key, this);
        return false;
    }
    return true;
}

void SetupForm::KeepOthersChanges(StationTable &t)
{
    m_shownRow.keepOthersChanges(t);
}

bool SetupForm::SaveChecksOnTheFile(bool, TMsgBoxRec &)
{
    return true;
}

QString SetupForm::deletedField(const QString &name) const
{
    // Names are stored in upper case, so "t_name" finds "T_NAME". A name the row did not have
    // gives an empty string.
    return m_deletedRow.value(name.toUpper());
}

bool SetupForm::uploadGranted() const
{
    return m_descriptor.upload && m_descriptor.upload->granted();
}

bool SetupForm::offerUpload(bool deleting, const QString &secondLine)
{
    // Asked only where the Upload button is enabled: Save must not upload
    // for a user whom the button would refuse.
    if (!uploadGranted() || !Globals().RequestUpload)
        return true;
    // Declining returns true like an upload that was made: false is kept for a row that has gone,
    // which is the one result that stops Delete.
    if (AskYesNo(ProductName(), { QStringLiteral("Update this setting to the controller?"), secondLine }, 3, this)
        != mrYes)
        return true;
    // A setting sent whole after a delete has no row of its own to find.
    if (!(deleting && m_descriptor.uploadAfterDelete) && !FindHeldRow())
        return false;
    SendToControllers(deleting);
    return true;
}

TSendDataForm &SetupForm::sendDataForm() const
{
    return m_sendDataForm ? *m_sendDataForm : Station::current()->sendDataForm();
}

// The row is read before the dialog runs, so a table error is told with nothing sent. The call at
// the end is qualified with :: to reach the free function; without it the name would resolve to
// this method.
void SetupForm::SendToControllers(bool deleting)
{
    if (!m_descriptor.upload || tableEmpty())
        return;
    TSendDataForm &dialog = sendDataForm();
    SettingRow row;
    try {
        row = SettingRow::fromTable(table());
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return;
    }
    ::SendToControllers(*m_descriptor.upload, row, deleting, dialog, this);
}

// ---------------------------------------------------------------- delete, report, find, upload

void SetupForm::bbnDelClick()
{
    if (m_descriptor.modifyOnly)
        return;
    // Must precede refuseEmpty, which would show the box this option is there to suppress.
    if (m_descriptor.quietDeleteWhenEmpty && tableEmpty())
        return;
    if (refuseEmpty())
        return;
    if (!FindHeldRow()) {
        toFirstRow();
        return;
    }
    // Taken now because AfterDelete and the error boxes need the key after the row is gone.
    const QString key = currentKey();
    if (IsFixedRow()) {
        refuseFixedRow(false);
        return;
    }
    if (AskYesNo(ProductName(), { QStringLiteral("Confirm to delete this record?"), recordLine(key) }, 0, this)
        != mrYes)
        return;
    // Each question may outlive the row (deleted elsewhere meanwhile): the
    // row is found again after each, and the first miss, told once, ends the
    // delete before anything else is asked or sent.
    const bool rowThere = FindHeldRow()
        // The cleared record goes out while the row is still current.
        && (m_descriptor.uploadAfterDelete
            || offerUpload(true, m_descriptor.deleteUploadNamesRow ? recordLine(key) : QString()))
        && FindHeldRow();
    if (!rowThere) {
        toFirstRow();
        return;
    }

    StationTable &t = table();
    RowUndo undo;
    try {
        // The row as the file holds it when it goes: what its clean-up clears.
        const WriteRun decide(t);
        // The fields are copied under the same lock as the removal, so another station's write
        // cannot fall between them. AfterDelete reads them through deletedField.
        m_deletedRow.clear();
        for (int i = 0; i < t.fieldCount(); ++i)
            m_deletedRow.insert(t.fieldDef(i).name.toUpper(), t.field(i).asString());
        undo.remove(t);
    } catch (const DbfError &error) {
        TellWriteError(error, key, this);
        toFirstRow();
        return;
    }
    // Runs before the pack, while undo can still bring the row back.
    try {
        AfterDelete(key);
    } catch (const DbfError &error) {
        // The clean-up has put back what it changed; the row comes back too,
        // so the tables stand as they were before Delete.
        undo.undo();
        ShowError(error.message(), this);
        toFirstRow();
        return;
    }
    // The pack needs the file to itself.
    if (m_ownView)
        m_ownView->close();
    if (m_descriptor.pack)
        m_descriptor.pack(PortalisDB());
    else
        PackTable(table());
    // If the view cannot be reopened it stays closed, which counts as empty, so toFirstRow clears
    // the entry instead of showing a row.
    if (m_ownView) {
        try {
            openTable();
        } catch (const DbfError &error) {
            ShowError(error.message(), this);
        }
    }
    // Asked only now because the setting is sent as a whole and must no longer contain the row.
    // The held row is gone too, and offerUpload skips its search in this case.
    if (m_descriptor.uploadAfterDelete)
        offerUpload(true);
    toFirstRow();
}

void SetupForm::bbnRepClick()
{
    if (refuseEmpty() || !FindHeldRow())
        return;
    SetupReportOptions options;
    options.caption = BaseCaption;
    options.nameTitle = m_descriptor.nameTitle;
    options.descTitle = m_descriptor.descTitle;
    options.listBy = m_descriptor.reportListBy;
    // The form returns to its first row only when the report says it ran; otherwise the table is
    // left where it is.
    if (RunSetupReport(table(), options, this))
        toFirstRow();
}

void SetupForm::bbnFindClick()
{
    if (!m_descriptor.findWhenEmpty && refuseEmpty())
        return;
    TfrmFindRec dialog(this);
    // Exactly two names replace the dialog's choices, one for the key and one for the description.
    // With any other count the dialog keeps its own.
    if (m_descriptor.findChoices.size() == 2) {
        dialog.rdgSelect()->setItems(m_descriptor.findChoices);
        dialog.rdgSelect()->setItemIndex(0);
    }
    dialog.setWindowTitle(BaseCaption + QStringLiteral(" - ") + Translate(QStringLiteral("Find")));
    dialog.edtName()->clear();
    dialog.edtDesc()->clear();
    if (dialog.exec() != QDialog::Accepted)
        return;

    // Item 0, or none chosen, finds by the key.
    const bool byDesc = dialog.rdgSelect()->itemIndex() == 1;
    const QString text = byDesc ? dialog.edtDesc()->text() : dialog.edtName()->text();
    StationTable &t = table();
    // A form that allows Find on an empty table can arrive here with the table closed, where no
    // index can be set.
    if (!t.active())
        return;
    // Painting is held back while the index changes twice, so the grid does not flash through the
    // description order. Both blocks below catch their table errors, so painting is switched on
    // again.
    m_grid->setUpdatesEnabled(false);
    try {
        t.setIndex(byDesc ? m_descriptor.descIndex : m_descriptor.keyIndex);
        // A miss is told, and the table then moves to the nearest entry, so the operator lands
        // close to the text typed and not on the old row.
        if (!t.findKey(text)) {
            ShowError(QStringLiteral("No record found!"), this);
            t.findNearest(text);
        }
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    // Kept apart from the search so that a failed search still puts the table back in key order.
    try {
        // The row found stays current.
        t.setIndex(m_descriptor.keyIndex);
        reloadGrid();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    m_grid->setUpdatesEnabled(true);
    showCurrent();
}

void SetupForm::bbnSendClick()
{
    if (tableEmpty())
        return;
    // The row is looked up after the answer, since it may have been deleted while the question was
    // open.
    if (AskYesNo(ProductName(), { QStringLiteral("Update this setting to the controller?"), QString() }, 3, this)
            == mrYes
        && FindHeldRow())
        SendToControllers(false);
}
