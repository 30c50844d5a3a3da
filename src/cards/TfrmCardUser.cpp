/*
 * Adapts the generic setup form to card users. A descriptor names the table, its key and its
 * upload for the base form, and the overrides supply what is particular to cards: filling the
 * pages from a row, checking and writing an entry, and carrying along the fingerprint cells,
 * holder text, master count and photo that are kept beside the row. Two flags link these steps.
 * m_showing silences the date links while code fills the pages, and m_shownMaster remembers how
 * the row shown was stored, so the master count can be corrected after Save or Delete.
 */
#include "cards/TfrmCardUser.h"

#include "cards/BatchAddCards.h"
#include "cards/BatchAddProgress.h"
#include "cards/CardFind.h"
#include "cards/CardUserChecks.h"
#include "cards/CardUserRecord.h"
#include "cards/CardUserSteps.h"
#include "cards/TBatchAddCardForm.h"
#include "dbase/DbfError.h"
#include "platform/Clock.h"
#include "store/Globals.h"
#include "store/InstallationSettings.h"
#include "store/MessageService.h"
#include "store/RefusedWrite.h"
#include "store/Station.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TPortalisUtil.h"
#include "store/TextUtils.h"
#include "store/Translate.h"
#include "ui/CardPhoto.h"
#include "ui/OpenerRegistry.h"
#include "ui/TSltTagDescForm.h"
#include "ui/TableGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QString field(StationTable &t, const char *name)
{
    return t.fieldByName(QLatin1String(name)).asString();
}

SetupFormDescriptor cardDescriptor()
{
    SetupFormDescriptor d;
    d.caption = QStringLiteral("Card User Setting");
    d.component = QStringLiteral("CardUser");
    d.table = &TPortalisDB::UserTable;
    d.open = &TPortalisDB::OpenUserTable;
    d.pack = [](TPortalisDB &db) { return db.PackUserTable(); };
    d.keyIndex = QStringLiteral("I_CARDNO");
    d.descIndex = QStringLiteral("I_STAFFN");
    d.gridColumns = { { QStringLiteral("T_CARDNO"), QStringLiteral("Card No") },
        { QStringLiteral("T_STAFFN"), QStringLiteral("Staff Name") } };
    d.ownViewFile = QStringLiteral("Kx7USER.DBF");
    UploadDescriptor upload;
    // The base form's upload is set up for deletion alone; SendToControllers passes only a delete
    // on to it and sends a saved card another way.
    upload.operation = DownloadOp::DeleteCardEverywhere;
    upload.targets = UploadDescriptor::Targets::EveryReadyController;
    // Blanks in the stored number go out as zeros, so "      1234" is sent as "0000001234". Target
    // and flag are ignored, which makes the record the same for each controller.
    upload.record = [](const SettingRow &row, const SettingTarget &, bool) {
        return RecordResult { row.text(QStringLiteral("T_CARDNO")).replace(u' ', u'0'), {} };
    };
    upload.grantedBy = CardUploadGranted;
    d.upload = upload;
    return d;
}

} // namespace

TfrmCardUser::TfrmCardUser(QWidget *owner)
    : SetupForm(cardDescriptor(), owner)
{
    setObjectName(QStringLiteral("frmCardUser"));

    // The list tabs above the grid, each with its total.
    m_pages.buildListTabs(this);
    connect(m_pages.pgcCardList, &QTabWidget::currentChanged, this, &TfrmCardUser::pgcCardListChange);
    if (auto *layout = qobject_cast<QVBoxLayout *>(this->layout()))
        layout->insertWidget(1, m_pages.pgcCardList);

    m_bbnBatch = new QPushButton(QStringLiteral("&Batch Add"), bbnAdd()->parentWidget());
    m_bbnBatch->setObjectName(QStringLiteral("bbnBatch"));
    // A button in a QDialog is auto-default unless told otherwise, and Enter in an entry field
    // could then press it.
    m_bbnBatch->setAutoDefault(false);
    if (auto *buttons = qobject_cast<QBoxLayout *>(bbnAdd()->parentWidget()->layout()))
        buttons->insertWidget(buttons->indexOf(bbnAdd()) + 1, m_bbnBatch);
    connect(m_bbnBatch, &QPushButton::clicked, this, &TfrmCardUser::bbnBatchClick);

    // Find and Report are the card form's own.
    disconnect(bbnFind(), &QPushButton::clicked, nullptr, nullptr);
    // The disconnect has to come first: with a null receiver it drops every connection of the
    // signal, so in the other order this new one would be lost too. The same holds for Report
    // below.
    connect(bbnFind(), &QPushButton::clicked, this, &TfrmCardUser::bbnFindCardClick);
    disconnect(bbnRep(), &QPushButton::clicked, nullptr, nullptr);
    connect(bbnRep(), &QPushButton::clicked, this, &TfrmCardUser::bbnRepCardClick);

    // The key binding, the detail controls and the connections below all use controls of these
    // pages, so the pages are built before them.
    m_pages.buildPages(
        tbsSetup(), pageControl(), [this](const char *name) { return makeDatePicker(name); }, this);
    bindKeyEdit(m_pages.medCardNo, QStringLiteral("T_CARDNO"));
    for (QWidget *control : m_pages.detailControls())
        addDetailControl(control);

    const CardUserPages &p = m_pages;
    for (QLineEdit *edit : { p.medLeave, p.medLFor }) {
        // textEdited fires for typing only, not for setText, so filling the pages from a row never
        // raises the entry error.
        connect(edit, &QLineEdit::textEdited, this, [this, edit] { leaveEdited(edit); });
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { leaveExit(edit); });
    }
    // userDateChanged also fires when code sets a date. The date handlers therefore test m_showing
    // and block signals before they set each other's fields.
    connect(p.dtpSDate, &QDateEdit::userDateChanged, this, &TfrmCardUser::dtpSDateChange);
    connect(p.dtpEDate, &QDateEdit::userDateChanged, this, &TfrmCardUser::dtpEDateExit);
    // The end date is checked on change and again on leaving the field. The second call does no
    // harm: after a swap the end is no longer before the start, and the handler returns at once.
    connect(p.dtpEDate, &QDateEdit::editingFinished, this, &TfrmCardUser::dtpEDateExit);
    connect(p.dtpDOB, &QDateEdit::userDateChanged, this, &TfrmCardUser::dtpDOBChange);
    connect(p.speAge, &QSpinBox::editingFinished, this, &TfrmCardUser::speAgeExit);
    // activated reports the operator's choice only. Setting the index from code, as show() or a
    // refused master choice does, does not come back here.
    connect(p.cmbCardType, &QComboBox::activated, this, &TfrmCardUser::cmbCardTypeChange);
    connect(p.cmbFPMaster, &QComboBox::activated, this, &TfrmCardUser::cmbFPMasterChange);
    connect(p.bbnDAccess, &QPushButton::clicked, this, &TfrmCardUser::bbnDAccessClick);
    connect(p.bbnFAccess, &QPushButton::clicked, this, &TfrmCardUser::bbnFAccessClick);
    connect(p.bbnGTShiftNo, &QPushButton::clicked, this, &TfrmCardUser::bbnGTShiftNoClick);
    connect(p.bbnDept, &QPushButton::clicked, this, &TfrmCardUser::bbnDeptClick);
    connect(p.bbnJob, &QPushButton::clicked, this, &TfrmCardUser::bbnJobClick);
    connect(p.bbnWShiftNo, &QPushButton::clicked, this, &TfrmCardUser::bbnWShiftNoClick);
    connect(p.bbnLoad, &QPushButton::clicked, this, &TfrmCardUser::bbnLoadClick);
    connect(p.bbnReset, &QPushButton::clicked, this, &TfrmCardUser::bbnResetClick);
    resize(900, 560);
}

// A current station must exist whenever this is called, because the pointer is dereferenced
// without a test.
Station &TfrmCardUser::station() const
{
    return *Station::current();
}

// ---------------------------------------------------------------- showing

void TfrmCardUser::FormShow()
{
    TPortalisDB &db = station().portalisDB();
    try {
        if (!db.ParamTable.isOpen())
            db.OpenParamTable();
        const CardUserFormParams params = ReadCardUserFormParams(db.ParamTable);
        m_pages.setUserCaptions(params.user1Caption, params.user2Caption);
        // This flag decides below whether the photo panel is visible, and in SetEditModeExtras
        // whether Load and Reset can be used.
        m_photo.setKept(params.photos);
    } catch (const DbfError &error) {
        // Unreadable parameters do not keep the form from opening; it goes on with the captions
        // and photo flag it already had.
        ShowError(error.message(), this);
    }
    m_pages.pnlPhoto->setVisible(m_photo.kept());
    {
        // Going back to the first tab would otherwise run pgcCardListChange, which filters and
        // activates the form before the base form's own FormShow has run.
        const QSignalBlocker block(m_pages.pgcCardList);
        m_pages.pgcCardList->setCurrentIndex(0);
    }
    SetupForm::FormShow();
    updateTotals();
    if (property("tag").toInt() == 1) {
        bbnAdd()->setProperty("tag", 0);
        bbnAddClick();
        if (!PresetCardNo.trimmed().isEmpty()) {
            // The preset number takes the same CardKey form that NormalizedKey gives a typed one,
            // so both name the same card. With the number filled in, the focus moves on to the
            // name.
            m_pages.medCardNo->setText(CardKey(PresetCardNo));
            m_pages.edtStaffN->setFocus();
        }
    }
}

// The total is the number of rows the grid holds, so only the tab in front can be counted; the
// other tabs keep the figure from when they were last shown. Call it after the grid has been
// reloaded, not before.
void TfrmCardUser::updateTotals()
{
    StationTable &t = table();
    if (!t.active())
        return;
    m_pages.totals[m_pages.pgcCardList->currentIndex()]->setText(QString::number(grid()->model()->rowCount()));
}

void TfrmCardUser::applyTabFilter()
{
    StationTable &t = table();
    if (!t.active())
        return;
    // The tab index is cast straight to CardListTab, so the order of the tabs must stay that of
    // the enum. A tab for which CardListFilter gives nothing shows the whole table.
    const auto tab = static_cast<CardListTab>(m_pages.pgcCardList->currentIndex());
    if (auto filter = CardListFilter(tab, Clock::current().today()))
        t.setFilter(std::move(filter));
    else
        t.clearFilter();
}

void TfrmCardUser::pgcCardListChange()
{
    try {
        applyTabFilter();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    FormActivate();
    // Counted last, since the figure is read from the grid's rows and not from the table.
    updateTotals();
}

void TfrmCardUser::ClearEntry()
{
    // Without the flag, setting the start date would run dtpSDateChange, which copies it over the
    // end date that the new entry brings with it.
    m_showing = true;
    m_pages.show(
        NewCardUserEntry(Clock::current().today(), Globals().ExpiryDuration, Translate(QStringLiteral("Default"))));
    // A blank entry stands for no stored row, so it must not carry the master mark of the card
    // shown before.
    m_shownMaster = false;
    m_photo.clear();
    m_pages.showPhoto(m_photo.photo());
    m_showing = false;
}

void TfrmCardUser::ShowRecord()
{
    StationTable &t = table();
    // The view is opened again after a delete's pack: the tab's filter with it.
    if (m_pages.pgcCardList->currentIndex() != 0 && !t.isFiltered()) {
        // The order matters: filter the table, reload the grid from it, bring the grid to the
        // table's row, then count the grid's rows.
        applyTabFilter();
        grid()->reload();
        grid()->followTable();
        updateTotals();
        // The filter may leave no row to stand on. The pages are then blanked instead of being
        // read from a missing record.
        if (!t.hasRecord()) {
            ClearEntry();
            return;
        }
    }
    // Rows come and go by Save and Delete too.
    updateTotals();
    CardUserEntry entry;
    {
        m_showing = true;
        // The guard drops the flag even when reading the row throws. Were it left set, the start,
        // end and birth date links would stay dead for the rest of the form's life.
        const auto shown = qScopeGuard([this] { m_showing = false; });
        entry = ReadCardUserEntry(t);
        m_pages.show(entry);
        // Kept from the stored row and not from the combo box, which the operator may change
        // before saving.
        m_shownMaster = entry.fingerMaster;
        showPhotoOf(entry.cardNo);
    }
    // Told only after the block has ended, so the pages are filled and the date links work again
    // while the message is open.
    TellUnreadableDates(entry.unreadableDates, this);
}

// The view takes whatever photo is held after the lookup, whatever its outcome. Only a picture
// that cannot be read is reported, with the path that showStored filled in; other outcomes pass
// silently.
void TfrmCardUser::showPhotoOf(const QString &card)
{
    QString path;
    const CardPhotoEdit::Stored stored = m_photo.showStored(station(), card, path);
    m_pages.showPhoto(m_photo.photo());
    if (stored == CardPhotoEdit::Stored::Unreadable)
        ShowMessageBox(ProductName(),
            { Translate(QStringLiteral("Error :")),
                Translate(QStringLiteral("Unable to load image!")) + QStringLiteral(" (%1)").arg(path) },
            1, this);
}

void TfrmCardUser::SetEditModeExtras(bool editing, bool adding)
{
    Q_UNUSED(adding);
    const CardUserPages &p = m_pages;
    // Changing the tab refilters the table and could move it off the row being edited, so the tabs
    // are locked until editing ends.
    p.pgcCardList->setEnabled(!editing);
    m_bbnBatch->setVisible(!editing);
    if (editing) {
        // Entering edit mode enables the fingerprint controls whatever the mode.
        for (QWidget *control : { static_cast<QWidget *>(p.edtFPUID), static_cast<QWidget *>(p.cmbFPMaster),
                 static_cast<QWidget *>(p.cmbFPDualType) })
            control->setEnabled(true);
        p.edtFPUID->setReadOnly(false);
    } else {
        p.edtFPUID->setEnabled(true);
    }
    // Both conditions are needed: a photo can be changed only while editing, and only where the
    // installation keeps photos.
    p.bbnLoad->setEnabled(editing && m_photo.kept());
    p.bbnReset->setEnabled(editing && m_photo.kept());
}

// ---------------------------------------------------------------- saving

QString TfrmCardUser::NormalizedKey() const
{
    return CardKey(m_pages.medCardNo->text());
}

// True means that the save must stop and the operator has already been told why. A modified card
// passes its own number along, a new one an empty string. If the check itself fails with a table
// error, that counts as a refusal too.
bool TfrmCardUser::fingerIdRefused(bool adding)
{
    QString refusal;
    try {
        refusal = FingerIdRefusal(station().portalisDB().SysDataPath(), m_pages.edtFPUID->text(),
            adding ? QString() : m_pages.medCardNo->text().trimmed());
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return true;
    }
    if (refusal.isEmpty())
        return false;
    ShowMessageBox(ProductName(), { refusal, QString() }, 1, this);
    return true;
}

bool TfrmCardUser::KeyInRange(const QString &key) const
{
    return key.size() == 10 && IsAllDigits(key);
}

bool TfrmCardUser::SaveChecks(bool adding)
{
    // A modified card has had this check in bbnModClick already, before the base form saw the
    // click.
    if (!adding)
        return true;
    // A card that exists is refused for that first, on whatever list tab;
    // the base form says so.
    try {
        // True here means "go on to the base form", not that the card may be added.
        if (KeyStored(NormalizedKey()))
            return true;
    } catch (const DbfError &) {
        return true;
    }
    return !fingerIdRefused(true);
}

// The one button both starts modify mode and saves it; tag 1 marks the mode as running. The
// fingerprint ID is checked ahead of the base handler, so a refusal returns before anything is
// written.
void TfrmCardUser::bbnModClick()
{
    // A refused Save stays in modify mode with the entries as typed.
    if (bbnMod()->property("tag").toInt() == 1 && table().active() && table().hasRecord() && fingerIdRefused(false))
        return;
    SetupForm::bbnModClick();
}

void TfrmCardUser::WriteRecord(StationTable &t, bool adding)
{
    WriteCardUserEntry(t, m_pages.entry(), adding, station().portalisDB().SysDataPath());
}

void TfrmCardUser::AfterSave(bool adding, const QString &key)
{
    CardUserSteps steps(station());
    // A new card and its fingerprint cells are stored together: the cells
    // first, so that a refusal of them leaves nothing else to undo.
    if (adding)
        steps.initFingerCells(key);
    StationTable &t = table();
    // The master count follows what was stored.
    GlobalSettings &g = Globals();
    // The two flags are the master state before and after the save: a new master card gives false
    // and true, a master changed to an ordinary card true and false. The second is read from the
    // table, which must still stand on the saved row.
    g.FingerprintMasterCount
        = MasterCountAfterSave(g.FingerprintMasterCount, !adding && m_shownMaster, field(t, "T_FPMAST") == u"Y");
    steps.passHolder(t, key.trimmed(), adding);
    QString photoPath;
    // The photo comes last and its failure is only reported; the card and its cells stay saved.
    if (!m_photo.saved(station(), key, photoPath))
        ShowMessageBox(ProductName(),
            { Translate(QStringLiteral("Error :")),
                Translate(QStringLiteral("Unable to save image!")) + QStringLiteral(" (%1)").arg(photoPath) },
            1, this);
}

// ---------------------------------------------------------------- delete, find, report, upload

void TfrmCardUser::AfterDelete(const QString &key)
{
    CardUserSteps steps(station());
    // The card goes with its fingerprint cells or not at all: a refusal of
    // them brings the card back (the form pattern) before anything else of
    // it is forgotten.
    steps.removeFingerCells(key);
    GlobalSettings &g = Globals();
    // The row is already deleted, so the flag taken when it was shown is used in its place. This
    // must happen before another row is shown, because ShowRecord overwrites the flag.
    g.FingerprintMasterCount = MasterCountAfterDelete(g.FingerprintMasterCount, m_shownMaster);
    steps.forgetHolder(key.trimmed());
    CardPhotoEdit::deleted(station(), key);
}

void TfrmCardUser::SendToControllers(bool deleting)
{
    if (deleting) {
        SetupForm::SendToControllers(true);
        return;
    }
    if (!table().active() || !table().hasRecord())
        return;
    // A saved card is not sent from here; the form opened for its number takes over. Without a
    // current row there is no number to pass, hence the test above.
    OpenRegisteredFor(QStringLiteral("TfrmUpdCard.Card"), this, field(table(), "T_CARDNO"));
}

void TfrmCardUser::bbnFindCardClick()
{
    // A find that returns false leaves the pages as they are.
    if (FindCardUserOnForm(*this))
        ShowRecord();
}

void TfrmCardUser::bbnBatchClick()
{
    TBatchAddCardForm dialog(BaseCaption, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    BatchAddRequest request = dialog.request();
    // The PIN and the date are set here and not taken from the dialog. The date is read once, so a
    // run that passes midnight still uses a single day.
    request.pin = DefaultCardPin();
    request.today = Clock::current().today();

    BatchAddProgress progress(this);
    const auto pause = BatchPause ? BatchPause : BatchAddProgress::pause;
    CardUserSteps steps(station());
    TPortalisDB &db = station().portalisDB();
    QStringList notAdded;
    QString refusal;
    try {
        // The generator gets both tables by reference, so they are opened before the run starts.
        if (!db.DepartTable.isOpen())
            db.OpenDepartTable();
        if (!db.JobTable.isOpen())
            db.OpenJobTable();
        // Every card of the table, not only those of the list tab shown, is
        // passed over: a card on another tab is not added a second time.
        const std::unique_ptr<StationTable> users = table().openOwnHandle(QStringLiteral("I_CARDNO"));
        // Held for the whole run: it exists before the first card's cells are made and ends with
        // the try block, also when an error breaks the run off.
        const TPortalisUtil::FingerCellRun run(station().portalisUtil());
        // Of the three callbacks, the first reports a step and hands back the progress window's
        // answer, the second completes a card just added, and the third collects a card that was
        // refused.
        GenerateBatchCards(
            request, *users, db.DepartTable, db.JobTable,
            [&](const BatchAddStep &step) { return progress.reached(step); },
            [&](const QString &key) {
                // Each card is added with its fingerprint cells or not at
                // all: one whose cells another program refuses is taken out
                // again and told with the cards not added.
                if (const std::optional<DbfError> cells = RefusalOf([&] { steps.initFingerCells(key); })) {
                    // "kept" holds the error of a failed removal. In that case the card is still
                    // in the table, so it is logged as added without cells and not listed among
                    // the cards not added.
                    if (const std::optional<DbfError> kept = TryWrite(*users, [&] { users->remove(); }))
                        LogLine(QStringLiteral("Card user %1 added without its fingerprint cells: %2")
                                    .arg(key, kept->message()));
                    else
                        notAdded << key;
                    // Only the latest reason is remembered; the message after the run shows it
                    // once, above the whole list of numbers.
                    refusal = cells->message();
                    // A card without its cells gets no holder entry, and the pause is skipped as
                    // well.
                    return;
                }
                steps.passHolder(*users, key, true);
                pause(100);
            },
            [&](const QString &key, const DbfError &error) {
                notAdded << key;
                refusal = error.message();
            });
    } catch (const DbfError &error) {
        // An error that ends the run does not skip the rest: the cards refused until then are
        // still listed below, and the form and total are refreshed.
        ShowError(error.message(), this);
    }
    progress.hide();
    if (!notAdded.isEmpty())
        ShowMessageBox(ProductName(),
            { refusal,
                Translate(QStringLiteral("Not added :")) + QStringLiteral(" ") + notAdded.join(QStringLiteral(", ")) },
            1, this);
    FormActivate();
    updateTotals();
}

void TfrmCardUser::bbnRepCardClick()
{
    StationTable &t = table();
    if (!t.active() || !t.hasRecord()) {
        ShowError(QStringLiteral("No record found!"), this);
        return;
    }
    OpenRegisteredFor(QStringLiteral("TfrmSelRepCard"), this, field(t, "T_CARDNO"));
    FormActivate();
}

// ---------------------------------------------------------------- field links

void TfrmCardUser::dtpSDateChange()
{
    if (m_showing)
        return;
    // A new start date pulls the end date along, so an end date has to be chosen after the start.
    // The blocker keeps this change from running dtpEDateExit.
    const QSignalBlocker block(m_pages.dtpEDate);
    m_pages.dtpEDate->setDate(m_pages.dtpSDate->date());
}

void TfrmCardUser::dtpEDateExit()
{
    QDateEdit *start = m_pages.dtpSDate;
    QDateEdit *end = m_pages.dtpEDate;
    if (m_showing || end->date() >= start->date())
        return;
    // An end before the start is taken as the two entered the wrong way round, and they are
    // swapped: start 10 May with end 3 May becomes 3 May to 10 May. The end date is saved first
    // because the next setDate overwrites it.
    const QDate endDate = end->date();
    // If the start were not blocked, setting it would run dtpSDateChange and copy 3 May over the
    // end date, losing the 10 May just put there.
    const QSignalBlocker blockStart(start);
    const QSignalBlocker blockEnd(end);
    end->setDate(start->date());
    start->setDate(endDate);
}

void TfrmCardUser::dtpDOBChange()
{
    if (m_showing)
        return;
    // Only the current year goes into the calculation, so whether the birthday has already passed
    // this year makes no difference. When no age can be given, the field keeps its value.
    if (const auto age = AgeInYear(m_pages.dtpDOB->date(), Clock::current().today().year())) {
        const QSignalBlocker block(m_pages.speAge);
        m_pages.speAge->setValue(*age);
    }
}

void TfrmCardUser::speAgeExit()
{
    if (m_pages.speAge->cleanText().trimmed().isEmpty()) {
        ShowError(QStringLiteral("Invalid blank data entry!"), this);
        // The age becomes 0 and the method returns, leaving the date of birth untouched.
        m_pages.speAge->setValue(0);
        return;
    }
    const auto birthDate
        = BirthDateForAge(m_pages.dtpDOB->date(), m_pages.speAge->value(), Clock::current().today().year());
    if (!birthDate)
        return;
    // Blocked so that the new date does not run dtpDOBChange and work the age out again from the
    // date just derived from it.
    const QSignalBlocker block(m_pages.dtpDOB);
    m_pages.dtpDOB->setDate(*birthDate);
}

// Runs on each keystroke and throws the whole text away when it is refused. clear() does not emit
// textEdited, so the handler does not call itself.
void TfrmCardUser::leaveEdited(QLineEdit *edit)
{
    if (LeaveTextRefused(edit->text())) {
        ShowError(QStringLiteral("Invalid data entry!"), this);
        edit->clear();
        edit->setFocus();
    }
}

void TfrmCardUser::leaveExit(QLineEdit *edit)
{
    // The stricter test waits until the field is left, because a number half typed may pass the
    // first one without being complete. A read-only field is left alone, since editing can finish
    // there without any entry.
    if (!edit->isReadOnly() && !LeaveTextPlain(edit->text()))
        edit->setText(QStringLiteral("0.00"));
}

void TfrmCardUser::cmbCardTypeChange()
{
    // Index 1 is the card type that uses fingerprints. For the others the controls are only
    // disabled; what they hold is not cleared.
    const bool finger = m_pages.cmbCardType->currentIndex() == 1;
    m_pages.edtFPUID->setEnabled(finger);
    m_pages.cmbFPMaster->setEnabled(finger);
    m_pages.cmbFPDualType->setEnabled(finger);
}

void TfrmCardUser::cmbFPMasterChange()
{
    const int count = Globals().FingerprintMasterCount;
    // A card stored as a master keeps its place when chosen again.
    const bool storedMaster = bbnMod()->property("tag").toInt() == 1 && m_shownMaster;
    // Index 1 is the choice "master". A card stored as one is already in the count, so switching
    // it off and on again within one edit must not be treated as one master more.
    if (m_pages.cmbFPMaster->currentIndex() == 1 && MasterChoiceRefused(count, storedMaster)) {
        ShowMessageBox(ProductName(),
            { Translate(QStringLiteral("Maximum Finger Print Master User limit exceeded!")),
                Translate(QStringLiteral("Total:")) + QStringLiteral(" %1").arg(count) },
            1, this);
        // Setting the index from code does not emit activated, so the fallback does not start this
        // handler a second time.
        m_pages.cmbFPMaster->setCurrentIndex(0);
        m_pages.cmbFPMaster->setFocus();
    }
}

// The table passed must be the one that the picker registered under the key moves, since the name
// is read from its current row. If the picker is cancelled or no row is left, the button keeps its
// text.
void TfrmCardUser::pickInto(const QString &key, StationTable &t, QPushButton *button)
{
    if (!OpenRegistered(key, this))
        return;
    try {
        if (t.isOpen() && t.hasRecord())
            button->setText(field(t, "T_NAME"));
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
}

void TfrmCardUser::bbnDAccessClick()
{
    pickInto(QStringLiteral("TfrmSltAccData"), station().portalisDB().AccessTable, m_pages.bbnDAccess);
}

void TfrmCardUser::bbnFAccessClick()
{
    pickInto(QStringLiteral("TfrmSltFaData"), station().portalisDB().FlrAccTable, m_pages.bbnFAccess);
}

void TfrmCardUser::bbnGTShiftNoClick()
{
    pickInto(QStringLiteral("TfrmSltGTShData"), station().portalisDB().GTShiftTable, m_pages.bbnGTShiftNo);
}

void TfrmCardUser::bbnDeptClick()
{
    TSltTagDescForm picker(this);
    picker.bindTo(TSltTagDescForm::List::Departments, m_pages.edtDept->text());
    // The operator's rights decide whether the picker offers to add an entry; departments and job
    // titles are told apart by the last number.
    picker.showAddNew(ItemRight(2, 2, 1));
    // The name comes from the picker itself, not from the current row of a shared table as in
    // pickInto.
    if (picker.exec() == QDialog::Accepted)
        m_pages.edtDept->setText(picker.fieldValue(QStringLiteral("T_NAME")));
}

void TfrmCardUser::bbnJobClick()
{
    TSltTagDescForm picker(this);
    picker.bindTo(TSltTagDescForm::List::JobTitles, m_pages.edtJob->text());
    picker.showAddNew(ItemRight(2, 2, 2));
    if (picker.exec() == QDialog::Accepted)
        m_pages.edtJob->setText(picker.fieldValue(QStringLiteral("T_NAME")));
}

void TfrmCardUser::bbnWShiftNoClick()
{
    // The picker opens with the name now in the field. The result is read back from the shared
    // table's current row, and the field stays as it is without one.
    if (!OpenRegisteredFor(QStringLiteral("TfrmSltWSData"), this, m_pages.edtWShiftNo->text().trimmed()))
        return;
    StationTable &t = station().portalisDB().TimeAttSettingListTable;
    if (t.isOpen() && t.hasRecord())
        m_pages.edtWShiftNo->setText(field(t, "T_NAME"));
}

// ---------------------------------------------------------------- photo

void TfrmCardUser::LoadPhotoFile(const QString &path)
{
    QString error;
    if (!m_photo.load(path, error)) {
        // After a failed load the view is not refreshed, so the picture on the page stays.
        ShowMessageBox(ProductName(),
            { Translate(QStringLiteral("Error :")) + u' ' + error,
                Translate(QStringLiteral("Unable to load image!")) + QStringLiteral(" (%1)").arg(path) },
            1, this);
        return;
    }
    // The picture is only held and shown here; it is stored when AfterSave hands it on with the
    // card's key.
    m_pages.showPhoto(m_photo.photo());
}

void TfrmCardUser::bbnLoadClick()
{
    const QString path = ChoosePictureFile(this);
    if (!path.isEmpty())
        LoadPhotoFile(path);
}

void TfrmCardUser::bbnResetClick()
{
    // As with a loaded picture, this changes what is held and shown; the stored photo is dealt
    // with in AfterSave.
    m_photo.reset();
    m_pages.showPhoto(m_photo.photo());
}
