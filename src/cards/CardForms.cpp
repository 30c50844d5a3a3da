#include "cards/CardForms.h"

#include "cards/CardReportForms.h"
#include "cards/TfrmCardUser.h"
#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"
#include "ui/TFindSelectCardForm.h"

namespace {

const QString kUserFile = QStringLiteral("Kx7USER.DBF");

} // namespace

void RegisterCardForms()
{
    RegisterSetupForm(kUserFile, [](QWidget *owner) { return new TfrmCardUser(owner); });
    const auto openCardForm = [](QWidget *owner) { return OpenSetupForm(kUserFile, owner); };
    RegisterOpener(QStringLiteral("sbCardDB"), openCardForm);
    RegisterOpener(QStringLiteral("TfrmCardUser"), openCardForm);
    // Straight into Add for the card given.
    RegisterItemOpener(QStringLiteral("TfrmCardUser"), [](QWidget *owner, const QString &card) {
        return OpenSetupForm(kUserFile, owner, [card](QDialog &form) {
            form.setProperty("tag", 1);
            if (auto *cardForm = qobject_cast<TfrmCardUser *>(&form))
                cardForm->PresetCardNo = card;
        });
    });
    InstallCardUserPicker();
    RegisterOpener(QStringLiteral("TFindSelectCardForm"), [](QWidget *owner) {
        PickedCardUser picked;
        return PickCardUser(owner, QStringLiteral("I_CARDNO"), 0, picked);
    });
    RegisterCardReportForms();
}
