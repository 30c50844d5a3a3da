/*
 * Copies the files selected in a source folder to a target folder under the same names.
 * setSourceFolder and setTargetFolder are the one way a folder changes: each stores the cleaned
 * path and refills the widgets that depend on it, whether the change comes from a drive box, a
 * double click on a folder or the constructor. bbnCopyClick then joins the two stored folders with
 * each selected name and hands the pair to m_copier, which reports back to the progress gauge.
 */
#include "logs/TSaveForm.h"

#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/Translate.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

namespace {

// The entry that leads to the parent folder; fillFolders adds it and enterFolder recognises it by
// this text.
const QString kUp = QStringLiteral("..");

QLabel *pathLabel(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    return label;
}

} // namespace

// Each entry is a caption and a file pattern parted by a bar. The constructor splits them for the
// filter box: "Map Files (*.cdm)|*.cdm" is shown as "Map Files (*.cdm)" and carries "*.cdm" as its
// data.
const QStringList &TSaveForm::FileTypes()
{
    static const QStringList types
        = { QStringLiteral("All Files (*.*)|*.*"), QStringLiteral("Database Files (*.dbf)|*.dbf"),
              QStringLiteral("Memo Text Files (*.dbt)|*.dbt"), QStringLiteral("Index Files (*.mdx)|*.mdx"),
              QStringLiteral("Map Files (*.cdm)|*.cdm"), QStringLiteral("Photo Compressed Files (*.cdc)|*.cdc"),
              QStringLiteral("Transactions Log Files (Tr*.*)|Tr*.*"), QStringLiteral("Tracking Files (Tk*.*)|Tk*.*"),
              QStringLiteral("Export Files (*.Txt)|*.txt"), QStringLiteral("CSV Files (*.CSV)|*.csv") };
    return types;
}

TSaveForm::TSaveForm(QWidget *owner)
    : PromptDialog(owner)
    , m_copier(this)
{
    setObjectName(QStringLiteral("SaveForm"));
    setWindowTitle(QStringLiteral("Backup/Restore System Files"));

    auto *from = new QGroupBox(QStringLiteral("From"), this);
    from->setObjectName(QStringLiteral("grbFrom"));
    m_sourcePath = pathLabel("SourcePathLabel", from);
    m_sourceDrive = new QComboBox(from);
    m_sourceDrive->setObjectName(QStringLiteral("SourceDriveComboBox"));
    m_sourceDirs = new QListWidget(from);
    m_sourceDirs->setObjectName(QStringLiteral("SourceDirectoryListBox"));
    m_sourceFilter = new QComboBox(from);
    m_sourceFilter->setObjectName(QStringLiteral("SourceFilterComboBox"));
    // The first entry added becomes the current one, so the dialog starts with all files. The box
    // is filled before its signal is connected below, as fillFiles needs the file list, which does
    // not exist yet.
    for (const QString &type : FileTypes())
        m_sourceFilter->addItem(type.section(u'|', 0, 0), type.section(u'|', 1));
    m_sourceFiles = new QListWidget(from);
    m_sourceFiles->setObjectName(QStringLiteral("SourceFileListBox"));
    m_sourceFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto *fromLayout = new QGridLayout(from);
    fromLayout->addWidget(m_sourceDrive, 0, 0);
    fromLayout->addWidget(m_sourcePath, 0, 1);
    fromLayout->addWidget(m_sourceDirs, 1, 0);
    fromLayout->addWidget(m_sourceFiles, 1, 1);
    fromLayout->addWidget(m_sourceFilter, 2, 1);

    auto *to = new QGroupBox(QStringLiteral("To"), this);
    to->setObjectName(QStringLiteral("grbTo"));
    m_targetPath = pathLabel("TargetPathLabel", to);
    m_targetDrive = new QComboBox(to);
    m_targetDrive->setObjectName(QStringLiteral("TargetDriveComboBox"));
    m_targetDrive->setToolTip(QStringLiteral("Destination Drive"));
    m_targetDirs = new QListWidget(to);
    m_targetDirs->setObjectName(QStringLiteral("TargetDirectoryListBox"));
    m_targetDirs->setToolTip(QStringLiteral("Destination Folder List"));
    auto *toLayout = new QVBoxLayout(to);
    toLayout->addWidget(m_targetDrive);
    toLayout->addWidget(m_targetPath);
    toLayout->addWidget(m_targetDirs);

    m_bbnCopy = new QPushButton(QStringLiteral("&Backup/Restore"), this);
    m_bbnCopy->setObjectName(QStringLiteral("bbnCopy"));
    // Buttons in a dialog are auto-default unless told otherwise; without this, Enter pressed in
    // one of the lists could start the copying.
    m_bbnCopy->setAutoDefault(false);
    m_bbnClose = new QPushButton(QStringLiteral("&Close"), this);
    m_bbnClose->setObjectName(QStringLiteral("bbnClose"));
    m_bbnClose->setAutoDefault(false);
    connect(m_bbnCopy, &QPushButton::clicked, this, &TSaveForm::bbnCopyClick);
    connect(m_bbnClose, &QPushButton::clicked, this, &QDialog::close);

    m_progressPanel = new QFrame(this);
    m_progressPanel->setObjectName(QStringLiteral("ProgressBar"));
    m_progressPanel->setFrameShape(QFrame::Panel);
    auto *copying = new QLabel(QStringLiteral("Copying File .."), m_progressPanel);
    copying->setObjectName(QStringLiteral("lblCopying"));
    m_targetFileLabel = new QLabel(QStringLiteral("Filename:"), m_progressPanel);
    m_targetFileLabel->setObjectName(QStringLiteral("TargetFileLabel"));
    m_copyBar = new QProgressBar(m_progressPanel);
    m_copyBar->setObjectName(QStringLiteral("CopyBar"));
    auto *progress = new QVBoxLayout(m_progressPanel);
    progress->addWidget(copying);
    progress->addWidget(m_targetFileLabel);
    progress->addWidget(m_copyBar);
    m_progressPanel->hide();
    m_copier.setProgress([this](qint64 position, qint64 maximum) {
        // The gauge counts kilobytes so that large files fit its range.
        m_copyBar->setRange(0, int(qMax<qint64>(1, maximum / 1024 + 1)));
        // The last step goes to the maximum outright, as the division alone would stop short. For
        // 10240 bytes the range is 0 to 11: position 5120 shows 5, and position 10240 shows 11
        // rather than 10. An empty file has the range 0 to 1 and shows full at once; a range of 0
        // to 0 would turn the bar into a busy indicator.
        m_copyBar->setValue(position >= maximum ? m_copyBar->maximum() : int(position / 1024));
    });

    // text() gives a copy of the name, which matters because entering the folder clears the list
    // and deletes the item that was clicked.
    connect(m_sourceDirs, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem *item) { enterFolder(m_sourceDirs, true, item->text()); });
    connect(m_targetDirs, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem *item) { enterFolder(m_targetDirs, false, item->text()); });
    // Another file type lists the folder again, which also drops the selection.
    connect(m_sourceFilter, &QComboBox::currentIndexChanged, this, &TSaveForm::fillFiles);
    // activated comes only from a choice by the operator, not from setCurrentIndex, so refilling
    // the box in fillDrives does not lead back here. The item's data is the volume's root path.
    connect(m_sourceDrive, &QComboBox::activated, this,
        [this](int index) { setSourceFolder(m_sourceDrive->itemData(index).toString()); });
    connect(m_targetDrive, &QComboBox::activated, this,
        [this](int index) { setTargetFolder(m_targetDrive->itemData(index).toString()); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_bbnCopy);
    buttons->addWidget(m_bbnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(from, 1);
    layout->addWidget(to);
    layout->addWidget(m_progressPanel);
    layout->addLayout(buttons);
    resize(560, 480);

    // Comes last because the setters write into widgets made above. Without a current Station both
    // folders stay unset and the lists empty.
    if (Station *station = Station::current()) {
        setSourceFolder(station->folder());
        setTargetFolder(station->filePath(QStringLiteral("BACKUP")));
    }
}

void TSaveForm::setSourceFolder(const QString &folder)
{
    // The stored path keeps Qt's forward slashes for joining and listing; only the label shows the
    // separators of the platform.
    m_sourceFolder = QDir::cleanPath(folder);
    m_sourcePath->setText(QDir::toNativeSeparators(m_sourceFolder));
    fillDrives(m_sourceDrive, m_sourceFolder);
    fillFolders(m_sourceDirs, m_sourceFolder);
    // Runs after m_sourceFolder is set, since it lists that folder.
    fillFiles();
}

void TSaveForm::setTargetFolder(const QString &folder)
{
    m_targetFolder = QDir::cleanPath(folder);
    m_targetPath->setText(QDir::toNativeSeparators(m_targetFolder));
    fillDrives(m_targetDrive, m_targetFolder);
    fillFolders(m_targetDirs, m_targetFolder);
}

void TSaveForm::fillDrives(QComboBox *drives, const QString &folder)
{
    // Clearing and refilling changes the current index; the blocker keeps those changes from being
    // signalled until the method ends.
    const QSignalBlocker quiet(drives);
    drives->clear();
    // The root of the volume that holds the folder, compared below to make that volume the current
    // entry.
    const QString own = QStorageInfo(folder).rootPath();
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        // Volumes that are not ready, such as a drive without a medium, are left out.
        if (!volume.isValid() || !volume.isReady())
            continue;
        drives->addItem(QDir::toNativeSeparators(volume.rootPath()), volume.rootPath());
        if (volume.rootPath() == own)
            drives->setCurrentIndex(drives->count() - 1);
    }
}

void TSaveForm::fillFolders(QListWidget *list, const QString &folder)
{
    list->clear();
    // A root has no parent, so the entry is left out there. Elsewhere it is put first by hand,
    // because the listing below excludes the dot entries.
    if (!QDir(folder).isRoot())
        list->addItem(kUp);
    list->addItems(QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
}

void TSaveForm::enterFolder(QListWidget *, bool source, const QString &item)
{
    const QString current = source ? m_sourceFolder : m_targetFolder;
    // From "D:/A/B" the parent entry gives "D:/A/B/..", which cleanPath shortens to "D:/A"; any
    // other entry is joined to the current folder as a subfolder.
    const QString next = QDir::cleanPath(item == kUp ? current + QStringLiteral("/..") : CopyPath(current, item));
    if (source)
        setSourceFolder(next);
    else
        setTargetFolder(next);
}

void TSaveForm::fillFiles()
{
    m_sourceFiles->clear();
    QString pattern = m_sourceFilter->currentData().toString();
    // As a Qt name filter "*.*" asks for a dot in the name and would miss a file called README;
    // "*" takes them all.
    if (pattern == u"*.*")
        pattern = QStringLiteral("*");
    QDir dir(m_sourceFolder);
    // Without QDir::CaseSensitive the patterns match in any case, as the
    // file names of a station copied from Windows need.
    dir.setNameFilters({ pattern });
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    m_sourceFiles->addItems(dir.entryList());
}

// Selects exactly the named files and deselects the rest. Names that the current folder and filter
// do not list are passed over, so both must be set beforehand.
void TSaveForm::selectFiles(const QStringList &names)
{
    for (int i = 0; i < m_sourceFiles->count(); ++i)
        m_sourceFiles->item(i)->setSelected(names.contains(m_sourceFiles->item(i)->text()));
}

void TSaveForm::bbnCopyClick()
{
    // Both buttons are off while files are copied, so a click handled in the meantime can neither
    // start a second run nor close the dialog.
    m_bbnCopy->setEnabled(false);
    m_bbnClose->setEnabled(false);
    bool stop = false;
    m_progressPanel->show();
    bool anySelected = false;
    // Goes through the files in list order and ends early once stop is true. Files copied before
    // that stay in the target folder.
    for (int i = 0; i < m_sourceFiles->count() && !stop; ++i) {
        const QListWidgetItem *item = m_sourceFiles->item(i);
        if (!item->isSelected())
            continue;
        // Set before the copy, so a run that is stopped at its first file is not reported as
        // having no selection.
        anySelected = true;
        const QString source = CopyPath(m_sourceFolder, item->text());
        const QString target = CopyPath(m_targetFolder, item->text());
        m_targetFileLabel->setText(QDir::toNativeSeparators(target));
        m_copier.Copy2File(source, target, stop);
    }
    if (!anySelected)
        ShowError(QStringLiteral("No file selected!"), this);
    // Reached on every path, also when nothing was selected or the run was stopped, so the buttons
    // come back and the progress panel goes away.
    m_bbnCopy->setEnabled(true);
    m_bbnClose->setEnabled(true);
    m_progressPanel->hide();
}
