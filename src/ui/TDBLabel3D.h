#pragma once
// The station's own label: the text drawn with a one-pixel relief, raised or
// lowered, in the light and dark edge colours of the palette, as the login
// dialog, the about box and the main window's last-transaction line show it.
// It can also show a field of a table: given a table and a field name, its
// caption follows the table's current row each time DataChange() is called
// (the engine does not tell when a cursor moves, so whoever moves it calls).
//
// It is a QLabel, so the language engine translates it like any label; the
// text is plain text, always word-wrapped, tabs expanded.

#include <QLabel>

class DbfTable;

class TDBLabel3D : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(TTextStyle TextStyle READ TextStyle WRITE setTextStyle)
    Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)
    Q_PROPERTY(bool ShowAccelChar READ ShowAccelChar WRITE setShowAccelChar)
    Q_PROPERTY(QString DataField READ DataField WRITE setDataField)
public:
    enum TTextStyle { tsNone, tsRaised, tsLowered };
    Q_ENUM(TTextStyle)

    explicit TDBLabel3D(QWidget *parent = nullptr);
    TDBLabel3D(const QString &text, QWidget *parent = nullptr);

    TTextStyle TextStyle() const { return m_textStyle; }
    void setTextStyle(TTextStyle style);
    // A transparent label leaves its background unpainted.
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool transparent);
    // "&x" draws an underlined x; otherwise the ampersand is drawn as it is.
    bool ShowAccelChar() const { return m_showAccelChar; }
    void setShowAccelChar(bool show);

    // The linked table (not owned; nullptr unlinks) and the name of its field.
    DbfTable *DataSource() const { return m_dataSource; }
    void setDataSource(DbfTable *table);
    const QString &DataField() const { return m_dataField; }
    void setDataField(const QString &name);

    // An empty caption takes the room of one blank.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    // The linked table's current row changed: the caption becomes the
    // field's text, or empty when no field of an open table with a current
    // row is linked. Does nothing without a table.
    void DataChange();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int textFlags() const;

    TTextStyle m_textStyle = tsLowered;
    bool m_transparent = false;
    bool m_showAccelChar = true;
    DbfTable *m_dataSource = nullptr;
    QString m_dataField;
};
