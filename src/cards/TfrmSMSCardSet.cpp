/*
 * Assigns one prepared message to a single card user or to several ticked ones, and sends it to
 * the controllers. The caller fills MessageTag, MessageText and MessageLength before the dialog
 * runs. The selection mode decides whether the card comes from the picker or from the check list,
 * which is filled when group mode is first chosen. For each card, AssignTag stores the tag in the
 * user's record and SendMessageFor builds the lines and runs one download. The Upload button
 * follows the rights, the mode and the ticks through updateSendButton.
 */
#include "cards/TfrmSMSCardSet.h"

#include "cards/SmsMessageLines.h"
#include "comm/download/DownloadOperations.h"
#include "comm/download/SendDataEngine.h"
#include "comm/forms/TSendDataForm.h"
#include "dbase/DbfError.h"
#include "kit/SendToControllers.h"
#include "store/Globals.h"
#include "store/HeldRow.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/Translate.h"
#include "ui/FormRegistry.h"
#include "ui/RadioGroup.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shown in the edit until a card is picked. It has the form of a real number, so m_cardPicked, not
// the text, tells whether a choice was made.
const QString kNoCard = QStringLiteral("0000000000");
// These two values are positions in the item list given to m_rdgSelUser, so they must change
// together with the order of its captions.
constexpr int kIndividual = 0;
constexpr int kGroup = 1;

// A read and write view of the card user table of the form's own, on I_CARDNO.
void openUserView(StationTable &view)
{
    PortalisDB().SelectTableDatabase(view);
    view.setTableName(QStringLiteral("Kx7USER.DBF"));
    view.setIndexName(QStringLiteral("I_CARDNO"));
    view.open();
}

QString paddedCard(const QString &card)
{
    // "123" becomes "0000000123". A number longer than ten characters is not cut, because
    // rightJustified only pads by default.
    return card.trimmed().rightJustified(10, u'0');
}

} // namespace

TfrmSMSCardSet::TfrmSMSCardSet(QWidget *owner)
    : PromptDialog(owner)
{
    setObjectName(QStringLiteral("frmSMSCardSet"));
    setWindowTitle(QStringLiteral("SMS Card User Message Setting"));

    m_rdgSelUser = new RadioGroup(QStringLiteral("SMS User Selection"), this);
    m_rdgSelUser->setObjectName(QStringLiteral("rdgSelUser"));
    m_rdgSelUser->setItems({ QStringLiteral("Individual"), QStringLiteral("Group") });
    m_rdgSelUser->setColumns(2);
    m_rdgSelUser->setItemIndex(kIndividual);
    connect(m_rdgSelUser, &RadioGroup::clicked, this, &TfrmSMSCardSet::rdgSelUserClick);

    auto *lblUser = new QLabel(QStringLiteral("SMS Card User"), this);
    lblUser->setObjectName(QStringLiteral("lblUser"));
    m_edtUser = new QLineEdit(kNoCard, this);
    m_edtUser->setObjectName(QStringLiteral("edtUser"));
    m_edtUser->setReadOnly(true);
    m_spbUser = new QToolButton(this);
    m_spbUser->setObjectName(QStringLiteral("spbUser"));
    m_spbUser->setText(QStringLiteral("..."));
    m_spbUser->setToolTip(QStringLiteral("Select Card User"));
    connect(m_spbUser, &QToolButton::clicked, this, &TfrmSMSCardSet::spbUserClick);

    m_bbnSend = new QPushButton(QStringLiteral("&Upload"), this);
    m_bbnSend->setObjectName(QStringLiteral("bbnSend"));
    m_bbnSend->setDefault(true);
    // Stays off until FormShow has checked the rights.
    m_bbnSend->setEnabled(false);
    connect(m_bbnSend, &QPushButton::clicked, this, &TfrmSMSCardSet::bbnSendClick);
    m_bbnClose = new QPushButton(QStringLiteral("&Close"), this);
    m_bbnClose->setObjectName(QStringLiteral("bbnClose"));
    m_bbnClose->setAutoDefault(false);
    connect(m_bbnClose, &QPushButton::clicked, this, &QDialog::close);

    m_pnlGroupSet = new QWidget(this);
    m_pnlGroupSet->setObjectName(QStringLiteral("pnlGroupSet"));
    m_clbSMSUser = new QListWidget(m_pnlGroupSet);
    m_clbSMSUser->setObjectName(QStringLiteral("clbSMSUser"));
    connect(m_clbSMSUser, &QListWidget::itemChanged, this, [this] {
        // Changes made by the code itself are skipped here; the method that makes them sets
        // m_settingChecks and, where needed, updates the button once at the end.
        if (!m_settingChecks)
            updateSendButton();
    });
    m_rdgSelAll = new RadioGroup(QStringLiteral("Select All"), m_pnlGroupSet);
    m_rdgSelAll->setObjectName(QStringLiteral("rdgSelAll"));
    m_rdgSelAll->setItems({ QStringLiteral("No"), QStringLiteral("Yes") });
    m_rdgSelAll->setColumns(2);
    connect(m_rdgSelAll, &RadioGroup::clicked, this, &TfrmSMSCardSet::rdgSelAllClick);

    m_pnlStatus = new QWidget(m_pnlGroupSet);
    m_pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    m_lblStatusTop = new QLabel(m_pnlStatus);
    m_lblStatusTop->setObjectName(QStringLiteral("lblStatusTop"));
    m_ggeStatus = new QProgressBar(m_pnlStatus);
    m_ggeStatus->setObjectName(QStringLiteral("ggeStatus"));
    m_lblStatusBottom = new QLabel(m_pnlStatus);
    m_lblStatusBottom->setObjectName(QStringLiteral("lblStatusBottom"));
    auto *status = new QVBoxLayout(m_pnlStatus);
    status->addWidget(m_lblStatusTop);
    status->addWidget(m_ggeStatus);
    status->addWidget(m_lblStatusBottom);
    m_pnlStatus->hide();

    auto *group = new QVBoxLayout(m_pnlGroupSet);
    group->setContentsMargins(0, 0, 0, 0);
    group->addWidget(m_pnlStatus);
    group->addWidget(m_clbSMSUser, 1);
    group->addWidget(m_rdgSelAll);
    m_pnlGroupSet->hide();

    auto *user = new QHBoxLayout;
    user->addWidget(lblUser);
    user->addWidget(m_edtUser, 1);
    user->addWidget(m_spbUser);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_bbnSend);
    buttons->addWidget(m_bbnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_rdgSelUser);
    layout->addLayout(user);
    layout->addLayout(buttons);
    layout->addWidget(m_pnlGroupSet, 1);
    // The heights are fixed by hand and switch with the mode, so the layout must not impose a
    // minimum size of its own.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    setFixedSize(420, IndividualHeight);
}

void TfrmSMSCardSet::FormShow()
{
    updateSendButton();
    PromptDialog::FormShow();
}

bool TfrmSMSCardSet::uploadGranted() const
{
    // Either of the two rights is enough. TfrmSMSSet tests the same pair before it enables the
    // button that leads here, so keep both places in step.
    return RightGranted(ItemRight(3, 1, 27)) || RightGranted(ItemRight(3, 2, 12));
}

bool TfrmSMSCardSet::anyChecked() const
{
    for (int i = 0; i < m_clbSMSUser->count(); ++i)
        if (m_clbSMSUser->item(i)->checkState() == Qt::Checked)
            return true;
    return false;
}

void TfrmSMSCardSet::updateSendButton()
{
    const bool group = m_rdgSelUser->itemIndex() == kGroup;
    // Group mode needs at least one tick. Individual mode does not look at the card here;
    // bbnSendClick refuses when none has been picked.
    m_bbnSend->setEnabled(uploadGranted() && (!group || anyChecked()));
}

void TfrmSMSCardSet::spbUserClick()
{
    QString card;
    // A cancelled pick leaves the earlier card and m_cardPicked as they were.
    if (!PickCardUser(this, QStringLiteral("I_CARDNO"), 2, card))
        return;
    m_edtUser->setText(card);
    m_cardPicked = true;
}

void TfrmSMSCardSet::rdgSelUserClick()
{
    const bool group = m_rdgSelUser->itemIndex() == kGroup;
    m_spbUser->setEnabled(!group);
    m_pnlGroupSet->setVisible(group);
    setFixedHeight(group ? GroupHeight : IndividualHeight);
    // The list is read once and then kept, so ticks survive a switch to Individual and back. A
    // list that is still empty, after an error or because no user qualified, is read again on the
    // next switch to Group.
    if (group && m_clbSMSUser->count() == 0)
        LoadGroupList();
    updateSendButton();
}

void TfrmSMSCardSet::rdgSelAllClick()
{
    const Qt::CheckState state = m_rdgSelAll->itemIndex() == 1 ? Qt::Checked : Qt::Unchecked;
    // Each setCheckState can fire itemChanged, and each of those would scan the list in
    // anyChecked. The flag holds them back, and one update follows after the loop.
    m_settingChecks = true;
    for (int i = 0; i < m_clbSMSUser->count(); ++i)
        m_clbSMSUser->item(i)->setCheckState(state);
    m_settingChecks = false;
    updateSendButton();
}

void TfrmSMSCardSet::LoadGroupList()
{
    // Counted before the table is opened, so a load that fails counts too.
    ++m_groupLoads;
    StationTable view(QStringLiteral("SMSUserView"));
    // The rows are collected first and shown afterwards. That gives the progress bar its total,
    // and a read error returns before any item or the status panel appears.
    QList<std::pair<QString, QString>> users;
    try {
        openUserView(view);
        for (view.first(); !view.eof(); view.next())
            if (view.fieldByName(QStringLiteral("T_SMSMODE")).asString() == u"Y")
                users.append({ paddedCard(view.fieldByName(QStringLiteral("T_CARDNO")).asString()),
                    view.fieldByName(QStringLiteral("T_STAFFN")).asString() });
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return;
    }

    m_lblStatusTop->setText(Translate(QStringLiteral("Loading SMS User List")));
    m_ggeStatus->setRange(0, int(users.size()));
    m_ggeStatus->setValue(0);
    m_pnlStatus->show();
    // The items already belong to the list when their flags and check state are set, so without
    // the guard each one would update the Upload button.
    m_settingChecks = true;
    for (const auto &[card, name] : std::as_const(users)) {
        const QString text = card + QStringLiteral(" - ") + name;
        auto *item = new QListWidgetItem(text, m_clbSMSUser);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        m_ggeStatus->setValue(m_ggeStatus->value() + 1);
        m_lblStatusBottom->setText(text);
        // Lets the progress bar and labels repaint during the loop. User input is held back, so no
        // click on Upload, Close or the mode can arrive while the list is half filled.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    m_settingChecks = false;
    m_pnlStatus->hide();
}

void TfrmSMSCardSet::bbnSendClick()
{
    // Both values come from the caller; a dialog opened without a current message stops here
    // before any record is touched.
    if (MessageLength <= 0 || MessageText.isEmpty()) {
        ShowError(QStringLiteral("Nothing to send.."), this);
        return;
    }
    if (m_rdgSelUser->itemIndex() == kGroup) {
        for (int i = 0; i < m_clbSMSUser->count(); ++i) {
            const QListWidgetItem *item = m_clbSMSUser->item(i);
            if (item->checkState() != Qt::Checked)
                continue;
            // The item text starts with the padded card number, so "0000000123 - Name" gives back
            // "0000000123". Any change to that text in LoadGroupList must keep the number in the
            // first ten characters.
            const QString card = item->text().left(10);
            // Neither call returns a result, so an error with one card is reported and the loop
            // goes on to the next.
            AssignTag(card);
            SendMessageFor(card);
        }
    } else {
        // No card picked: nothing goes out for a card nobody chose.
        if (!m_cardPicked) {
            ShowError(QStringLiteral("Nothing to send.."), this);
            return;
        }
        const QString card = m_edtUser->text().left(10);
        SendMessageFor(card);
        AssignTag(card);
    }
    m_bbnClose->setFocus();
}

void TfrmSMSCardSet::AssignTag(const QString &cardNo)
{
    StationTable view(QStringLiteral("SMSUserView"));
    try {
        openUserView(view);
        // The view is on I_CARDNO, so the key is the card number. A card without a record gets no
        // tag and no message.
        if (!view.findKey(cardNo))
            return;
        view.edit();
        view.fieldByName(QStringLiteral("T_SMSDATA")).setAsString(MessageTag);
        view.post();
    } catch (const DbfError &error) {
        // The error may come from opening the view, when there is nothing to undo, or from a later
        // step. Only a row still being edited is cancelled.
        if (view.active() && view.state() != DbfTable::Browse)
            view.cancel();
        TellWriteError(error, cardNo, this);
    }
}

void TfrmSMSCardSet::SendMessageFor(const QString &cardNo)
{
    // A dialog handed in through setSendDataForm takes precedence; its engine also supplies the
    // sender used for the lines below.
    TSendDataForm &dialog = m_sendDataForm ? *m_sendDataForm : Station::current()->sendDataForm();
    QStringList lines;
    try {
        lines = SmsMessageLines(ControllerRows(), dialog.engine().Sender(), cardNo, MessageText);
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return;
    }
    // No lines means there is nothing to send, so no download and no result window is started.
    if (lines.isEmpty())
        return;
    RunDownload(DownloadOp::SendSmsMessage, lines, dialog, this);
}
