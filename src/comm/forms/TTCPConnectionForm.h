#pragma once
// The transaction server window, "Transaction Server". The station's one is
// made at start-up, before the remote terminal module, and lives for the
// whole run (Station::transactionServer());
// the main window shows it on request. Making it asks the operator once
// whether the servers may run: the answer sets
// GlobalSettings::TransactionServerEnabled for the run, which the remote
// terminal server reads too. A server that cannot listen then (its port is
// taken) is reported to the operator and counts as not enabled. While
// enabled the server listens from creation until Stop or Close, and again
// after Start with a new port.
//
// The window shows the last requests and replies (Memo1), the connected
// client, and lets the operator change the port. The serving itself is
// TransactionServer's.
//
// Installation settings, TARVIN.INI:
//     [TransactionServer]
//     Address=      address to listen on; empty: all addresses
//     Port=1024     the port the server starts on
// An address that is none (a name, a group beyond 255) keeps the server
// from listening: the operator and the text log are told at start-up, and
// the servers are off for the run, as when the port is taken.

#include "comm/remote/TransactionServer.h"
#include "store/MessageService.h"
#include "ui/FormDialog.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QWidget;

class TTCPConnectionForm : public FormDialog
{
    Q_OBJECT
public:
    static constexpr quint16 DefaultPort = 1024;

    // Asks the start-up question and, on Yes, starts listening.
    explicit TTCPConnectionForm(QWidget *owner = nullptr);
    ~TTCPConnectionForm() override;

    TransactionServer &server() { return *m_server; }
    // The main window's queue of transaction texts.
    void QueueTransaction(const QString &line) { m_server->QueueTransaction(line); }
    OnlineLineQueue &TransBuffer() { return m_server->TransBuffer; }
    quint16 requestCounter() const { return m_requestCounter; }

    QPlainTextEdit *Memo1() const { return m_memo1; }
    QLineEdit *medPortNo() const { return m_medPortNo; }
    QPushButton *bbnStart() const { return m_bbnStart; }
    QPushButton *bbnStop() const { return m_bbnStop; }
    QPushButton *bbnClose() const { return m_bbnClose; }
    QLabel *lblStatus() const { return m_lblStatus; }
    QProgressBar *pgbStatus() const { return m_pgbStatus; }
    QWidget *pnlStatus() const { return m_pnlStatus; }

public slots:
    void FormShow();
    void FormActivate();
    void bbnStartClick();
    void bbnStopClick();
    void bbnCloseClick();
    void bbnMTSInfoClick();
    void medPortNoExit();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void ServerSocket1Accept(const QString &address);
    void ServerSocket1ClientRead(const QString &request, const QString &reply);
    // The port text with blanks as "0", four digits.
    QString portText() const;
    void showListening(bool on);
    // Shows the traffic log as it now stands.
    void showLog();

    TransactionServer *m_server = nullptr;
    QHostAddress m_address;
    // Why the address setting names no address to listen on; empty when it names one.
    QString m_addressProblem;
    quint16 m_requestCounter = 0;
    // The traffic log's lines; the memo shows them once per turn of the
    // event loop, however many requests that turn served.
    QStringList m_logLines;
    bool m_logShowQueued = false;
    QString m_savedCaption;
    TMsgBoxRec m_msgRec;

    QPlainTextEdit *m_memo1 = nullptr;
    QWidget *m_pnlTop = nullptr;
    QPushButton *m_bbnClose = nullptr;
    QPushButton *m_bbnStart = nullptr;
    QPushButton *m_bbnStop = nullptr;
    QPushButton *m_bbnMTSInfo = nullptr;
    QLabel *m_lblPortNo = nullptr;
    QLineEdit *m_medPortNo = nullptr;
    QWidget *m_pnlStatus = nullptr;
    QLabel *m_lblStatus = nullptr;
    QProgressBar *m_pgbStatus = nullptr;
};
