#include "attendance/forms/LeaveFormParts.h"

#include "dbase/DbfTable.h"
#include "store/MessageService.h"
#include "store/Translate.h"
#include "ui/TableGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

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

QWidget *makeNavigator(QWidget *parent, const char *name, TableGrid *grid, std::function<void()> moved)
{
    auto *navigator = new QWidget(parent);
    navigator->setObjectName(QLatin1String(name));
    auto *moves = new QHBoxLayout(navigator);
    moves->setContentsMargins(0, 0, 0, 0);
    moves->setSpacing(0);
    const struct
    {
        const char *name;
        const char *hint;
        void (DbfTable::*move)();
    } kMoves[] = {
        { "nbFirst", "First record", &DbfTable::first },
        { "nbPrior", "Prior record", &DbfTable::prior },
        { "nbNext", "Next record", &DbfTable::next },
        { "nbLast", "Last record", &DbfTable::last },
        { "nbRefresh", "Refresh data", nullptr },
    };
    for (const auto &m : kMoves) {
        auto *button = new QToolButton(navigator);
        button->setObjectName(QLatin1String(m.name));
        button->setToolTip(QLatin1String(m.hint));
        button->setAutoRaise(true);
        button->setText(QLatin1String(m.name).mid(2));
        moves->addWidget(button);
        const auto move = m.move;
        QObject::connect(button, &QToolButton::clicked, navigator, [grid, move, moved] {
            DbfTable *t = grid->table();
            if (!t || !t->isOpen())
                return;
            try {
                if (move)
                    (t->*move)();
                else
                    grid->reload();
            } catch (const DbfError &error) {
                ShowError(error.message(), grid);
            }
            grid->followTable();
            if (moved)
                moved();
        });
    }
    return navigator;
}

QString dayMonthYear(const QString &date)
{
    return date.mid(8, 2) + u'/' + date.mid(5, 2) + u'/' + date.left(4);
}

} // namespace LeaveForms
