/*
 * Builds one row of interval panels with its button and converts between a panel's text and its
 * hour and minute, which the panel holds only as that text.
 */
#include "kit/IntervalRows.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

QLabel *makePanel(QWidget *parent, const QString &name, const char *colour)
{
    auto *panel = new QLabel(QStringLiteral("00:00"), parent);
    panel->setObjectName(name);
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setStyleSheet(QStringLiteral("QLabel { background: black; color: %1; }").arg(QLatin1String(colour)));
    return panel;
}

} // namespace

IntervalRow AddIntervalRow(QGridLayout *grid, int gridRow, QWidget *parent, int n, const QString &buttonName)
{
    IntervalRow row;
    row.start = makePanel(parent, QStringLiteral("pnlStart%1").arg(n), "lime");
    row.end = makePanel(parent, QStringLiteral("pnlEnd%1").arg(n), "aqua");
    row.modify = new QPushButton(QStringLiteral("..."), parent);
    row.modify->setObjectName(buttonName);
    row.modify->setToolTip(QStringLiteral("Modify Interval Set #%1").arg(n));
    row.modify->setProperty("tag", n);
    // A push button in a dialog is auto-default otherwise, and Enter could then press it.
    row.modify->setAutoDefault(false);
    grid->addWidget(new QLabel(QStringLiteral("Set #%1").arg(n), parent), gridRow, 0);
    grid->addWidget(row.start, gridRow, 1);
    grid->addWidget(row.end, gridRow, 2);
    grid->addWidget(row.modify, gridRow, 3);
    return row;
}

std::pair<int, int> PanelHourAndMinute(const QString &shown)
{
    // Blanks become "0" in place, which keeps the minutes at position 3: " 8:05" gives 8 and 5.
    // Digits that cannot be read give 0, with no sign of the failure.
    const QString text = QString(shown).replace(u' ', u'0');
    return { text.mid(0, 2).toInt(), text.mid(3, 2).toInt() };
}

QString PanelTime(int hour, int minute)
{
    // Pads but checks no range: 8 and 5 give "08:05", while 24 and 60 would come out as "24:60".
    return QString::asprintf("%02d:%02d", hour, minute);
}
