#pragma once
// The selection block every report option form of the station shares (card
// users, car park records, transaction logs):
//  - a "Don't Care" box per criterion, ticked at start; while it is ticked
//    the criterion's controls are off (MakeDontCareBox, BindDontCare);
//  - a card number range held by two buttons captioned "0000000000" and
//    "9999999999" (MakeCardBoundButton), and a card user name range held by
//    two edits or two buttons, both picked through the card user finder
//    (ReportRange): picking From sets both bounds, picking To sets its own
//    and swaps the two when they are out of order;
//  - dates compared as "yyyy/mm/dd" texts (SelectionDate), From and To kept
//    in order as soon as one passes the other (KeepDatesInOrder).
// Criteria compare texts: a range gives field >= From and field <= To, both
// bounds included, in byte order, values taken as written (quotes included).
//
//     auto *all = MakeDontCareBox(page, "chbSelAllCard", 1);
//     auto *cards = new ReportRange(ReportRange::CardNo, bbnFrCard, bbnToCard, this);
//     BindDontCare(all, { bbnFrCard, bbnToCard });
//     if (!all->isChecked()) where = where && cards->condition("T_CARDNO");

#include <QList>
#include <QObject>
#include <QString>

class DbfCondition;
class QAbstractButton;
class QCheckBox;
class QDate;
class QDateEdit;
class QPushButton;
class QWidget;

// A "Don't Care" box named name with property tag, ticked unless told.
QCheckBox *MakeDontCareBox(QWidget *parent, const char *name, int tag, bool checked = true);
// While box is ticked its controls are off: a line edit or spin box is made
// read-only, any other control disabled; unticking turns them back on. The
// controls follow the box's state at once.
void BindDontCare(QCheckBox *box, const QList<QWidget *> &controls);

// A card range button: caption "0000000000" (From) or "9999999999" (To).
QPushButton *MakeCardBoundButton(QWidget *parent, const char *name, int tag, bool upper);

// "yyyy/mm/dd", as tables store dates.
QString SelectionDate(const QDate &date);
// Whenever a change leaves from after to, the two dates change places.
void KeepDatesInOrder(QDateEdit *from, QDateEdit *to);

// A From/To pair filled through the card user finder (PickCardUser, every
// card user). The bounds are button captions or edit texts; each picker
// button given to connectPicker opens the finder.
class ReportRange : public QObject
{
    Q_OBJECT
public:
    // CardNo: the finder lists by "I_CARDNO" and gives T_CARDNO.
    // StaffName: it lists by "I_STAFFN" and gives T_STAFFN.
    enum Key { CardNo, StaffName };

    // from and to: QAbstractButton or QLineEdit. parent owns the range.
    ReportRange(Key key, QWidget *from, QWidget *to, QObject *parent);

    // button (the bound itself for a card button, or its "..." button) picks
    // the From bound when isFrom, else the To bound.
    void connectPicker(QAbstractButton *button, bool isFrom);
    // Opens the finder; on OK takes the picked value as setPicked does.
    bool pick(QWidget *owner, bool isFrom);
    // From: both bounds become value. To: the To bound becomes value and the
    // two are swapped when From is greater.
    void setPicked(bool isFrom, const QString &value);
    // Sets both bounds as they are, without ordering (a preset).
    void setBounds(const QString &from, const QString &to);

    QString from() const;
    QString to() const;
    // field >= From and field <= To.
    DbfCondition condition(const QString &field) const;

private:
    Key m_key;
    QWidget *m_from;
    QWidget *m_to;
};
