/*
 * Carries one card command to a list of controllers through the download engine and its modal
 * dialog. Press takes each ticked controller, has LookUp copy it into the object's fields, asks
 * Suits whether the command applies and hands over to CardCommand, CardByCard, DeleteTemplates or
 * Synchronize. These turn the rows of CardsOf into text lines, and RunDialog places the lines in
 * the shared engine, shows the dialog and reads the outcome back. The current controller, the
 * counters and the failure flags are members, so the helpers work only after LookUp has succeeded.
 */
#include "cards/CardUpdate.h"

#include "cards/CardUserRules.h"
#include "comm/download/CommandSender.h"
#include "comm/download/SendDataEngine.h"
#include "dbase/DbfError.h"
#include "dbase/DbfTable.h"
#include "platform/Clock.h"
#include "store/MessageService.h"
#include "store/RefusedWrite.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "store/TextUtils.h"
#include "store/Translate.h"

#include <QHash>
#include <QSet>

#include <exception>
#include <optional>

namespace {

using Cmd = CardUpdate::Command;

// Opens a table read-only through the caller's own handle, so walking it moves no cursor that
// other code shares. A file unknown to FindTableDef is opened without index definitions.
void openOwn(DbfTable &table, const QString &folder, const QString &file, const QString &index)
{
    const TableDef *def = FindTableDef(file);
    table.open(folder, file, def ? def->indexes : DbfIndexDefs(), DbfTable::ReadOnly);
    table.setIndex(index);
}

// T_NAME to T_DESC of a name-and-description table, read through a handle of its own.
QHash<QString, QString> namesOf(const QString &folder, const QString &file)
{
    QHash<QString, QString> names;
    DbfTable table;
    openOwn(table, folder, file, QStringLiteral("I_NAME"));
    for (table.first(); !table.eof(); table.next())
        names.insert(table.fieldByName(QStringLiteral("T_NAME")).asString(),
            table.fieldByName(QStringLiteral("T_DESC")).asString());
    return names;
}

bool needsDoorLevel(int k)
{
    return k == Cmd::InsCard || k == Cmd::InsGTUser || k == Cmd::UpdCardStatus || k == Cmd::UpdCardDAcc;
}

// Maps a button to the engine's operation. Both install commands share SendCards, because they
// differ only in which users are picked. SynFPDB is the one command without a case, since
// Synchronize names its operations itself.
DownloadOp operationOf(int k)
{
    using enum DownloadOp;
    switch (k) {
    case Cmd::InsCard:
    case Cmd::InsGTUser:
        return SendCards;
    case Cmd::DelCard:
        return DeleteCards;
    case Cmd::UpdCardPIN:
        return SendCardPins;
    case Cmd::ClrCardAPB:
        return ClearCardAntiPassback;
    case Cmd::ClrCardLO:
        return ClearCardLockOut;
    case Cmd::UpdCardStatus:
        return UpdateCardStatus;
    case Cmd::UpdCardDAcc:
        return UpdateCardDoorAccess;
    case Cmd::UpdDualCard:
        return UpdateDualCardMatch;
    case Cmd::InsSMS:
        return SendSmsUsers;
    case Cmd::DelSMS:
        return DeleteSmsUsers;
    case Cmd::ClrSMS:
        return ClearSms;
    case Cmd::UpdSMSBox:
        return UpdateSmsMessages;
    case Cmd::DelGTUser:
        return DeleteGTUsers;
    case Cmd::GetFPUID:
        return ReadFPUserIds;
    case Cmd::SetFPUID:
        return UpdateFPUserIds;
    case Cmd::GetFPTID:
        return ReadFPTemplateIds;
    case Cmd::SetFPTID:
        return UpdateFPTemplateIds;
    case Cmd::DelFPTID:
        return DeleteFPTemplates;
    case Cmd::UpdCardFAcc:
        return UpdateCardFloorAccess;
    default:
        return SendCards;
    }
}

bool isCardPlusFingerprint(const SettingRow &row)
{
    return row.text(QStringLiteral("T_CARDTYPE")) == QLatin1String("1");
}

} // namespace

CardUpdate::CardUpdate(TPortalisDB &db, SendDataEngine &engine, ShowDialog showDialog, Wait wait, QWidget *owner)
    : m_db(db)
    , m_engine(engine)
    , m_showDialog(std::move(showDialog))
    , m_wait(std::move(wait))
    , m_owner(owner)
{ }

// Works on the numeric order of Command: InsSMS to DelGTUser is 9 to 14 and GetFPUID to DelFPTID
// is 15 to 20, so renumbering or inserting a command changes which controllers receive it. The
// tests before the last line settle the special groups, which leaves 1 to 7 for every kind of
// controller, while 0 or 22 suits none.
bool CardUpdate::Suits(int k, bool lift, bool fingerprint)
{
    if (k == Cmd::UpdDualCard)
        return !lift;
    if (k >= Cmd::InsSMS && k <= Cmd::DelGTUser)
        return !lift && !fingerprint;
    if (k >= Cmd::GetFPUID && k <= Cmd::DelFPTID)
        return fingerprint;
    if (k == Cmd::UpdCardFAcc)
        return lift;
    return k >= 1 && k <= CommandCount;
}

void CardUpdate::Error(const QString &line2)
{
    ShowMessageBox(ProductName(), { QStringLiteral("Error :"), line2 }, 1, m_owner);
}

// Makes the item's controller the current one. An unticked or unknown name returns false before
// these fields are touched, so the previous controller's values remain and the caller must skip
// the item.
bool CardUpdate::LookUp(const Item &item)
{
    if (!item.ticked)
        return false;
    m_db.OpenFindControllerTable();
    StationTable &table = m_db.FindControllerTable;
    if (!table.findKey(item.text))
        return false;
    Name = item.text;
    Bus = table.fieldByName(QStringLiteral("T_BUSNO")).asInteger();
    Unit = table.fieldByName(QStringLiteral("T_ADDR")).asInteger();
    const CommandSender &sender = m_engine.Sender();
    LongCardNumbers = sender.LongCardNumbers(Bus, Unit);
    LiftController = sender.LiftController(Bus, Unit);
    FingerprintModel = sender.FingerprintModel(Bus, Unit);
    return true;
}

SettingTarget CardUpdate::Target() const
{
    SettingTarget t;
    t.name = Name;
    t.bus = Bus;
    t.unit = Unit;
    t.lift = LiftController;
    t.fingerprint = FingerprintModel;
    return t;
}

void CardUpdate::Press(int k, const QList<Item> &items, const Cards &cards)
{
    // The dialog is modal and runs an event loop, so a press can arrive while a command is under
    // way. It is dropped without a message and leaves the counters alone.
    if (m_running || k < 1 || k > CommandCount)
        return;
    m_running = true;
    Handled = 0;
    Runs = 0;
    AllSucceeded = true;
    try {
        for (const Item &item : items) {
            if (!LookUp(item) || !Suits(k, LiftController, FingerprintModel))
                continue;
            if (k == Cmd::SynFPDB && !Confirmed())
                continue;
            m_engine.BusNo = Bus;
            m_engine.UnitAddr = Unit;
            // Cleared for each controller, because RunDialog only ever sets it and the message
            // below must name the controller that gave the reply.
            m_invalidReply = false;
            if (k == Cmd::GetFPUID || k == Cmd::SetFPUID || k == Cmd::GetFPTID || k == Cmd::SetFPTID)
                CardByCard(k, cards);
            else if (k == Cmd::DelFPTID)
                DeleteTemplates(cards);
            else if (k == Cmd::SynFPDB)
                Synchronize(cards);
            else
                CardCommand(k, cards);
            ++Handled;
            // What the controller answered was not taken: nothing of it was
            // stored, and the operator is told whose answer it was.
            if (m_invalidReply)
                Error(Translate(QStringLiteral("Invalid reply from")) + u' ' + Name);
        }
    } catch (const std::exception &e) {
        // A table that cannot be read ends the command; the operator is told
        // why (the template ID presses tell it themselves).
        AllSucceeded = false;
        // Released before the rethrow and before the box, otherwise later presses would be
        // ignored.
        m_running = false;
        if (k == Cmd::GetFPTID || k == Cmd::SetFPTID)
            throw;
        Error(QString::fromLocal8Bit(e.what()));
        return;
    }
    m_running = false;
    if (Handled == 0)
        ShowMessageBox(ProductName(), { QStringLiteral("Warning :"), QStringLiteral("Nothing to send..") }, 2, m_owner);
}

QList<CardUpdate::CardRow> CardUpdate::CardsOf(const Cards &cards) const
{
    QList<CardRow> rows;
    DbfTable users;
    openOwn(users, m_db.SysDataPath(), QStringLiteral("Kx7USER.DBF"), QStringLiteral("I_CARDNO"));
    const QString bound = cards.all ? QStringLiteral("9999999999") : cards.to;
    if (cards.all)
        users.first();
    else
        users.findNearest(cards.from);
    for (; !users.eof(); users.next()) {
        const SettingRow row = SettingRow::fromTable(users);
        const QString text = row.text(QStringLiteral("T_CARDNO"));
        // Pads to ten characters on the right and turns blanks into zeros: "  12345678" becomes
        // 0012345678 and "123" becomes 1230000000. Equal length lets the plain text comparison
        // below act as a numeric one.
        const QString card = text.leftJustified(10, u' ').replace(u' ', u'0');
        // The index delivers ascending card numbers, so the first one above the bound ends the
        // walk; the bound itself is still included.
        if (card > bound)
            break;
        rows.append({ card, row });
    }
    return rows;
}

// One download, with the engine's fields as both input and result. They must be set before
// m_showDialog, which has to return only when the transfer is over, since the outcome is read
// straight after it.
void CardUpdate::RunDialog(DownloadOp op, const QStringList &lines, const QString &singleData)
{
    m_engine.ControllerLines = lines;
    m_engine.SingleData = singleData;
    // Cleared so that a run without a reply cannot leave the text of an earlier one, which
    // Synchronize would read as a count.
    m_engine.ReplyText.clear();
    m_engine.OperationCode = op;
    m_engine.BusNo = Bus;
    m_engine.UnitAddr = Unit;
    m_showDialog();
    ++Runs;
    if (m_engine.SendFailed)
        AllSucceeded = false;
    if (m_engine.SendFailed && m_engine.InvalidReply)
        m_invalidReply = true;
}

void CardUpdate::CardCommand(int k, const Cards &cards)
{
    const QString folder = m_db.SysDataPath();
    if (k == Cmd::ClrSMS) {
        RunDialog(DownloadOp::ClearSms, {});
        return;
    }
    // Everything the lines are made of is read before anything is cleared:
    // a table that cannot be read ends the press with the controller as it
    // was, never emptied of cards it is not sent again.
    std::optional<QHash<QString, QString>> levels;
    // The optional tells two cases apart: without a value the command needs no level, while an
    // empty table gives a value in which no level is found, so each card is rejected.
    if (needsDoorLevel(k))
        levels = namesOf(folder, QStringLiteral("Kx7DACC.DBF"));
    else if (k == Cmd::UpdCardFAcc)
        levels = namesOf(folder, QStringLiteral("Kx7FACC.DBF"));
    QHash<QString, QString> messages;
    if (k == Cmd::UpdSMSBox)
        messages = namesOf(folder, QStringLiteral("Kx7SMS.DBF"));

    const QList<CardRow> rows = CardsOf(cards);

    const QString today = Clock::current().today().toString(QStringLiteral("yyyy/MM/dd"));
    const SettingTarget target = Target();
    QStringList lines;
    QStringList refused;
    QString lastSent;
    for (const CardRow &c : rows) {
        const SettingRow &user = c.row;
        // Rows come in card order, so a repeated number follows directly and is dropped here.
        // lastSent is set only after the filters below, so a second row still gets its chance when
        // the first was skipped by one.
        if (!lastSent.isNull() && c.card == lastSent)
            continue;
        // The level comes before every other test, the guard tour users' too.
        if (levels) {
            const QString level
                = user.text(k == Cmd::UpdCardFAcc ? QStringLiteral("T_FLRACC") : QStringLiteral("T_ACCESS"));
            if (!levels->contains(level)) {
                Error(Translate(QStringLiteral("No record found!")) + QStringLiteral(" (%1)").arg(level));
                continue;
            }
        }
        const bool sms = user.text(QStringLiteral("T_SMSMODE")) == QLatin1String("Y");
        const bool guardTour = user.text(QStringLiteral("T_GTMODE")) == QLatin1String("Y");
        RecordResult r;
        switch (k) {
        case Cmd::InsCard:
            r = cardInstallRecord(user, target, today);
            break;
        case Cmd::InsGTUser:
            if (!guardTour)
                continue;
            r = cardInstallRecord(user, target, today);
            break;
        case Cmd::UpdCardPIN:
            r = cardPinRecord(user);
            break;
        case Cmd::UpdCardStatus:
            r = cardStatusRecord(user, target, today);
            break;
        case Cmd::UpdCardDAcc:
            r = cardDoorLevelRecord(user);
            break;
        case Cmd::UpdCardFAcc:
            r = cardFloorLevelRecord(user);
            break;
        case Cmd::UpdDualCard:
            r = cardDualCardRecord(user);
            break;
        case Cmd::InsSMS:
        case Cmd::DelSMS:
            if (!sms)
                continue;
            r = updateCardNumber(user);
            break;
        case Cmd::UpdSMSBox: {
            const auto message = messages.constFind(user.text(QStringLiteral("T_SMSDATA")));
            // Needs both SMS mode and a known message name. The card number is converted first and
            // handed on in a one-field row, so a bad number is reported as such and no mailbox
            // line is built.
            if (!sms || message == messages.cend())
                continue;
            const RecordResult card = updateCardNumber(user);
            r = card.ok() ? smsMailBoxRecord(SettingRow { { QStringLiteral("T_CARDNO"), card.record } }, *message)
                          : card;
            break;
        }
        case Cmd::DelGTUser:
            if (!guardTour)
                continue;
            r = updateCardNumber(user);
            break;
        default: // delete, clear anti-passback, clear lock-out: the card alone
            r = updateCardNumber(user);
            break;
        }
        lastSent = c.card;
        if (r.ok())
            lines << r.record;
        else if (!refused.contains(r.error))
            refused << r.error;
    }
    if (!refused.isEmpty())
        Error(refused.join(u'\n'));
    // Installing all cards starts from an emptied controller, so cards no longer in the table
    // disappear from it; a range leaves the other cards in place. The clearing has to come before
    // the send, or it would remove what was just sent.
    if (k == Cmd::InsCard && cards.all)
        RunDialog(DownloadOp::ClearCards, {});
    if (!lines.isEmpty())
        RunDialog(operationOf(k), lines);
}

// Runs the dialog once for each card-plus-fingerprint user instead of once with all lines. A
// failed run does not stop the loop; it only clears AllSucceeded.
void CardUpdate::CardByCard(int k, const Cards &cards)
{
    DbfTable fingers;
    const bool templates = k == Cmd::SetFPTID;
    if (templates)
        openOwn(fingers, m_db.SysDataPath(), QStringLiteral("Kx7FINGER.DBF"), QStringLiteral("I_CARDNO"));
    QStringList refused;
    for (const CardRow &c : CardsOf(cards)) {
        if (!isCardPlusFingerprint(c.row))
            continue;
        RecordResult r;
        if (k == Cmd::GetFPUID) {
            r = fpUserIdReadLine(c.row);
        } else if (k == Cmd::GetFPTID) {
            r = fpTemplateIdReadLine(c.row, OutReader);
        } else if (k == Cmd::SetFPUID) {
            r = fpUserIdRestoreLine(c.row);
        } else {
            // Only SetFPTID arrives here, the one command for which fingers was opened. The cells
            // belong to this card on the current bus and unit, and OutReader selects their out or
            // in half.
            const FingerCells cells = ReadFingerCells(fingers, c.card, Bus, Unit);
            // A template the reader keeps of another type is not written back.
            if ((OutReader ? cells.outType : cells.inType) != u'0')
                continue;
            r = fpTemplateIdRestoreLine(c.row, OutReader, OutReader ? cells.outCount : cells.inCount,
                OutReader ? cells.outTemplateId : cells.inTemplateId);
        }
        if (!r.ok()) {
            if (!refused.contains(r.error))
                refused << r.error;
            continue;
        }
        RunDialog(operationOf(k), { r.record });
    }
    if (!refused.isEmpty())
        Error(refused.join(u'\n'));
}

void CardUpdate::DeleteTemplates(const Cards &cards)
{
    QStringList lines;
    QStringList refused;
    for (const CardRow &c : CardsOf(cards)) {
        if (!isCardPlusFingerprint(c.row))
            continue;
        const RecordResult r = fpTemplateDeleteLine(c.row);
        if (r.ok())
            lines << r.record;
        else if (!refused.contains(r.error))
            refused << r.error;
    }
    if (!refused.isEmpty())
        Error(refused.join(u'\n'));
    if (!lines.isEmpty())
        RunDialog(DownloadOp::DeleteFPTemplates, lines);
}

bool CardUpdate::Confirmed()
{
    return AskYesNo(ProductName(),
               { QStringLiteral("Confirm to synchronize Finger Print User-Template records?"),
                   QStringLiteral("Continue?") },
               3, m_owner)
        == mrYes;
}

// Brings the controller's fingerprint users in line with the card table: choose a span of IDs,
// empty the work table, ask the controller for its cards, mark the known ones and delete the rest
// from the controller. The later steps take the work table as this controller's report alone, so
// the order is fixed.
void CardUpdate::Synchronize(const Cards &cards)
{
    StationTable &work = m_db.FPWorkTable;
    if (!work.active())
        m_db.OpenFPWorkTable();

    // The span of fingerprint user IDs to ask the controller about.
    int first = 1;
    // 1 to 0 is an empty span. It remains when the controller's count cannot be used, and it ends
    // the work before anything is deleted.
    int last = 0;
    if (cards.all) {
        // The controller's count sets how many IDs are asked about, one
        // command each: never past the highest ID a card may hold.
        RunDialog(DownloadOp::CountFPUsers, {}, QStringLiteral("3"));
        const QString reply = m_engine.ReplyText.trimmed();
        bool number = false;
        const int count = reply.toInt(&number);
        // A failed run, a reply that is not all digits or a count above MaxFingerId leaves last at
        // 0. A reply of 40 asks about IDs 1 to 40.
        if (!m_engine.SendFailed && IsAllDigits(reply) && number && count <= MaxFingerId)
            last = count;
    } else {
        DbfTable fingers;
        openOwn(fingers, m_db.SysDataPath(), QStringLiteral("Kx7FINGER.DBF"), QStringLiteral("I_CARDNO"));
        int low = 0;
        for (const CardRow &c : CardsOf(cards)) {
            const QString id = ReadFingerCells(fingers, c.card, Bus, Unit).userId.trimmed();
            const int value = IsFingerIdNumber(id) ? id.toInt() : 0;
            if (value <= 0)
                continue;
            // 0 means that no ID has been seen yet. Stored IDs 12, 5 and 30 end with low 5 and
            // last 30.
            low = low == 0 ? value : qMin(low, value);
            last = qMax(last, value);
        }
        // With no stored ID in the range only ID 1 is asked about. Otherwise a range from the very
        // first card number starts at ID 1 instead of the lowest stored ID.
        if (last == 0) {
            first = 1;
            last = 1;
        } else {
            first = cards.from == QLatin1String("0000000000") ? 1 : low;
        }
    }
    if (last <= 0) {
        work.close();
        return;
    }

    // The work table holds what the controller reports this time only.
    work.close();
    m_db.OpenFPWorkTable();
    for (work.first(); work.hasRecord() && !work.eof();) {
        // A deletion moves on by itself; a row that stays (refused) is stepped over.
        const QString card = work.fieldByName(QStringLiteral("T_CARDNO")).asString();
        if (!WriteOrLog(work, QStringLiteral("Fingerprint work row %1").arg(card), [&] { work.remove(); }))
            work.next();
    }
    work.close();
    if (m_wait)
        m_wait(100);
    m_db.OpenFPWorkTable();
    QStringList lines;
    for (int id = first; id <= last; ++id)
        lines << fpCardQueryLine(id);
    RunDialog(DownloadOp::ReadFPCards, lines);

    // A reported card is kept when it is a card-plus-fingerprint user; a
    // controller of six-digit cards reports the last six digits only.
    QSet<QString> keep;
    // Takes all cards, not the chosen range: a known user outside the range would otherwise count
    // as unknown and be deleted from the controller.
    for (const CardRow &c : CardsOf(Cards {}))
        if (isCardPlusFingerprint(c.row))
            keep.insert(LongCardNumbers ? c.card : c.card.right(6));
    if (!work.active())
        m_db.OpenFPWorkTable();
    QStringList unknown;
    for (work.first(); !work.eof(); work.next()) {
        const QString card = work.fieldByName(QStringLiteral("T_CARDNO")).asString().trimmed();
        // Both sides are shortened alike: with six digits a stored 0012345678 and a reported
        // 345678 meet as 345678.
        if (keep.contains(LongCardNumbers ? card : card.right(6))) {
            WriteOrLog(work, QStringLiteral("Fingerprint work row %1").arg(card), [&] {
                work.edit();
                work.fieldByName(QStringLiteral("T_STATUS")).setAsString(QStringLiteral("Y"));
                work.post();
            });
        } else {
            unknown << card;
        }
    }
    if (!unknown.isEmpty()) {
        QStringList templates;
        for (const QString &card : unknown)
            templates << u'0' + card;
        RunDialog(DownloadOp::DeleteFPTemplates, templates);
        if (m_wait)
            m_wait(200);
        RunDialog(DownloadOp::DeleteCards, unknown);
    }
    work.close();
}
