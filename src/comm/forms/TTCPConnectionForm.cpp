/*
 * Operator window for the transaction server: it starts and stops listening on a TCP port and logs
 * requests and replies. The constructor reads address and port from the settings, connects the
 * server's signals and ends in FormCreate, which asks whether to run the server and tries to
 * listen. After that the buttons drive the same server object, and its signals feed the status
 * label and the log. The server's own port doubles as state, as Stop sets it to 0 and Start
 * compares the typed port with it.
 */
#include "comm/forms/TTCPConnectionForm.h"

#include "comm/forms/TTCPConnectionHelpForm.h"
#include "comm/link/HostAddress.h"
#include "platform/IniFile.h"
#include "store/AppendLog.h"
#include "store/Globals.h"
#include "store/Station.h"
#include "store/Translate.h"
#include "ui/ApplyLanguage.h"
#include "ui/FormParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

const QString Caption = QStringLiteral("Transaction Server");
const QString InvalidEntry = QStringLiteral("Invalid data entry!");
// Serves both as the limit after which the log starts over and as the full length of the request
// bar.
constexpr int MaxLogLines = 15;
constexpr int StatusHeightListening = 37;
constexpr int StatusHeightIdle = 24;

} // namespace

TTCPConnectionForm::TTCPConnectionForm(QWidget *owner)
    : FormDialog(owner)
    , m_server(new TransactionServer(this))
    , m_address(QHostAddress::Any)
{
    setObjectName(QStringLiteral("TCPConnectionForm"));
    resize(627, 396);

    m_pnlTop = new QWidget(this);
    m_pnlTop->setObjectName(QStringLiteral("pnlTop"));
    m_bbnClose = new QPushButton(QStringLiteral("&Close"), m_pnlTop);
    m_bbnClose->setObjectName(QStringLiteral("bbnClose"));
    m_bbnClose->setDefault(true);
    m_bbnStart = new QPushButton(QStringLiteral("&Start"), m_pnlTop);
    m_bbnStart->setObjectName(QStringLiteral("bbnStart"));
    m_bbnStop = new QPushButton(QStringLiteral("St&op"), m_pnlTop);
    m_bbnStop->setObjectName(QStringLiteral("bbnStop"));
    m_bbnMTSInfo = new QPushButton(QStringLiteral("More &Info."), m_pnlTop);
    m_bbnMTSInfo->setObjectName(QStringLiteral("bbnMTSInfo"));
    m_lblPortNo = new QLabel(QStringLiteral("MTS Port No."), m_pnlTop);
    m_lblPortNo->setObjectName(QStringLiteral("lblPortNo"));
    m_medPortNo = new QLineEdit(m_pnlTop);
    m_medPortNo->setObjectName(QStringLiteral("medPortNo"));
    SetDigitMask(m_medPortNo, QStringLiteral("0000;_"));
    m_medPortNo->setText(QStringLiteral("1024"));
    auto *top = new QHBoxLayout(m_pnlTop);
    top->addWidget(m_bbnClose);
    top->addWidget(m_bbnStart);
    top->addWidget(m_bbnStop);
    top->addWidget(m_bbnMTSInfo);
    top->addStretch();
    top->addWidget(m_lblPortNo);
    top->addWidget(m_medPortNo);

    m_memo1 = new QPlainTextEdit(this);
    m_memo1->setObjectName(QStringLiteral("Memo1"));
    m_memo1->setReadOnly(true);
    m_memo1->setBackgroundRole(QPalette::ToolTipBase);

    m_pnlStatus = new QWidget(this);
    m_pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    m_lblStatus = new QLabel(QStringLiteral("Connected to:"), m_pnlStatus);
    m_lblStatus->setObjectName(QStringLiteral("lblStatus"));
    m_pgbStatus = new QProgressBar(m_pnlStatus);
    m_pgbStatus->setObjectName(QStringLiteral("pgbStatus"));
    m_pgbStatus->setRange(0, MaxLogLines);
    m_pgbStatus->setValue(0);
    m_pgbStatus->setVisible(false);
    auto *status = new QVBoxLayout(m_pnlStatus);
    status->setContentsMargins(4, 2, 4, 2);
    status->addWidget(m_lblStatus);
    status->addWidget(m_pgbStatus);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pnlTop);
    layout->addWidget(m_memo1, 1);
    layout->addWidget(m_pnlStatus);

    connect(m_bbnClose, &QPushButton::clicked, this, &TTCPConnectionForm::bbnCloseClick);
    connect(m_bbnStart, &QPushButton::clicked, this, &TTCPConnectionForm::bbnStartClick);
    connect(m_bbnStop, &QPushButton::clicked, this, &TTCPConnectionForm::bbnStopClick);
    connect(m_bbnMTSInfo, &QPushButton::clicked, this, &TTCPConnectionForm::bbnMTSInfoClick);
    connect(m_medPortNo, &QLineEdit::editingFinished, this, &TTCPConnectionForm::medPortNoExit);
    connect(m_server, &TransactionServer::clientConnected, this, &TTCPConnectionForm::ServerSocket1Accept);
    connect(m_server, &TransactionServer::requestServed, this, &TTCPConnectionForm::ServerSocket1ClientRead);

    // Without a current station the address stays QHostAddress::Any, meaning all interfaces, and
    // the port stays 1024.
    if (Station *station = Station::current()) {
        const IniFile &ini = station->settings();
        ReadListenAddress(ini, QStringLiteral("TransactionServer"), m_address, m_addressProblem);
        const int port = ini.readInteger(QStringLiteral("TransactionServer"), QStringLiteral("Port"), DefaultPort);
        // The field holds four digits, so a configured port outside 1 to 9999 is passed over and
        // 1024 remains. A port of 502 is shown as 0502.
        if (port > 0 && port <= 9999)
            m_medPortNo->setText(QStringLiteral("%1").arg(port, 4, 10, QChar(u'0')));
    }
    // Must come last, because it can start the server: address and port have to be read and the
    // signals connected before a client can get in.
    FormCreate();
}

TTCPConnectionForm::~TTCPConnectionForm() = default;

void TTCPConnectionForm::FormCreate()
{
    m_server->TransBuffer.Clear();
    m_server->close();
    // Set before the question, since the listen call below takes its port from the server and not
    // from the field.
    m_server->setPort(quint16(portText().toUInt()));

    TMsgBoxRec question { QStringLiteral("Transaction Server requires Socket enabled."), QStringLiteral("Continue?") };
    bool enabled = AskYesNo(ProductName(), question, 3, this) == mrYes;
    // An address setting that names no address listens nowhere rather than
    // everywhere; a port that is taken (or an address that is not this
    // machine's) is not listened on either. The server is not running, and
    // the operator is told why rather than shown a server that is "On".
    if (enabled && (!m_addressProblem.isEmpty() || !m_server->listen(m_address, m_server->port()))) {
        const QString reason = !m_addressProblem.isEmpty()
            ? QStringLiteral("Transaction server not started: ") + m_addressProblem
            : QStringLiteral("Transaction server cannot listen on port %1: %2")
                  .arg(m_server->port())
                  .arg(m_server->errorString());
        // A log that cannot be written must not keep the operator from seeing the reason, so an
        // exception from it is dropped.
        try {
            AppendLog(QStringLiteral("Portalisv5.Log"), reason);
        } catch (...) { }
        m_msgRec = TMsgBoxRec { QStringLiteral("Error :"), reason };
        ShowMessageBox(ProductName(), m_msgRec, 1, this);
        enabled = false;
    }
    // Records whether the server really listens, not just the answer: a Yes followed by a failed
    // listen is stored as false. The port field and Start are then disabled too, and neither Stop
    // nor a later show enables them again.
    Globals().TransactionServerEnabled = enabled;
    m_medPortNo->setEnabled(enabled);
    m_bbnStart->setEnabled(enabled);
    setWindowTitle(
        Translate(Caption) + QStringLiteral(" - ") + Translate(enabled ? QStringLiteral("On") : QStringLiteral("Off")));
}

void TTCPConnectionForm::showEvent(QShowEvent *event)
{
    // Shown again by the window system (uncovered, restored): the count of
    // requests and the caption stay as they are.
    if (!event->spontaneous())
        FormShow();
    // Runs for every show, including those from the window system, so the status panel follows the
    // server's actual state even when FormShow is skipped.
    FormActivate();
    QDialog::showEvent(event);
}

void TTCPConnectionForm::FormShow()
{
    m_requestCounter = 0;
    // Taken before ApplyLanguage goes over the window; the information window builds its title
    // from this copy.
    m_savedCaption = windowTitle();
    ApplyLanguage(this);
    m_msgRec = TMsgBoxRec();
}

void TTCPConnectionForm::FormActivate()
{
    showListening(m_server->isListening());
}

// Adjusts only the display: the bar is emptied and shown while listening, and the panel shrinks
// when it is hidden. Starting or stopping the server is left to the callers.
void TTCPConnectionForm::showListening(bool on)
{
    m_pnlStatus->setFixedHeight(on ? StatusHeightListening : StatusHeightIdle);
    m_pgbStatus->setValue(0);
    m_pgbStatus->setVisible(on);
}

// Gives the port as four digits. A blank counts as a zero where it stands and a short text is
// filled on the left, so "1 24" becomes 1024 and "80" becomes 0080.
QString TTCPConnectionForm::portText() const
{
    QString text = m_medPortNo->text();
    text.replace(u' ', u'0');
    return text.trimmed().rightJustified(4, u'0');
}

// Only tidies what the field shows; Start reads through portText itself and does not depend on
// this having run.
void TTCPConnectionForm::medPortNoExit()
{
    m_medPortNo->setText(portText());
}

void TTCPConnectionForm::bbnStartClick()
{
    const QString text = portText();
    const quint16 oldPort = m_server->port();
    const bool wasListening = m_server->isListening();
    const quint16 port = quint16(text.toUInt());
    // Port 0 and the port the server already has are both refused as invalid entries. Because Stop
    // sets the server's port to 0, the same number can be started again after a Stop: with 1024
    // running, Start on 1024 is refused, but Stop and then Start tries it.
    if (text != QStringLiteral("0000") && port != oldPort) {
        if (m_server->listen(m_address, port)) {
            showListening(true);
            return;
        }
        // The port cannot be had (another program holds it): the server goes
        // back to what it was doing.
        if (wasListening)
            m_server->listen(m_address, oldPort);
        else
            m_server->setPort(oldPort);
    }
    m_msgRec = TMsgBoxRec { QStringLiteral("Error :"), InvalidEntry };
    ShowMessageBox(ProductName(), m_msgRec, 1, this);
    // Reached for a refused entry and for a port that could not be had. The field is left at 0000,
    // which Start refuses, so a new number has to be typed even if the old port is being served
    // again.
    m_medPortNo->setText(QStringLiteral("0000"));
}

void TTCPConnectionForm::bbnStopClick()
{
    showListening(false);
    m_server->close();
    m_server->setPort(0);
}

void TTCPConnectionForm::bbnCloseClick()
{
    // The server does not go on listening behind a window closed with this button. When it is not
    // listening, its port is left as it is.
    if (m_server->isListening()) {
        m_server->close();
        m_server->setPort(0);
        m_pgbStatus->setVisible(false);
    }
    close();
}

void TTCPConnectionForm::bbnMTSInfoClick()
{
    TTCPConnectionHelpForm help(this);
    help.setWindowTitle(Translate(m_savedCaption) + QStringLiteral(" - ") + Translate(QStringLiteral("Information")));
    help.exec();
}

void TTCPConnectionForm::ServerSocket1Accept(const QString &address)
{
    m_lblStatus->setText(QStringLiteral(">>> ") + Translate(QStringLiteral("Connected to:")) + u' ' + address);
}

void TTCPConnectionForm::ServerSocket1ClientRead(const QString &request, const QString &reply)
{
    ++m_requestCounter;
    // Checked before the new lines go in, so the log can pass the limit by a little. With a reply
    // to each request, eight requests leave 16 lines; the ninth empties the log, sets the counter
    // to 0 and becomes the first entry of the new one.
    if (m_logLines.size() > MaxLogLines) {
        m_logLines.clear();
        m_requestCounter = 0;
    }
    m_logLines << QStringLiteral("R <<") + request;
    if (!reply.isEmpty())
        m_logLines << QStringLiteral("T >>") + reply;
    // A client may send a thousand polls at once: the log is drawn once for
    // all of them, with what the last of them left in it.
    if (!m_logShowQueued) {
        m_logShowQueued = true;
        QMetaObject::invokeMethod(this, &TTCPConnectionForm::showLog, Qt::QueuedConnection);
    }
}

void TTCPConnectionForm::showLog()
{
    // Cleared before drawing, so the next request can queue a fresh draw; left set, the log would
    // never be redrawn.
    m_logShowQueued = false;
    m_memo1->setPlainText(m_logLines.join(u'\n'));
    m_pgbStatus->setValue(m_requestCounter);
}
