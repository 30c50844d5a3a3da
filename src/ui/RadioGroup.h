#pragma once
// A group box of radio buttons of which one is chosen, the station's radio
// group: items by index, the chosen item's index (-1 for none) and a signal
// when the operator chooses an item. Its buttons are plain QRadioButtons
// (named <group>_<index>), so the language engine translates them as buttons.

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;

class RadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    explicit RadioGroup(const QString &caption, QWidget *parent = nullptr);

    // Replaces the items; none is chosen afterwards.
    void setItems(const QStringList &items);
    QStringList items() const;
    int count() const;
    // Laid out row by row in this many columns (1 unless set).
    void setColumns(int columns);

    int itemIndex() const;
    // Chooses an item without sending clicked(); -1 chooses none.
    void setItemIndex(int index);

signals:
    // The operator chose item index (also when it was chosen already).
    void clicked(int index);

private:
    void relayout();

    QButtonGroup *m_buttons;
    QGridLayout *m_layout;
    int m_columns = 1;
};
