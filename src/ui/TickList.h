#pragma once
// The left side of the forms that send a command to what the operator ticks:
// a heading, the names with a tick box each, and the "Select All" No/Yes
// choice under them, which ticks or clears every name.

#include <QFrame>
#include <QList>
#include <QStringList>

class QLabel;
class QListWidget;
class RadioGroup;

class TickList : public QFrame
{
    Q_OBJECT
public:
    // heading: its caption; headingName, listName: the objectNames of the
    // heading and of the list (the choice is "rdgSelectAll").
    TickList(const QString &heading, const QString &headingName, const QString &listName, QWidget *parent);

    QLabel *heading() const { return m_heading; }
    QListWidget *list() const { return m_list; }
    RadioGroup *selectAll() const { return m_selectAll; }

    // names in the order given, none ticked, the first current.
    void setNames(const QStringList &names);
    // The one name, ticked, with the list and the choice locked.
    void setSingle(const QString &name);
    // Ticks every name, or clears every tick.
    void tickAll(bool ticked);
    // What the Select All choice says, to every name.
    void applySelectAll();

    // Every name in list order with its tick, as {text, ticked} of Item.
    template<class Item> QList<Item> items() const
    {
        QList<Item> list;
        for (int i = 0; i < count(); ++i)
            list.append({ text(i), ticked(i) });
        return list;
    }

private:
    int count() const;
    QString text(int row) const;
    bool ticked(int row) const;
    void addName(const QString &name, bool ticked);

    QLabel *m_heading;
    QListWidget *m_list;
    RadioGroup *m_selectAll;
};
