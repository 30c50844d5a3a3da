#pragma once
// The online printing switch of the top panel: spbNotOnPrint (tag 0) shows
// while printing is off and turns it on, spbOnPrint (tag 1) shows while it is
// on and turns it off. Turning it on resets the printer, records "Sh" with
// the logged-in user's ID and turns printing on; the live intake takes "Sh"
// later, so it is the first line printed. Turning it off records "Si" and
// turns printing off at once, so "Si" is not printed. Every run starts with
// printing off (the printer driver's own start state).

#include <QObject>
#include <QPointer>

class QToolButton;
class Station;

class OnlinePrintingSwitch : public QObject
{
    Q_OBJECT
public:
    // The station's communication object is reached only when the switch is used:
    // the main window, and with it the switch, is made before it.
    OnlinePrintingSwitch(Station &station, QToolButton *notOnPrint, QToolButton *onPrint);

    // The clicked button's tag decides: 0 switches printing on, else off.
    void spbNotOnPrintClick(QToolButton *clicked);
    // Applies the state the buttons show.
    void SetOnlinePrinting();

private:
    Station &m_station;
    QPointer<QToolButton> m_notOnPrint;
    QPointer<QToolButton> m_onPrint;
};
