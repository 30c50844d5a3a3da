#pragma once
// What the OK box and the Yes/No box share: a read-only memo with the
// message, two icons of which one shows, and a countdown that closes the box
// with Cancel when nobody answers. The countdown runs on Timer1; each tick()
// lowers the counter from 10, shows the last seconds in Label1 and the rest
// in ProgressBar1, and the eleventh tick closes the box.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QTimer;

class CountdownBox : public QDialog
{
    Q_OBJECT
public:
    // The count a box starts from when it is shown.
    static constexpr int StartCount = 10;

    int counter() const { return m_counter; }

public slots:
    // One step of the countdown (what Timer1 calls).
    void tick();

protected:
    explicit CountdownBox(QWidget *owner);

    // The caption, then the memo cleared and filled with the trimmed message.
    void setMessageText(const QString &title, const QString &message);
    // Shows front (and hides back) and paints the message red or blue.
    void setLook(QLabel *front, QLabel *back, bool alert);
    // Starts Timer1 as the box wants it when shown.
    virtual void startCountdownTimer() = 0;

    static QLabel *makeIcon(QWidget *parent, const char *name, int standardPixmap, int width, int height);

    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    // Closing the window the box's own way also counts as Cancel.
    void reject() override;

    QTimer *m_timer = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    QLabel *m_countdown = nullptr;
    QProgressBar *m_bar = nullptr;

private:
    void formShow();
    // Makes the box tall enough for every line of its message.
    void fitMessage();

    int m_counter = StartCount;
};
