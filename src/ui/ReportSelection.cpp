/*
 * Holds the From and To bounds of a report criterion in the widgets that show them and turns them
 * into a table condition. A picked card user goes through setPicked into the captions or edit
 * texts, and condition reads those texts back, so the widgets are the only store of the range.
 * Don't Care boxes and date pairs work by signal connections made once, when the form is built.
 */
#include "ui/ReportSelection.h"

#include "dbase/DbfCondition.h"
#include "store/TextUtils.h"
#include "ui/FormRegistry.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

QString boundText(const QWidget *holder)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(holder))
        return edit->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(holder))
        return button->text();
    return QString();
}

void setBoundText(QWidget *holder, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(holder))
        edit->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(holder))
        button->setText(text);
}

void applyDontCare(bool ticked, const QList<QPointer<QWidget>> &controls)
{
    // A control destroyed since the binding reads back as null here and is passed over.
    for (QWidget *control : controls) {
        if (!control)
            continue;
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            edit->setReadOnly(ticked);
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(control))
            spin->setReadOnly(ticked);
        else
            control->setEnabled(!ticked);
    }
}

} // namespace

QCheckBox *MakeDontCareBox(QWidget *parent, const char *name, int tag, bool checked)
{
    auto *box = new QCheckBox(QStringLiteral("Don't Care"), parent);
    box->setObjectName(QLatin1String(name));
    box->setProperty("tag", tag);
    box->setChecked(checked);
    return box;
}

void BindDontCare(QCheckBox *box, const QList<QWidget *> &controls)
{
    // The connection keeps its own copy of this list and may outlive a control, so guarded
    // pointers replace the plain ones.
    QList<QPointer<QWidget>> guarded;
    for (QWidget *control : controls)
        guarded.append(control);
    QObject::connect(box, &QCheckBox::toggled, box, [guarded](bool ticked) { applyDontCare(ticked, guarded); });
    applyDontCare(box->isChecked(), guarded);
}

QPushButton *MakeCardBoundButton(QWidget *parent, const char *name, int tag, bool upper)
{
    auto *button = new QPushButton(upper ? QStringLiteral("9999999999") : QStringLiteral("0000000000"), parent);
    button->setObjectName(QLatin1String(name));
    button->setProperty("tag", tag);
    return button;
}

QString SelectionDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy/MM/dd"));
}

void KeepDatesInOrder(QDateEdit *from, QDateEdit *to)
{
    // The fields swap only when From is later: with From 5 May and To 1 May they become 1 May and
    // 5 May. Signals are blocked meanwhile, because the first setDate would otherwise run this
    // same check on a half-swapped pair.
    const auto order = [from, to] {
        if (from->date() <= to->date())
            return;
        const QDate first = from->date();
        const QSignalBlocker blockFrom(from);
        const QSignalBlocker blockTo(to);
        from->setDate(to->date());
        to->setDate(first);
    };
    // Each connection has the other field as its context, so it ends when either field is
    // destroyed and the captured pointers stay valid.
    QObject::connect(from, &QDateEdit::dateChanged, to, order);
    QObject::connect(to, &QDateEdit::dateChanged, from, order);
}

ReportRange::ReportRange(Key key, QWidget *from, QWidget *to, QObject *parent)
    : QObject(parent)
    , m_key(key)
    , m_from(from)
    , m_to(to)
{ }

void ReportRange::connectPicker(QAbstractButton *button, bool isFrom)
{
    // The finder's owner is looked up at the click, so a button moved to another window after
    // connecting still gets the right one.
    connect(button, &QAbstractButton::clicked, this, [this, button, isFrom] { pick(button->window(), isFrom); });
}

bool ReportRange::pick(QWidget *owner, bool isFrom)
{
    const QString index = m_key == CardNo ? QStringLiteral("I_CARDNO") : QStringLiteral("I_STAFFN");
    PickedCardUser picked;
    // A finder left without a choice changes neither bound.
    if (!PickCardUser(owner, index, 0, picked))
        return false;
    setPicked(isFrom, m_key == CardNo ? picked.cardNo : picked.staffName);
    return true;
}

void ReportRange::setPicked(bool isFrom, const QString &value)
{
    if (isFrom) {
        setBoundText(m_from, value);
        setBoundText(m_to, value);
        return;
    }
    setBoundText(m_to, value);
    // From is kept aside before it is overwritten. With From "0000000100" and a picked To of
    // "0000000050", the bounds end as "0000000050" and "0000000100".
    const QString first = from();
    if (RangeTextsReversed(first, to())) {
        setBoundText(m_from, to());
        setBoundText(m_to, first);
    }
}

void ReportRange::setBounds(const QString &from, const QString &to)
{
    setBoundText(m_from, from);
    setBoundText(m_to, to);
}

QString ReportRange::from() const
{
    return boundText(m_from);
}

QString ReportRange::to() const
{
    return boundText(m_to);
}

DbfCondition ReportRange::condition(const QString &field) const
{
    return DbfCondition::greaterOrEqual(field, from()) && DbfCondition::lessOrEqual(field, to());
}
