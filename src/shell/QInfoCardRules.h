#pragma once
// The rules of the card user quick setting (TfrmQInfoCard) that need no
// widget: how each field of the card row is shown and stored, the save of
// the row with what follows it (the fingerprint master count, the card
// holder entry), the finger ID check, the settings it reads, the rights of
// its Upload and the edit of the card's photo file. The dialog keeps only
// its controls and the wiring between them and these.

#include <QImage>
#include <QMap>
#include <QString>

class ShownRow;
class Station;
class StationTable;

// The fields of a card row as the dialog's controls hold them, by field name:
// a date as "yyyy/MM/dd" (a stored text that is no date: today), a Yes/No
// list as "1" (stored "Y") or "0", a number in digits (a stored text that is
// not all digits: "0"), the card type "0" (Card Only, only for a stored "0")
// or "1", leave days as LeaveDaysText gives them, other fields as stored.
using CardFieldTexts = QMap<QString, QString>;

// Every field the dialog shows, read from the row t stands on. Raises DbfError.
CardFieldTexts ShownCardFields(StationTable &t);

// Writes the fields of entered (texts as ShownCardFields gives them) into
// the row t is editing, each in its stored form: Yes/No lists "Y"/"N", the
// dual-card match number three digits, leave days as LeaveDaysText, address
// and phone trimmed. The card number is never written; the leave balance is
// the entitlement and the days brought forward less taken (the annual leave
// taken). A field not in entered keeps its value. Raises DbfError.
void WriteCardFields(StationTable &t, const CardFieldTexts &entered, double taken);

// Save of the card row t stands on: entered written (edit and post; with
// shown, only the fields entered changed from it, the others as the file
// holds them when posted), then
// the fingerprint master count follows what was stored, by the one card
// saved, and the communication object's card holder entry gets the card's
// name, job title and department (its last-use part kept). Raises DbfError,
// the row left in edit.
void SaveCardRow(Station &station, StationTable &t, const CardFieldTexts &entered, const ShownRow *shown = nullptr);

// The card other than ownCard that holds the finger ID id in t (every row in
// the table's order); empty when none. "00000" and a blank are no ID. t is
// put back on the row it stood on. Raises DbfError.
QString FingerIdHolder(StationTable &t, const QString &id, const QString &ownCard);

// What the system settings row says of the dialog: the captions of the two
// user-defined fields (blank: the field is hidden) and whether photos are shown.
struct QuickCardSettings
{
    QString user1;
    QString user2;
    bool photos = false;
};
// Read from param's first row (nothing from a closed or empty table). Raises DbfError.
QuickCardSettings ReadQuickCardSettings(StationTable &param);

// Whether the current user holds item right index (from 1) of the rights
// main, sub; an index past the rights is not held.
bool ItemGranted(Station &station, int main, int sub, int index);
// The rights the card update form's run visits, all held: what Upload needs.
bool CardUpdateGranted(Station &station);

// The card's photo as the dialog edits it: shown from a copy of the card's
// file, replaced by a picture the operator loads or removed by Reset. Save
// changes the file only by what the operator did: a photo that could not be
// shown stays as it is.
class QuickCardPhoto
{
public:
    const QImage &image() const { return m_image; }
    // The photo of card (none when it has no readable photo file).
    void show(Station &station, const QString &card);
    // Nothing shown.
    void clear();
    // The picture in path (a bitmap, JPEG or GIF file); false, the picture
    // shown kept, when it cannot be read.
    bool load(const QString &path);
    void reset();
    // The edit to card's photo file: a reset photo deleted, a loaded one
    // written as a bitmap. False when the bitmap could not be written.
    bool save(Station &station, const QString &card) const;

private:
    QImage m_image;
    bool m_reset = false;
    bool m_loaded = false;
};
