/*
 * Builds a row of record buttons and connects them to the table behind a grid. AddMoveButtons
 * knows no table: each button hands a pointer to a DbfTable method to the caller's function.
 * TableNavigator supplies such a function, which applies the move to the grid's table, then lets
 * the grid follow and notifies the form.
 */
#include "kit/TableNavigator.h"

#include "dbase/DbfError.h"
#include "dbase/DbfTable.h"
#include "store/MessageService.h"
#include "ui/TableGrid.h"

#include <QHBoxLayout>
#include <QToolButton>

#include <utility>

QHBoxLayout *AddMoveButtons(
    QWidget *navigator, bool withRefresh, const std::function<void(void (DbfTable::*)())> &pressed)
{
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
    // The null move marks Refresh, so this test drops that button alone.
    for (const auto &m : kMoves) {
        if (!m.move && !withRefresh)
            continue;
        auto *button = new QToolButton(navigator);
        button->setObjectName(QLatin1String(m.name));
        button->setToolTip(QLatin1String(m.hint));
        button->setAutoRaise(true);
        // The caption is the object name without its first two letters: nbFirst gives First.
        button->setText(QLatin1String(m.name).mid(2));
        moves->addWidget(button);
        const auto move = m.move;
        // The function and the move are captured by value, since both the array and the caller's
        // argument may be gone when a click comes. The navigator as context ends the connection
        // with it.
        QObject::connect(button, &QToolButton::clicked, navigator, [pressed, move] { pressed(move); });
    }
    return moves;
}

TableNavigator::TableNavigator(QWidget *parent, const QString &name, TableGrid *grid, std::function<void()> moved)
    : QWidget(parent)
    , m_grid(grid)
    , m_moved(std::move(moved))
{
    setObjectName(name);
    AddMoveButtons(this, true, [this](void (DbfTable::*move)()) {
        // Looked up at each press, so a grid given later through setGrid takes effect without
        // connecting again.
        DbfTable *t = m_grid ? m_grid->table() : nullptr;
        if (!t || !t->isOpen())
            return;
        try {
            if (move)
                (t->*move)();
            else
                m_grid->reload();
        } catch (const DbfError &error) {
            ShowError(error.message(), m_grid);
        }
        // Also reached after a table error, so the grid and the form still follow the row the
        // table is on.
        m_grid->followTable();
        if (m_moved)
            m_moved();
    });
}

void TableNavigator::setGrid(TableGrid *grid, std::function<void()> moved)
{
    m_grid = grid;
    m_moved = std::move(moved);
}
