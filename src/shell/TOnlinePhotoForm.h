#pragma once
// "Photo Image": the photo of the card just swiped, in a small window that
// stays above the main window. It is made once at start-up and lives for the run; the main
// window's "Online Photo" button (or the live intake, on a card transaction
// when photos open by themselves) sets Tag to 1 and shows it. While Tag is 1
// every card transaction brings its card's photo, shown or not; with the
// automatic photo display set the window closes itself ten seconds after the
// last photo, counting the last five down. A click on the photo shows the
// card's SMS message under it.

#include <QHeaderView>
#include <QPointer>
#include <QWidget>

class PhotoView;
class QLabel;
class QPlainTextEdit;
class QTimer;
class Station;

class TOnlinePhotoForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr int BaseHeight = 251;

    explicit TOnlinePhotoForm(Station &station, QWidget *parent = nullptr);
    ~TOnlinePhotoForm() override;

    // 1 while the window is in use: only then does it take photos.
    int Tag = 0;

    PhotoView *PhotoImage() const { return m_photo; }
    QLabel *CardNo() const { return m_cardNo; }
    QLabel *CardName() const { return m_cardName; }
    QLabel *Label1() const { return m_label1; }
    QPlainTextEdit *Memo1() const { return m_memo; }
    QTimer *Timer1() const { return m_timer; }
    int PhotoCountdown() const { return m_countdown; }
    bool SMSShown() const { return m_smsShown; }

    // The codes of the card transactions that open the window by themselves
    // when the automatic photo display is set: "Aj", "Al", "Dm" and every
    // code that begins with "C", "F" or "I".
    static bool IsAutoPhotoCode(const QString &code);

    // The countdown's tick (1000 ms); tests give it their own.
    void setCountdownInterval(int ms);

    // The part of the main window the photo window stands over: it opens at
    // that part's top right corner, below its page tabs when it has them,
    // where it covers no menu, and it stays above that window only (a dialog
    // opened over the main window, and its boxes, come above it). Given a
    // list's header and a column of it, it opens left of that column when
    // there is room, so that the column stays in sight.
    void PlaceOver(QWidget *area, const QHeaderView *header = nullptr, int keptColumn = -1);

    // "Online Photo": the window in use (Tag 1), shown and raised.
    void ShowInUse();
    // A card transaction of the live intake: with the automatic photo display
    // set, a hidden window shows itself for the codes above; then the photo.
    void TakeCardTransaction(const QString &code, const QString &card, const QString &holder);
    // The photo of card (the text as received) with its holder.
    void ShowCardUserPhoto(const QString &card, const QString &holder);
    void Timer1Timer();
    void PhotoImageClick();
    void HideSMSMessage();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    // Its first place, when it is first shown over its area.
    void placeFirstTime();

    Station &m_station;
    PhotoView *m_photo;
    QLabel *m_cardNo;
    QLabel *m_cardName;
    QLabel *m_label1;
    QPlainTextEdit *m_memo;
    QTimer *m_timer;
    int m_countdown = 0;
    bool m_smsShown = false;
    QPointer<QWidget> m_area;
    QPointer<const QHeaderView> m_header;
    int m_keptColumn = -1;
    bool m_placed = false;
};
