/*
 * Shows the photo of the latest card in a tool window and, with the automatic display set, hides
 * it after a countdown. TakeCardTransaction may first open the window through ShowInUse, then
 * passes the card to ShowCardUserPhoto, which ignores it unless Tag is 1. FormShow runs both on a
 * real opening and after each accepted card, so either one folds the message away and restarts the
 * countdown. A click on the photo looks up the card's message, using the number held in the card
 * label.
 */
#include "shell/TOnlinePhotoForm.h"

#include "dbase/DbfError.h"
#include "store/Globals.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "store/Translate.h"
#include "ui/ApplyLanguage.h"
#include "ui/CardPhoto.h"
#include "ui/PhotoView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kCountdownMs = 1000;
constexpr int kCountdownStart = 10;
// The window grows by this much for a message; the memo takes 72 of the 80 pixels and the rest is
// left for spacing.
constexpr int kSmsHeight = 80;

QLabel *makePanel(QWidget *parent, const char *name)
{
    auto *panel = new QLabel(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return panel;
}

} // namespace

TOnlinePhotoForm::TOnlinePhotoForm(Station &station, QWidget *parent)
    : QWidget(parent, Qt::Tool)
    , m_station(station)
{
    setObjectName(QStringLiteral("OnlinePhotoForm"));
    setWindowTitle(QStringLiteral("Photo Image"));
    resize(220, BaseHeight);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_photo = new PhotoView(this);
    m_photo->setObjectName(QStringLiteral("PhotoImage"));
    // The photo takes the place the window gives it: a large picture never
    // widens the window past the screen.
    m_photo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // The ignored size policy disregards the photo's size hint, so this minimum keeps the area
    // from collapsing.
    m_photo->setMinimumHeight(120);
    m_photo->installEventFilter(this);
    m_photo->hide();
    layout->addWidget(m_photo, 1);
    m_cardNo = makePanel(this, "CardNo");
    m_cardName = makePanel(this, "CardName");
    layout->addWidget(m_cardNo);
    layout->addWidget(m_cardName);
    m_label1 = new QLabel(this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setProperty("tag", 99);
    layout->addWidget(m_label1);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setReadOnly(true);
    m_memo->setFixedHeight(kSmsHeight - 8);
    m_memo->hide();
    layout->addWidget(m_memo);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(kCountdownMs);
    connect(m_timer, &QTimer::timeout, this, &TOnlinePhotoForm::Timer1Timer);
}

TOnlinePhotoForm::~TOnlinePhotoForm()
{
    Tag = 0;
}

// The area must not be null, as its window becomes the parent. The flags are passed along because
// setParent() without them would clear the tool window type. setParent() also hides the window.
void TOnlinePhotoForm::PlaceOver(QWidget *area, const QHeaderView *header, int keptColumn)
{
    m_area = area;
    m_header = header;
    m_keptColumn = keptColumn;
    // A tool window of the main window: above it, and below what opens over it.
    setParent(area->window(), windowFlags());
}

void TOnlinePhotoForm::placeFirstTime()
{
    // Without an area m_placed stays false, so a later showing can still place the window.
    if (m_placed || !m_area)
        return;
    m_placed = true;
    constexpr int kGap = 8;
    const QPoint corner = m_area->mapToGlobal(QPoint(0, 0));
    int top = corner.y();
    // Every page tab stays in reach.
    if (const auto *pages = qobject_cast<const QTabWidget *>(m_area.data()))
        top = pages->tabBar()->mapToGlobal(QPoint(0, pages->tabBar()->height())).y();
    int right = corner.x() + m_area->width();
    const QSize frame = frameGeometry().size();
    // Example: an area from x = 100, 1000 wide, and a frame 220 wide give x = 1100 - 220 - 8 =
    // 872. A kept column starting at 900 moves that to 672, which is still inside the area. A
    // column scrolled past the right edge, or one without enough room to its left, is ignored.
    if (m_header && m_keptColumn >= 0 && m_keptColumn < m_header->count()) {
        const int columnLeft
            = m_header->viewport()->mapToGlobal(QPoint(m_header->sectionViewportPosition(m_keptColumn), 0)).x();
        if (columnLeft < right && columnLeft - frame.width() - kGap >= corner.x())
            right = columnLeft;
    }
    move(right - frame.width() - kGap, top + kGap);
}

void TOnlinePhotoForm::ShowInUse()
{
    Tag = 1;
    // Later openings keep the place the operator left it in.
    if (!isVisible())
        placeFirstTime();
    show();
    raise();
}

void TOnlinePhotoForm::TakeCardTransaction(const QString &code, const QString &card, const QString &holder)
{
    // Opening comes first because ShowInUse sets Tag to 1, without which the photo of this very
    // transaction would be dropped.
    if (m_station.globals().AutoPhotoDisplay && !isVisible() && IsAutoPhotoCode(code))
        ShowInUse();
    ShowCardUserPhoto(card, holder);
}

bool TOnlinePhotoForm::IsAutoPhotoCode(const QString &code)
{
    // These three must match exactly, while the letters below match as a first character; both
    // tests are case-sensitive.
    if (code == u"Aj" || code == u"Al" || code == u"Dm")
        return true;
    return code.startsWith(u'C') || code.startsWith(u'F') || code.startsWith(u'I');
}

void TOnlinePhotoForm::setCountdownInterval(int ms)
{
    m_timer->setInterval(ms);
}

void TOnlinePhotoForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window system shows the form again when a window that covered it
    // closes (a preview, a box): no new opening, and what the operator chose
    // stays.
    if (event->spontaneous())
        return;
    FormShow();
}

void TOnlinePhotoForm::FormShow()
{
    // Folding the message away also sets the window back to its base height, so a new card never
    // stands above the previous card's message.
    HideSMSMessage();
    m_label1->clear();
    if (m_station.globals().AutoPhotoDisplay) {
        m_countdown = kCountdownStart;
        m_timer->start();
    } else {
        m_timer->stop();
    }
    ApplyLanguage(this);
}

void TOnlinePhotoForm::ShowCardUserPhoto(const QString &card, const QString &holder)
{
    // Everything is cleared before the load, so a card without a photo leaves the labels empty
    // too, and a click then finds no card to look up.
    m_photo->hide();
    m_photo->clear();
    m_cardNo->clear();
    m_cardName->clear();
    if (Tag != 1) {
        m_label1->clear();
        return;
    }
    QImage image;
    if (LoadCardPhotoCopy(m_station, card, QStringLiteral("_OLPHO.BMP"), image)) {
        m_photo->setPhoto(image);
        m_cardNo->setText(card.trimmed());
        m_cardName->setText(holder.trimmed());
        m_photo->show();
    }
    FormShow();
}

void TOnlinePhotoForm::Timer1Timer()
{
    // From 10, the fifth tick shows 5, the tenth shows 0 and the eleventh closes. Closing hides
    // the window but leaves Tag at 1, so later cards are still taken.
    if (m_countdown < 1) {
        m_timer->stop();
        close();
        return;
    }
    --m_countdown;
    if (m_countdown <= 5)
        m_label1->setText(QString::number(m_countdown) + u' ' + Translate(QStringLiteral("secs remaining ..")));
}

void TOnlinePhotoForm::PhotoImageClick()
{
    // A second click folds the message away again.
    if (m_smsShown) {
        HideSMSMessage();
        return;
    }
    const QString card = m_cardNo->text();
    if (card.isEmpty())
        return;
    TPortalisDB &db = m_station.portalisDB();
    try {
        // Looked up on handles of its own: the card tables stay where the
        // main window's grids put them.
        DbfTable users;
        users.open(db.SysDataPath(), QStringLiteral("Kx7USER.DBF"),
            FindTableDef(QStringLiteral("Kx7USER.DBF"))->indexes, DbfTable::ReadOnly);
        // The index has to be chosen before findKey, which looks the card number up in it. The
        // user record then gives the key of the message.
        users.setIndex(QStringLiteral("I_CARDNO"));
        if (!users.findKey(card))
            return;
        const QString key = users.fieldByName(QStringLiteral("T_SMSDATA")).asString();
        // Unlike the user table above, this is the station's shared table: it is opened when first
        // needed, and findKey moves its position.
        StationTable &sms = db.SMSTable;
        if (!sms.isOpen())
            db.OpenSMSTable();
        if (!sms.findKey(key))
            return;
        const QString text = sms.fieldByName(QStringLiteral("T_DESC")).asString();
        if (text.trimmed().isEmpty())
            return;
        m_memo->show();
        resize(width(), height() + kSmsHeight);
        m_memo->setPlainText(text);
        // Set last, so a return or an error on the way leaves it false and the next click tries
        // again.
        m_smsShown = true;
    } catch (const DbfError &) {
        // No SMS message to show.
    }
}

void TOnlinePhotoForm::HideSMSMessage()
{
    m_smsShown = false;
    m_memo->clear();
    m_memo->hide();
    // The width is kept but the height goes back to 251, whatever it was: 331 with a message, or a
    // height set by hand.
    resize(width(), BaseHeight);
}

bool TOnlinePhotoForm::eventFilter(QObject *watched, QEvent *event)
{
    // Acts on the release of the left button; other events on the photo go on to the base class.
    if (watched == m_photo && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        PhotoImageClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
