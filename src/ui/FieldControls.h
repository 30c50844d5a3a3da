#pragma once
// The controls of a dialog over one table row, bound to the row's fields by
// name: each made with its objectName and kept with its field, its value
// taken as one text (a line or text edit, a push button or a label: its
// text; a date edit: "yyyy/MM/dd"; a spin box: its number; a list: its
// index), so that the row's fields are shown from and collected into a map of
// texts by field name. The editable ones are made writable (edits) or
// enabled (other controls) together.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <utility>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QSpinBox;
class QWidget;

class FieldControls
{
public:
    // A control's value as one text, and back.
    static QString text(const QWidget *control);
    static void setText(QWidget *control, const QString &text);

    // control, named name, bound to field; editable: made writable or
    // enabled by setEditing.
    template<class W> W *bind(const char *field, W *control, const char *name, bool editable = true)
    {
        add(field, control, name, editable);
        return control;
    }
    // An edit of at most maxLength characters.
    QLineEdit *edit(QWidget *parent, const char *name, const char *field, int maxLength);
    QComboBox *list(QWidget *parent, const char *name, const char *field, const QStringList &items);
    // A date edit showing "yyyy/MM/dd", with a drop-down calendar.
    QDateEdit *date(QWidget *parent, const char *name, const char *field);
    // A spin box from 0 to most.
    QSpinBox *number(QWidget *parent, const char *name, const char *field, int most);

    // The bound controls from texts by field (only the fields of only, when given).
    void show(const QMap<QString, QString> &texts, const QStringList &only = {}) const;
    // The texts of the bound controls that are not hidden.
    QMap<QString, QString> collect() const;
    void setEditing(bool editing) const;

private:
    void add(const char *field, QWidget *control, const char *name, bool editable);

    QList<std::pair<QString, QWidget *>> m_bound;
    QList<QWidget *> m_editable;
};
