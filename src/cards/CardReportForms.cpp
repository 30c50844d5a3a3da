/*
 * Registers modal forms with the opener registry. The plain and the item opener for the card
 * report share openCardReport and differ only in the card number, which is empty for the plain
 * one.
 */
#include "cards/CardReportForms.h"

#include "cards/TfrmCarParkSet.h"
#include "cards/TfrmSelRepCard.h"
#include "store/TPortalisDB.h"
#include "store/Translate.h"
#include "ui/OpenerRegistry.h"

namespace {

bool openCardReport(QWidget *owner, const QString &card)
{
    TfrmSelRepCard dialog(PortalisDB().qryWork, owner);
    // Without an owner the dialog keeps its own title.
    if (owner)
        dialog.setWindowTitle(
            owner->window()->windowTitle() + QStringLiteral(" - ") + Translate(QStringLiteral("Report")));
    if (!card.trimmed().isEmpty())
        dialog.PresetCard(card);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

void RegisterCardReportForms()
{
    RegisterItemOpener(QStringLiteral("TfrmSelRepCard"), openCardReport);
    RegisterOpener(QStringLiteral("TfrmSelRepCard"), [](QWidget *owner) { return openCardReport(owner, QString()); });
    RegisterOpener(QStringLiteral("CarParkCollection1"), [](QWidget *owner) {
        // The opener returns true however this form is closed.
        TfrmCarParkSet form(owner);
        form.exec();
        return true;
    });
}
