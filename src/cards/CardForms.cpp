#include "cards/CardForms.h"

#include "cards/CardReportForms.h"
#include "cards/TR_SMSLogForm.h"
#include "cards/TfrmCardImport.h"
#include "cards/TfrmCardUser.h"
#include "cards/TfrmDtCardSetMenu.h"
#include "cards/TfrmSMSSet.h"
#include "cards/TfrmUpdCard.h"
#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"
#include "ui/TFindSelectCardForm.h"

#include <memory>

#include <QCheckBox>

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
    // The card update form: from the menu for every controller, from the
    // controller list for one controller, from a card form for one card,
    // and unattended for the scheduled card expiry (true when every download
    // it ran went through).
    RegisterOpener(QStringLiteral("TfrmUpdCard"), [](QWidget *owner) {
        TfrmUpdCard form(owner);
        form.Tag = 0;
        form.exec();
        return true;
    });
    RegisterItemOpener(QStringLiteral("TfrmUpdCard"), [](QWidget *owner, const QString &controller) {
        TfrmUpdCard form(owner);
        form.SetSingleController(controller);
        form.exec();
        return true;
    });
    RegisterItemOpener(QStringLiteral("TfrmUpdCard.Card"), [](QWidget *owner, const QString &card) {
        TfrmUpdCard form(owner);
        form.SetSingleCard(card);
        form.exec();
        return true;
    });
    RegisterOpener(QStringLiteral("TfrmUpdCard.AutoUpdate"), [](QWidget *owner) {
        TfrmUpdCard form(owner);
        form.AutoUpdate = true;
        form.chbAllCard()->setChecked(true);
        form.exec();
        return form.AllSucceeded();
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
