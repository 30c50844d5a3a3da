/*
 * Shows one card's last use and closes itself when a countdown runs out. SetCard has to run before
 * the form is shown, because FormShow takes the card number for the photo from the label that
 * SetCard fills. FormShow also resets the count and starts the timer, and Timer1Timer then drives
 * the bar and finally rejects the dialog. Whether photos appear is decided once, in the
 * constructor.
 */
#include "shell/TLocateCardUserForm.h"

#include "dbase/DbfError.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "store/Translate.h"
#include "ui/CardPhoto.h"
#include "ui/PhotoView.h"
#include "ui/SectionWidth.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLabel *makePanel(QWidget *parent, const char *name)
{
    auto *panel = new QLabel(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setMinimumWidth(200);
    panel->setProperty("tag", 99);
    return panel;
}

} // namespace

TLocateCardUserForm::TLocateCardUserForm(Station &station, QWidget *owner)
    : PromptDialog(owner)
    , m_station(station)
{
    setObjectName(QStringLiteral("LocateCardUserForm"));
    setWindowTitle(QStringLiteral("Card User Information"));
    auto *layout = new QHBoxLayout(this);
    auto *fields = new QFormLayout;
    m_cardNo = makePanel(this, "pnlCardNo");
    m_staffN = makePanel(this, "pnlStaffN");
    m_contName = makePanel(this, "pnlContName");
    m_drName = makePanel(this, "pnlDrName");
    m_dateTime = makePanel(this, "pnlDateTime");
    // A name as long as the card user table holds shows whole.
    ShowWhole(m_staffN, WidestValue(FieldWidth(QStringLiteral("Kx7USER"), QStringLiteral("T_STAFFN"))));
    fields->addRow(QStringLiteral("Card No"), m_cardNo);
    fields->addRow(QStringLiteral("Name"), m_staffN);
    fields->addRow(QStringLiteral("Controller"), m_contName);
    fields->addRow(QStringLiteral("Door"), m_drName);
    fields->addRow(QStringLiteral("Date / Time"), m_dateTime);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setTextVisible(false);
    m_bar->setRange(0, CountdownStart);
    fields->addRow(m_bar);
    layout->addLayout(fields);

    m_photoPanel = new QWidget(this);
    m_photoPanel->setObjectName(QStringLiteral("PhotoPanel"));
    auto *photoLayout = new QVBoxLayout(m_photoPanel);
    m_photo = new PhotoView(m_photoPanel);
    m_photo->setObjectName(QStringLiteral("PhotoImage"));
    m_photo->setFixedSize(150, 180);
    // Stays hidden until FormShow has loaded a photo.
    m_photo->hide();
    photoLayout->addWidget(m_photo);
    layout->addWidget(m_photoPanel);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &TLocateCardUserForm::Timer1Timer);

    // The photo panel follows the system settings.
    bool photos = false;
    // A closed or empty parameter table, or an error while reading it, leaves photos off and the
    // dialog still opens. The reference is to the station's own table, so first() moves that
    // table's position.
    try {
        StationTable &param = station.portalisDB().ParamTable;
        if (param.isOpen()) {
            param.first();
            photos = param.hasRecord() && param.fieldByName(QStringLiteral("T_PHOTO")).asString() == u"Y";
        }
    } catch (const DbfError &) {
        photos = false;
    }
    m_photoPanel->setVisible(photos);
}

void TLocateCardUserForm::SetCard(const QString &card, const QString &holder, const QString &holderText)
{
    m_cardNo->setText(card);
    m_staffN->setText(holder);
    // The entry is cut at fixed zero-based offsets: controller 59 to 70, door 71 to 82, date 83 to
    // 92, time 93 to 100. A blank controller counts as no transaction. So does a text too short to
    // reach offset 59, since mid() then returns an empty string.
    if (!holderText.mid(59, 12).trimmed().isEmpty()) {
        m_contName->setText(holderText.mid(59, 12));
        m_drName->setText(holderText.mid(71, 12));
        m_dateTime->setText(holderText.mid(83, 10) + u' ' + holderText.mid(93, 8));
    } else {
        const QString none = Translate(QStringLiteral("No record found!"));
        m_contName->setText(none);
        m_drName->setText(none);
        m_dateTime->setText(none);
    }
}

void TLocateCardUserForm::FormShow()
{
    m_countdown = CountdownStart;
    m_bar->setMaximum(CountdownStart);
    m_bar->setValue(CountdownStart);
    // isHidden() tells whether the panel itself was switched off; isVisible() would also be false
    // while the dialog is not yet on screen.
    if (!m_photoPanel->isHidden()) {
        QImage image;
        if (LoadCardPhotoCopy(m_station, m_cardNo->text().trimmed(), QStringLiteral("_ABC.BMP"), image)) {
            m_photo->setPhoto(image);
            m_photo->show();
        }
    }
    m_timer->start();
    PromptDialog::FormShow();
}

void TLocateCardUserForm::Timer1Timer()
{
    // The test comes before the decrement, so the empty bar stays for one more tick: 50 ticks take
    // the count from 50 to 0 and the 51st closes the dialog.
    if (m_countdown < 1) {
        m_timer->stop();
        reject();
        return;
    }
    --m_countdown;
    m_bar->setValue(m_countdown);
}
