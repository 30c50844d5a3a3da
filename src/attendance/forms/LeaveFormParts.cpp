#include "attendance/forms/LeaveFormParts.h"

#include "store/Translate.h"

#include <QPushButton>

namespace LeaveForms {

QPushButton *makeButton(QWidget *parent, const char *name, const char *text)
{
    auto *button = new QPushButton(QLatin1String(text), parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    button->setProperty("tag", 0);
    return button;
}

int tagOf(const QWidget *widget)
{
    return widget->property("tag").toInt();
}

void setButton(QPushButton *button, const char *text, int tag)
{
    button->setText(Translate(QLatin1String(text)));
    button->setProperty("tag", tag);
}

QString dayMonthYear(const QString &date)
{
    return date.mid(8, 2) + u'/' + date.mid(5, 2) + u'/' + date.left(4);
}

} // namespace LeaveForms
