/*
 * Shows one frame of a strip and steps it with a timer that is made at its first start. The timer
 * runs while play is on and the interval is above 0, so SetPlay and SetInterval each check both.
 * Each tick goes through SetFrame, which wraps the number, tells the handler and asks for a
 * repaint.
 */
#include "ui/TAnimated.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kDefaultSize = 30;

} // namespace

TAnimated::TAnimated(QWidget *parent)
    : QWidget(parent)
{
    resize(kDefaultSize, kDefaultSize);
    // Qt does not clear the background for this widget, so paintEvent has to fill the whole
    // rectangle itself, white when there is no strip.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TAnimated::~TAnimated() = default;

void TAnimated::SetBitMap(const QImage &strip)
{
    m_strip = strip.copy();
    // The width stays as the owner set it. It must be one frame's width, as paintEvent cuts frames
    // by it.
    resize(width(), m_strip.height() > 0 ? m_strip.height() : kDefaultSize);
    update();
}

void TAnimated::SetFrameCount(int count)
{
    m_frameCount = std::max(count, 1);
    // A frame beyond the new count is wrapped: frame 5 with a count of 3 becomes frame 2.
    if (m_frame >= m_frameCount)
        SetFrame(m_frame);
    update();
}

void TAnimated::SetFrame(int frame)
{
    // With 4 frames, -1 gives 3, 4 gives 0 and 6 gives 2.
    const int shown = frame < 0 ? m_frameCount - 1 : frame % m_frameCount;
    if (shown == m_frame)
        return;
    // Stored before the handler runs, so that Frame() already returns the new frame there.
    m_frame = shown;
    if (m_onChangeFrame)
        m_onChangeFrame(this, frame);
    update();
}

void TAnimated::SetInterval(int ms)
{
    if (ms == m_interval)
        return;
    stopTimer();
    m_interval = ms;
    if (m_play && m_interval > 0)
        startTimer();
}

void TAnimated::SetPlay(bool play)
{
    if (play == m_play)
        return;
    // With an interval of 0 play is only noted; a later SetInterval starts the timer.
    m_play = play;
    if (m_play && m_interval > 0)
        startTimer();
    else if (!m_play)
        stopTimer();
}

bool TAnimated::Ticking() const
{
    return m_timer && m_timer->isActive();
}

void TAnimated::SetTransparentColor(const QColor &colour)
{
    if (colour == m_transparent)
        return;
    m_transparent = colour;
    update();
}

void TAnimated::TimerTick()
{
    if (!m_reverse) {
        SetFrame(m_frame + 1);
        // Without looping, 4 frames from frame 0 show 1, 2, 3 and stop. Play is cleared so that
        // SetPlay(true) can start again.
        if (m_frame == m_frameCount - 1 && !m_loop) {
            m_play = false;
            stopTimer();
        }
    } else {
        SetFrame(m_frame - 1);
        if (m_frame == 0 && !m_loop) {
            m_play = false;
            stopTimer();
        }
    }
}

void TAnimated::startTimer()
{
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, &TAnimated::TimerTick);
    }
    m_timer->start(m_interval);
}

void TAnimated::stopTimer()
{
    if (m_timer)
        m_timer->stop();
}

void TAnimated::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_strip.isNull()) {
        painter.fillRect(rect(), Qt::white);
        return;
    }
    // At width 30, frame 2 starts at x = 60.
    const QRect source(width() * m_frame, 0, width(), m_strip.height());
    if (!m_transparent.isValid()) {
        painter.drawImage(rect(), m_strip, source);
        return;
    }
    // Works on a 32-bit copy, so the kept strip stays unchanged and a new palette colour counts at
    // the next paint.
    QImage work = m_strip.convertToFormat(QImage::Format_RGB32);
    const QRgb key = m_transparent.rgb();
    const QRgb brush = palette().color(QPalette::Window).rgb();
    for (int y = 0; y < work.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(work.scanLine(y));
        for (int x = 0; x < work.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                line[x] = brush;
    }
    painter.drawImage(rect(), work, source);
}
