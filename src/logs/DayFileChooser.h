#pragma once
// The folder and file lists of the transaction forms: a folder list that
// walks the disk (double click enters a folder) and the day files of the
// folder shown, matched without regard to case ("tr*.dbf"), in name order.

#include <QObject>
#include <QString>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QListWidget;
class QWidget;

class DayFileChooser : public QObject
{
    Q_OBJECT
public:
    DayFileChooser(QComboBox *drive, QListWidget *folders, QListWidget *files, QObject *parent);

    void setFolder(const QString &folder);
    const QString &folder() const { return m_folder; }
    void refresh();
    // Full paths of the selected files, in list order.
    QStringList selectedPaths() const;
    QString path(const QString &fileName) const;

private:
    QComboBox *m_drive;
    QListWidget *m_folders;
    QListWidget *m_files;
    QString m_folder;
};

// The "Transaction Log File Location" group of the log forms: the drive list
// and the folder list under it, the day file list (several may be selected)
// beside both, run by a DayFileChooser that owner owns. The three lists are
// named driveName, folderName and fileName.
struct DayFileLocation
{
    QGroupBox *group;
    QListWidget *files;
    DayFileChooser *chooser;
};

DayFileLocation MakeDayFileLocation(
    QWidget *owner, const char *driveName, const char *folderName, const char *fileName);
