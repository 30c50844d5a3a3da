#pragma once
// Whether a file can be played as a wave sound (the alarm's ALARM.WAV): a
// RIFF wave with a sound format and at least one frame of sound in the file.
// The media player meets such a file in the background and may stop without
// a word (plain text, a file cut short after its header); looked at before
// it is played, a file that holds no sound can give way to another sound at
// once.

#include <QString>

// Why the file at path cannot be played ("it is not a wave file", "it holds
// no sound", ...); empty when it holds sound to play.
QString WaveFileProblem(const QString &path);
