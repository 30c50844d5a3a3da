/*
 * Offers the export formats, turns the operator's pick into a number and asks where to save. The
 * item order in the box ties the first two functions together, since the number is the index of
 * the item. No export is written here; the caller gets only the number and the path.
 */
#include "attendance/forms/ExportFileChoice.h"

#include "store/MessageService.h"
#include "store/Station.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>

QComboBox *MakeExportTypeBox(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("cmbEType"));
    box->setEditable(true);
    box->addItems({ QStringLiteral("*.CSV"), QStringLiteral("*.CSV(Detail)"), QStringLiteral("*.TXT"),
        QStringLiteral("*.TXT(Detail)") });
    box->setCurrentIndex(0);
    return box;
}

int ExportKind(const QComboBox *box, QWidget *owner)
{
    const int kind = box->findText(box->currentText(), Qt::MatchExactly);
    // An editable QComboBox by default appends a typed text when Enter is pressed, so an unknown
    // text can be found at 4 or above; that is refused like -1.
    if (kind < 0 || kind > 3) {
        ShowError(QStringLiteral("Invalid file extension!?"), owner);
        return -1;
    }
    return kind;
}

QString ChooseExportFile(QWidget *owner, const QString &baseName, const QString &ext, bool confirmOverwrite)
{
    const QString folder = Station::current()->filePath(QStringLiteral("EXPORT"));
    QDir().mkpath(folder);
    QFileDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("ASCII File (*.%1)").arg(ext));
    dialog.setDefaultSuffix(ext);
    dialog.setDirectory(folder);
    // Set after the directory, so that the bare name is taken inside EXPORT.
    dialog.selectFile(baseName + u'.' + ext);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}
