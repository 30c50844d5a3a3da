/*
 * Keeps a folder list and a day file list in step with one current folder, and builds the group
 * box that holds them. Every change of folder goes through setFolder, which stores the path and
 * refills both lists. The files are listed by bare name and joined to the folder only when a path
 * is asked for.
 */
#include "logs/DayFileChooser.h"

#include "ui/SectionWidth.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QListWidget>

DayFileChooser::DayFileChooser(QComboBox *drive, QListWidget *folders, QListWidget *files, QObject *parent)
    : QObject(parent)
    , m_drive(drive)
    , m_folders(folders)
    , m_files(files)
{
    // The drive list may be null; the other two lists are used without a test and must exist.
    if (m_drive)
        m_drive->addItem(QDir::rootPath());
    // The item's text is joined to the current folder and cleaned, so ".." in "/data/logs" leads
    // to "/data".
    connect(m_folders, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem *item) { setFolder(QDir::cleanPath(QDir(m_folder).filePath(item->text()))); });
}

void DayFileChooser::setFolder(const QString &folder)
{
    m_folder = folder;
    refresh();
}

void DayFileChooser::refresh()
{
    const QDir dir(m_folder);
    m_folders->clear();
    // NoDot drops "." but leaves "..", which is the way up to the parent folder.
    m_folders->addItems(dir.entryList(QDir::Dirs | QDir::NoDot, QDir::Name));
    m_files->clear();
    QStringList names;
    // "TR20240131.DBF" and "tr1.dbf" are taken; "TR20240131.MDX" and "TK20240131.DBF" are not.
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
        if (name.startsWith(QLatin1String("tr"), Qt::CaseInsensitive)
            && name.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive))
            names << name;
    m_files->addItems(names);
}

QStringList DayFileChooser::selectedPaths() const
{
    QStringList out;
    for (int i = 0; i < m_files->count(); ++i)
        if (m_files->item(i)->isSelected())
            out << path(m_files->item(i)->text());
    return out;
}

QString DayFileChooser::path(const QString &fileName) const
{
    return QDir(m_folder).filePath(fileName);
}

DayFileLocation MakeDayFileLocation(QWidget *owner, const char *driveName, const char *folderName, const char *fileName)
{
    DayFileLocation l;
    l.group = new QGroupBox(QStringLiteral("Transaction Log File Location"), owner);
    auto *drive = new QComboBox(l.group);
    drive->setObjectName(QLatin1String(driveName));
    auto *folders = new QListWidget(l.group);
    folders->setObjectName(QLatin1String(folderName));
    l.files = new QListWidget(l.group);
    l.files->setObjectName(QLatin1String(fileName));
    l.files->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ShowWhole(l.files, QStringLiteral("TR00000000.DBF"));
    // The chooser's parent is owner, not the group, so Qt deletes it together with owner.
    l.chooser = new DayFileChooser(drive, folders, l.files, owner);
    auto *layout = new QGridLayout(l.group);
    layout->addWidget(drive, 0, 0);
    layout->addWidget(folders, 1, 0);
    layout->addWidget(l.files, 0, 1, 2, 1);
    return l;
}
