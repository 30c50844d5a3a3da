/*
 * Shows a fixed, read-only page of text describing the polling protocol; the constructor fills it
 * once, and only the language step is repeated when the window is shown.
 */
#include "comm/forms/TTCPConnectionHelpForm.h"

#include "ui/ApplyLanguage.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TTCPConnectionHelpForm::TTCPConnectionHelpForm(QWidget *owner)
    : QDialog(owner)
    , m_memo(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("TCPConnectionHelpForm"));
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setReadOnly(true);
    m_memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_memo->setStyleSheet(QStringLiteral("QPlainTextEdit { color: lime; background: black; }"));
    // The field widths add up to the stated 69: 2 + 8 + 6 + 6 + 35 + 12. The blanks inside the
    // example replies are therefore content: "John Smith" has 10 characters and is followed by 25
    // blanks. The port number here is plain text, so a change of TTCPConnectionForm::DefaultPort
    // must be repeated by hand.
    m_memo->setPlainText(
        QStringLiteral("The transaction server keeps the latest transactions of this station in a\n"
                       "circular buffer, for a remote application that connects to it as a socket\n"
                       "client and polls it.\n"
                       "\n"
                       "Port: 1024 (can be changed in the window).\n"
                       "\n"
                       "Request:  P\n"
                       "\n"
                       "Replies:\n"
                       "1. A transaction, 69 characters:\n"
                       "   code (2), date yyyymmdd (8), time hhmmss (6), card number (6),\n"
                       "   card holder name (35), door name (12)\n"
                       "2. XX  when no more transaction is queued.\n"
                       "\n"
                       "Example:\n"
                       "   P  ->  Ca20240305091502123456John Smith                         Main Door   \n"
                       "   P  ->  Cb20240305091733654321Mary Jones                         Back Door   \n"
                       "   P  ->  XX\n"
                       "\n"
                       "The TCP/IP protocol must be installed in the operating system.\n"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_memo);
    resize(640, 360);
}

// The language step runs before the base class handles the event, and again on every later show,
// not just once at construction.
void TTCPConnectionHelpForm::showEvent(QShowEvent *event)
{
    ApplyLanguage(this);
    QDialog::showEvent(event);
}
