/*
 * Runs one download operation against the controllers. Run copies the caller's fields,
 * RunOperation picks the method of the operation's family, and that method builds records, sends
 * them through Send and judges each reply by its echoed command and status character. Most
 * families rest on four shared senders: SingleSend, UnitLines, LinesTakenOnce and
 * ControllerLineSend. Send goes to the controller in m_bus and m_unit and leaves the answer in
 * ReplyText, so the address must be set before it and the reply judged before the next one.
 * HandOver gives address and result lines back at the end.
 */
#include "comm/download/SendDataEngine.h"

#include "comm/commsys/TCommSys.h"
#include "comm/download/CommandSender.h"
#include "comm/link/CommTimer.h"
#include "platform/CodePage.h"
#include "store/FingerprintIds.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/TPortalisDB.h"
#include "store/TextUtils.h"
#include "store/Translate.h"

#include <utility>

namespace {

const QString AllEnding = QStringLiteral("> to all...");
const QString OneEnding = QStringLiteral("> ...");
const QString ShortEnding = QStringLiteral("> ..");

// "> ..." is the same in every language; the other pieces are translated.
QString CaptionText(const char *verb, const QString &kind, CaptionEnding ending, bool blankBeforeKind = false)
{
    // The pieces are translated one by one and then joined, so a translation is needed for
    // "Sending <" and for "Door Setting", not for the finished caption.
    QString caption = Translate(QString::fromLatin1(verb));
    // Gives, for example, "Deleting < Card User Setting> to all...".
    if (blankBeforeKind)
        caption += u' ';
    caption += Translate(kind);
    switch (ending) {
    case CaptionEnding::One:
        return caption + OneEnding;
    case CaptionEnding::ToAll:
        return caption + Translate(AllEnding);
    case CaptionEnding::Short:
        return caption + Translate(ShortEnding);
    }
    // Reached only by a value outside the enumeration; the caption then simply has no ending.
    return caption;
}

QString CaptionText(const DownloadOperation &op)
{
    return CaptionText(op.verb, QString::fromLatin1(op.kind), op.ending, op.blankBeforeKind);
}

// The setting number of a numbered record as the operator knows it.
QString ShownNumber(const QString &typeDigit, const QString &number)
{
    // The record counts each type from its own start, while the operator sees one running range:
    // "05" is shown as 105 for type "2" and as 205 for type "3". Type "0" keeps its text, so "05"
    // stays "05" with its zero.
    if (typeDigit == u"2")
        return QString::number(number.toInt() + 100);
    if (typeDigit == u"3")
        return QString::number(number.toInt() + 200);
    return number;
}

// The first five 4-character slots of a holiday record.
QString HolidaySlots(const QString &record)
{
    QStringList parts;
    // Reading past the end gives empty text, so a short record still yields five parts: "01010501"
    // is shown as "0101,0501,,,".
    for (int i = 0; i < 5; ++i)
        parts << record.mid(i * 4, 4);
    return parts.join(u',');
}

} // namespace

SendDataEngine::SendDataEngine(CommandSender &sender, Sleeper sleeper)
    : m_sender(sender)
    , m_sleeper(std::move(sleeper))
{ }

// Runs the operation in OperationCode with the fields as they stand at the call. The caller reads
// the outcome from SendFailed, and from ResultLines where the operation fills them. A failed run
// also shows a message box and is logged under the operation's error code.
void SendDataEngine::Run(QWidget *owner)
{
    // A call made while a run is under way returns without sending anything, and SendFailed goes
    // on speaking of the run already started.
    if (m_busy)
        return;
    m_busy = true;
    // Also when a table error ends the run, so that a later run can start.
    struct Done
    {
        SendDataEngine &engine;
        ~Done()
        {
            // Runs on every way out of Run. A normal end therefore hands over twice, an exception
            // once.
            engine.HandOver();
            engine.m_busy = false;
        }
    } done { *this };
    // The run counts as failed until its operation returns true, so an exception on the way leaves
    // SendFailed set.
    SendFailed = true;
    InvalidReply = false;
    TopMsg.clear();
    BottomMsg.clear();
    if (panelsChanged)
        panelsChanged();
    // The run reads its own copy: a caller that fills the fields for its next
    // command while this one waits for a reply changes nothing under it, not
    // even the controller it goes to.
    m_bus = BusNo;
    m_unit = UnitAddr;
    m_lines = ControllerLines;
    m_singleData = SingleData;
    // Bus 1 and unit 5 give "B1 U05". The label is made here from the address the caller set and
    // is not changed later, so the log names that controller even if the lines move m_bus and
    // m_unit on to others.
    m_unitLabel = QStringLiteral("B%1 U%2").arg(m_bus).arg(m_unit, 2, 10, QLatin1Char('0'));
    const bool ok = RunOperation(OperationCode);
    SendFailed = !ok;
    ControllerLines.clear();
    m_lines.clear();
    // The fields are handed over before the message box appears, so they already hold the final
    // address and results while the box is open.
    HandOver();
    if (SendFailed) {
        ShowMessageBox(
            ProductName(), { QStringLiteral("Error :"), QStringLiteral("Unable to send command!") }, 1, owner);
        // A failed remote command is logged with the card and bus that came with it; any other
        // with the current user's id and an empty bus.
        const bool remote = m_sender.RemoteCommandActive();
        const QString bus = remote ? Globals().RemoteBusText.trimmed() : QString();
        const QString card = remote ? Globals().RemoteCardText.trimmed() : CurrentUser().userId;
        m_sender.LogTransaction(m_errorCode, card, bus, m_unitLabel);
    }
    m_busy = false;
    Tag = 1;
}

void SendDataEngine::HandOver()
{
    // The controller the run ended on (the last controller line's) and its
    // result lines are the caller's only once it has ended: a caller that
    // fills the fields for its next command meanwhile loses none of them.
    BusNo = m_bus;
    UnitAddr = m_unit;
    // Only an operation that started a result list replaces the caller's; after any other
    // ResultLines keeps what it held. The exchange empties m_results, so the second call, made by
    // the guard in Run, leaves ResultLines alone.
    if (m_results)
        ResultLines = *std::exchange(m_results, std::nullopt);
}

bool SendDataEngine::RunOperation(DownloadOp code)
{
    // A number from outside that names no operation.
    if (static_cast<int>(code) >= OperationCount)
        return false;
    const DownloadOperation &op = DownloadOperationOf(code);
    // Set before the first command goes out, because Run logs a failure under this code wherever
    // the operation gives up.
    m_errorCode = QString::fromLatin1(op.errorCode);

    // Without a default label the compiler can warn when a new family has no case here. The return
    // after the switch takes values outside the enumeration.
    switch (op.family) {
    case DownloadFamily::DateTime:
        return SendDateTime(op);
    case DownloadFamily::Doors:
        return SendDoors(op);
    case DownloadFamily::DoorMode:
        return SendDoorMode(op);
    case DownloadFamily::PulseDoor:
        return PulseDoor(op);
    case DownloadFamily::ClearAll:
        return ClearAll(op);
    case DownloadFamily::FirmwareVersion:
        return SendFirmwareVersion(op);
    case DownloadFamily::GlobalDoor:
        return SendGlobalDoor(op);
    case DownloadFamily::LcdHeader:
        return SendLcdHeader(op);
    case DownloadFamily::Gsm:
        return SendGsm(op);
    case DownloadFamily::Numbered:
        return SendNumbered(op);
    case DownloadFamily::Holidays:
        return SendHolidays(op);
    case DownloadFamily::Cards:
        return SendCards(op);
    case DownloadFamily::DeleteCardEverywhere:
        return DeleteCardEverywhere(op);
    case DownloadFamily::ClearInterlock:
        return ClearInterlocking(op);
    case DownloadFamily::InterlockAndTour:
        return SendInterlockOrGuardTour(op);
    case DownloadFamily::ControllerSettings:
        // Gets no row because every setting in the batch looks up its own.
        return SendControllerBatch();
    case DownloadFamily::GPRelayMode:
        return SendGPRelayMode(op);
    case DownloadFamily::Relays:
        return SendRelays(op);
    case DownloadFamily::DeleteFPTemplates:
        return DeleteFingerprintTemplates(op);
    case DownloadFamily::ReadFPIds:
        return ReadFingerprintIds(op);
    case DownloadFamily::UpdateFPIds:
        return SendFingerprintIds(op);
    case DownloadFamily::CountFPUsers:
        return CountFingerprintUsers(op);
    case DownloadFamily::Floors:
        return SendFloor(op);
    }
    return false;
}

// ---- Texts

void SendDataEngine::SetCaption(const DownloadOperation &op)
{
    m_caption = CaptionText(op);
    ShowTop();
}

void SendDataEngine::SetCaption(const char *verb, const QString &kind, CaptionEnding ending)
{
    m_caption = CaptionText(verb, kind, ending);
    ShowTop();
}

void SendDataEngine::ShowTop()
{
    // The address is added anew on each call, so one caption serves a whole run while the numbers
    // follow the lines: "Sending <Door Setting> to all...(1,5)", then "(1,6)". Set m_bus and
    // m_unit before calling.
    TopMsg = m_caption + QStringLiteral("(%1,%2)").arg(m_bus).arg(m_unit);
    if (panelsChanged)
        panelsChanged();
}

void SendDataEngine::ShowBottom(const QString &text)
{
    BottomMsg = text;
    if (panelsChanged)
        panelsChanged();
}

void SendDataEngine::Pause(int ms)
{
    if (ms <= 0)
        return;
    // Without a sleeper the system timer waits; one given to the constructor takes over the waits
    // made through here.
    if (m_sleeper)
        m_sleeper(ms);
    else
        CommTimer::system().sleep(ms);
}

// ---- Sending and judging

CommResult SendDataEngine::Send(const QByteArray &command, const QString &data, bool retry)
{
    m_command = command;
    m_record = data;
    QByteArray reply;
    const CommResult result = m_sender.SendCommand(m_bus, m_unit, command, CodePage::encode(data), retry, reply);
    // The reply text is replaced after a failed send as well, so the answer to an earlier command
    // cannot be judged as the answer to this one. It is decoded first, so the positions used in
    // judging count characters of text.
    ReplyText = CodePage::decode(reply);
    return result;
}

bool SendDataEngine::EchoRight(const QByteArray &command) const
{
    // For command "CB" the reply must read "CB" at positions 3 and 4, with the status behind it at
    // 5. Commands must have two characters, as any other length never matches. The length test
    // also makes position 5 readable for whoever has called this first.
    return ReplyText.size() >= 6 && ReplyText.mid(3, 2) == QLatin1String(command);
}

bool SendDataEngine::ReplyTaken(const QByteArray &command) const
{
    // The echo test has to stand first: it proves that the reply is long enough for position 5.
    return EchoRight(command) && ReplyText.at(5) == u'1';
}

// Words the result line of one controller. The tests go from no answer to a short one and then to
// the status, so the status is never read from a reply too short to hold it. extraWording may name
// a further status; an empty text from it means it has nothing to say, and the line becomes an
// error. Callers pass CommTimeout for a controller to which nothing was sent, and ReplyText is
// then not looked at.
QString SendDataEngine::Outcome(CommResult result, const QByteArray &command, const QString &label,
    const std::function<QString(QChar status)> &extraWording) const
{
    QString wording;
    if (result != CommSuccess)
        wording = QStringLiteral("No response from");
    else if (ReplyText.size() < 6)
        wording = QStringLiteral("Invalid reply from");
    else if (ReplyTaken(command))
        wording = QStringLiteral("Sending successfully to");
    else if (extraWording && EchoRight(command) && !extraWording(ReplyText.at(5)).isEmpty())
        wording = extraWording(ReplyText.at(5));
    else
        wording = QStringLiteral("Error sending to");
    return Translate(wording) + u' ' + label;
}

// Sends one command to the current controller and succeeds only when the reply echoes it with
// status "1". A controller that is not ready ends the call at once, with nothing sent and no wait.
bool SendDataEngine::SingleSend(
    const QByteArray &command, const QString &data, bool retry, int pauseMs, bool pauseOnlyOnReply)
{
    m_command = command;
    if (!m_sender.IsUnitReady(m_bus, m_unit))
        return false;
    const CommResult result = Send(command, data, retry);
    // Normally the wait also follows a send that got no answer; with pauseOnlyOnReply it is left
    // out then.
    if (!pauseOnlyOnReply || result == CommSuccess)
        Pause(pauseMs);
    return result == CommSuccess && ReplyTaken(command);
}

// Sends the lines in order to the one controller: prepare turns a line into a step, and rules say
// what its reply means. No answer, a refused step or the verdict Stop ends the run with false,
// although the lines before it have already been taken by the controller. GoFailed sends the rest
// and returns false at the end. An empty list, or one whose lines are all skipped, returns true.
bool SendDataEngine::UnitLines(const Prepare &prepare, const LineRules &rules)
{
    bool failed = false;
    for (const QString &line : m_lines) {
        const Step step = prepare(line);
        m_command = step.command;
        // A skipped line is passed over and does not count; a refused one ends the run before it
        // is sent.
        if (step.skip)
            continue;
        if (step.refuse) {
            ShowBottom(QString());
            return false;
        }
        ShowBottom(step.item);
        // A line that cannot be sent is a line the controller does not have.
        if (!m_sender.IsUnitReady(m_bus, m_unit)) {
            ShowBottom(QString());
            return false;
        }
        const CommResult result = Send(step.command, step.data, rules.retry);
        if (result != CommSuccess) {
            ShowBottom(QString());
            return false;
        }
        Verdict verdict = Verdict::Go;
        // Three cases follow. A reply with the wrong echo is odd, and so is a short one where a
        // value is to be read. A short reply to a plain setting leaves the verdict at Go.
        // Everything else is judged by its status.
        const bool tooShort = ReplyText.size() < 6;
        if ((tooShort && rules.readsValue) || (!tooShort && !EchoRight(step.command))) {
            if (rules.readsValue)
                InvalidReply = true;
            verdict = rules.oddReplyGoesOn ? Verdict::GoFailed : Verdict::Stop;
        } else if (!tooShort) {
            // Without a judge only "1" goes on. The status is handed over by value, so a judge is
            // free to replace ReplyText with the value it reads from it.
            verdict = rules.judge ? rules.judge(ReplyText.at(5), step)
                                  : (ReplyText.at(5) == u'1' ? Verdict::Go : Verdict::Stop);
        }
        if (verdict == Verdict::Stop) {
            if (rules.clearOnStop)
                ShowBottom(QString());
            return false;
        }
        // Remembered rather than returned, so that the remaining lines still reach the controller.
        if (verdict == Verdict::GoFailed)
            failed = true;
        // Waits only after a line that lets the run go on; a stop leaves this wait and the one
        // after the loop out.
        Pause(rules.pauseEach);
    }
    Pause(rules.pauseAfter);
    if (rules.clearAtEnd)
        ShowBottom(QString());
    return !failed;
}

// For operations that count as done when at least one line was taken. A refused line does not end
// the run, and an empty list returns false, the opposite of UnitLines. With stopOnMiss a missing
// or short reply ends the run with false even if earlier lines were taken; without it the next
// line is tried.
bool SendDataEngine::LinesTakenOnce(const Prepare &prepare, bool stopOnMiss, int pauseEach, int pauseAfter)
{
    bool taken = false;
    for (const QString &line : m_lines) {
        const Step step = prepare(line);
        m_command = step.command;
        ShowBottom(step.item);
        // A controller that is not ready costs only this line; if it stays so for all of them,
        // nothing is taken and the run fails.
        if (!m_sender.IsUnitReady(m_bus, m_unit))
            continue;
        const CommResult result = Send(step.command, step.data);
        if (stopOnMiss && (result != CommSuccess || ReplyText.size() < 6))
            return false;
        if (result == CommSuccess && ReplyTaken(step.command))
            taken = true;
        Pause(pauseEach);
    }
    Pause(pauseAfter);
    return taken;
}

// Sends lines that each name their controller, and adds one result line for each of them. A line
// holds the name (12), bus (2), unit (2) and the record; a typed line has its type digit in front
// of all that. So "2", "Main gate   ", "01", "05" and "12..." go to bus 1, unit 5, and prepare
// gets the type joined to the record again: "212...".
bool SendDataEngine::ControllerLineSend(
    bool typed, bool bracketLabel, const Prepare &prepare, const std::function<QString(QChar status)> &extraWording)
{
    // Started even when there are no lines, so that the caller then gets an empty list and not the
    // one of an earlier run.
    m_results.emplace();
    const int head = typed ? 1 : 0;
    for (const QString &line : m_lines) {
        const QString name = line.mid(head, 12).leftJustified(12, u' ');
        m_bus = line.mid(head + 12, 2).toInt();
        m_unit = line.mid(head + 14, 2).toInt();
        m_controllerLabel = bracketLabel ? u'[' + name + u']' : name;
        // Address and label must be set before this call, because some prepare functions read
        // them: the card steps ask for the card length of this controller, and the global door
        // step shows its label.
        const Step step = prepare(typed ? line.left(1) + line.mid(17) : line.mid(16));
        m_command = step.command;
        ShowTop();
        ShowBottom(step.item);
        if (step.refuse || !m_sender.IsUnitReady(m_bus, m_unit)) {
            // Nothing was sent: the controller did not get the setting.
            *m_results << Outcome(CommTimeout, step.command, m_controllerLabel, {});
            continue;
        }
        const CommResult result = Send(step.command, step.data);
        QString outcome = Outcome(result, step.command, m_controllerLabel, extraWording);
        // The prefix is added only when a full reply came; the wording for a missing or short one
        // stands without it.
        if (result == CommSuccess && ReplyText.size() >= 6)
            outcome.prepend(step.prefix);
        *m_results << outcome;
    }
    // The result lines tell which controllers failed. The run itself counts as done, so Run
    // neither shows its error box nor logs for them.
    return true;
}

// ---- Controller and door commands

bool SendDataEngine::SendDateTime(const DownloadOperation &op)
{
    SetCaption(op);
    // The text is cut into 4, 2, 2, 2, 2 and 2 characters for the display only; the controller
    // gets it uncut.
    const QString &d = m_singleData;
    ShowBottom(d.mid(0, 4) + u'/' + d.mid(4, 2) + u'/' + d.mid(6, 2) + u' ' + d.mid(8, 2) + u':' + d.mid(10, 2) + u':'
        + d.mid(12, 2));
    return SingleSend(op.command, m_singleData);
}

bool SendDataEngine::SendDoors(const DownloadOperation &op)
{
    SetCaption(op);
    const QByteArray command(op.command);
    // The item is the door index, one below the door number the line starts with.
    auto doorIndex = [](const QString &line) { return QString::number(line.left(2).toInt() - 1); };
    if (op.lines == DownloadLines::Controller) {
        const bool ok = ControllerLineSend(false, true, [command, doorIndex](const QString &record) {
            return Step { command, record, doorIndex(record) };
        });
        Pause(200);
        return ok;
    }
    // One wait follows the last door, and the index of that door stays on the panel.
    LineRules rules;
    rules.pauseAfter = 400;
    rules.clearAtEnd = false;
    return UnitLines(
        [command, doorIndex](const QString &line) {
            return Step { command, line.trimmed(), doorIndex(line) };
        },
        rules);
}

bool SendDataEngine::SendDoorMode(const DownloadOperation &op)
{
    const QByteArray command(op.command);
    m_command = command;
    const QString line = FirstLine();
    // The length test keeps an empty or short line from being read at position 2. It then gives a
    // null character, which is neither "0" nor "1", and the run fails before anything is shown or
    // sent. In "051" the door is 05 and the mode is on.
    const QChar mode = line.size() >= 3 ? line.at(2) : QChar();
    if (mode != u'0' && mode != u'1')
        return false;
    const QString kind = QString::fromLatin1(op.kind);
    // Only the isolation row has no kind for the on state. Its caption becomes "Sending <Door
    // Isolation - On> ...", while the other rows change the whole kind.
    if (!op.kindOn) // isolation: the kind, then the mode
        SetCaption(op.verb,
            kind + QStringLiteral(" - ") + Translate(mode == u'0' ? QStringLiteral("Off") : QStringLiteral("On")),
            op.ending);
    else
        SetCaption(op.verb, mode == u'0' ? kind : QString::fromLatin1(op.kindOn), op.ending);
    // The door the line is for; for all doors, the mode.
    if (op.op == DownloadOp::SendSecurityModeAllDoors)
        ShowBottom(line.mid(2, 1));
    else
        ShowBottom(line.mid(0, 2));
    return SingleSend(command, line);
}

bool SendDataEngine::PulseDoor(const DownloadOperation &op)
{
    SetCaption(op);
    ShowBottom(FirstLine());
    // Sent without a retry: this is an action and not a setting, and repeating it after a lost
    // reply could pulse the door a second time.
    return SingleSend(op.command, FirstLine(), false);
}

bool SendDataEngine::ClearAll(const DownloadOperation &op)
{
    using enum DownloadOp;
    SetCaption(op);
    if (op.op == ClearFPTemplates)
        ShowBottom(QString());
    // Time sets and time zones are cleared by the type the caller gives.
    const bool withData = op.op == ClearTimeSets || op.op == ClearTimeZones;
    // The controller takes its time over a whole memory or database.
    int pauseMs = 400;
    bool pauseOnlyOnReply = false;
    switch (op.op) {
    case ClearMemory:
    case ClearAccessLevels:
    case ClearCards:
    case ClearFPTemplates:
        pauseMs = 1000;
        break;
    // The wait for the SMS database is shorter and is left out when no answer came; the other
    // clear commands wait in either case.
    case ClearSms:
        pauseMs = 200;
        pauseOnlyOnReply = true;
        break;
    default:
        break;
    }
    // Only the two time operations pass the single data on. The others send the bare command, so
    // whatever the caller left in SingleData does not reach the controller with them.
    return SingleSend(op.command, withData ? m_singleData : QString(), true, pauseMs, pauseOnlyOnReply);
}

bool SendDataEngine::SendFirmwareVersion(const DownloadOperation &op)
{
    SetCaption(op);
    const QByteArray command(op.command);
    m_command = command;
    if (!m_sender.IsUnitReady(m_bus, m_unit))
        return false;
    if (Send(command, QString()) != CommSuccess) {
        ShowBottom(QString());
        // The caller shows or reads ReplyText as the answer, so the reason for a failure is put
        // there in place of a version.
        ReplyText = Translate(QStringLiteral("No response from Controller!"));
        return false;
    }
    // The version follows the echo; a reply to another command (one that
    // came late) is no version of this controller.
    if (ReplyText.size() >= 10 && ReplyText.mid(3, 2) == QLatin1String(command)) {
        Pause(100);
        ReplyText = ReplyText.mid(4);
        ShowBottom(QString());
        return true;
    }
    // Comes here with fewer than ten characters or with the echo of another command.
    InvalidReply = true;
    ShowBottom(QString());
    ReplyText = Translate(QStringLiteral("Invalid reply from Controller!"));
    return false;
}

bool SendDataEngine::SendGlobalDoor(const DownloadOperation &op)
{
    SetCaption(op);
    const QByteArray command(op.command);
    // The step shows the controller's label, not its record. It is read from the member at each
    // call, since ControllerLineSend sets it anew for every line.
    if (op.lines == DownloadLines::Controller)
        return ControllerLineSend(false, true, [this, command](const QString &record) {
            return Step { command, record.trimmed(), m_controllerLabel };
        });
    return SingleSend(command, FirstLine(), true, 200);
}

bool SendDataEngine::SendLcdHeader(const DownloadOperation &op)
{
    SetCaption(op);
    // The same cut text is shown and sent, so the panel shows what the controller gets.
    const QString header = m_singleData.left(20);
    ShowBottom(header);
    return SingleSend(op.command, header);
}

bool SendDataEngine::SendGsm(const DownloadOperation &op)
{
    SetCaption(op);
    const QByteArray command(op.command);
    if (op.op == DownloadOp::SendGsmPhoneBook) {
        LineRules rules;
        // Each phone entry that lets the run go on is followed by a wait of 800 ms; the GSM mode
        // below goes with the default rules.
        rules.pauseEach = 800;
        return UnitLines(
            [command](const QString &line) {
                return Step { command, line, line.left(2) + u'-' + line.mid(2) };
            },
            rules);
    }
    return UnitLines([command](const QString &line) { return Step { command, line, line.left(6) }; }, LineRules());
}

// ---- Numbered settings and holidays

SendDataEngine::Step SendDataEngine::NumberedStep(char family, const QString &typeDigit, const QString &record) const
{
    // The command is the family character followed by the type digit: family '2' and type "2" give
    // "22", and a record starting with "05" is shown as 105. An empty type, as from an empty line,
    // is refused like any unknown one. UnitLines ends its run at a refused step, while
    // ControllerLineSend notes it as not sent and goes on with the next controller.
    Step step;
    step.command = QByteArray(1, family) + typeDigit.toLatin1();
    step.data = record.trimmed();
    const QString number = record.left(2);
    step.item = ShownNumber(typeDigit, number);
    // Only the three number ranges are settings; type "1" would make the
    // family's clear-all command of the line.
    step.refuse = typeDigit != u"0" && typeDigit != u"2" && typeDigit != u"3";
    return step;
}

bool SendDataEngine::SendNumbered(const DownloadOperation &op)
{
    SetCaption(op);
    // The command of a numbered row is this one character; the type digit of each line completes
    // it.
    const char family = op.command[0];
    const bool accessLevels = family == '4';
    if (op.lines == DownloadLines::Controller) {
        const bool ok = ControllerLineSend(true, true,
            [this, family](const QString &typed) { return NumberedStep(family, typed.left(1), typed.mid(1)); });
        if (!accessLevels)
            ShowBottom(QString());
        if (op.op == DownloadOp::SendTimeZone)
            Pause(200);
        return ok;
    }
    LineRules rules;
    // The number of an access level stays on the panel after the last record, and also when a
    // refusal stops the run, where it shows the record that was refused.
    if (accessLevels) {
        rules.pauseEach = 100;
        rules.clearAtEnd = false;
        rules.clearOnStop = false;
    }
    return UnitLines(
        [this, family](const QString &line) { return NumberedStep(family, line.left(1), line.mid(1)); }, rules);
}

bool SendDataEngine::SendHolidays(const DownloadOperation &op)
{
    SetCaption(op);
    const QByteArray command(op.command);
    if (op.lines == DownloadLines::Controller) {
        const bool ok = ControllerLineSend(false, true, [command](const QString &record) {
            return Step { command, record.trimmed(), HolidaySlots(record) + QStringLiteral("...") };
        });
        ShowBottom(QString());
        Pause(200);
        return ok;
    }
    return UnitLines(
        [command](const QString &line) {
            return Step { command, line, HolidaySlots(line) + QStringLiteral(",...") };
        },
        LineRules());
}

// ---- Cards

QString SendDataEngine::CardLabel(const QString &line, bool longCards) const
{
    // A line starts with ten card digits. For "0000123456" a controller of long cards is shown all
    // ten, one of short cards the last six, "123456".
    return longCards ? line.left(10) : line.mid(4, 6);
}

QString SendDataEngine::CutCard(const QString &line, bool longCards, bool withData) const
{
    // A controller of long cards gets the line unchanged, whatever withData says. For a short one
    // the first four digits are dropped: "0000123456" followed by "77" goes as "12345677" with
    // data and as "123456" without.
    if (longCards)
        return line;
    return withData ? line.mid(4, 6) + line.mid(10) : line.mid(4, 6);
}

// Removes a card and its fingerprint templates from each controller named by the lines. The
// template command goes out whatever became of the card command, and each is judged against its
// own echo. A controller that was reached adds four result lines, a heading and an outcome for
// each command; one that was not ready adds a single line.
bool SendDataEngine::DeleteCardEverywhere(const DownloadOperation &op)
{
    // The caption shows with the first controller's address.
    m_caption = CaptionText(op);
    const QByteArray deleteCard(op.command);
    // Taken from the row of the template deletion, so the two operations cannot come to send
    // different commands.
    const QByteArray deleteTemplates(DownloadOperationOf(DownloadOp::DeleteFPTemplates).command);
    m_results.emplace();
    for (const QString &line : m_lines) {
        const QString name = line.left(12).leftJustified(12, u' ');
        m_bus = line.mid(12, 2).toInt();
        m_unit = line.mid(14, 2).toInt();
        m_controllerLabel = name;
        const QString record = line.mid(16);
        // The card length is asked for each line, because the controllers named in one run may
        // differ in it.
        const QString card = m_sender.LongCardNumbers(m_bus, m_unit) ? record.left(10) : record.mid(4, 6);
        ShowTop();
        ShowBottom(name.trimmed() + u'-' + card);
        if (!m_sender.IsUnitReady(m_bus, m_unit)) {
            *m_results << Outcome(CommTimeout, deleteCard, m_controllerLabel, {});
            continue;
        }
        *m_results << Translate(QStringLiteral("Delete Card"));
        CommResult result = Send(deleteCard, card);
        *m_results << Outcome(result, deleteCard, m_controllerLabel, {});
        *m_results << Translate(QStringLiteral("Delete FP Template"));
        result = Send(deleteTemplates, card);
        *m_results << Outcome(result, deleteTemplates, m_controllerLabel, {});
    }
    ShowBottom(QString());
    Pause(200);
    return true;
}

// Serves all card rows and the SMS rows. The operation decides whether data follows the card, what
// the panel shows and how a status is judged, for the same status character has different meanings
// here: a missing card is "0" for some commands and "3" for others.
bool SendDataEngine::SendCards(const DownloadOperation &op)
{
    using enum DownloadOp;
    const DownloadOp code = op.op;
    const QByteArray command(op.command);
    SetCaption(op);
    // The card lines of these carry data after the card; the others the card alone.
    bool withData = false;
    switch (code) {
    case SendCards:
    case SendCardPins:
    case SendCardPin:
    case UpdateCardStatus:
    case UpdateCardDoorAccess:
    case UpdateCardFloorAccess:
    case UpdateSmsMessages:
    case SendSmsMessage:
    case UpdateDualCardMatch:
        withData = true;
        break;
    default:
        break;
    }

    if (op.lines == DownloadLines::Controller) {
        // Stays empty for rows that name no further status, and Outcome then skips it. For
        // SendSmsMessage status '5' gives "MailBox full reported at" and the controller's name.
        std::function<QString(QChar)> extra;
        if (op.otherStatusWording)
            extra = [status = QChar::fromLatin1(op.otherStatus), wording = QString::fromLatin1(op.otherStatusWording)](
                        QChar reply) { return reply == status ? wording : QString(); };
        const bool ok = ControllerLineSend(
            false, false,
            [this, command, withData](const QString &record) {
                // Asked anew for each record: ControllerLineSend has just set m_bus and m_unit to
                // the controller of this line.
                const bool longCards = m_sender.LongCardNumbers(m_bus, m_unit);
                return Step { command, CutCard(record, longCards, withData), CardLabel(record, longCards) };
            },
            extra);
        ShowBottom(QString());
        if (code != SendSmsMessage)
            Pause(400);
        return ok;
    }

    const bool longCards = m_sender.LongCardNumbers(m_bus, m_unit);
    const bool detailed = code == UpdateCardDoorAccess || code == UpdateCardFloorAccess;
    auto prepare = [this, command, longCards, withData, code, detailed](const QString &line) {
        Step step;
        step.command = command;
        step.data = CutCard(line, longCards, withData);
        step.label = CardLabel(line, longCards);
        // Data and label are cut to the same card length, so the label's size is where the data
        // begins. For the line "0000123456001" a short-card controller is shown "123456-001".
        const QString data3 = step.data.mid(step.label.size(), 3);
        if (code == SendCards)
            step.item = step.label + u'-' + data3;
        else if (detailed)
            step.item = (step.label + QStringLiteral(" - ") + data3).left(10);
        else
            step.item = step.label;
        return step;
    };
    auto notFound = [this, detailed](const Step &step, int pauseMs) {
        const QString shown = detailed ? step.item : step.label;
        ShowBottom(QStringLiteral("[%1] ").arg(shown) + Translate(QStringLiteral("is not found!")));
        Pause(pauseMs);
        MessageBeep();
    };
    // A status the controller gives for a card it does not hold is told and
    // the run goes on; a status that says nothing was done fails the run once
    // the remaining cards are sent.
    auto notFoundOrFailed = [this, notFound](QChar status, const Step &step) {
        if (status == u'1')
            return Verdict::Go;
        if (status == u'0') {
            notFound(step, 400);
            return Verdict::Go;
        }
        ShowBottom(QString());
        return Verdict::GoFailed;
    };

    LineRules rules;
    switch (code) {
    case SendCards:
        rules.pauseEach = 100;
        rules.pauseAfter = 400;
        rules.judge = [this](QChar status, const Step &step) {
            if (status == u'1')
                return Verdict::Go;
            // A card the controller already holds is told to the operator and does not fail the
            // run; the cards after it are still sent.
            if (status == u'0') {
                Pause(1000);
                MessageBeep();
                ShowMessageBox(ProductName(),
                    { QStringLiteral("Record already existed!"), Translate(QStringLiteral("Record :")) + step.label },
                    1);
                return Verdict::Go;
            }
            // A full database ends the run, as the cards still to come would find no room either.
            // Any other unknown status stops it too, without a message.
            if (status == u'2')
                ShowMessageBox(ProductName(), { QStringLiteral("Error :"), QStringLiteral("Database FULL!") }, 1);
            return Verdict::Stop;
        };
        break;
    case DeleteCards:
        rules.judge = [this](QChar status, const Step &step) {
            // A card that is not there is as good as deleted, so it is told and the run does not
            // fail.
            if (status == u'0') {
                ShowBottom(Translate(QStringLiteral("No record found!")) + QStringLiteral("- [") + step.label + u']');
                Pause(800);
                MessageBeep();
                return Verdict::Go;
            }
            ShowBottom(QString());
            return status == u'1' ? Verdict::Go : Verdict::GoFailed;
        };
        break;
    case DeleteSmsUsers:
        rules.judge = [this, notFound](QChar status, const Step &step) {
            // The SMS commands report a missing user with "3", where the card commands use "0".
            if (status == u'3') {
                notFound(step, 800);
                return Verdict::Go;
            }
            ShowBottom(QString());
            return status == u'1' ? Verdict::Go : Verdict::GoFailed;
        };
        break;
    case SendSmsUsers:
        rules.judge = [this, notFound](QChar status, const Step &step) {
            if (status == u'1')
                return Verdict::Go;
            if (status == u'3') {
                notFound(step, 400);
                return Verdict::Go;
            }
            // A full mailbox gets its own message and then stops the run like any other refusal.
            if (status == u'5')
                ShowMessageBox(ProductName(), { QStringLiteral("Error :"), QStringLiteral("MailBox FULL!") }, 1);
            return Verdict::Stop;
        };
        break;
    case UpdateSmsMessages:
        rules.judge = [](QChar status, const Step &) {
            if (status == u'1')
                return Verdict::Go;
            if (status == u'5')
                ShowMessageBox(ProductName(), { QStringLiteral("Error :"), QStringLiteral("MailBox full!") }, 1);
            return Verdict::Stop;
        };
        break;
    case SendCardPins:
        break; // "1" or stop
    default: // the card's anti-passback, status, door and floor access, dual-card match and lock-out
        rules.judge = notFoundOrFailed;
        break;
    }
    return UnitLines(prepare, rules);
}

// ---- Interlocking and guard tour

bool SendDataEngine::ClearInterlocking(const DownloadOperation &op)
{
    SetCaption(op);
    const QByteArray command(op.command);
    m_command = command;
    if (!m_sender.IsUnitReady(m_bus, m_unit))
        return false;
    // Sent directly and not through SingleSend, which would take only status "1" for success.
    const CommResult result = Send(command, QString());
    if (result == CommSuccess)
        Pause(200);
    // The controller tells a cleared interlocking table with status "0".
    return result == CommSuccess && EchoRight(command) && ReplyText.at(5) == u'0';
}

// With lines for the one controller the operation succeeds when at least one was taken; with lines
// that name their controllers the result lines tell the outcome of each.
bool SendDataEngine::SendInterlockOrGuardTour(const DownloadOperation &op)
{
    using enum DownloadOp;
    const DownloadOp code = op.op;
    const QByteArray command(op.command);
    SetCaption(op);

    // What the bottom line shows of a record.
    auto view = [code](const QString &r) {
        // For the display only; what is sent does not depend on it. A time set record "1005" is
        // shown as "005-1", and a schedule "102003004005" as "1-02:003,004,005...".
        switch (code) {
        case SendInterlockGroup:
        case SendInterlockGroups:
            return r.mid(0, 2) + u'-' + r.mid(2, 10);
        case SendGTTimeSet:
        case SendGTTimeSets:
            return r.mid(1, 3) + u'-' + r.mid(0, 1);
        case SendGTRoute:
        case SendGTRoutes:
        case SendGTShift:
        case SendGTShifts:
            return r.left(3);
        case SendGTSchedule:
        case SendGTSchedules:
            return r.mid(0, 1) + u'-' + r.mid(1, 2) + u':' + r.mid(3, 3) + u',' + r.mid(6, 3) + u',' + r.mid(9, 3)
                + QStringLiteral("...");
        default: // the deletions show the record as it is
            return r;
        }
    };

    if (op.lines == DownloadLines::Unit) {
        if (code == DeleteGTUsers) {
            const bool longCards = m_sender.LongCardNumbers(m_bus, m_unit);
            return LinesTakenOnce(
                [command, longCards](const QString &line) {
                    const QString card = longCards ? line : line.mid(4, 6);
                    return Step { command, card, card };
                },
                true, 0, 200);
        }
        // Of the lines sent to the one controller only the time sets are trimmed. On the way by
        // controller lines every record is trimmed except the interlocking group to delete.
        const bool trim = code == SendGTTimeSets;
        return LinesTakenOnce(
            [command, trim, view](const QString &line) {
                return Step { command, trim ? line.trimmed() : line, view(line) };
            },
            true, code == SendInterlockGroups ? 0 : 400);
    }

    // The interlocking group to delete goes as it is given, and its result
    // line names the controller without brackets.
    const bool asGiven = code == DeleteInterlockGroup;
    const bool ok = ControllerLineSend(false, !asGiven, [command, asGiven, code, view](const QString &record) {
        Step step { command, asGiven ? record : record.trimmed(), view(record) };
        // A time set can name the same controller in more than one line. The prefix, "<1> " for a
        // record that starts with "1", tells their results apart.
        if (code == SendGTTimeSet) // which half of the time set the line carried
            step.prefix = u'<' + record.left(1) + QStringLiteral("> ");
        return step;
    });
    if (code == SendGTTimeSet)
        Pause(200);
    if (code == SendInterlockGroup)
        ShowBottom(QString());
    return ok;
}

// ---- Controller settings batch

bool SendDataEngine::SendControllerBatch()
{
    // Seven lines per controller: its LCD header line (name, bus, unit,
    // header), the GP relay time zone, the event relay, the GSM mode and the
    // three phone numbers. A lift controller takes only the header, but its
    // group still has seven lines. Each setting goes with the command, the
    // kind and the error code of its own operation.
    m_results.emplace();
    // Sends one setting and adds exactly one result line, whether the controller was reached or
    // not. A failure does not hold back the settings after it. The caption ending is fixed to ">
    // ..." here, since the relay rows have "> to all..." of their own.
    auto step = [this](DownloadOp setting, const QString &record, const QString &item) {
        const DownloadOperation &op = DownloadOperationOf(setting);
        const QByteArray command(op.command);
        m_command = command;
        m_errorCode = QString::fromLatin1(op.errorCode);
        SetCaption(op.verb, QString::fromLatin1(op.kind), CaptionEnding::One);
        ShowBottom(item);
        if (!m_sender.IsUnitReady(m_bus, m_unit)) {
            // Nothing was sent: the controller did not get the setting.
            *m_results << Outcome(CommTimeout, command, m_controllerLabel, {});
            return;
        }
        const CommResult result = Send(command, record);
        *m_results << Outcome(result, command, m_controllerLabel, {});
    };
    int i = 0;
    const int count = int(m_lines.size());
    while (i < count) {
        // Only the first line of a group carries an address; it stays in m_bus and m_unit for the
        // other six.
        const QString first = m_lines.at(i);
        m_bus = first.mid(12, 2).toInt();
        m_unit = first.mid(14, 2).toInt();
        m_controllerLabel = u'[' + first.left(12).leftJustified(12, u' ') + u']';
        const QString header = first.mid(16, 20);
        step(DownloadOp::SendLcdHeader, header, header);
        ++i;
        const bool lift = m_sender.LiftController(m_bus, m_unit);
        // The header line has already been counted, so six more steps lead to the next group.
        // Leaving them out would read this controller's relay line as the address of the next one.
        if (lift) {
            i += 6;
            continue;
        }
        // The index moves on even when a line is missing, so a last group that is too short sends
        // what it has and ends the loop.
        if (i < count) {
            const QString r = m_lines.at(i).trimmed();
            step(DownloadOp::SendGPRelayTimeZones, r, r);
        }
        ++i;
        if (i < count) {
            const QString r = m_lines.at(i).trimmed();
            // A record starting "00050102" is shown as "0005-01-02...".
            step(DownloadOp::SendEventRelays, r,
                r.mid(0, 4) + u'-' + r.mid(4, 2) + u'-' + r.mid(6, 2) + QStringLiteral("..."));
        }
        ++i;
        if (i < count) {
            const QString r = m_lines.at(i).trimmed();
            step(DownloadOp::SendGsmMode, r, r);
        }
        ++i;
        for (int phone = 0; phone < 3; ++phone, ++i) {
            if (i < count) {
                const QString r = m_lines.at(i).trimmed();
                step(DownloadOp::SendGsmPhoneBook, r, r);
            }
        }
    }
    Pause(200);
    return true;
}

// ---- Relays

bool SendDataEngine::SendGPRelayMode(const DownloadOperation &op)
{
    // Both modes use the same command; only this flag tells the controller which one is meant.
    const QString flag = op.op == DownloadOp::SendGPRelayModeOn ? QStringLiteral("1") : QStringLiteral("0");
    SetCaption(op);
    ShowBottom(flag);
    return SingleSend(op.command, flag);
}

bool SendDataEngine::SendRelays(const DownloadOperation &op)
{
    SetCaption(op);
    const QByteArray command(op.command);
    // The time zones go on to the next line after a missing or short reply; the event relays end
    // the run there.
    if (op.op == DownloadOp::SendGPRelayTimeZones)
        return LinesTakenOnce([command](const QString &line) { return Step { command, line.trimmed(), line }; }, false);
    return LinesTakenOnce(
        [command](const QString &line) {
            return Step { command, line.trimmed(),
                line.mid(0, 4) + u'-' + line.mid(4, 2) + u'-' + line.mid(6, 2) + QStringLiteral("...") };
        },
        true);
}

// ---- Floor zones and floor access

bool SendDataEngine::SendFloor(const DownloadOperation &op)
{
    using enum DownloadOp;
    const bool zones = op.op == ClearFloorZones || op.op == SendFloorZones || op.op == SendFloorZone;
    const QByteArray command(op.command);
    m_command = command;
    SetCaption(op);
    if (op.lines == DownloadLines::None) {
        ShowBottom(QString());
        // A controller without floors gets nothing and the run fails.
        if (!m_sender.LiftController(m_bus, m_unit))
            return false;
        // Clearing uses the same command as sending, so the single data alone tells the controller
        // that it is to clear.
        return SingleSend(command, m_singleData);
    }
    if (op.lines == DownloadLines::Unit) {
        // Only a lift controller takes floor settings; a set-all to any other
        // controller (or to one not ready) sends nothing and fails.
        const bool lift = m_sender.LiftController(m_bus, m_unit);
        return UnitLines(
            [command, lift](const QString &line) {
                // Every floor record goes out with a "0" in front, here as well as for the
                // controller lines below.
                Step step { command, u'0' + line, line.left(2) };
                step.refuse = !lift;
                return step;
            },
            LineRules());
    }
    m_results.emplace();
    const int shortest = zones ? 26 : 6;
    for (const QString &line : m_lines) {
        // A line that is too short is passed over without a result line. The address takes 16
        // characters, so a zone line must bring at least ten of record.
        if (line.size() < shortest)
            continue;
        m_bus = line.mid(12, 2).toInt();
        m_unit = line.mid(14, 2).toInt();
        m_controllerLabel = u'[' + line.left(12).leftJustified(12, u' ') + u']';
        const QString record = line.mid(16).trimmed();
        ShowTop();
        ShowBottom(record.left(2));
        // Tested before the question of floors, so a controller that is not active gets its result
        // line in any case.
        if (!m_sender.IsUnitReady(m_bus, m_unit)) {
            *m_results << Translate(QStringLiteral("Controller not active!")) + QStringLiteral(" - ")
                    + m_controllerLabel;
            continue;
        }
        // The floor access form may name controllers that keep no floors.
        if (!zones && !m_sender.LiftController(m_bus, m_unit))
            continue;
        const CommResult result = Send(command, u'0' + record);
        *m_results << Outcome(result, command, m_controllerLabel, {});
    }
    ShowBottom(QString());
    return true;
}

// ---- Fingerprint ids

bool SendDataEngine::SendFingerprintIds(const DownloadOperation &op)
{
    // Template ids: kind ("1" in-reader, "2" out-reader), two characters,
    // card (10), template id (4). User ids: "0", card (10), fingerprint user
    // id (4).
    const bool templates = op.op == DownloadOp::UpdateFPTemplateIds;
    SetCaption(op);
    const bool longCards = m_sender.LongCardNumbers(m_bus, m_unit);
    auto prepare = [templates, longCards, command = QByteArray(op.command)](const QString &line) {
        Step step;
        step.command = command;
        const QChar kind = line.isEmpty() ? QChar() : line.at(0);
        // Lines of the other sort are passed over, so a caller may mix template and user lines in
        // one list and each operation takes its own.
        step.skip = templates ? (kind != u'1' && kind != u'2') : kind != u'0';
        if (templates) {
            // The line "1", "01", "0000123456", "0042" goes unchanged to a long-card controller. A
            // short-card one gets "101" and then "1234560042": the ten characters from position 7
            // are the last six of the card and the four of the id. The panel shows
            // "123456-0042-01".
            step.label = longCards ? line.mid(3, 10) : line.mid(7, 6);
            step.data = longCards ? line : line.left(3) + line.mid(7, 10);
            step.item = step.label + u'-' + line.mid(13, 4) + u'-' + line.mid(1, 2);
        } else {
            step.label = longCards ? line.mid(1, 10) : line.mid(5, 6);
            // For a short-card controller "0", "0000123456", "0042" becomes "01234560042".
            step.data = longCards ? line : u'0' + line.mid(5, 6) + line.mid(11);
            step.item = (step.label + QStringLiteral(" - ") + line.mid(11)).left(10);
            step.label = step.item;
        }
        return step;
    };
    LineRules rules;
    // A card the controller does not hold is told and the run goes on; a
    // status that says the id was not taken fails the run once the remaining
    // lines are sent.
    rules.judge = [this](QChar status, const Step &step) {
        if (status == u'1') {
            ShowBottom(QString());
            return Verdict::Go;
        }
        if (status == u'3') {
            ShowBottom(u'[' + step.label + QStringLiteral("] ") + Translate(QStringLiteral("is not found!")));
            Pause(400);
            MessageBeep();
            return Verdict::Go;
        }
        return Verdict::GoFailed;
    };
    return UnitLines(prepare, rules);
}

bool SendDataEngine::CountFingerprintUsers(const DownloadOperation &op)
{
    SetCaption(op);
    ShowBottom(Translate(QStringLiteral("Last")));
    const QByteArray command(op.command);
    m_command = command;
    // Only "3" asks for the count; with any other data nothing is sent and the run fails.
    if (m_singleData != u"3")
        return false;
    // The caller reads the count from ReplyText; without a good reply there
    // is no count, and the run says so.
    if (!m_sender.IsUnitReady(m_bus, m_unit))
        return false;
    const CommResult result = Send(command, m_singleData.trimmed(), false);
    bool good = result == CommSuccess && ReplyTaken(command);
    if (good) {
        // The count bounds the IDs the caller asks about one by one: only a
        // number up to the highest fingerprint user ID is one.
        QString count = ReplyText.mid(6).trimmed();
        // The zeros are removed for the test only: "0012" is tested as "12", and "0000" keeps its
        // last digit and is tested as "0". ReplyText still gives the caller the count with its
        // zeros.
        while (count.size() > 1 && count.startsWith(u'0'))
            count.remove(0, 1);
        good = IsFingerIdNumber(count);
    }
    if (good) {
        ReplyText = ReplyText.mid(6);
        ShowBottom(Translate(QStringLiteral("Total :")) + u' ' + ReplyText);
        Pause(100);
    } else if (result == CommSuccess && !(EchoRight(command) && ReplyText.at(5) != u'1')) {
        // Answered, but neither a count nor a refusal.
        InvalidReply = true;
    }
    ShowBottom(QString());
    return good;
}

// Where a read value starts in the reply text: after the controller's echo of
// the card (six or ten digits) or, for the card read by fingerprint user id,
// after its echo of the id. Those of the card read run the other way round
// from the others; they are the controllers' own layout.
namespace {
// The first position after the echoed command and the status.
constexpr int EchoStart = 6;
constexpr int ShortCardEcho = 6;
constexpr int LongCardEcho = 10;
constexpr int IdEcho = 4;
// Right behind the echo of the id, 6 + 4 = 10; a short-card controller has four more characters in
// between, which makes 14.
constexpr int CardAfterIdLongCards = 10;
constexpr int CardAfterIdShortCards = 14;

// A template ID reply: the ID (four digits), then what the controller adds
// of its fingers.
bool isTemplateValue(const QString &value)
{
    // The length is tested as well, because the first four characters of a shorter value are just
    // the value itself. What follows the id is not tested.
    return value.size() >= 4 && IsAllDigits(value.left(4));
}
} // namespace

// The three reads share one command, and the kind digit at the start of the line tells the
// controller which is wanted. Each good value is stored as soon as it arrives, so a run that fails
// later keeps what it has read. The template and user reads stop at the first status other than
// "1"; the card read passes over such an id.
bool SendDataEngine::ReadFingerprintIds(const DownloadOperation &op)
{
    // Template ids: kind ("1" in-reader, "4" out-reader), card (10). User
    // ids: "0", card (10). Cards: "2", fingerprint user id (4).
    using enum DownloadOp;
    const DownloadOp code = op.op;
    const bool longCards = m_sender.LongCardNumbers(m_bus, m_unit);
    SetCaption(op);
    auto prepare = [code, longCards, command = QByteArray(op.command)](const QString &line) {
        Step step;
        step.command = command;
        const QChar kind = line.isEmpty() ? QChar() : line.at(0);
        if (code == ReadFPTemplateIds) {
            step.skip = kind != u'1' && kind != u'4';
            // For a short-card controller "1" and "0000123456" go as "1123456". The full ten
            // digits are kept in step.card, since the value is stored under them.
            step.data = longCards ? line : line.left(1) + line.mid(5, 6);
            step.label = step.data.mid(1);
            step.item = step.label + QStringLiteral(" - ") + line.left(1);
            step.card = line.mid(1, 10);
        } else if (code == ReadFPUserIds) {
            step.skip = kind != u'0';
            step.data = line;
            step.label = longCards ? line.mid(1, 10) : line.mid(1, 6);
            step.item = step.label;
            step.card = line.mid(1, 10);
        } else {
            step.skip = kind != u'2';
            step.data = line;
            step.item = line.mid(1, 4);
        }
        return step;
    };
    LineRules rules;
    // Makes a reply too short to hold a value count as odd, which also sets InvalidReply.
    rules.readsValue = true;
    if (code == ReadFPCards) {
        // One id the controller does not answer for is passed over; one it
        // answers with what is no card of that id is passed over too, and
        // the run fails at the end.
        rules.retry = false;
        rules.oddReplyGoesOn = true;
        rules.judge = [this, longCards](QChar status, const Step &step) {
            if (status != u'1')
                return Verdict::Go;
            // The reads of one run all echo the same command, so an answer that belongs to another
            // id passes the echo test. Comparing the id keeps its card from being stored under the
            // wrong one.
            const QString id = ReplyText.mid(EchoStart, IdEcho);
            const QString card = ReplyText.mid(longCards ? CardAfterIdLongCards : CardAfterIdShortCards).trimmed();
            if (id != step.data.mid(1, IdEcho) || !IsAllDigits(card)
                || card.size() > (longCards ? LongCardEcho : ShortCardEcho)) {
                InvalidReply = true;
                return Verdict::GoFailed;
            }
            // Narrowed to the bare card, so ReplyText ends the run with the last card read.
            ReplyText = card;
            ShowBottom(step.item + QStringLiteral(" - ") + ReplyText);
            SaveFingerprintReply(step.data, ReplyText);
            Pause(200);
            return Verdict::Go;
        };
        return UnitLines(prepare, rules);
    }
    rules.judge = [this, code, longCards](QChar status, const Step &step) {
        if (status != u'1')
            return Verdict::Stop;
        // The controller echoes the card as it keeps it: a controller of
        // six-digit cards its last six.
        const int echo = longCards ? LongCardEcho : ShortCardEcho;
        // The value starts at 6 + 10 = 16 for long cards and at 6 + 6 = 12 for short ones.
        const QString value = ReplyText.mid(EchoStart + echo);
        const bool good = ReplyText.mid(EchoStart, echo) == step.card.right(echo)
            && (code == ReadFPTemplateIds ? isTemplateValue(value) : IsFingerIdNumber(value));
        ShowBottom(QString());
        if (!good) {
            InvalidReply = true;
            return Verdict::Stop;
        }
        // From here on ReplyText holds only the value, without echo and card; this is what is
        // stored and what the caller finds after the last line.
        ReplyText = value;
        // Filed under the card the line was sent for: a controller of six-digit
        // cards echoes only the last six, which name no card of the station.
        if (code == ReadFPTemplateIds)
            SaveFingerprintReply(step.data.left(1) + step.card, ReplyText);
        else
            PortalisDB().SetCardRx7000FpId(step.card, ReplyText);
        Pause(200);
        return Verdict::Go;
    };
    return UnitLines(prepare, rules);
}

bool SendDataEngine::DeleteFingerprintTemplates(const DownloadOperation &op)
{
    // "0", card (10), sent as it is to either kind of controller.
    SetCaption(op);
    const bool longCards = m_sender.LongCardNumbers(m_bus, m_unit);
    auto prepare = [longCards, command = QByteArray(op.command)](const QString &line) {
        Step step;
        step.command = command;
        step.skip = line.isEmpty() || line.at(0) != u'0';
        step.data = line;
        step.label = longCards ? line.mid(1, 10) : line.mid(5, 6);
        step.item = step.label;
        step.card = line.mid(1, 10);
        return step;
    };
    LineRules rules;
    rules.judge = [this](QChar status, const Step &step) {
        // Once the controller has dropped the templates, the stored ids of both readers, "1" in
        // and "4" out, are set to "0000", so that the database does not go on naming them.
        if (status == u'1') {
            // The card of the line, not the six digits a short-card controller shows.
            SaveFingerprintReply(u'1' + step.card, QStringLiteral("0000"));
            SaveFingerprintReply(u'4' + step.card, QStringLiteral("0000"));
        } else if (status == u'3') {
            ShowBottom(u'[' + step.label + QStringLiteral("] ") + Translate(QStringLiteral("is not found!")));
            Pause(800);
            MessageBeep();
        } else {
            ShowBottom(QString());
        }
        // Every status lets the run go on, so one card never keeps the others from being deleted.
        // The run fails only when a line cannot be sent, gets no answer or gets the echo of
        // another command.
        return Verdict::Go;
    };
    return UnitLines(prepare, rules);
}

// Stores one value read from a controller. The first character of the key is the kind: "1" and "4"
// are followed by the card, with the template id in the value; "2" is followed by the fingerprint
// user id, with the card in the value. Any other kind, or an empty key, stores nothing. Also
// called for deletions, with "0000" as the value.
void SendDataEngine::SaveFingerprintReply(const QString &key, const QString &value)
{
    const QChar kind = key.isEmpty() ? QChar() : key.at(0);
    quint8 finger = 0;
    QString flag = QStringLiteral("0");
    QString card;
    QString id;
    if (kind == u'1' || kind == u'4') {
        card = key.mid(1);
        id = value.left(4);
        if (value.size() > 4) {
            // The id takes the first four characters, the fifth is not read, the finger is the
            // next two and the flag comes after them: "0042x031" gives id "0042", finger 3 and
            // flag "1". A finger that is not all digits stays 0.
            const QString digits = value.mid(5, 2);
            bool allDigits = true;
            for (QChar c : digits)
                allDigits = allDigits && c.isDigit();
            if (allDigits)
                finger = quint8(qBound(0, digits.toInt(), 255));
        }
        if (value.size() > 6)
            flag = value.mid(7, 1);
    } else if (kind == u'2') {
        // Here the parts change sides: the value is the card and the key holds the id. The card is
        // filled up to ten characters with zeros further down, so short and long cards are stored
        // in one form.
        card = value.trimmed();
        id = key.mid(1, 4);
    } else {
        return;
    }
    // Outside a run (a caller storing a value it read itself) the controller
    // is the one the fields name.
    const FingerIdRecord record { quint8(m_busy ? m_bus : BusNo), quint8(m_busy ? m_unit : UnitAddr),
        PadString(true, 10, card, u'0'), id, flag };
    TPortalisDB &db = PortalisDB();
    if (kind == u'1') {
        db.SetCardFingerprintId(1, record);
        db.UpdateFingerCell(1, record, finger, false);
    } else if (kind == u'4') {
        // The out-reader has two numbers: 2 for the id of the card, 4 for the finger cell.
        db.SetCardFingerprintId(2, record);
        db.UpdateFingerCell(4, record, finger, false);
    } else {
        StationTable &work = db.FPWorkTable;
        // Opened by the first card that needs it and left open for those that follow.
        if (!work.active())
            db.OpenFPWorkTable();
        const QString field = record.id + record.card;
        // Id and card together, such as "0042" and "0000123456", make the key. A pair already in
        // the table is left as it is, so reading the same ids again adds no second row.
        if (work.findKey(field))
            return;
        // The fields belong to the new row only between append and post; nothing may move the
        // table in between.
        work.append();
        work.fieldByName(QStringLiteral("T_NAME")).setAsString(record.id);
        work.fieldByName(QStringLiteral("T_CARDNO")).setAsString(record.card);
        work.fieldByName(QStringLiteral("T_STATUS")).setAsString(QStringLiteral("N"));
        work.fieldByName(QStringLiteral("T_FIELD")).setAsString(field);
        work.post();
    }
}
