#include "comm/download/SendDataEngine.h"

#include "comm/link/CommTimer.h"
#include "comm/download/CommandSender.h"
#include "comm/commsys/TCommSys.h"
#include "platform/CodePage.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/TPortalisDB.h"
#include "store/TextUtils.h"
#include "store/Translate.h"

namespace {

// The error code each operation's failure is recorded under.
const char *const ErrorCodes[SendDataEngine::OperationCount] = {
    "x01", "x02", "x02", "x03", "x05", "x04", "x04", "x07", "x06", "x06", // 0-9
    "x09", "x08", "x08", "x10", "x10", "x11", "x11", "x12", "x13", "x14", // 10-19
    "x15", "x16", "x17", "x19", "x19", "x20", "x21", "x22", "x23", "x24", // 20-29
    "x25", "x25", "x26", "x27", "x28", "x28", "x29", "x30", "x73", "x32", // 30-39
    "x33", "x34", "x34", "x35", "x35", "x36", "x37", "x38", "x39", "x40", // 40-49
    "x41", "x41", "x43", "x44", "x45", "x46", "x47", "x47", "x48", "x49", // 50-59
    "x50", "x50", "x51", "x52", "x53", "x53", "x54", "x55", "x56", "x56", // 60-69
    "x20", "x58", "x58", "x59", "x57", "x67", "x68", "x64", "x62", "x63", // 70-79
    "x61", "x66", "x65", "x69", "x70", "x70", "x71", "x72", "x72", // 80-88
};

const QString AllEnding = QStringLiteral("> to all...");
const QString OneEnding = QStringLiteral("> ...");

// The setting number of a numbered record as the operator knows it.
QString ShownNumber(const QString &typeDigit, const QString &number)
{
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
    for (int i = 0; i < 5; ++i)
        parts << record.mid(i * 4, 4);
    return parts.join(u',');
}

} // namespace

SendDataEngine::SendDataEngine(CommandSender &sender, Sleeper sleeper)
    : m_sender(sender)
    , m_sleeper(std::move(sleeper))
{ }

bool SendDataEngine::Available(int operation)
{
    return operation >= 0 && operation < OperationCount ;
}

void SendDataEngine::Run(QWidget *owner)
{
    if (m_busy)
        return;
    m_busy = true;
    // Also when a table error ends the run, so that a later run can start.
    struct Done
    {
        bool &busy;
        ~Done() { busy = false; }
    } done { m_busy };
    SendFailed = true;
    TopMsg.clear();
    BottomMsg.clear();
    if (panelsChanged)
        panelsChanged();
    m_unitLabel = QStringLiteral("B%1 U%2").arg(BusNo).arg(UnitAddr, 2, 10, QLatin1Char('0'));

    const bool ok = RunOperation(OperationCode);
    SendFailed = !ok;
    ControllerLines.clear();
    if (SendFailed) {
        ShowMessageBox(
            ProductName(), { QStringLiteral("Error :"), QStringLiteral("Unable to send command!") }, 1, owner);
        const bool remote = m_sender.RemoteCommandActive();
        const QString bus = remote ? Globals().RemoteBusText.trimmed() : QString();
        const QString card = remote ? Globals().RemoteCardText.trimmed() : CurrentUser().userId;
        m_sender.LogTransaction(m_errorCode, card, bus, m_unitLabel);
    }
    m_busy = false;
    Tag = 1;
}

bool SendDataEngine::NotAvailable(int operation)
{
    // The fingerprint operations that store come later; until then their callers get a failed run under the
    // operation's own error code, and nothing is sent.
    m_errorCode = QString::fromLatin1(ErrorCodes[operation]);
    m_command.clear();
    return false;
}

bool SendDataEngine::RunOperation(int op)
{
    if (op < 0 || op >= OperationCount)
        return false;
    if (!Available(op))
        return NotAvailable(op);
    m_errorCode = QString::fromLatin1(ErrorCodes[op]);

    switch (op) {
    case 0:
        return SendDateTime();
    case 1: {
        SetCaption(QStringLiteral("Sending <"), QStringLiteral("Door Setting"), OneEnding);
        const bool ok = ControllerLineSend(false, true, [](const QString &record) {
            return Step { "10", record, QString::number(record.left(2).toInt() - 1) };
        });
        Pause(200);
        return ok;
    }
    case 2: {
        SetCaption(QStringLiteral("Sending <"), QStringLiteral("Door Setting"), AllEnding);
        LineRules rules;
        rules.pauseAfter = 400;
        rules.clearAtEnd = false;
        return UnitLines(
            [](const QString &line) {
                return Step { "10", line.trimmed(), QString::number(line.left(2).toInt() - 1) };
            },
            rules);
    }
    case 3:
        return SendDoorMode("11", QStringLiteral("Door Isolation"), QString(), OneEnding, 0, 2);
    case 17:
        return SendDoorMode(
            "60", QStringLiteral("Door Security Mode Off"), QStringLiteral("Door Security Mode On"), OneEnding, 0, 2);
    case 18:
        return SendDoorMode(
            "61", QStringLiteral("Door Security Mode Off"), QStringLiteral("Door Security Mode On"), AllEnding, 2, 1);
    case 19:
        return SendDoorMode(
            "62", QStringLiteral("Fire Alarm Mode Off"), QStringLiteral("Fire Alarm Mode On"), OneEnding, 0, 2);
    case 20:
        SetCaption(QStringLiteral("Sending <"), QStringLiteral("Pulse Door Open"), OneEnding);
        ShowBottom(FirstLine());
        return SingleSend("70", FirstLine(), false);
    case 21:
        SetCaption(QStringLiteral("Sending <"), QStringLiteral("Clear Memory"), OneEnding);
        return SingleSend("80", QString(), true, 1000);
    case 22:
        return SendFirmwareVersion();
    case 23:
        SetCaption(QStringLiteral("Sending <"), QStringLiteral("Global Door Setting"), OneEnding);
        return SingleSend("B0", FirstLine(), true, 200);
    case 24:
        SetCaption(QStringLiteral("Sending <"), QStringLiteral("Global Door Setting"), AllEnding);
        return ControllerLineSend(false, true, [this](const QString &record) {
            return Step { "B0", record.trimmed(), m_controllerLabel };
        });
    case 25: {
        SetCaption(QStringLiteral("Sending <"), QStringLiteral("Controller LCD Header"), OneEnding);
        const QString header = SingleData.left(20);
        ShowBottom(header);
        return SingleSend("B1", header);
    }
    case 26: {
        SetCaption(QStringLiteral("Sending <"), QStringLiteral("GSM Phone Setting"), OneEnding);
        LineRules rules;
        rules.pauseEach = 800;
        return UnitLines(
            [](const QString &line) {
                return Step { "B2", line, line.left(2) + u'-' + line.mid(2) };
            },
            rules);
    }
    case 27: {
        SetCaption(QStringLiteral("Sending <"), QStringLiteral("GSM Setting"), OneEnding);
        return UnitLines([](const QString &line) { return Step { "B3", line, line.left(6) }; }, LineRules());
    }
    case 4:
        SetCaption(QStringLiteral("Clearing <"), QStringLiteral("Time Set"), OneEnding);
        return SingleSend("21", SingleData, true, 400);
    case 7:
        SetCaption(QStringLiteral("Clearing <"), QStringLiteral("Time Zone"), OneEnding);
        return SingleSend("31", SingleData, true, 400);
    case 10:
        SetCaption(QStringLiteral("Clearing <"), QStringLiteral("Door Accessibility"), OneEnding);
        return SingleSend("41", QString(), true, 1000);
    case 5:
    case 6:
        SetCaption(QStringLiteral("Sending <"), QStringLiteral("Time Set"), op == 5 ? OneEnding : AllEnding);
        return SendNumbered('2', op == 6);
    case 8:
    case 9:
        SetCaption(QStringLiteral("Sending <"), QStringLiteral("Time Zone"), op == 8 ? OneEnding : AllEnding);
        return SendNumbered('3', op == 9);
    case 11:
    case 12:
        SetCaption(QStringLiteral("Sending <"), QStringLiteral("Door Accessibility"), op == 11 ? OneEnding : AllEnding);
        return SendNumbered('4', op == 12);
    case 13:
    case 14:
        SetCaption(QStringLiteral("Sending <"), QStringLiteral("Holiday Type I"), op == 13 ? OneEnding : AllEnding);
        return SendHolidays("50", op == 14);
    case 15:
    case 16:
        SetCaption(QStringLiteral("Sending <"), QStringLiteral("Holiday Type II"), op == 15 ? OneEnding : AllEnding);
        return SendHolidays("51", op == 16);
    case 70:
        return SendControllerBatch();
    case 71:
    case 72: {
        const QString flag = op == 71 ? QStringLiteral("1") : QStringLiteral("0");
        SetCaption(QStringLiteral("Sending <"),
            op == 71 ? QStringLiteral("GP Relay Mode On") : QStringLiteral("GP Relay Mode Off"), OneEnding);
        ShowBottom(flag);
        return SingleSend("G1", flag);
    }
    case 73:
        SetCaption(QStringLiteral("Sending <"), QStringLiteral("GP Relay Time Zone"), AllEnding);
        return LinesTakenOnce([](const QString &line) { return Step { "G2", line.trimmed(), line }; }, false);
    case 74:
        SetCaption(QStringLiteral("Sending <"), QStringLiteral("Event Relay"), AllEnding);
        return LinesTakenOnce(
            [](const QString &line) {
                return Step { "F1", line.trimmed(),
                    line.mid(0, 4) + u'-' + line.mid(4, 2) + u'-' + line.mid(6, 2) + QStringLiteral("...") };
            },
            true);
    case 75:
        SetCaption(QStringLiteral("Clearing <"), QStringLiteral("FP Template"), AllEnding);
        ShowBottom(QString());
        return SingleSend("CS", QString(), true, 1000);
    case 76:
        return DeleteFingerprintTemplates();
    case 77:
    case 79:
    case 82:
        return ReadFingerprintIds(op);
    case 78:
    case 80:
        return SendFingerprintIds(op);
    case 81:
        return CountFingerprintUsers();
    default:
        if (op >= 48 && op <= 69)
            return SendInterlockOrGuardTour(op);
        if (op >= 83)
            return SendFloor(op);
        return SendCards(op);
    }
}

// ---- Texts

void SendDataEngine::SetCaption(const QString &verb, const QString &kind, const QString &ending)
{
    // "> ..." is the same in every language; the other pieces are translated.
    m_caption = Translate(verb) + Translate(kind) + (ending == OneEnding ? ending : Translate(ending));
    ShowTop();
}

void SendDataEngine::ShowTop()
{
    TopMsg = m_caption + QStringLiteral("(%1,%2)").arg(BusNo).arg(UnitAddr);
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
    const CommResult result = m_sender.SendCommand(BusNo, UnitAddr, command, CodePage::encode(data), retry, reply);
    ReplyText = CodePage::decode(reply);
    return result;
}

bool SendDataEngine::EchoRight(const QByteArray &command) const
{
    return ReplyText.size() >= 6 && ReplyText.mid(3, 2) == QLatin1String(command);
}

bool SendDataEngine::ReplyTaken(const QByteArray &command) const
{
    return EchoRight(command) && ReplyText.at(5) == u'1';
}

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

bool SendDataEngine::SingleSend(
    const QByteArray &command, const QString &data, bool retry, int pauseMs, bool pauseOnlyOnReply)
{
    m_command = command;
    if (!m_sender.IsUnitReady(BusNo, UnitAddr))
        return false;
    const CommResult result = Send(command, data, retry);
    if (!pauseOnlyOnReply || result == CommSuccess)
        Pause(pauseMs);
    return result == CommSuccess && ReplyTaken(command);
}

bool SendDataEngine::UnitLines(const Prepare &prepare, const LineRules &rules)
{
    bool failed = false;
    for (const QString &line : ControllerLines) {
        const Step step = prepare(line);
        m_command = step.command;
        if (step.skip)
            continue;
        if (step.refuse) {
            ShowBottom(QString());
            return false;
        }
        ShowBottom(step.item);
        // A line that cannot be sent is a line the controller does not have.
        if (!m_sender.IsUnitReady(BusNo, UnitAddr)) {
            ShowBottom(QString());
            return false;
        }
        const CommResult result = Send(step.command, step.data, rules.retry);
        if (result != CommSuccess) {
            ShowBottom(QString());
            return false;
        }
        Verdict verdict = Verdict::Go;
        if (ReplyText.size() >= 6 && !EchoRight(step.command))
            verdict = rules.wrongEchoGoesOn ? Verdict::Go : Verdict::Stop;
        else if (ReplyText.size() >= 6)
            verdict = rules.judge ? rules.judge(ReplyText.at(5), step)
                                  : (ReplyText.at(5) == u'1' ? Verdict::Go : Verdict::Stop);
        if (verdict == Verdict::Stop) {
            if (rules.clearOnStop)
                ShowBottom(QString());
            return false;
        }
        if (verdict == Verdict::GoFailed)
            failed = true;
        Pause(rules.pauseEach);
    }
    Pause(rules.pauseAfter);
    if (rules.clearAtEnd)
        ShowBottom(QString());
    return !failed;
}

bool SendDataEngine::LinesTakenOnce(const Prepare &prepare, bool stopOnMiss, int pauseEach, int pauseAfter)
{
    bool taken = false;
    for (const QString &line : ControllerLines) {
        const Step step = prepare(line);
        m_command = step.command;
        ShowBottom(step.item);
        if (!m_sender.IsUnitReady(BusNo, UnitAddr))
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

bool SendDataEngine::ControllerLineSend(
    bool typed, bool bracketLabel, const Prepare &prepare, const std::function<QString(QChar status)> &extraWording)
{
    ResultLines.clear();
    const int head = typed ? 1 : 0;
    for (const QString &line : ControllerLines) {
        const QString name = line.mid(head, 12).leftJustified(12, u' ');
        BusNo = line.mid(head + 12, 2).toInt();
        UnitAddr = line.mid(head + 14, 2).toInt();
        m_controllerLabel = bracketLabel ? u'[' + name + u']' : name;
        const Step step = prepare(typed ? line.left(1) + line.mid(17) : line.mid(16));
        m_command = step.command;
        ShowTop();
        ShowBottom(step.item);
        if (step.refuse || !m_sender.IsUnitReady(BusNo, UnitAddr)) {
            // Nothing was sent: the controller did not get the setting.
            ResultLines << Outcome(CommTimeout, step.command, m_controllerLabel, {});
            continue;
        }
        const CommResult result = Send(step.command, step.data);
        QString outcome = Outcome(result, step.command, m_controllerLabel, extraWording);
        if (result == CommSuccess && ReplyText.size() >= 6)
            outcome.prepend(step.prefix);
        ResultLines << outcome;
    }
    return true;
}

// ---- Controller and door commands

bool SendDataEngine::SendDateTime()
{
    SetCaption(QStringLiteral("Sending <"), QStringLiteral("Date and Time"), OneEnding);
    const QString &d = SingleData;
    ShowBottom(d.mid(0, 4) + u'/' + d.mid(4, 2) + u'/' + d.mid(6, 2) + u' ' + d.mid(8, 2) + u':' + d.mid(10, 2) + u':'
        + d.mid(12, 2));
    return SingleSend("00", SingleData);
}

bool SendDataEngine::SendDoorMode(const QByteArray &command, const QString &offKind, const QString &onKind,
    const QString &ending, int itemFrom, int itemLength)
{
    m_command = command;
    const QString line = FirstLine();
    const QChar mode = line.size() >= 3 ? line.at(2) : QChar();
    if (mode != u'0' && mode != u'1')
        return false;
    if (onKind.isEmpty()) // isolation: the kind, then the mode
        SetCaption(QStringLiteral("Sending <"),
            offKind + QStringLiteral(" - ") + Translate(mode == u'0' ? QStringLiteral("Off") : QStringLiteral("On")),
            ending);
    else
        SetCaption(QStringLiteral("Sending <"), mode == u'0' ? offKind : onKind, ending);
    ShowBottom(line.mid(itemFrom, itemLength));
    return SingleSend(command, line);
}

bool SendDataEngine::SendFirmwareVersion()
{
    SetCaption(QStringLiteral("Retrieving <"), QStringLiteral("Firmware Version"), OneEnding);
    m_command = "90";
    if (!m_sender.IsUnitReady(BusNo, UnitAddr))
        return false;
    if (Send("90", QString()) != CommSuccess) {
        ShowBottom(QString());
        ReplyText = Translate(QStringLiteral("No response from Controller!"));
        return false;
    }
    if (ReplyText.size() >= 10) {
        Pause(100);
        ReplyText = ReplyText.mid(4);
        ShowBottom(QString());
        return true;
    }
    ShowBottom(QString());
    ReplyText = Translate(QStringLiteral("Invalid reply from Controller!"));
    return false;
}

// ---- Numbered settings and holidays

SendDataEngine::Step SendDataEngine::NumberedStep(char family, const QString &typeDigit, const QString &record) const
{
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

bool SendDataEngine::SendNumbered(char family, bool toEachController)
{
    if (toEachController) {
        const bool ok = ControllerLineSend(true, true,
            [this, family](const QString &typed) { return NumberedStep(family, typed.left(1), typed.mid(1)); });
        if (family != '4')
            ShowBottom(QString());
        if (family == '3')
            Pause(200);
        return ok;
    }
    LineRules rules;
    if (family == '4') {
        rules.pauseEach = 100;
        rules.clearAtEnd = false;
        rules.clearOnStop = false;
    }
    return UnitLines(
        [this, family](const QString &line) { return NumberedStep(family, line.left(1), line.mid(1)); }, rules);
}

bool SendDataEngine::SendHolidays(const QByteArray &command, bool toEachController)
{
    if (toEachController) {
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
    return longCards ? line.left(10) : line.mid(4, 6);
}

QString SendDataEngine::CutCard(const QString &line, bool longCards, bool withData) const
{
    if (longCards)
        return line;
    return withData ? line.mid(4, 6) + line.mid(10) : line.mid(4, 6);
}

bool SendDataEngine::DeleteCardEverywhere()
{
    m_caption = Translate(QStringLiteral("Deleting <")) + u' ' + Translate(QStringLiteral("Card User Setting"))
        + Translate(AllEnding);
    ResultLines.clear();
    for (const QString &line : ControllerLines) {
        const QString name = line.left(12).leftJustified(12, u' ');
        BusNo = line.mid(12, 2).toInt();
        UnitAddr = line.mid(14, 2).toInt();
        m_controllerLabel = name;
        const QString record = line.mid(16);
        const QString card = m_sender.LongCardNumbers(BusNo, UnitAddr) ? record.left(10) : record.mid(4, 6);
        ShowTop();
        ShowBottom(name.trimmed() + u'-' + card);
        if (!m_sender.IsUnitReady(BusNo, UnitAddr)) {
            ResultLines << Outcome(CommTimeout, "CC", m_controllerLabel, {});
            continue;
        }
        ResultLines << Translate(QStringLiteral("Delete Card"));
        CommResult result = Send("CC", card);
        ResultLines << Outcome(result, "CC", m_controllerLabel, {});
        ResultLines << Translate(QStringLiteral("Delete FP Template"));
        result = Send("CT", card);
        ResultLines << Outcome(result, "CT", m_controllerLabel, {});
    }
    ShowBottom(QString());
    Pause(200);
    return true;
}

bool SendDataEngine::SendCards(int op)
{
    struct CardOp
    {
        int op;
        const char *command;
        const char *verb;
        const char *kind;
        bool toAll;
        bool withData; // card-and-data cut, else card only
    };
    static const CardOp ops[] = {
        { 28, "CA", "Clearing <", "Card Database", false, false },
        { 29, "CB", "Sending <", "Card User Setting", false, true },
        { 30, "CC", "Deleting <", "Card User", false, false },
        { 32, "CD", "Clearing <", "Anti-Passback Status", false, false },
        { 33, "CE", "Clearing <", "Card APB Status", false, false },
        { 34, "CF", "Sending <", "Card PIN", false, true },
        { 35, "CF", "Sending <", "Card PIN", true, true },
        { 36, "CG", "Updating <", "Card Status", false, true },
        { 37, "CH", "Updating <", "Door Accessibility", false, true },
        { 38, "CU", "Updating <", "Floor Accessibility", false, true },
        { 39, "CJ", "Clearing <", "SMS Database", false, false },
        { 40, "CK", "Deleting <", "SMS User", false, false },
        { 41, "CL", "Sending <", "Install SMS User", false, false },
        { 42, "CL", "Updating <", "SMS User", false, false },
        { 43, "CM", "Updating <", "SMS Message", false, true },
        { 44, "CM", "Sending <", "SMS Message", true, true },
        { 45, "CN", "Updating <", "Dual-Card Match No", false, true },
        { 46, "CO", "Clearing <", "Lock Out Status", false, false },
        { 47, "CP", "Clearing <", "Card LO Status", false, false },
    };
    if (op == 31)
        return DeleteCardEverywhere();
    const CardOp *found = nullptr;
    for (const CardOp &c : ops)
        if (c.op == op)
            found = &c;
    if (!found)
        return false;
    const CardOp &c = *found;
    const QByteArray command(c.command);
    // The deleting of one card user ends its caption with "> ..", as the
    // operator has always seen it.
    const QString ending = c.toAll ? AllEnding : (op == 30 ? QStringLiteral("> ..") : OneEnding);
    SetCaption(QString::fromLatin1(c.verb), QString::fromLatin1(c.kind), ending);

    switch (op) {
    case 28:
        return SingleSend(command, QString(), true, 1000);
    case 32:
    case 46:
        return SingleSend(command, QString(), true, 400);
    case 39:
        return SingleSend(command, QString(), true, 200, true);
    default:
        break;
    }

    if (op == 35 || op == 42 || op == 44) {
        std::function<QString(QChar)> extra;
        if (op == 44)
            extra
                = [](QChar status) { return status == u'5' ? QStringLiteral("MailBox full reported at") : QString(); };
        const bool ok = ControllerLineSend(
            false, false,
            [this, command, withData = c.withData](const QString &record) {
                const bool longCards = m_sender.LongCardNumbers(BusNo, UnitAddr);
                return Step { command, CutCard(record, longCards, withData), CardLabel(record, longCards) };
            },
            extra);
        ShowBottom(QString());
        if (op != 44)
            Pause(400);
        return ok;
    }

    const bool longCards = m_sender.LongCardNumbers(BusNo, UnitAddr);
    const bool detailed = op == 37 || op == 38;
    auto prepare = [this, command, longCards, withData = c.withData, op, detailed](const QString &line) {
        Step step;
        step.command = command;
        step.data = CutCard(line, longCards, withData);
        step.label = CardLabel(line, longCards);
        const QString data3 = step.data.mid(step.label.size(), 3);
        if (op == 29)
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
    switch (op) {
    case 29:
        rules.pauseEach = 100;
        rules.pauseAfter = 400;
        rules.judge = [this](QChar status, const Step &step) {
            if (status == u'1')
                return Verdict::Go;
            if (status == u'0') {
                Pause(1000);
                MessageBeep();
                ShowMessageBox(ProductName(),
                    { QStringLiteral("Record already existed!"), Translate(QStringLiteral("Record :")) + step.label },
                    1);
                return Verdict::Go;
            }
            if (status == u'2')
                ShowMessageBox(ProductName(), { QStringLiteral("Error :"), QStringLiteral("Database FULL!") }, 1);
            return Verdict::Stop;
        };
        break;
    case 30:
        rules.judge = [this](QChar status, const Step &step) {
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
    case 40:
        rules.judge = [this, notFound](QChar status, const Step &step) {
            if (status == u'3') {
                notFound(step, 800);
                return Verdict::Go;
            }
            ShowBottom(QString());
            return status == u'1' ? Verdict::Go : Verdict::GoFailed;
        };
        break;
    case 41:
        rules.judge = [this, notFound](QChar status, const Step &step) {
            if (status == u'1')
                return Verdict::Go;
            if (status == u'3') {
                notFound(step, 400);
                return Verdict::Go;
            }
            if (status == u'5')
                ShowMessageBox(ProductName(), { QStringLiteral("Error :"), QStringLiteral("MailBox FULL!") }, 1);
            return Verdict::Stop;
        };
        break;
    case 43:
        rules.judge = [](QChar status, const Step &) {
            if (status == u'1')
                return Verdict::Go;
            if (status == u'5')
                ShowMessageBox(ProductName(), { QStringLiteral("Error :"), QStringLiteral("MailBox full!") }, 1);
            return Verdict::Stop;
        };
        break;
    case 34:
        break; // "1" or stop
    default: // 33, 36, 37, 38, 45, 47
        rules.judge = notFoundOrFailed;
        break;
    }
    return UnitLines(prepare, rules);
}

// ---- Interlocking and guard tour

bool SendDataEngine::ClearInterlocking()
{
    SetCaption(QStringLiteral("Clearing <"), QStringLiteral("Interlocking Group"), OneEnding);
    m_command = "D0";
    if (!m_sender.IsUnitReady(BusNo, UnitAddr))
        return false;
    const CommResult result = Send("D0", QString());
    if (result == CommSuccess)
        Pause(200);
    // The controller tells a cleared interlocking table with status "0".
    return result == CommSuccess && EchoRight("D0") && ReplyText.at(5) == u'0';
}

bool SendDataEngine::SendInterlockOrGuardTour(int op)
{
    enum Scope { ClearAll, PerController, ToOne };
    enum View { Empty, Record, GroupView, CardView, HalfView, FirstThree, ScheduleView };
    struct KindOp
    {
        int op;
        const char *command;
        const char *verb;
        const char *kind;
        bool toAll; // "> to all..." ending, else "> ..."
        Scope scope;
        View view;
    };
    // Deleting one route set sends the route's number with the clear-all
    // command: with no number it clears every route.
    static const KindOp ops[] = {
        { 49, "D1", "Deleting <", "Interlocking Group", false, PerController, Record },
        { 50, "D2", "Sending <", "Interlocking Group", false, PerController, GroupView },
        { 51, "D2", "Sending <", "Interlocking Group", true, ToOne, GroupView },
        { 52, "E0", "Clearing <", "G.Tour User Set", true, ClearAll, Empty },
        { 53, "E1", "Deleting <", "G.Tour User Set", false, ToOne, CardView },
        { 54, "E2", "Clearing <", "G.Tour Time Set", true, ClearAll, Empty },
        { 55, "E3", "Deleting <", "G.Tour Time Set", false, PerController, Record },
        { 56, "E4", "Sending <", "G.Tour Time Set", false, PerController, HalfView },
        { 57, "E4", "Sending <", "G.Tour Time Set", true, ToOne, HalfView },
        { 58, "E5", "Clearing <", "G.Tour Route Set", true, ClearAll, Empty },
        { 59, "E5", "Deleting <", "G.Tour Route Set", false, PerController, Record },
        { 60, "E7", "Sending <", "G.Tour Route Set", false, PerController, FirstThree },
        { 61, "E7", "Sending <", "G.Tour Route Set", true, ToOne, FirstThree },
        { 62, "E8", "Clearing <", "G.Tour Shift Set", true, ClearAll, Empty },
        { 63, "E9", "Deleting <", "G.Tour Shift Set", false, PerController, Record },
        { 64, "EA", "Sending <", "G.Tour Shift Set", false, PerController, FirstThree },
        { 65, "EA", "Sending <", "G.Tour Shift Set", true, ToOne, FirstThree },
        { 66, "EB", "Clearing <", "G.Tour Schedule Set", true, ClearAll, Empty },
        { 67, "EC", "Deleting <", "G.Tour Schedule Set", false, PerController, Record },
        { 68, "ED", "Sending <", "G.Tour Schedule Set", false, PerController, ScheduleView },
        { 69, "ED", "Sending <", "G.Tour Schedule Set", true, ToOne, ScheduleView },
    };
    if (op == 48)
        return ClearInterlocking();
    const KindOp *found = nullptr;
    for (const KindOp &k : ops)
        if (k.op == op)
            found = &k;
    if (!found)
        return false;
    const KindOp k = *found;
    const QByteArray command(k.command);
    if (op == 59) // the route set deletion has always shown a blank before its kind
        m_caption = Translate(QString::fromLatin1(k.verb)) + u' ' + Translate(QString::fromLatin1(k.kind)) + OneEnding;
    else
        SetCaption(QString::fromLatin1(k.verb), QString::fromLatin1(k.kind), k.toAll ? AllEnding : OneEnding);
    ShowTop();

    auto view = [v = k.view](const QString &r) {
        switch (v) {
        case GroupView:
            return r.mid(0, 2) + u'-' + r.mid(2, 10);
        case HalfView:
            return r.mid(1, 3) + u'-' + r.mid(0, 1);
        case FirstThree:
            return r.left(3);
        case ScheduleView:
            return r.mid(0, 1) + u'-' + r.mid(1, 2) + u':' + r.mid(3, 3) + u',' + r.mid(6, 3) + u',' + r.mid(9, 3)
                + QStringLiteral("...");
        default:
            return r;
        }
    };

    switch (k.scope) {
    case ClearAll:
        return SingleSend(command, QString(), true, 400);
    case ToOne: {
        if (op == 53) {
            const bool longCards = m_sender.LongCardNumbers(BusNo, UnitAddr);
            return LinesTakenOnce(
                [command, longCards](const QString &line) {
                    const QString card = longCards ? line : line.mid(4, 6);
                    return Step { command, card, card };
                },
                true, 0, 200);
        }
        const bool trim = op == 57;
        return LinesTakenOnce(
            [command, trim, view](const QString &line) {
                return Step { command, trim ? line.trimmed() : line, view(line) };
            },
            true, op == 51 ? 0 : 400);
    }
    case PerController:
        break;
    }
    const bool ok = ControllerLineSend(false, op != 49, [command, op, view](const QString &record) {
        Step step { command, op == 49 ? record : record.trimmed(), view(record) };
        if (op == 56) // which half of the time set the line carried
            step.prefix = u'<' + record.left(1) + QStringLiteral("> ");
        return step;
    });
    if (op == 56)
        Pause(200);
    if (op == 50)
        ShowBottom(QString());
    return ok;
}

// ---- Controller settings batch

bool SendDataEngine::SendControllerBatch()
{
    // Seven lines per controller: its LCD header line (name, bus, unit,
    // header), the GP relay time zone, the event relay, the GSM mode and the
    // three phone numbers. A lift controller takes only the header, but its
    // group still has seven lines.
    ResultLines.clear();
    auto step = [this](const QByteArray &command, const char *code, const QString &kind, const QString &record,
                    const QString &item) {
        m_command = command;
        m_errorCode = QString::fromLatin1(code);
        SetCaption(QStringLiteral("Sending <"), kind, OneEnding);
        ShowBottom(item);
        if (!m_sender.IsUnitReady(BusNo, UnitAddr)) {
            // Nothing was sent: the controller did not get the setting.
            ResultLines << Outcome(CommTimeout, command, m_controllerLabel, {});
            return;
        }
        const CommResult result = Send(command, record);
        ResultLines << Outcome(result, command, m_controllerLabel, {});
    };
    int i = 0;
    const int count = int(ControllerLines.size());
    while (i < count) {
        const QString first = ControllerLines.at(i);
        BusNo = first.mid(12, 2).toInt();
        UnitAddr = first.mid(14, 2).toInt();
        m_controllerLabel = u'[' + first.left(12).leftJustified(12, u' ') + u']';
        const QString header = first.mid(16, 20);
        step("B1", "x20", QStringLiteral("Controller LCD Header"), header, header);
        ++i;
        const bool lift = m_sender.LiftController(BusNo, UnitAddr);
        if (lift) {
            i += 6;
            continue;
        }
        if (i < count) {
            const QString r = ControllerLines.at(i).trimmed();
            step("G2", "x59", QStringLiteral("GP Relay Time Zone"), r, r);
        }
        ++i;
        if (i < count) {
            const QString r = ControllerLines.at(i).trimmed();
            step("F1", "x57", QStringLiteral("Event Relay"), r,
                r.mid(0, 4) + u'-' + r.mid(4, 2) + u'-' + r.mid(6, 2) + QStringLiteral("..."));
        }
        ++i;
        if (i < count) {
            const QString r = ControllerLines.at(i).trimmed();
            step("B3", "x22", QStringLiteral("GSM Setting"), r, r);
        }
        ++i;
        for (int phone = 0; phone < 3; ++phone, ++i) {
            if (i < count) {
                const QString r = ControllerLines.at(i).trimmed();
                step("B2", "x21", QStringLiteral("GSM Phone Setting"), r, r);
            }
        }
    }
    Pause(200);
    return true;
}

// ---- Floor zones and floor access

bool SendDataEngine::SendFloor(int op)
{
    const bool zones = op <= 85;
    const QByteArray command = zones ? "J0" : "J1";
    const QString kind = zones ? QStringLiteral("Floor Zone") : QStringLiteral("Floor Accessibility");
    const int scope = (op - 83) % 3; // clear all, set all, set one per controller
    m_command = command;
    if (scope == 0) {
        SetCaption(QStringLiteral("Clearing <"), kind, OneEnding);
        ShowBottom(QString());
        if (!m_sender.LiftController(BusNo, UnitAddr))
            return false;
        return SingleSend(command, SingleData);
    }
    if (scope == 1) {
        SetCaption(QStringLiteral("Sending <"), kind, OneEnding);
        // Only a lift controller takes floor settings; a set-all to any other
        // controller (or to one not ready) sends nothing and fails.
        const bool lift = m_sender.LiftController(BusNo, UnitAddr);
        return UnitLines(
            [command, lift](const QString &line) {
                Step step { command, u'0' + line, line.left(2) };
                step.refuse = !lift;
                return step;
            },
            LineRules());
    }
    SetCaption(QStringLiteral("Sending <"), kind, AllEnding);
    ResultLines.clear();
    const int shortest = zones ? 26 : 6;
    for (const QString &line : ControllerLines) {
        if (line.size() < shortest)
            continue;
        BusNo = line.mid(12, 2).toInt();
        UnitAddr = line.mid(14, 2).toInt();
        m_controllerLabel = u'[' + line.left(12).leftJustified(12, u' ') + u']';
        const QString record = line.mid(16).trimmed();
        ShowTop();
        ShowBottom(record.left(2));
        if (!m_sender.IsUnitReady(BusNo, UnitAddr)) {
            ResultLines << Translate(QStringLiteral("Controller not active!")) + QStringLiteral(" - ") + m_controllerLabel;
            continue;
        }
        // The floor access form may name controllers that keep no floors.
        if (!zones && !m_sender.LiftController(BusNo, UnitAddr))
            continue;
        const CommResult result = Send(command, u'0' + record);
        ResultLines << Outcome(result, command, m_controllerLabel, {});
    }
    ShowBottom(QString());
    return true;
}

// ---- Fingerprint ids

bool SendDataEngine::SendFingerprintIds(int op)
{
    // 78: kind ("1" in-reader, "2" out-reader), two characters, card (10),
    // template id (4). 80: "0", card (10), fingerprint user id (4).
    const bool templates = op == 78;
    SetCaption(QStringLiteral("Updating <"),
        templates ? QStringLiteral("FP Template ID") : QStringLiteral("FP User ID"), OneEnding);
    const bool longCards = m_sender.LongCardNumbers(BusNo, UnitAddr);
    auto prepare = [templates, longCards](const QString &line) {
        Step step;
        step.command = "CQ";
        const QChar kind = line.isEmpty() ? QChar() : line.at(0);
        step.skip = templates ? (kind != u'1' && kind != u'2') : kind != u'0';
        if (templates) {
            step.label = longCards ? line.mid(3, 10) : line.mid(7, 6);
            step.data = longCards ? line : line.left(3) + line.mid(7, 10);
            step.item = step.label + u'-' + line.mid(13, 4) + u'-' + line.mid(1, 2);
        } else {
            step.label = longCards ? line.mid(1, 10) : line.mid(5, 6);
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

bool SendDataEngine::CountFingerprintUsers()
{
    SetCaption(QStringLiteral("Retrieving <"), QStringLiteral("FP User ID"), OneEnding);
    ShowBottom(Translate(QStringLiteral("Last")));
    m_command = "CR";
    if (SingleData != u"3")
        return false;
    // The caller reads the count from ReplyText; without a good reply there
    // is no count, and the run says so.
    if (!m_sender.IsUnitReady(BusNo, UnitAddr))
        return false;
    const CommResult result = Send("CR", SingleData.trimmed(), false);
    const bool good = result == CommSuccess && ReplyTaken("CR");
    if (good) {
        ReplyText = ReplyText.mid(6);
        ShowBottom(Translate(QStringLiteral("Total :")) + u' ' + ReplyText);
        Pause(100);
    }
    ShowBottom(QString());
    return good;
}

// Where a read value starts in the reply text: after the controller's echo of
// the card (six or ten digits) or, for the card read by fingerprint user id,
// after its echo of the id. Those of the card read run the other way round
// from the others; they are the controllers' own layout.
namespace {
constexpr int ValueAfterShortCard = 12;
constexpr int ValueAfterLongCard = 16;
constexpr int CardAfterIdLongCards = 10;
constexpr int CardAfterIdShortCards = 14;
} // namespace

bool SendDataEngine::ReadFingerprintIds(int op)
{
    // 77: kind ("1" in-reader, "4" out-reader), card (10). 79: "0", card
    // (10). 82: "2", fingerprint user id (4).
    const bool longCards = m_sender.LongCardNumbers(BusNo, UnitAddr);
    if (op == 82)
        SetCaption(QStringLiteral("Retrieving <"), QStringLiteral("FP Associated Card No"), OneEnding);
    else
        SetCaption(QStringLiteral("Retrieving <"),
            op == 77 ? QStringLiteral("FP Template ID") : QStringLiteral("FP User ID"), OneEnding);
    auto prepare = [op, longCards](const QString &line) {
        Step step;
        step.command = "CR";
        const QChar kind = line.isEmpty() ? QChar() : line.at(0);
        if (op == 77) {
            step.skip = kind != u'1' && kind != u'4';
            step.data = longCards ? line : line.left(1) + line.mid(5, 6);
            step.label = step.data.mid(1);
            step.item = step.label + QStringLiteral(" - ") + line.left(1);
        } else if (op == 79) {
            step.skip = kind != u'0';
            step.data = line;
            step.label = longCards ? line.mid(1, 10) : line.mid(1, 6);
            step.item = step.label;
        } else {
            step.skip = kind != u'2';
            step.data = line;
            step.item = line.mid(1, 4);
        }
        return step;
    };
    LineRules rules;
    if (op == 82) {
        // One id the controller does not answer for is passed over.
        rules.retry = false;
        rules.wrongEchoGoesOn = true;
        rules.judge = [this, longCards](QChar status, const Step &step) {
            if (status != u'1')
                return Verdict::Go;
            ReplyText = ReplyText.mid(longCards ? CardAfterIdLongCards : CardAfterIdShortCards);
            ShowBottom(step.item + QStringLiteral(" - ") + ReplyText);
            SaveFingerprintReply(step.data, ReplyText);
            Pause(200);
            return Verdict::Go;
        };
        return UnitLines(prepare, rules);
    }
    rules.judge = [this, op](QChar status, const Step &step) {
        if (status != u'1')
            return Verdict::Stop;
        ReplyText = ReplyText.mid(step.label.size() <= 6 ? ValueAfterShortCard : ValueAfterLongCard);
        ShowBottom(QString());
        if (op == 77)
            SaveFingerprintReply(step.data, ReplyText);
        else
            PortalisDB().SetCardRx7000FpId(step.data.mid(1, 10), ReplyText);
        Pause(200);
        return Verdict::Go;
    };
    return UnitLines(prepare, rules);
}

bool SendDataEngine::DeleteFingerprintTemplates()
{
    // "0", card (10), sent as it is to either kind of controller.
    SetCaption(QStringLiteral("Deleting <"), QStringLiteral("FP Template"), AllEnding);
    const bool longCards = m_sender.LongCardNumbers(BusNo, UnitAddr);
    auto prepare = [longCards](const QString &line) {
        Step step;
        step.command = "CT";
        step.skip = line.isEmpty() || line.at(0) != u'0';
        step.data = line;
        step.label = longCards ? line.mid(1, 10) : line.mid(5, 6);
        step.item = step.label;
        return step;
    };
    LineRules rules;
    rules.judge = [this](QChar status, const Step &step) {
        if (status == u'1') {
            SaveFingerprintReply(u'1' + step.label, QStringLiteral("0000"));
            SaveFingerprintReply(u'4' + step.label, QStringLiteral("0000"));
        } else if (status == u'3') {
            ShowBottom(u'[' + step.label + QStringLiteral("] ") + Translate(QStringLiteral("is not found!")));
            Pause(800);
            MessageBeep();
        } else {
            ShowBottom(QString());
        }
        return Verdict::Go;
    };
    return UnitLines(prepare, rules);
}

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
        card = value.trimmed();
        id = key.mid(1, 4);
    } else {
        return;
    }
    const FingerIdRecord record { quint8(BusNo), quint8(UnitAddr), PadString(true, 10, card, u'0'), id, flag };
    TPortalisDB &db = PortalisDB();
    if (kind == u'1') {
        db.SetCardFingerprintId(1, record);
        db.UpdateFingerCell(1, record, finger, false);
    } else if (kind == u'4') {
        db.SetCardFingerprintId(2, record);
        db.UpdateFingerCell(4, record, finger, false);
    } else {
        StationTable &work = db.FPWorkTable;
        if (!work.active())
            db.OpenFPWorkTable();
        const QString field = record.id + record.card;
        if (work.findKey(field))
            return;
        work.append();
        work.fieldByName(QStringLiteral("T_NAME")).setAsString(record.id);
        work.fieldByName(QStringLiteral("T_CARDNO")).setAsString(record.card);
        work.fieldByName(QStringLiteral("T_STATUS")).setAsString(QStringLiteral("N"));
        work.fieldByName(QStringLiteral("T_FIELD")).setAsString(field);
        work.post();
    }
}
