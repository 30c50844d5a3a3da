#include "cards/CardForms.h"

#include "cards/CardReportForms.h"
#include "cards/TR_SMSLogForm.h"
#include "cards/TfrmCardImport.h"
#include "cards/TfrmCardUser.h"
#include "cards/TfrmDtCardSetMenu.h"
#include "cards/TfrmSMSSet.h"
#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"
#include "ui/TFindSelectCardForm.h"

#include <memory>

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
    // The main menu's card user setting menu, and the card import for the
    // data maintenance menu.
    RegisterOpener(QStringLiteral("CardUserSetting1"), [](QWidget *owner) {
        const auto menu = std::make_unique<TfrmDtCardSetMenu>(owner);
        return menu->exec() == QDialog::Accepted;
    });
    RegisterOpener(QStringLiteral("TfrmCardImport"), [](QWidget *owner) {
        TfrmCardImport form(owner);
        form.exec();
        return true;
    });
    RegisterSetupForm(QStringLiteral("Kx7SMS.DBF"), [](QWidget *owner) { return new TfrmSMSSet(owner); });
    RegisterListingReport(QStringLiteral("Kx7SMS.DBF"),
        { [](DbfQuery &qryWork, QObject *owner) { return new TR_SMSLogForm(qryWork, owner); }, {} });
    RegisterOpener(QStringLiteral("SMSMessage1"),
        [](QWidget *owner) { return OpenSetupForm(QStringLiteral("Kx7SMS.DBF"), owner); });
}
