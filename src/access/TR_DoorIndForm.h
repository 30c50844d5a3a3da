#pragma once
// "Door Setting Report": the detail listing of the doors selected in the
// report options dialog ("List By" Detail). Each door is one block of label
// and value pairs, up to four to a line, in the order of the door form's
// pages, closed by a rule: name and controller, times, modes, emergency
// mode, anti-passback, PIN modes, interlocking, the ten local PINs,
// counter, alarm and fingerprint settings. Mode fields print as On or Off,
// the common PIN and attendance recording as Yes or No, the emergency mode
// by name ("N/A" for a code it does not know). The door's master PIN and
// password are never printed. Labels, headings and values print at one
// size, smaller where a value's word needs it.

#include "report/ListingReport.h"
#include "store/TableDataSource.h"

class DbfQuery;

class TR_DoorIndForm : public ListingReport
{
    Q_OBJECT
public:
    explicit TR_DoorIndForm(DbfQuery &qryWork, QObject *owner = nullptr);

    // The name of a stored emergency mode, untranslated.
    static QString EmergencyModeText(const QString &stored);

private:
    TableDataSource m_rows;
    QList<ReportTextItem *> m_values;
    QList<ReportTextItem *> m_labels; // and headings
};
