#pragma once
// RecordWriter: puts the fields of one setting record together, each to its
// exact width, and keeps the first field that did not fit. Used by the
// setting record builders only.

#include "comm/download/SettingRecords.h"

#include <QString>

// Not blank and nothing but the digits 0-9.
bool isDigitsOnly(const QString &text);
// The value of a digit-only text; texts too long for a 64-bit value saturate.
qint64 digitValue(const QString &text);
// A time zone taken from a text field: its value when it holds digits only, else 0.
qint64 zoneValue(const QString &text);
// hhmm a time of day: hours 0-23, minutes 0-59.
bool isTimeOfDay(qint64 hhmm);
// "1" when the text is exactly "Y", else "0".
QString yesNo(const QString &text);

class RecordWriter
{
public:
    // A number to width digits, filled on the left with "0".
    void number(const QString &field, qint64 value, int width);
    // A field read as a number: blank or anything but digits does not fit.
    void numberOf(const QString &field, const QString &text, int width);
    // A number kept as text (a PIN): blank gives zeros, anything but digits does not fit.
    void digits(const QString &field, const QString &text, int width);
    // A time of day "HHMM" (a controller takes no 2500 or 1275 for one).
    void timeOfDay(const QString &field, qint64 hhmm);
    // A text to width, filled on the right with blanks.
    void text(const QString &field, const QString &text, int width);
    // Characters that are always right.
    void raw(const QString &characters) { m_record += characters; }
    void fail(const QString &field, const QString &value, const QString &why);

    bool failed() const { return !m_error.isEmpty(); }
    RecordResult result() const;

private:
    QString m_record;
    QString m_error;
};

// A step of the download dialog with no data.
DownloadStep bareStep(DownloadOp operation);
// Adds a good record as a line, or its error.
void addRecord(SettingDownload &download, DownloadStep &step, const SettingTarget &target, const RecordResult &r);
// The value of a bus or unit field, -1 when it is not a number.
int addressValue(const QString &text);
bool isOnController(const SettingRow &row, const SettingTarget &target, const QString &unitField);
