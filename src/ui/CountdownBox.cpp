#include "ui/CountdownBox.h"

#include "store/MessageService.h"
#include "store/SystemSound.h"
#include "store/Translate.h"
#include "ui/ApplyLanguage.h"
#include "ui/FormParts.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cmath>

CountdownBox::CountdownBox(QWidget *owner)
    : QDialog(owner,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
{
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &CountdownBox::tick);

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setReadOnly(true);
    m_memo->setFrameShape(QFrame::NoFrame);
    m_memo->setFocusPolicy(Qt::ClickFocus);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(13);
    m_memo->setFont(font);
    QPalette pal = m_memo->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    m_memo->setPalette(pal);

    m_countdown = new QLabel(this);
    m_countdown->setObjectName(QStringLiteral("Label1"));

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(6);
}

QLabel *CountdownBox::makeIcon(QWidget *parent, const char *name, int standardPixmap, int width, int height)
{
    auto *icon = new QLabel(parent);
    icon->setObjectName(QLatin1String(name));
    icon->setGeometry(0, 0, width, height);
    icon->setAlignment(Qt::AlignCenter);
    const int side = qMin(width, height) - 12;
    icon->setPixmap(parent->style()
                        ->standardIcon(static_cast<QStyle::StandardPixmap>(standardPixmap), nullptr, parent)
                        .pixmap(side, side));
    return icon;
}

void CountdownBox::setMessageText(const QString &title, const QString &message)
{
    setWindowTitle(title);
    m_memo->clear();
    // The joined lines use CR LF; the memo holds one line per line of text.
    QString text = message.trimmed();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_memo->setPlainText(text);
}

void CountdownBox::setLook(QLabel *front, QLabel *back, bool alert)
{
    back->hide();
    front->show();
    front->raise();
    QPalette pal = m_memo->palette();
    pal.setColor(QPalette::Text, alert ? QColor(Qt::red) : QColor(Qt::blue));
    m_memo->setPalette(pal);
}

void CountdownBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    fitMessage();
    CenterOnScreen(this);
    formShow();
}

void CountdownBox::fitMessage()
{
    // A box keeps its size for a message of a line or two; a longer one
    // makes it taller by what the memo lacks, so that the lines show without
    // a scroll bar (up to two thirds of the screen; beyond that it scrolls).
    // The memo's own layout of the text, wrapped at its width, tells the height.
    QTextDocument *document = m_memo->document();
    if (document->isEmpty())
        return;
    double textHeight = 0;
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next())
        textHeight += document->documentLayout()->blockBoundingRect(block).height();
    const int margin = int(std::ceil(document->documentMargin()));
    const int wanted = int(std::ceil(textHeight)) + 2 * margin + 1 + 2 * m_memo->frameWidth();
    int shortfall = wanted - m_memo->height();
    if (shortfall <= 0)
        return;
    if (const QScreen *screen = this->screen())
        shortfall = std::min(shortfall, std::max(0, screen->availableGeometry().height() * 2 / 3 - height()));
    setFixedHeight(height() + shortfall);
}

void CountdownBox::formShow()
{
    // Callers pass their own title, but every box shows the product name.
    setWindowTitle(ProductName());
    PlaySystemSound(QStringLiteral("SystemExclamation"));
    startCountdownTimer();
    m_counter = StartCount;
    m_countdown->clear();
    m_bar->setRange(0, m_counter);
    m_bar->setValue(m_counter);
    ApplyLanguage(this);
}

void CountdownBox::tick()
{
    if (m_counter < 1) {
        done(mrCancel);
        return;
    }
    --m_counter;
    if (m_counter <= 5)
        m_countdown->setText(QString::number(m_counter) + u' ' + Translate(QStringLiteral("secs remaining ..")));
    m_bar->setValue(m_counter);
}

void CountdownBox::done(int result)
{
    m_timer->stop();
    QDialog::done(result);
}

void CountdownBox::reject()
{
    done(mrCancel);
}
