/*
 * Shows both kinds of message box through QMessageBox, with the two text lines joined into one.
 */
#include "store/DialogMessageService.h"

#include <QMessageBox>

// Placeholder until the station's own boxes stand.
void DialogMessageService::showMessageBox(const QString &title, const TMsgBoxRec &lines, quint8 kind, QWidget *owner)
{
    // Trimming drops the newline left over when Line2 is empty.
    QMessageBox::information(owner, title, (lines.Line1 + QStringLiteral("\n") + lines.Line2).trimmed());
}

int DialogMessageService::askYesNo(const QString &title, const TMsgBoxRec &lines, quint8 kind, QWidget *owner)
{
    // Any answer but Yes counts as mrNo.
    return QMessageBox::question(owner, title, (lines.Line1 + QStringLiteral("\n") + lines.Line2).trimmed())
                   == QMessageBox::Yes
               ? mrYes
               : mrNo;
}
