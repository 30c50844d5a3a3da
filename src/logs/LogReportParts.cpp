/*
 * Builds the parts that the day file report forms put together: the time boxes, the progress panel
 * and the layout around them. The widgets are owned through Qt parents, so the TimeWindowGroup
 * struct is only a set of pointers and may be copied freely while the form lives.
 */
#include "logs/LogReportParts.h"

#include "store/MessageService.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QSpinBox *spin(QWidget *parent, const char *name, int max, int value)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(0, max);
    s->setValue(value);
    return s;
}

} // namespace

void TimeWindowGroup::restoreBlank(QSpinBox *box, QWidget *owner) const
{
    // The text is tested, not the value, because a spin box has a number even while its text is
    // blank.
    if (!box->text().trimmed().isEmpty())
        return;
    ShowError(QStringLiteral("Invalid blank data entry!"), owner);
    // These values must match those MakeTimeWindowGroup() starts with: a blank To hour gives 23, a
    // blank To minute 59, either From box 0.
    box->setValue(box == ehh ? 23 : box == emm ? 59 : 0);
    if (auto *line = box->findChild<QLineEdit *>(); line && line->text().trimmed().isEmpty())
        line->setText(QString::number(box->value())); // setValue of the same value leaves the text
}

TimeWindowGroup MakeTimeWindowGroup(QWidget *owner)
{
    TimeWindowGroup g;
    g.group = new QGroupBox(QStringLiteral("Time"), owner);
    g.shh = spin(g.group, "SHH", 23, 0);
    g.smm = spin(g.group, "SMM", 59, 0);
    g.ehh = spin(g.group, "EHH", 23, 23);
    g.emm = spin(g.group, "EMM", 59, 59);
    auto *layout = new QGridLayout(g.group);
    layout->addWidget(new QLabel(QStringLiteral("Hour"), g.group), 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Minute"), g.group), 0, 2);
    layout->addWidget(new QLabel(QStringLiteral("From"), g.group), 1, 0);
    layout->addWidget(g.shh, 1, 1);
    layout->addWidget(g.smm, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("To"), g.group), 2, 0);
    layout->addWidget(g.ehh, 2, 1);
    layout->addWidget(g.emm, 2, 2);
    // The lambda keeps its own copy of g, since the local one is gone when a box is left. With
    // owner as the context, the connection ends when the form does.
    for (QSpinBox *box : { g.shh, g.smm, g.ehh, g.emm })
        QObject::connect(box, &QSpinBox::editingFinished, owner, [g, box, owner] { g.restoreBlank(box, owner); });
    return g;
}

// Hands the label back through line, for the caller to change its text. The panel stays hidden
// until the form shows it.
QWidget *MakeReportProgress(QWidget *owner, QLabel *&line)
{
    auto *panel = new QWidget(owner);
    panel->setObjectName(QStringLiteral("ProgressBar"));
    line = new QLabel(QStringLiteral("Generating Report ..."), panel);
    line->setObjectName(QStringLiteral("lblProgress"));
    (new QVBoxLayout(panel))->addWidget(line);
    panel->hide();
    return panel;
}

void LayOutReportForm(
    QDialog *form, QWidget *location, QWidget *time, QWidget *criteria, QLayout *buttons, QWidget *progress)
{
    auto *right = new QVBoxLayout;
    right->addWidget(time);
    right->addWidget(criteria);
    auto *top = new QHBoxLayout;
    // The stretch of 1 gives the extra width of a widened window to the file list.
    top->addWidget(location, 1);
    top->addLayout(right);
    auto *layout = new QVBoxLayout(form);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addWidget(progress);
}
