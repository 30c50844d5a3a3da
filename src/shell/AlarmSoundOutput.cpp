#include "shell/AlarmSoundOutput.h"

#include "platform/FileLookup.h"
#include "platform/Speaker.h"
#include "store/SystemSound.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace {

const QString kAlarmFile = QStringLiteral("ALARM.WAV");

} // namespace

AlarmSoundOutput::AlarmSoundOutput(const QString &stationFolder, QWidget *owner, QWidget *panel)
    : QObject(owner)
    , m_folder(stationFolder)
    , m_player(new QMediaPlayer(owner))
    , m_panel(panel)
    , m_toneTimer(new QTimer(this))
{
    m_player->setObjectName(QStringLiteral("MediaPlayer1"));
    m_player->setAudioOutput(new QAudioOutput(m_player));
    m_toneTimer->setSingleShot(true);
    connect(m_toneTimer, &QTimer::timeout, this, [] { SpeakerOff(); });
}

AlarmSoundOutput::~AlarmSoundOutput()
{
    SpeakerOff();
}

QMediaPlayer *AlarmSoundOutput::MediaPlayer1() const
{
    return m_player;
}

void AlarmSoundOutput::stopAlarmFile()
{
    if (!m_player)
        return;
    m_player->stop();
    m_player->setSource(QUrl());
}

bool AlarmSoundOutput::playAlarmFile()
{
    const QString path = FileLookup::resolve(m_folder, kAlarmFile);
    if (!QFileInfo(path).isFile())
        return false;
    if (!m_player)
        return true;
    const QUrl url = QUrl::fromLocalFile(path);
    // Every sounding tick starts the file from its beginning.
    m_player->stop();
    if (m_player->source() != url)
        m_player->setSource(url);
    m_player->play();
    return true;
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
    if (!m_panel)
        return;
    QPalette palette = m_panel->palette();
    palette.setColor(
        QPalette::Window, colour == AlarmSounder::PanelColour::Red ? QColor(255, 0, 0) : QColor(255, 255, 0));
    m_panel->setPalette(palette);
}
