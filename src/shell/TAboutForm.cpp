/*
 * Builds a fixed-size box of centred labels and runs it on one repeating timer. The constructor
 * makes the controls and leaves the timer stopped; FormShow translates the texts, resets the
 * countdown and starts it. Each tick then lowers m_countdown, which also drives the progress bar,
 * until a tick finds it at zero and closes the box. Closing passes through done, where the timer
 * is stopped.
 */
#include "shell/TAboutForm.h"

#include "shell/Backdrop.h"
#include "shell/TitleText.h"
#include "store/TextUtils.h"
#include "store/Translate.h"
#include "ui/ApplyLanguage.h"
#include "ui/TDBLabel3D.h"

#include <QDate>
#include <QGridLayout>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The installation's own lines are kept encoded, so that they do not stand
// in the program file as plain text for a string editor to change:
//   "Door Access Control and Monitoring System"
//   "Access Control - Time Attendance - Guard Tour"
//   "All rights reserved."
const char *const kDescription = "44?6?627021436365637370234?6>64727?6<60216>64602=4?6>69647?62796>676023597374756=6";
const char *const kFeatures
    = "1436365637370234?6>64727?6<602=2024596=6560214474756>64616>6365602=20274571627460245?65727";
const char *const kRights = "14<6<602279676864737022756375627675646>2";

QString buildDateLine()
{
    // __DATE__ pads a one-digit day with a second space, as in "Mar  5 2024"; simplified() reduces
    // it to one, so that the pattern matches and the line ends in 2024/03/05. The date is that of
    // compiling this source file, not of linking the program.
    const QDate built = QDate::fromString(QStringLiteral(__DATE__).simplified(), QStringLiteral("MMM d yyyy"));
    return QStringLiteral("Build Date : ") + built.toString(QStringLiteral("yyyy/MM/dd"));
}

TDBLabel3D *makeLabel(QWidget *parent, const char *name, const QString &text, int pixelSize = 0, bool bold = false)
{
    // A pixelSize of 0 keeps the size of the label's own font. The object name lets the label be
    // found by name; the parent owns it.
    auto *label = new TDBLabel3D(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTransparent(true);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

} // namespace

TAboutForm::TAboutForm(QWidget *owner, int tickInterval)
    : PromptDialog(owner)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About"));
    new Backdrop(this, "Image2");

    TDBLabel3D *title = makeLabel(this, "TitleName", TitleText().trimmed(), 26, true);
    title->setTextStyle(TDBLabel3D::tsRaised);
    TDBLabel3D *description = makeLabel(this, "DescriptionName", NibbleDecode(QLatin1String(kDescription)), 15, true);
    TDBLabel3D *versionCaption = makeLabel(this, "DBLabel3D2", QStringLiteral("Version :"));
    versionCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_versionName = makeLabel(this, "VersionName", QLatin1String(Version));
    m_versionName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    TDBLabel3D *features = makeLabel(this, "DBLabel3D3", NibbleDecode(QLatin1String(kFeatures)));
    TDBLabel3D *rights = makeLabel(this, "DBLabel3D4", NibbleDecode(QLatin1String(kRights)));
    TDBLabel3D *built = makeLabel(this, "DBLabel3D1", buildDateLine());
    built->setTextStyle(TDBLabel3D::tsNone);

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setRange(0, 100);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(8);
    m_bar->hide();
    // Room for the bar before it shows, so that the box does not jump.
    QSizePolicy policy = m_bar->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_bar->setSizePolicy(policy);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(tickInterval);
    connect(m_timer, &QTimer::timeout, this, &TAboutForm::Timer1Timer);

    auto *version = new QHBoxLayout;
    version->addWidget(versionCaption, 1);
    version->addWidget(m_versionName, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 4);
    layout->addWidget(title);
    layout->addWidget(description);
    layout->addSpacing(8);
    layout->addLayout(version);
    layout->addSpacing(8);
    layout->addWidget(features);
    layout->addWidget(rights);
    layout->addWidget(built);
    layout->addSpacing(12);
    layout->addWidget(m_bar);
    // The height hint already counts the hidden bar, because its size is retained. The size is
    // then fixed, so longer translated texts cannot widen the box later.
    resize(460, sizeHint().height());
    setFixedSize(size());
}

void TAboutForm::FormShow()
{
    const QString version = m_versionName->text();
    m_versionName->setText(Translate(version.left(4)) + version.mid(4));
    ApplyLanguage(this);
    // Set again at each showing, so that the full time runs from the moment the box appears.
    m_countdown = 10;
    m_timer->start();
}

void TAboutForm::Timer1Timer()
{
    // Zero is tested before the decrement, as the unsigned counter would otherwise wrap to 255.
    // From 10, ten ticks bring it to 0 and the eleventh closes the box.
    if (m_countdown == 0) {
        close();
        return;
    }
    --m_countdown;
    if (m_countdown == 5) {
        // The fifth tick brings the countdown to 5; with the maximum lowered from 100 to 5 the bar
        // starts full.
        m_bar->setMaximum(5);
        m_bar->show();
    }
    if (m_bar->isVisibleTo(this))
        m_bar->setValue(m_countdown);
}

void TAboutForm::done(int result)
{
    // QDialog's accept and reject both end in done, so the timer stops for an early close as well
    // as for the one at zero.
    m_timer->stop();
    PromptDialog::done(result);
}
