/*
 * Builds the card range row inside one group box, which is the parent of the widgets and of the
 * range helper, so they live and die together.
 */
#include "attendance/forms/CardSelectionGroup.h"

#include "ui/ReportSelection.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

CardSelectionGroup MakeCardSelectionGroup(QWidget *owner, const char *fromName, const char *toName)
{
    CardSelectionGroup s;
    s.group = new QGroupBox(QStringLiteral("Card Selection"), owner);
    auto *row = new QHBoxLayout(s.group);
    s.from = MakeCardBoundButton(s.group, fromName, 0, false);
    s.to = MakeCardBoundButton(s.group, toName, 1, true);
    s.all = new QCheckBox(QStringLiteral("Don't Care"), s.group);
    s.all->setObjectName(QStringLiteral("CardNoSelectAll"));
    s.all->setChecked(true);
    s.from->setEnabled(false);
    s.to->setEnabled(false);
    row->addWidget(new QLabel(QStringLiteral("From"), s.group));
    row->addWidget(s.from);
    row->addWidget(new QLabel(QStringLiteral("To"), s.group));
    row->addWidget(s.to);
    row->addWidget(s.all);

    // The lambda copies s because the local is gone when a click arrives. Only a user's click
    // fires this signal: code that calls setChecked must enable or disable the two buttons itself,
    // as the lines above do.
    QObject::connect(s.all, &QCheckBox::clicked, s.group, [s] {
        s.from->setEnabled(!s.all->isChecked());
        s.to->setEnabled(!s.all->isChecked());
    });
    // The finder lists through a view of its own: the card user table's
    // index is left as it was.
    auto *range = new ReportRange(ReportRange::CardNo, s.from, s.to, s.group);
    range->connectPicker(s.from, true);
    range->connectPicker(s.to, false);
    return s;
}
