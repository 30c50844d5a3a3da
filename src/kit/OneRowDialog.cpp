/*
 * Runs a dialog that shows, edits, reports and uploads a single table row. The Modify and Close
 * buttons each do two jobs, chosen by their tag: Modify also saves and Close also cancels. Row
 * access goes through rowTable, which tries to take a private hold on the row at first use unless
 * ExecFor has already done so by key. Modify snapshots the row in m_shown, SaveRow uses that
 * snapshot while writing, and leaving modify mode clears it. Subclasses supply showing, writing
 * and uploading through the hooks.
 */
#include "kit/OneRowDialog.h"

#include "dbase/DbfError.h"
#include "kit/SetupReport.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/Translate.h"
#include "ui/FormParts.h"
#include "ui/SettingRowBar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>

// m_row is built from the member m_descriptor, not from the moved-from parameter, so m_descriptor
// must stay declared before m_row in the class. With a BottomRow bar the button pointers stay null
// until the subclass calls makeButtonRow, which must happen before FormShow enables the buttons by
// right.
OneRowDialog::OneRowDialog(OneRowDescriptor descriptor, QWidget *owner)
    : PromptDialog(owner, FixedFrame)
    , m_descriptor(std::move(descriptor))
    , m_row(m_descriptor.keyIndex, m_descriptor.keyField)
{
    setWindowTitle(m_descriptor.caption);
    BaseCaption = m_descriptor.caption;
    if (m_descriptor.bar == OneRowDescriptor::Bar::TopPanel) {
        const SettingRowBar bar(this, true, QStringLiteral("pnlControl"));
        m_pnlControl = bar.panel;
        m_bbnClose = bar.close;
        m_bbnMod = bar.modify;
        m_bbnRep = bar.report;
        m_bbnSend = bar.upload;
        connectButtons();
    }
}

OneRowDialog::~OneRowDialog() = default;

QHBoxLayout *OneRowDialog::makeButtonRow()
{
    const auto button = [this](const char *name, const char *caption) {
        auto *b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setProperty("tag", 0);
        return b;
    };
    m_bbnClose = button("bbnClose", "&Close");
    m_bbnMod = button("bbnMod", "&Modify");
    m_bbnRep = button("bbnRep", "&Report");
    m_bbnSend = button("bbnSend", "&Upload");
    connectButtons();
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton *b : { m_bbnMod, m_bbnRep, m_bbnSend, m_bbnClose })
        row->addWidget(b);
    return row;
}

void OneRowDialog::connectButtons()
{
    connect(m_bbnClose, &QPushButton::clicked, this, &OneRowDialog::bbnCloseClick);
    connect(m_bbnMod, &QPushButton::clicked, this, &OneRowDialog::bbnModClick);
    connect(m_bbnRep, &QPushButton::clicked, this, &OneRowDialog::bbnRepClick);
    connect(m_bbnSend, &QPushButton::clicked, this, &OneRowDialog::bbnSendClick);
}

QTabWidget *OneRowDialog::makePages(const QString &name)
{
    m_pages = MakeSetupPages(this, name, m_setupPage);
    return m_pages;
}

// ---------------------------------------------------------------- the row held

Station &OneRowDialog::station() const
{
    return m_descriptor.station ? *m_descriptor.station : *Station::current();
}

StationTable &OneRowDialog::rowTable()
{
    // The descriptor's table defaults to null, so each dialog must set it before this is reached.
    StationTable &shared = station().portalisDB().*(m_descriptor.table);
    if (!m_holdTried) {
        // Set before the attempt, so a hold that throws is reported once and not tried again at
        // each call; the shared table serves while nothing is held.
        m_holdTried = true;
        try {
            m_row.hold(shared);
        } catch (const DbfError &error) {
            ShowError(error.message(), this);
        }
    }
    return m_row.holding() ? m_row.table() : shared;
}

bool OneRowDialog::ExecFor(const QString &key)
{
    // Stops rowTable from later taking whatever row the shared table stands on in place of the row
    // asked for by key.
    m_holdTried = true;
    bool found = false;
    try {
        found = m_row.holdKey(station().portalisDB().*(m_descriptor.table), key);
    } catch (const DbfError &error) {
        ShowError(error.message(), parentWidget());
        return false;
    }
    if (!found) {
        ShowError(QStringLiteral("No record found!"), parentWidget());
        return false;
    }
    exec();
    return true;
}

bool OneRowDialog::hasRow()
{
    const StationTable &t = rowTable();
    return t.active() && t.hasRecord();
}

bool OneRowDialog::findRowAgain()
{
    return m_row.findAgainOrTell(this);
}

bool OneRowDialog::askUpload()
{
    return AskYesNo(ProductName(), { QStringLiteral("Update this setting to the controller?"), QString() }, 3, this)
        == mrYes;
}

// ---------------------------------------------------------------- showing

void OneRowDialog::FormShow()
{
    BaseCaption = Translate(m_descriptor.caption);
    setWindowTitle(BaseCaption);
    const std::pair<const std::function<bool()> &, QPushButton *> rights[] = { { m_descriptor.modifyRight, m_bbnMod },
        { m_descriptor.uploadRight, m_bbnSend }, { m_descriptor.reportRight, m_bbnRep } };
    for (const auto &[right, button] : rights)
        if (right)
            button->setEnabled(right());
    PromptDialog::FormShow();
    FormActivate();
}

void OneRowDialog::FormActivate()
{
    if (m_pages)
        m_pages->setCurrentIndex(0);
    ShowRow();
}

void OneRowDialog::showBarMode(bool modifying)
{
    ShowBarMode(this, BaseCaption, modifying, m_bbnClose, m_bbnMod, m_bbnRep, m_bbnSend);
}

// ---------------------------------------------------------------- buttons

void OneRowDialog::bbnModClick()
{
    if (TagOf(m_bbnMod) == 0) {
        showBarMode(true);
        SetEditMode(true);
        ShowRow();
        // Taken right after ShowRow, so the snapshot matches what the pages show; without a row an
        // older snapshot must not linger.
        if (hasRow())
            m_shown.take(rowTable());
        else
            m_shown.clear();
        if (m_modifyFocus)
            m_modifyFocus->setFocus();
        return;
    }
    if (!EntriesHoldWhatTheyShow(this) || !SaveChecks())
        return;
    showBarMode(false);
    const Saved saved = SaveRow();
    // Cleared only now, since SaveRow still reads the snapshot.
    m_shown.clear();
    // Asked only where the Upload button is enabled: Save must not upload
    // for a user whom the button would refuse.
    if (saved == Saved::Yes && station().globals().RequestUpload && m_bbnSend->isEnabled() && askUpload())
        Upload();
    SetEditMode(false);
    // A save that ended in No shows the stored row again, which replaces what the operator typed;
    // after RowGone there is no row to show.
    if (saved != Saved::RowGone)
        ShowRow();
}

void OneRowDialog::bbnCloseClick()
{
    if (TagOf(m_bbnClose) == 0) {
        if (m_descriptor.closeAccepts)
            accept();
        else
            close();
        return;
    }
    showBarMode(false);
    m_shown.clear();
    SetEditMode(false);
    ShowRow();
}

OneRowDialog::Saved OneRowDialog::SaveRow()
{
    if (!hasRow() || !findRowAgain())
        return Saved::No;
    StationTable &t = rowTable();
    try {
        const DbfWholeTextOnly whole(t);
        // The order matters: WriteRow fills the row from the pages, keepOthersChanges then
        // restores the fields the operator left alone, and only post stores the result. Posting
        // earlier would overwrite another station's changes with the values first shown.
        t.edit();
        WriteRow(t);
        m_shown.keepOthersChanges(t);
        t.post();
        return Saved::Yes;
    } catch (const DbfError &error) {
        return saveFailed(t, error);
    }
}

OneRowDialog::Saved OneRowDialog::saveFailed(StationTable &table, const DbfError &error)
{
    // The error may come from edit itself, before the table left Browse, or from a later step;
    // only an open edit is cancelled, so the handle is not left half edited.
    if (table.active() && table.state() != DbfTable::Browse)
        table.cancel();
    TellWriteError(error, m_row.key(), this);
    return error.code() == DbfError::RecordGone ? Saved::RowGone : Saved::No;
}

void OneRowDialog::bbnRepClick()
{
    Report();
}

void OneRowDialog::Report()
{
    SetupReportOptions options;
    options.caption = BaseCaption;
    options.listBy = m_descriptor.reportListBy;
    if (!findRowAgain())
        return;
    RunSetupReport(rowTable(), options, this);
    // The report reads the file through a query of its own: the row stays current.
    ShowRow();
}

void OneRowDialog::bbnSendClick()
{
    if (!hasRow() || !askUpload())
        return;
    Upload();
    // Runs only on this path; the upload offered after Save does not call it.
    AfterUpload();
}
