/*
 * Lays out launcher buttons in columns, pages and groups, and opens a button's form when it is
 * clicked. Each add call places its widget by the current page, column and group, so the order of
 * the calls decides the layout. Each button's definition is kept in a list, from which showing the
 * menu sets the enabled states and a click finds its form.
 */
#include "kit/LauncherMenu.h"

#include "store/Globals.h"
#include "store/MessageService.h"
#include "ui/StationIcons.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <memory>

LauncherMenu::LauncherMenu(const QString &caption, QWidget *owner)
    : PromptDialog(owner)
{
    setWindowTitle(caption);
    m_layout = new QVBoxLayout(this);
    m_place = this;
    m_columns = new QHBoxLayout;
    m_layout->addLayout(m_columns);
    startColumn();
}

// Needs m_columns to be set already, since the new column is added to it; the count restarts with
// the column.
void LauncherMenu::startColumn()
{
    m_column = new QVBoxLayout;
    m_column->setAlignment(Qt::AlignTop);
    m_columns->addLayout(m_column);
    m_columnButtons = 0;
}

QWidget *LauncherMenu::addPage(const QString &objectName, const QString &title)
{
    if (!m_pages) {
        m_pages = new QTabWidget(this);
        m_pages->setObjectName(QStringLiteral("pgcPages"));
        m_layout->addWidget(m_pages);
    }
    auto *page = new QWidget(m_pages);
    page->setObjectName(objectName);
    m_pages->addTab(page, title);
    m_place = page;
    m_columns = new QHBoxLayout(page);
    // Without this the page's first buttons would still go into the last group of the page before.
    m_group = nullptr;
    startColumn();
    return page;
}

QGroupBox *LauncherMenu::addGroup(const QString &objectName, const QString &title)
{
    m_group = new QGroupBox(title, m_place);
    m_group->setObjectName(objectName);
    // Constructed on the group, the layout installs itself there; addButton() reaches it through
    // the group's layout().
    new QVBoxLayout(m_group);
    m_groupButtons = 0;
    if (m_columnButtons >= RowsPerColumn)
        startColumn();
    m_column->addWidget(m_group);
    return m_group;
}

QToolButton *LauncherMenu::addButton(const LauncherButton &def)
{
    // With 5 buttons above a group of 3 the column is full, so the group's fourth button moves the
    // whole group to a new column, which then counts 3 and, with this button, 4. A group that
    // already fills its column alone stays and grows past the limit, as moving it would gain
    // nothing.
    if (m_columnButtons >= RowsPerColumn) {
        // A group goes on whole in the next column, unless it fills one alone.
        const bool groupAlone = m_group && m_groupButtons == m_columnButtons;
        if (!groupAlone) {
            if (m_group)
                m_column->removeWidget(m_group);
            startColumn();
            if (m_group) {
                m_column->addWidget(m_group);
                m_columnButtons = m_groupButtons;
            }
        }
    }
    auto *button = new QToolButton(m_group ? static_cast<QWidget *>(m_group) : m_place);
    button->setObjectName(def.name);
    button->setText(def.caption);
    button->setIcon(StationIcon(def.name));
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setMinimumSize(220, 48);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (m_group) {
        m_group->layout()->addWidget(button);
        ++m_groupButtons;
    } else {
        m_column->addWidget(button);
    }
    ++m_columnButtons;
    const int index = int(m_entries.size());
    m_entries.append({ def, button });
    // The index is captured, not the entry's address, because a growing list may move its entries;
    // entries are only appended, so it stays right.
    connect(button, &QToolButton::clicked, this, [this, index] { launch(index); });
    return button;
}

QToolButton *LauncherMenu::button(const QString &name) const
{
    for (const Entry &e : m_entries)
        if (e.def.name == name)
            return e.button;
    return nullptr;
}

void LauncherMenu::FormShow()
{
    PromptDialog::FormShow();
    FormActivate();
}

void LauncherMenu::FormActivate()
{
    for (const Entry &e : std::as_const(m_entries))
        e.button->setEnabled(RightGranted(ItemRight(e.def.main, e.def.sub, e.def.index)));
}

// An opener takes precedence over a factory when both are set. A made form is freed at the end of
// its block, also when exec() throws, so it is gone before the error box and afterClose.
void LauncherMenu::launch(int index)
{
    if (index < 0 || index >= m_entries.size())
        return;
    // A copy: the form may be anything, the entry stays as it was.
    const LauncherButton def = m_entries.at(index).def;
    try {
        if (def.open) {
            def.open(this);
        } else if (def.make) {
            const std::unique_ptr<QDialog> form(def.make(this));
            if (form)
                form->exec();
        }
    } catch (const std::exception &e) {
        ShowError(QString::fromLocal8Bit(e.what()), this);
    }
    if (def.afterClose)
        def.afterClose();
}
