/*
 * Moves values between widgets and texts keyed by field name. The methods that make a control pass
 * it through bind to add, which fills a list of field and control pairs and a second list of the
 * editable ones. show and collect walk the first list through setText and text, which must agree
 * on each widget's text form; setEditing walks the second. Only plain pointers are kept, so the
 * controls must outlive these calls.
 */
#include "ui/FieldControls.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {
// Shared by text, setText and date, so that a date collected as text parses back.
const QString kDateFormat = QStringLiteral("yyyy/MM/dd");
}

// The first cast that fits decides; a null pointer or another kind of widget gives an empty text.
QString FieldControls::text(const QWidget *w)
{
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    if (auto *p = qobject_cast<const QPlainTextEdit *>(w))
        return p->toPlainText();
    if (auto *d = qobject_cast<const QDateEdit *>(w))
        return d->date().toString(kDateFormat);
    if (auto *s = qobject_cast<const QSpinBox *>(w))
        return QString::number(s->value());
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return QString::number(c->currentIndex());
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    return {};
}

void FieldControls::setText(QWidget *w, const QString &text)
{
    // A list at index 2 is read as "2" and set back from it; text that is no number counts as 0,
    // the first item.
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(text);
    else if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        p->setPlainText(text);
    else if (auto *d = qobject_cast<QDateEdit *>(w))
        d->setDate(QDate::fromString(text, kDateFormat));
    else if (auto *s = qobject_cast<QSpinBox *>(w))
        s->setValue(text.toInt());
    else if (auto *c = qobject_cast<QComboBox *>(w))
        c->setCurrentIndex(text.toInt());
    else if (auto *b = qobject_cast<QAbstractButton *>(w))
        b->setText(text);
    else if (auto *l = qobject_cast<QLabel *>(w))
        l->setText(text);
}

void FieldControls::add(const char *field, QWidget *control, const char *name, bool editable)
{
    control->setObjectName(QLatin1String(name));
    m_bound.append({ QLatin1String(field), control });
    if (editable)
        m_editable.append(control);
}

QLineEdit *FieldControls::edit(QWidget *parent, const char *name, const char *field, int maxLength)
{
    auto *e = bind(field, new QLineEdit(parent), name);
    e->setMaxLength(maxLength);
    return e;
}

QComboBox *FieldControls::list(QWidget *parent, const char *name, const char *field, const QStringList &items)
{
    auto *box = bind(field, new QComboBox(parent), name);
    box->addItems(items);
    return box;
}

QDateEdit *FieldControls::date(QWidget *parent, const char *name, const char *field)
{
    auto *d = bind(field, new QDateEdit(parent), name);
    d->setDisplayFormat(kDateFormat);
    d->setCalendarPopup(true);
    return d;
}

QSpinBox *FieldControls::number(QWidget *parent, const char *name, const char *field, int most)
{
    auto *s = bind(field, new QSpinBox(parent), name);
    // A new QSpinBox stops at 99, so without this a shown 250 would be cut to 99.
    s->setRange(0, most);
    return s;
}

void FieldControls::show(const QMap<QString, QString> &texts, const QStringList &only) const
{
    for (const auto &[field, control] : m_bound)
        if (only.isEmpty() || only.contains(field))
            setText(control, texts.value(field));
}

QMap<QString, QString> FieldControls::collect() const
{
    QMap<QString, QString> texts;
    // A control on a page not turned to still counts, as isHidden ignores hidden parents. A hidden
    // one leaves no key at all.
    for (const auto &[field, control] : m_bound)
        if (!control->isHidden())
            texts.insert(field, text(control));
    return texts;
}

void FieldControls::setEditing(bool editing) const
{
    // Edits become read-only rather than disabled, so their text can still be selected and copied.
    for (QWidget *w : m_editable) {
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->setReadOnly(!editing);
        else if (auto *p = qobject_cast<QPlainTextEdit *>(w))
            p->setReadOnly(!editing);
        else
            w->setEnabled(editing);
    }
}
