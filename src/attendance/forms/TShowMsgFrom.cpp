/*
 * Shows a fixed help text in a read-only memo that fills the dialog. The text is one constant set
 * in the constructor, so nothing is read or computed when the window is shown beyond applying the
 * language.
 */
#include "attendance/forms/TShowMsgFrom.h"

#include "ui/ApplyLanguage.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Adjacent literals join into one string, so every line needs its own \n. The examples differ in
// where the time out falls: in (1) 0730 to 1900 is 11 h 30 min within one day, in (2) 2130 to 0900
// is also 11 h 30 min but crosses midnight, and in (3) 0800 to 0600 spans 22 hours.
const char *const kInformation = "(1) Normal Working Hour\n"
                                 "    Each day is built from the swipes of that day alone.\n"
                                 "    Shift      : start 0800, end 1800\n"
                                 "    Clock time : in 0730, out 1900\n"
                                 "\n"
                                 "(2) OverNight Shift\n"
                                 "    A shift that ends after midnight gets its time out from the\n"
                                 "    next morning: the swipes are scanned over 48 hours across\n"
                                 "    two days.\n"
                                 "    Shift      : start 2200, end 0600\n"
                                 "    Clock time : in 2130, out 0900 (next day)\n"
                                 "\n"
                                 "(3) Cross-OverNight Shift\n"
                                 "    A day shift may end in the early hours of the next day.\n"
                                 "    Shift      : start 0800, end 1800\n"
                                 "    Clock time : in 0800, out 0600 (next day)\n";

} // namespace

TShowMsgFrom::TShowMsgFrom(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("ShowMsgFrom"));
    setWindowTitle(QStringLiteral("Rebuild Process Information"));
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setReadOnly(true);
    // Without wrapping, the indented lines and the aligned colons of the text keep their layout; a
    // narrow window scrolls sideways instead.
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QPalette palette = m_memo->palette();
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Text, QColor(0, 255, 0));
    m_memo->setPalette(palette);
    m_memo->setPlainText(QLatin1String(kInformation));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_memo);
    resize(520, 360);
}

void TShowMsgFrom::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ApplyLanguage(this);
}
