#pragma once
// The rows a report prints. A report walks its data set once from the first
// row to the end and reads field values as text (a sub-detail band walks its
// source once too, then goes back to each master's rows by their bookmarks);
// the store layer adapts a table or a select result to this, and reports of
// computed lists use the in-memory MemoryDataSource.

#include <QHash>
#include <QString>
#include <QStringList>

class ReportDataSource
{
public:
    virtual ~ReportDataSource() = default;

    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // The names of the fields every row has.
    virtual QStringList fieldNames() const = 0;
    // The value of a field of the current row as text (no trailing blanks);
    // an empty text for a field the row does not have. Names ignore case.
    virtual QString value(const QString &fieldName) const = 0;
    // The number of rows, or -1 when the source cannot tell without walking.
    virtual int recordCount() const { return -1; }
    // The name fieldNames() lists for the field that fieldName finds. A
    // table finds a field under a longer name than the ten characters it
    // stores ("T_DCMATCHNO" finds T_DCMATCHN), so a row kept for later must
    // be read by the name the table lists.
    virtual QString fieldKey(const QString &fieldName) const { return fieldName; }
    // A mark of the current row that moveTo() comes back to, so that a
    // report prints rows it passed without walking to them again; -1 for a
    // source that cannot go back (the report then walks from the first row).
    virtual qint64 bookmark() const { return -1; }
    // Makes the row bookmark() gave the current one; false, and the cursor
    // left where it was, when the source no longer holds that row.
    virtual bool moveTo(qint64 bookmark)
    {
        Q_UNUSED(bookmark);
        return false;
    }
};

// Where fieldName stands in names, case ignored; -1 when it is not there.
qsizetype ReportFieldIndex(const QStringList &names, const QString &fieldName);

// Rows held in memory under named fields, walked by their place: a source
// tells how many rows it holds and reads the field of the current one.
class IndexedDataSource : public ReportDataSource
{
public:
    explicit IndexedDataSource(const QStringList &fieldNames)
        : m_fieldNames(fieldNames)
    { }

    void first() override { m_row = 0; }
    void next() override
    {
        if (m_row < rowCount())
            ++m_row;
    }
    bool eof() const override { return m_row >= rowCount(); }
    QStringList fieldNames() const override { return m_fieldNames; }
    int recordCount() const override { return int(rowCount()); }
    qint64 bookmark() const override { return eof() ? -1 : m_row; }
    bool moveTo(qint64 bookmark) override
    {
        if (bookmark < 0 || bookmark >= rowCount())
            return false;
        m_row = bookmark;
        return true;
    }

protected:
    virtual qsizetype rowCount() const = 0;
    // The place of the current row.
    qsizetype row() const { return m_row; }
    // Where fieldName stands among the field names; -1 when it is not there.
    qsizetype fieldIndex(const QString &fieldName) const { return ReportFieldIndex(m_fieldNames, fieldName); }

private:
    QStringList m_fieldNames;
    qsizetype m_row = 0;
};

// The field values of one row, kept while the cursor has moved on (a group
// footer prints the last row of its group after the next row was read).
class ReportRecord
{
public:
    ReportRecord() = default;
    // Reads every field of the source's current row.
    explicit ReportRecord(const ReportDataSource &source);

    // The source's current row as it is read, field by field, kept for no
    // later band: a walk that only measures what the rows print.
    static ReportRecord current(const ReportDataSource &source);

    // Kept rows are read while the report runs, so their source is still there.
    QString value(const QString &fieldName) const;
    bool isEmpty() const { return m_values.isEmpty() && !m_current; }

private:
    QHash<QString, QString> m_values;
    const ReportDataSource *m_source = nullptr;
    bool m_current = false;
};
