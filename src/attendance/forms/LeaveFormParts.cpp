/*
 * Builds the small widgets that the leave forms have in common and fills a set of them from one
 * leave record. The makers set object names, captions and frames and leave placing the widgets to
 * the caller. Showing a row goes one way, from the table's current record to the boxes; nothing
 * here writes back or moves the table.
 */
#include "attendance/forms/LeaveFormParts.h"

#include "dbase/DbfTable.h"
#include "store/TextUtils.h"
#include "store/Translate.h"
#include "ui/WrapRow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace LeaveForms {

QPushButton *makeButton(QWidget *parent, const char *name, const char *text)
{
    auto *button = new QPushButton(QLatin1String(text), parent);
    button->setObjectName(QLatin1String(name));
    // In a QDialog push buttons are auto-default, and Enter in a field could then press one.
    button->setAutoDefault(false);
    button->setProperty("tag", 0);
    return button;
}

int tagOf(const QWidget *widget)
{
    // A widget without the property gives 0, the same as a new button.
    return widget->property("tag").toInt();
}

void setButton(QPushButton *button, const char *text, int tag)
{
    button->setText(Translate(QLatin1String(text)));
    button->setProperty("tag", tag);
}

QString dayMonthYear(const QString &date)
{
    // Cuts by position without checking: "2024/03/07" gives "07/03/2024", and an empty text gives
    // "//".
    return date.mid(8, 2) + u'/' + date.mid(5, 2) + u'/' + date.left(4);
}

QString fieldText(DbfTable &table, const char *field)
{
    return table.fieldByName(QLatin1String(field)).asString();
}

QFrame *makeTopBar(QWidget *owner, QHBoxLayout *&bar)
{
    auto *top = new QFrame(owner);
    top->setObjectName(QStringLiteral("pnlTopBar"));
    top->setFrameShape(QFrame::Panel);
    // The navigator, added to the bar's own layout after the buttons, goes
    // under them where the window is too narrow for both.
    auto *row = new WrapRow(top);
    row->setLastAtRightEnd(true);
    auto *buttons = new QWidget(top);
    buttons->setObjectName(QStringLiteral("pnlOperBar"));
    // Handed back through the reference for the caller's buttons; it is the layout of the inner
    // widget, while top->layout() is the wrapping row.
    bar = new QHBoxLayout(buttons);
    bar->setContentsMargins(0, 0, 0, 0);
    row->addWidget(buttons);
    return top;
}

QLabel *makePanel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    return label;
}

QComboBox *makePaidBox(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("cmbPaidM"));
    box->addItems({ QStringLiteral("No"), QStringLiteral("Yes") });
    return box;
}

QComboBox *makeDayBox(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("cmbDayM"));
    box->addItems({ QStringLiteral("Half Day"), QStringLiteral("Full Day") });
    return box;
}

namespace {

// Tries each kind of widget in turn; a widget of another kind is left as it is, without a message.
void setText(QWidget *box, const QString &text)
{
    if (auto *label = qobject_cast<QLabel *>(box))
        label->setText(text);
    else if (auto *edit = qobject_cast<QLineEdit *>(box))
        edit->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(box))
        button->setText(text);
}

} // namespace

void showLeaveRow(DbfTable &leave, const LeaveRowBoxes &boxes)
{
    // Collects what could not be read as a date, so that the operator is told once, after the
    // other boxes are filled.
    QStringList unreadable;
    boxes.date->setDate(ShownYMDDate(fieldText(leave, "T_DATE"), QStringLiteral("Leave Aplication Date"), unreadable));
    const QString none = QStringLiteral("N/A");
    const QString type = fieldText(leave, "T_TYPE");
    setText(boxes.type, type == none ? Translate(none) : type);
    // Only "Y" counts as yes here and in the two boxes below; a blank or any other text shows as
    // no or half day.
    boxes.annual->setText(
        Translate(fieldText(leave, "T_ISANN") == u"Y" ? QStringLiteral("Yes") : QStringLiteral("No")));
    boxes.paid->setCurrentIndex(fieldText(leave, "T_PAID") == u"Y" ? 1 : 0);
    boxes.day->setCurrentIndex(fieldText(leave, "T_FULL") == u"Y" ? 1 : 0);
    setText(boxes.remark, fieldText(leave, "T_REMARK"));
    setText(boxes.clinic, fieldText(leave, "T_PANELDOC"));
    // Fifteen significant digits without trailing zeros: 12.50 shows as "12.5".
    setText(boxes.fee, QString::number(leave.fieldByName(QStringLiteral("T_EXP")).asFloat(), 'g', 15));
    TellUnreadableDates(unreadable, boxes.date->window());
}

} // namespace LeaveForms
