#pragma once
// "Backup/Restore System Files": copies chosen files of one folder to
// another, by default from the station folder to its BACKUP folder (backup)
// or back after the operator swaps the folders (restore). Each file goes
// through Copy2File (BackupCopy.h), which never leaves a live file lost or
// half written. Its openers hold the station still while it is open
// (kit/StationSuspend.h).

#include "logs/BackupCopy.h"
#include "ui/PromptDialog.h"

#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

class TSaveForm : public PromptDialog
{
    Q_OBJECT
public:
    explicit TSaveForm(QWidget *owner = nullptr);

    // The file types of the source list: caption and pattern.
    static const QStringList &FileTypes();

    QString sourceFolder() const { return m_sourceFolder; }
    QString targetFolder() const { return m_targetFolder; }
    void setSourceFolder(const QString &folder);
    void setTargetFolder(const QString &folder);
    BackupCopier &copier() { return m_copier; }

    QComboBox *SourceDriveComboBox() const { return m_sourceDrive; }
    QComboBox *TargetDriveComboBox() const { return m_targetDrive; }
    QListWidget *SourceDirectoryListBox() const { return m_sourceDirs; }
    QComboBox *SourceFilterComboBox() const { return m_sourceFilter; }
    QListWidget *SourceFileListBox() const { return m_sourceFiles; }
    QListWidget *TargetDirectoryListBox() const { return m_targetDirs; }
    QPushButton *bbnCopy() const { return m_bbnCopy; }
    QPushButton *bbnClose() const { return m_bbnClose; }
    QFrame *ProgressBar() const { return m_progressPanel; }
    QLabel *TargetFileLabel() const { return m_targetFileLabel; }
    QProgressBar *CopyBar() const { return m_copyBar; }

    // Selects the named files of the source list (tests and scripted use).
    void selectFiles(const QStringList &names);

public slots:
    void bbnCopyClick();

private:
    void fillFolders(QListWidget *list, const QString &folder);
    // The mounted file systems, the one holding folder chosen.
    static void fillDrives(QComboBox *drives, const QString &folder);
    void fillFiles();
    void enterFolder(QListWidget *list, bool source, const QString &item);

    BackupCopier m_copier;
    QString m_sourceFolder;
    QString m_targetFolder;
    QLabel *m_sourcePath;
    QLabel *m_targetPath;
    QComboBox *m_sourceDrive;
    QComboBox *m_targetDrive;
    QListWidget *m_sourceDirs;
    QComboBox *m_sourceFilter;
    QListWidget *m_sourceFiles;
    QListWidget *m_targetDirs;
    QPushButton *m_bbnCopy;
    QPushButton *m_bbnClose;
    QFrame *m_progressPanel;
    QLabel *m_targetFileLabel;
    QProgressBar *m_copyBar;
};
