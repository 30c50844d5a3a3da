#pragma once
// How the guard tour log's codes print (each text translated): the schedule
// "0" "Holiday", "1" "Sunday" to "7" "Saturday"; the status "0" "Absent", "1"
// "Checked", "2" "Early", "3" "Late"; a blank duress time "-N/A-". Any other
// code prints as stored. And the legend of the count columns.

#include <QString>
#include <QStringList>

QString ScheduleDayText(const QString &code);
QString CheckpointStatusText(const QString &code);
QString DuressTimeText(const QString &time);
// Untranslated: "A/B-Station Not-Checked, E/C-Early Station Checked," and the two lines after it.
QStringList GuardTourLegend();
