#pragma once
// The "Card User Importing Tool": the operator picks one card import file
// (*.TXT in any case) in a folder, starting at the station's EXPORT folder,
// and imports it: every line cut by the column widths of [CardImport] and
// stored as a card user (inserted or updated), each such card handed to the
// communication object's card table as well. "More Info." explains the file.

#include "ui/PromptDialog.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QWidget;

class TfrmCardImport : public PromptDialog
{
    Q_OBJECT
public:
    explicit TfrmCardImport(QWidget *owner = nullptr);

    QPushButton *bbnClose() const { return m_bbnClose; }
    QPushButton *bbnImport() const { return m_bbnImport; }
    QPushButton *bbnInfo() const { return m_bbnInfo; }
    QListWidget *dlbSource() const { return m_dlbSource; }
    QListWidget *flbSource() const { return m_flbSource; }
    QWidget *pnlProgress() const { return m_pnlProgress; }
    QLabel *lblFileName() const { return m_lblFileName; }
    QProgressBar *CopyBar() const { return m_copyBar; }

    // The folder the lists show.
    QString directory() const { return m_directory; }
    void setDirectory(const QString &path);

public slots:
    void bbnImportClick();
    void bbnInfoClick();

protected:
    void FormShow() override;
    // Escape and the title bar's close wait for the import that runs.
    void reject() override;

private:
    void dlbSourceOpen();
    // Imports one file; the lines read.
    int importFile(const QString &path, int &skipped);

    QString m_caption;
    bool m_importing = false;
    QString m_directory;
    QPushButton *m_bbnClose;
    QPushButton *m_bbnImport;
    QPushButton *m_bbnInfo;
    QLabel *m_lblFolder;
    QListWidget *m_dlbSource;
    QListWidget *m_flbSource;
    QWidget *m_pnlProgress;
    QLabel *m_lblFileName;
    QProgressBar *m_copyBar;
};

// "Card User Importing Information": what a card import file holds, light
// text on black.
class TfrmImpoCdHelp : public PromptDialog
{
    Q_OBJECT
public:
    explicit TfrmImpoCdHelp(QWidget *owner = nullptr);

    // The explanation shown.
    static QString HelpText();
};
