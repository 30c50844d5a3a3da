#pragma once
// "Transaction Log Preview": the records of one day file in a read-only grid,
// with the current record's controller and door, exported whole to a CSV or
// fixed-width text file, a dBase table or a Paradox table
// (TransLogExport).

#include "logs/TransLogRecord.h"
#include "store/ExportText.h"

#include <QDialog>
#include <QList>

class DayFileChooser;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

class TLogViewerForm : public QDialog
{
    Q_OBJECT
public:
    explicit TLogViewerForm(QWidget *owner = nullptr);
    ~TLogViewerForm() override;

    DayFileChooser &files() { return *m_chooser; }
    QListWidget *FileListBox1() const { return m_files; }
    const QList<TransLogRecord> &records() const { return m_records; }

public slots:
    void bbnRebuildClick(); // "&Preview"
    void bbnExportClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showCurrent();
    // The save dialog of a format; empty when cancelled or refused.
    QString askFile(const QString &filter, const QString &extension);

    DayFileChooser *m_chooser;
    QListWidget *m_files;
    QTableWidget *m_grid;
    QLineEdit *m_busNo, *m_ctrlName, *m_doorNo, *m_doorName;
    QComboBox *m_eType;
    QPushButton *m_export;
    QList<TransLogRecord> m_records;
    QList<ExportField> m_fileFields;
};
