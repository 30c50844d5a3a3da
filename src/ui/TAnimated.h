#pragma once
// A small frame-strip animation: the strip holds FrameCount frames side by
// side, each as wide as the control, and the control shows one of them. Its
// own timer steps the frames while it plays, on the thread that owns it. The
// floor plan's door icons blink with it.

#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>

class QTimer;

class TAnimated : public QWidget
{
    Q_OBJECT
public:
    // Called with the frame asked for (before it is brought into range)
    // whenever the frame shown changes.
    using ChangeFrameHandler = std::function<void(TAnimated *sender, int requested)>;

    explicit TAnimated(QWidget *parent = nullptr);
    ~TAnimated() override;

    // A copy of the strip is kept; the control takes the strip's height
    // (30 for an empty strip).
    void SetBitMap(const QImage &strip);
    const QImage &BitMap() const { return m_strip; }

    // At least 1.
    void SetFrameCount(int count);
    int FrameCount() const { return m_frameCount; }

    // A negative frame shows the last one; a larger one wraps round.
    void SetFrame(int frame);
    int Frame() const { return m_frame; }

    // Milliseconds between frames; 0 stops the timer.
    void SetInterval(int ms);
    int Interval() const { return m_interval; }

    void SetPlay(bool play);
    bool Play() const { return m_play; }
    // Whether the timer runs now.
    bool Ticking() const;

    void SetReverse(bool reverse) { m_reverse = reverse; }
    bool Reverse() const { return m_reverse; }
    void SetLoop(bool loop) { m_loop = loop; }
    bool Loop() const { return m_loop; }

    // An invalid colour (the default) draws the strip as it is; a valid one
    // is replaced by the control's own colour (its palette's window colour).
    void SetTransparentColor(const QColor &colour);
    QColor TransparentColor() const { return m_transparent; }

    void SetOnChangeFrame(ChangeFrameHandler handler) { m_onChangeFrame = std::move(handler); }

    // One step of the timer.
    void TimerTick();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void startTimer();
    void stopTimer();

    QImage m_strip;
    QTimer *m_timer = nullptr;
    int m_frameCount = 1;
    int m_frame = 0;
    int m_interval = 0;
    bool m_play = false;
    bool m_reverse = false;
    bool m_loop = true;
    QColor m_transparent;
    ChangeFrameHandler m_onChangeFrame;
};
