#pragma once
// The three-digit number that keys a numbered setting (time sets and time
// zones, door and floor access levels, floor zones, interlock groups): one
// rule for all of them, so that a number is never read one way by one form
// and another way by the next.
//
// The edit has three digit places, "_" standing for a place not typed, and
// takes digits only. The number is read from what the edit shows, blanks
// included: places left blank at either end are dropped and the rest is
// padded on the left with "0" to three digits ("7__" and "__7" are "007"),
// but a blank between two digits ("1_5") makes it no number, which Save (and
// leaving the edit, where the form checks it there) refuses with "Invalid
// data entry!" rather than take it as "015".

#include <QObject>
#include <QString>

class QLineEdit;
class QWidget;

class NumberKey : public QObject
{
    Q_OBJECT
public:
    struct Rule
    {
        // The number a new row is offered with.
        QString offered = QStringLiteral("002");
        // The numbers a new row may take.
        int low = 2;
        int high = 255;
        // Leaving the edit with no number, or with one of exitLimit or more,
        // shows "Invalid data entry!" and the offered number again, and the
        // focus goes back to the edit; 0: leaving the edit checks nothing.
        int exitLimit = 0;
    };

    // Sets the edit up (mask, offered number, digits only) and watches it;
    // its boxes are shown over owner. The key is a child of the edit.
    NumberKey(QLineEdit *edit, Rule rule, QWidget *owner);

    // The number of a text the edit shows, padded to three digits; a text
    // that is no number (a blank between digits) comes back as it is.
    static QString Padded(const QString &shown);
    // The integer of a padded number; -1 when it is no number.
    static int NumberOf(const QString &padded);
    // A stored key of the fixed rows "000" and "001" (a blank counting as "0").
    static bool IsFixedKey(const QString &stored);

    QLineEdit *edit() const { return m_edit; }
    const Rule &rule() const { return m_rule; }
    // The edit's number as Save looks it up and stores it.
    QString key() const;
    // A new row may take the key.
    bool inRange(const QString &key) const;
    // The edit shows the offered number.
    void offer();
    // Leaving the edit: pads the number, or refuses it by the rule's exit limit.
    void exit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_edit;
    Rule m_rule;
    QWidget *m_owner;
    bool m_inExit = false;
};
