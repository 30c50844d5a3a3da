/*
 * Asks for a year and a month in two spin boxes and ends through the accept and reject of QDialog.
 * The constructor installs the dialog as event filter on both boxes, so their events pass through
 * eventFilter before the boxes handle them. The filter limits which keys get through and hands a
 * box that loses focus to YYExit, which fills in a blank one.
 */
#include "attendance/forms/TRequestMonthForm.h"

#include "ui/ApplyLanguage.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TRequestMonthForm::TRequestMonthForm(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("TRequestMonthForm"));
    setWindowTitle(QStringLiteral("Date Setting"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    m_yy = new QSpinBox(this);
    m_yy->setObjectName(QStringLiteral("YY"));
    m_yy->setRange(1900, 2099);
    m_mm = new QSpinBox(this);
    m_mm->setObjectName(QStringLiteral("MM"));
    m_mm->setRange(1, 12);
    for (QSpinBox *box : { m_yy, m_mm }) {
        box->installEventFilter(this);
        if (QLineEdit *edit = box->findChild<QLineEdit *>())
            edit->setMaxLength(box == m_yy ? 4 : 2);
    }
    row->addWidget(new QLabel(QStringLiteral("Year"), this));
    row->addWidget(m_yy);
    row->addWidget(new QLabel(QStringLiteral("/"), this));
    row->addWidget(new QLabel(QStringLiteral("Month"), this));
    row->addWidget(m_mm);
    layout->addLayout(row);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TRequestMonthForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ApplyLanguage(this);
}

bool TRequestMonthForm::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QSpinBox *>(watched);
    if (box && event->type() == QEvent::KeyPress) {
        // Returning true swallows the key: digits, Enter and Escape pressed in a box reach neither
        // the box nor the dialog behind it. The two Tab keys must pass, or the keyboard could not
        // leave the box.
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The value changes through the arrows only.
        if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Tab && key != Qt::Key_Backtab)
            return true;
    }
    // The filter runs before the box handles the loss of focus itself, so a blank text is still
    // blank here. The event then goes on to the box.
    if (box && event->type() == QEvent::FocusOut)
        YYExit(box);
    return QDialog::eventFilter(watched, event);
}

void TRequestMonthForm::YYExit(QSpinBox *box)
{
    if (box && box->text().trimmed().isEmpty())
        box->setValue(2003);
}
