#pragma once
// The download engine behind the download dialog: it runs one operation (a
// setting kind or a controller command; DownloadOperations.h lists them) over
// the lines or the single data text a caller filled in, one controller command
// per line, judges every reply, keeps the texts the dialog shows, and records
// a failed run as an error event. TSendDataForm shows it; tests run it on a
// scripted CommandSender.
//
// Line layouts: a controller line is the name (12 characters), the bus and
// the unit (two digits each), then the record; a unit line is the record
// alone, sent to BusNo/UnitAddr. Time sets, time zones and door access levels
// put a type digit ("0", "2" or "3" for numbers 0-99, 100-199, 200-255) in
// front of either kind of line.
//
// A failure is never passed off as success: a line whose controller is not
// ready, or a reply that says the command was not taken, fails the run (or
// gives a failure result line for operations with result lines). A reply too
// short to carry an echo is taken as it comes on the line operations that
// only send, as the controllers may answer so. What a read stores is taken
// only from a reply to that command that echoes the card or ID the line asked
// about and carries a value of the form and range the station keeps; any
// other reply stores nothing and fails the run.

#include "comm/download/DownloadOperations.h"
#include "comm/link/CommResult.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class CommandSender;
class QWidget;

class SendDataEngine
{
public:
    static constexpr int OperationCount = DownloadOperationCount;
    using Sleeper = std::function<void(int ms)>;

    // sleeper: the pauses some operations make after a command; real sleeps
    // when empty.
    explicit SendDataEngine(CommandSender &sender, Sleeper sleeper = {});

    // ---- What callers set before a run and read after it.
    bool SendFailed = false;
    // The controller of the operations that address one; a run reads them
    // when it starts. Operations of controller lines leave the last line's
    // controller in them when they end.
    int BusNo = 0;
    int UnitAddr = 0;
    DownloadOp OperationCode = DownloadOp::SendDateTime;
    QStringList ControllerLines; // emptied at the end of every run
    QStringList ResultLines; // one outcome line per command of the operations with result lines
    QString SingleData;
    QString ReplyText; // the reply text of the last command (firmware version: its text)
    // The last run failed on a reply it could not take: too short, another
    // command's, not this card's or this ID's, or without a value of digits
    // in range. Nothing of such a reply is stored.
    bool InvalidReply = false;
    int Tag = 0; // 1 after every run

    // ---- What the dialog shows.
    QString TopMsg;
    QString BottomMsg;
    // Called after every change of either text, before a command is sent.
    std::function<void()> panelsChanged;

    // One run of OperationCode; nothing when a run is already going on (the
    // dialog is activated again whenever a box of the run closes). A failed
    // run shows "Unable to send command!" and records its error code.
    void Run(QWidget *owner = nullptr);
    // Whether an operation is running (a remote reload does not wait for
    // the station's download dialog: it is turned away instead).
    bool Busy() const { return m_busy; }

    CommandSender &Sender() const { return m_sender; }

    QString UnitLabel() const { return m_unitLabel; }
    QString ErrorCode() const { return m_errorCode; }
    // Stores one value read from a fingerprint controller, by the key's
    // first character: "1"/"4" + card, the in/out-reader template id (value:
    // id, then the finger count from its sixth character and the flag at its
    // eighth); "2" + fingerprint user id, the card (value) as a new row of
    // the fingerprint work table.
    void SaveFingerprintReply(const QString &key, const QString &value);

private:
    enum class Verdict { Go, Stop, GoFailed };
    struct Step
    {
        Step() = default;
        Step(QByteArray c, QString d, QString i)
            : command(std::move(c))
            , data(std::move(d))
            , item(std::move(i))
        { }
        QByteArray command;
        QString data;
        QString item; // BottomMsg while the step runs
        QString label; // the card label, for the texts of a status
        QString card; // the card the line names, ten digits, whatever the controller keeps of it
        QString prefix; // in front of a per-controller result line the controller answered in full
        bool refuse = false; // nothing is sent; the step fails
        bool skip = false; // a line of another kind: passed over without a send
    };
    using Prepare = std::function<Step(const QString &line)>;
    using Judge = std::function<Verdict(QChar status, const Step &step)>;
    struct LineRules
    {
        int pauseEach = 0; // after every line that did not stop the run
        int pauseAfter = 0; // after the last line
        bool clearAtEnd = true;
        bool clearOnStop = true;
        bool retry = true; // three tries per command; one when false
        // The line reads a value back: a reply too short to carry one, or
        // another command's, is not taken (InvalidReply) and stops the run;
        // with oddReplyGoesOn such a line is passed over, and the run fails
        // once the remaining lines are sent.
        bool readsValue = false;
        bool oddReplyGoesOn = false;
        Judge judge; // reply of 6 characters or more with the right echo; default: "1" or stop
    };

    bool RunOperation(DownloadOp code);
    // What the run hands back to the caller's fields when it ends.
    void HandOver();

    // The texts.
    void SetCaption(const DownloadOperation &op);
    void SetCaption(const char *verb, const QString &kind, CaptionEnding ending);
    void ShowTop();
    void ShowBottom(const QString &text);

    // The three procedures.
    bool SingleSend(const QByteArray &command, const QString &data, bool retry = true, int pauseMs = 0,
        bool pauseOnlyOnReply = false);
    bool UnitLines(const Prepare &prepare, const LineRules &rules);
    // typed: the lines carry a type digit in front.
    bool ControllerLineSend(bool typed, bool bracketLabel, const Prepare &prepare,
        const std::function<QString(QChar status)> &extraWording = {});

    // Lines to BusNo/UnitAddr where a line the controller turns down does not
    // end the run, but the run needs at least one line taken. stopOnMiss: an
    // unanswered or short reply ends the run at once.
    bool LinesTakenOnce(const Prepare &prepare, bool stopOnMiss, int pauseEach = 0, int pauseAfter = 0);

    CommResult Send(const QByteArray &command, const QString &data, bool retry = true);
    bool ReplyTaken(const QByteArray &command) const;
    bool EchoRight(const QByteArray &command) const;
    QString Outcome(CommResult result, const QByteArray &command, const QString &label,
        const std::function<QString(QChar status)> &extraWording) const;
    void Pause(int ms);
    QString FirstLine() const { return m_lines.value(0); }

    // Operation families: each runs the operations of its rows.
    bool SendDateTime(const DownloadOperation &op);
    bool SendDoors(const DownloadOperation &op);
    bool SendDoorMode(const DownloadOperation &op);
    bool PulseDoor(const DownloadOperation &op);
    bool ClearAll(const DownloadOperation &op);
    bool SendFirmwareVersion(const DownloadOperation &op);
    bool SendGlobalDoor(const DownloadOperation &op);
    bool SendLcdHeader(const DownloadOperation &op);
    bool SendGsm(const DownloadOperation &op);
    bool SendNumbered(const DownloadOperation &op);
    bool SendHolidays(const DownloadOperation &op);
    bool SendCards(const DownloadOperation &op);
    bool DeleteCardEverywhere(const DownloadOperation &op);
    QString CardLabel(const QString &line, bool longCards) const;
    QString CutCard(const QString &line, bool longCards, bool withData) const;
    bool SendInterlockOrGuardTour(const DownloadOperation &op);
    bool ClearInterlocking(const DownloadOperation &op);
    bool SendControllerBatch();
    bool SendGPRelayMode(const DownloadOperation &op);
    bool SendRelays(const DownloadOperation &op);
    bool SendFloor(const DownloadOperation &op);
    bool SendFingerprintIds(const DownloadOperation &op);
    bool CountFingerprintUsers(const DownloadOperation &op);
    bool ReadFingerprintIds(const DownloadOperation &op);
    bool DeleteFingerprintTemplates(const DownloadOperation &op);
    Step NumberedStep(char family, const QString &typeDigit, const QString &record) const;

    CommandSender &m_sender;
    Sleeper m_sleeper;
    bool m_busy = false;
    QString m_unitLabel;
    QString m_caption;
    QString m_controllerLabel;
    QByteArray m_command;
    QString m_errorCode;
    QString m_record;
    // What the running operation reads: the controller, ControllerLines and
    // SingleData as they were when it started (the controller lines then
    // name each command's controller in turn), and the result lines it
    // makes, handed over to ResultLines when it ends.
    int m_bus = 0;
    int m_unit = 0;
    QStringList m_lines;
    QString m_singleData;
    std::optional<QStringList> m_results;
};
