#include "ui/DialogMessageService.h"

#include "store/Translate.h"
#include "ui/TOKMsgBox.h"
#include "ui/TYesNoQueryBox.h"

#include <QPointer>
#include <QScopeGuard>

namespace {
// Shows the box modally and frees it on return, also when an exception
// passes; the box may already be gone if its owner was destroyed meanwhile.
template<typename Box> int execAndFree(std::unique_ptr<Box> built)
{
    QPointer<Box> box = built.release();
    const auto free = qScopeGuard([&box] { delete box.data(); });
    return box->exec();
}
} // namespace

QString DialogMessageService::joinLines(TMsgBoxRec lines)
{
    // A blank line stays as it is, so that the box's trim takes it away.
    for (QString *line : { &lines.Line1, &lines.Line2 })
        if (!line->trimmed().isEmpty())
            *line = Translate(*line);
    return lines.Line1 + QLatin1String("\r\n") + lines.Line2;
}

std::unique_ptr<TOKMsgBox> DialogMessageService::buildMessageBox(
    const QString &title, TMsgBoxRec lines, quint8 kind, QWidget *owner)
{
    auto box = std::make_unique<TOKMsgBox>(owner);
    box->SetMessage(title, joinLines(std::move(lines)), true);
    box->setErrorLook(kind == 1);
    return box;
}

std::unique_ptr<TYesNoQueryBox> DialogMessageService::buildYesNoBox(
    const QString &title, TMsgBoxRec lines, quint8 kind, QWidget *owner)
{
    auto box = std::make_unique<TYesNoQueryBox>(owner);
    box->SetMessage(title, joinLines(std::move(lines)));
    box->setWarningLook(kind == 0);
    return box;
}

void DialogMessageService::showMessageBox(const QString &title, const TMsgBoxRec &lines, quint8 kind, QWidget *owner)
{
    execAndFree(buildMessageBox(title, lines, kind, owner));
}

int DialogMessageService::askYesNo(const QString &title, const TMsgBoxRec &lines, quint8 kind, QWidget *owner)
{
    const int result = execAndFree(buildYesNoBox(title, lines, kind, owner));
    // Anything but an answer (the window closed, the box gone) is Cancel.
    return result == mrYes || result == mrNo ? result : mrCancel;
}
