#include "shell/AlarmSoundOutput.h"

#include "platform/FileLookup.h"
#include "platform/Speaker.h"
#include "platform/WaveFile.h"
#include "store/RefusedWrite.h"
#include "store/SystemSound.h"

#include <QAudioOutput>
#include <QDir>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace {

const QString kAlarmFile = QStringLiteral("ALARM.WAV");
const QString kStandIn = QStringLiteral("SystemExclamation");

} // namespace

AlarmSoundOutput::AlarmSoundOutput(const QString &stationFolder, QWidget *owner, QWidget *panel)
    : QObject(owner)
    , m_folder(stationFolder)
    , m_player(new QMediaPlayer(owner))
    , m_panel(panel)
    , m_toneTimer(new QTimer(this))
{
    // The player belongs to the owner and may be gone before this object, so its pointer is tested
    // before use; the timer belongs to this object.
    m_player->setObjectName(QStringLiteral("MediaPlayer1"));
    m_player->setAudioOutput(new QAudioOutput(m_player));
    m_toneTimer->setSingleShot(true);
    connect(m_toneTimer, &QTimer::timeout, this, [] { SpeakerOff(); });
    // What the player meets in the background: a file it cannot open or
    // decode, or an output it cannot reach, leaves this tick to the system
    // sound; a file that plays starts the telling over.
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString &text) {
        if (error != QMediaPlayer::NoError)
            playerFailed(text);
    });
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        // The same bad file may be reported here and by errorOccurred; the first report clears
        // m_fileAsked and the second is dropped.
        if (status == QMediaPlayer::InvalidMedia)
            playerFailed(QString());
        else if (status == QMediaPlayer::EndOfMedia)
            m_fileAsked = false;
    });
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
        // Only error-free playing forgets the logged problem, so the same failure is logged again
        // after the file has played.
        if (state == QMediaPlayer::PlayingState && m_player->error() == QMediaPlayer::NoError)
            m_playerProblemTold.clear();
    });
}

AlarmSoundOutput::~AlarmSoundOutput()
{
    // The timer that would end a sounding tone goes with this object, so the tone is ended here.
    SpeakerOff();
}

QMediaPlayer *AlarmSoundOutput::MediaPlayer1() const
{
    return m_player;
}

void AlarmSoundOutput::stopAlarmFile()
{
    // Cleared before the player is touched, so a signal raised by stopping is not taken for a
    // failed alarm and answered with the system sound.
    m_fileAsked = false;
    if (!m_player)
        return;
    m_player->stop();
    // An empty source makes the player let go of the file.
    m_player->setSource(QUrl());
}

bool AlarmSoundOutput::playAlarmFile()
{
    const QString path = FileLookup::resolve(m_folder, kAlarmFile);
    // A missing file gives way to the system sound as the rules say.
    if (!QFileInfo::exists(path)) {
        m_fileProblemTold.clear();
        return false;
    }
    const QString problem = WaveFileProblem(path);
    if (!problem.isEmpty()) {
        tellOnce(m_fileProblemTold, path, problem);
        return false;
    }
    m_fileProblemTold.clear();
    if (!m_player)
        return true;
    const QUrl url = QUrl::fromLocalFile(path);
    // Every sounding tick starts the file from its beginning.
    m_player->stop();
    // The source is kept from tick to tick and set again only after stopAlarmFile() emptied it or
    // when the path has changed.
    if (m_player->source() != url)
        m_player->setSource(url);
    // Raised before play(), because playerFailed() ignores whatever is reported while it is down.
    m_fileAsked = true;
    m_player->play();
    return true;
}

void AlarmSoundOutput::playerFailed(const QString &why)
{
    if (!m_fileAsked || !m_player)
        return;
    m_fileAsked = false;
    tellOnce(m_playerProblemTold, m_player->source().toLocalFile(),
        why.isEmpty() ? QStringLiteral("the player cannot play it") : why);
    playSystemSound(kStandIn);
}

void AlarmSoundOutput::tellOnce(QString &told, const QString &file, const QString &why)
{
    // A single arg() call fills all three places, so a percent sign in the path or reason is not
    // taken for a marker. The whole line is compared, so a new reason for the same file is logged
    // too.
    const QString line = QStringLiteral("Alarm sound %1 cannot be played (%2); the system sound %3 stands in")
                             .arg(QDir::toNativeSeparators(file), why, kStandIn);
    if (line == told)
        return;
    told = line;
    LogLine(line);
}

void AlarmSoundOutput::playSystemSound(const QString &name)
{
    PlaySystemSound(name);
}

void AlarmSoundOutput::beep(int frequency, int durationMs)
{
    SpeakerTone(quint16(frequency));
    // One timer for every tone: a late tick cannot have the previous tone's
    // end cut the new one short.
    m_toneTimer->start(durationMs);
}

void AlarmSoundOutput::speakerOff()
{
    m_toneTimer->stop();
    SpeakerOff();
}

void AlarmSoundOutput::setPanelColour(AlarmSounder::PanelColour colour)
{
    // The panel is not owned here and may be destroyed first.
    if (!m_panel)
        return;
    QPalette palette = m_panel->palette();
    palette.setColor(
        QPalette::Window, colour == AlarmSounder::PanelColour::Red ? QColor(255, 0, 0) : QColor(255, 255, 0));
    m_panel->setPalette(palette);
}
