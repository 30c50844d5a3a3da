#pragma once
// "Card Transaction Exporting Tool": exports each selected past day file's
// card transactions (CardTransExport) to EXPORT/<day file>.TXT or .CSV. In
// automatic mode (the main window's daily schedule) it exports yesterday's
// file as soon as it is shown, in the format the CardTrExportFormat setting
// names, shows no box, clears GlobalSettings::AutoExportOk when nothing was
// exported and closes itself.

#include <QDialog>

class DayFileChooser;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

class TExportForm : public QDialog
{
    Q_OBJECT
public:
    explicit TExportForm(QWidget *owner = nullptr);
    ~TExportForm() override;

    bool AutoExport = false;

    QComboBox *cmbTrnType() const { return m_trnType; }
    QCheckBox *chbFPTrans() const { return m_fpTrans; }
    QCheckBox *chbIncDoor() const { return m_incDoor; }
    QComboBox *cmbEType() const { return m_eType; }
    QListWidget *flbSource() const { return m_files; }
    DayFileChooser &files() { return *m_chooser; }

public slots:
    void bbnExportClick();
    void bbnInfoClick();
    void bbnCloseClick();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    DayFileChooser *m_chooser;
    QListWidget *m_files;
    QComboBox *m_trnType;
    QCheckBox *m_fpTrans;
    QCheckBox *m_incDoor;
    QComboBox *m_eType;
    QPushButton *m_export, *m_close, *m_info;
    QWidget *m_progressPanel;
    QLabel *m_label1;
    QProgressBar *m_copyBar;
    QString m_caption;
    bool m_running = false;
    bool m_started = false;
};

// "Card Transaction Exporting Information": what the export does, its two
// line layouts and worked examples, read-only on a black background.
class TExportHelp : public QDialog
{
    Q_OBJECT
public:
    explicit TExportHelp(QWidget *owner = nullptr);
    static QString text();
};
