/*
 * Builds the card update form and turns a click on a command button into one CardUpdate::Press
 * call with the ticked controllers and the card range. A table of pages drives the building, and a
 * button's number k ties together its slot in m_buttons, its character in the rights string and
 * the command sent. CardUpdate gets callbacks for showing the download dialog and for waiting. An
 * automatic run starts from FormShow, goes through the same Press and closes the form. Openers set
 * Tag, AutoUpdate or the single controller before showing the form, because FormShow reads them.
 */
#include "cards/TfrmUpdCard.h"

#include "cards/TfrmSltTIDType.h"
#include "comm/download/SendDataEngine.h"
#include "comm/forms/TSendDataForm.h"
#include "store/AppendLog.h"
#include "store/Globals.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "ui/FormRegistry.h"
#include "ui/TickList.h"

#include <QCheckBox>
#include <QEvent>
#include <QEventLoop>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {

struct Button
{
    // Counts from 1 and must be unique, since it selects both the slot k - 1 in m_buttons and the
    // character k - 1 of the rights string.
    int k;
    const char *name;
    const char *caption;
};

struct Page
{
    const char *name;
    const char *caption;
    std::initializer_list<Button> buttons;
};

// The order inside a page is only the place on the sheet, so 21 can follow 8. The numbers together
// must fill 1 to CardUpdate::CommandCount without a gap: the constructor stores by k, and
// FormActivate uses every slot without a null test.
const Page kPages[] = {
    { "tbsCardCommand", "Card Command",
        { { 1, "spbInsCard", "&Install Card" }, { 2, "spbDelCard", "D&elete Card" },
            { 3, "spbUpdCardPIN", "Update Card PI&N" } } },
    { "tbsStatusFlag", "Status Flag",
        { { 4, "spbClrCardAPB", "Clear Card Anti-&Pasback" }, { 5, "spbClrCardLO", "Clear Card &Lock Out" },
            { 6, "spbUpdCardStatus", "Update &Card Status" }, { 7, "spbUpdCardDAcc", "Update &Door Accesibility" },
            { 8, "spbUpdDualCard", "Update Dual-Card A&ccess" },
            { 21, "spbUpdCardFAcc", "Update Floor &Accesibility" } } },
    { "tbsSMSMailBox", "SMS MailBox",
        { { 9, "spbInsSMS", "Install S&MS User" }, { 10, "spbDelSMS", "De&lete SMS User" },
            { 11, "spbClrSMS", "Clear &SMS DB" }, { 12, "spbUpdSMSBox", "Update SMS Mail&Box" } } },
    { "tbsGuardTour", "Guard Tour",
        { { 13, "spbInsGTUser", "I&nstall Guard Tour User" }, { 14, "spbDelGTUser", "Dele&te Guard Tour User" } } },
    { "tbsFingerPrint", "Finger Print",
        { { 15, "spbGetFPUID", "&Retrieve FP User ID" }, { 16, "spbSetFPUID", "Restore FP &User ID" },
            { 17, "spbGetFPTID", "Retrie&ve FP Template ID" }, { 18, "spbSetFPTID", "Rest&ore FP Template ID" },
            { 19, "spbSynFPDB", "Synchronize &FP DB" }, { 20, "spbDelFPTID", "Delete FP &Template" } } },
};

constexpr int ButtonWidth = 200;
constexpr int ButtonHeight = 36;

// The automatic run waits for nobody: what would be a box goes to the text
// log, and a question is answered No.
class TextLogMessages : public MessageService
{
public:
    void showMessageBox(const QString &, const TMsgBoxRec &lines, quint8, QWidget *) override { log(lines); }
    int askYesNo(const QString &, const TMsgBoxRec &lines, quint8, QWidget *) override
    {
        log(lines);
        return mrNo;
    }
    void messageBeep() override { }

private:
    static void log(const TMsgBoxRec &lines)
    {
        // A log that cannot be written must not stop the run, so its error ends here.
        try {
            // simplified() drops the trailing blank that an empty Line2 would leave.
            AppendLog(QStringLiteral("Portalisv5.Log"),
                QStringLiteral("Card status update: %1 %2").arg(lines.Line1, lines.Line2).simplified());
        } catch (const AppendLogError &) { }
    }
};

// Waits in a nested event loop, so painting and timers go on. Key and mouse input stays queued
// until the loop ends, which keeps the operator from starting another command during the pause.
void waitKeepingWindowsPainted(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

TfrmUpdCard::TfrmUpdCard(QWidget *owner, TSendDataForm *sendData)
    : PromptDialog(owner)
    , m_sendData(sendData ? sendData : &Station::current()->sendDataForm())
{
    setObjectName(QStringLiteral("frmUpdCard"));
    setWindowTitle(QStringLiteral("Update Card Settings in Controller"));
    setFixedSize(640, 360);

    // The engine and the dialog shown by the callback come from the same m_sendData, so what
    // CardUpdate puts into the engine is what that dialog runs. The dialog must outlive this form,
    // which keeps only a plain pointer to it.
    m_update = std::make_unique<CardUpdate>(
        PortalisDB(), m_sendData->engine(), [this] { m_sendData->exec(); }, waitKeepingWindowsPainted, this);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_pnlSelection = new TickList(
        QStringLiteral("Controller List"), QStringLiteral("Panel3"), QStringLiteral("clbController"), this);
    m_pnlSelection->setObjectName(QStringLiteral("pnlSelection"));
    m_pnlSelection->setFixedWidth(175);
    m_pnlSelection->list()->setToolTip(QStringLiteral("Select Controller"));
    layout->addWidget(m_pnlSelection);

    auto *right = new QVBoxLayout;
    auto *range = new QGroupBox(QStringLiteral("Card Selection"), this);
    range->setObjectName(QStringLiteral("grbCardSelection"));
    auto *rangeRow = new QHBoxLayout(range);
    // Makes one end of the range and hands the two widgets back through the reference parameters.
    // The edit is read-only: its text comes from the pickers or SetSingleCard. The picker starts
    // disabled to match "Don't Care", which starts ticked.
    auto cardBox = [range, rangeRow](const char *label, const char *edit, const char *picker, const char *text,
                       QLineEdit *&line, QToolButton *&button) {
        rangeRow->addWidget(new QLabel(QLatin1String(label), range));
        line = new QLineEdit(QLatin1String(text), range);
        line->setObjectName(QLatin1String(edit));
        line->setReadOnly(true);
        line->setFixedWidth(90);
        rangeRow->addWidget(line);
        button = new QToolButton(range);
        button->setObjectName(QLatin1String(picker));
        button->setText(QStringLiteral("..."));
        button->setToolTip(QStringLiteral("Select Card"));
        button->setEnabled(false);
        rangeRow->addWidget(button);
    };
    cardBox("From", "ledFrCard", "spbFromCard", "0000000000", m_ledFrCard, m_spbFromCard);
    cardBox("To", "ledToCard", "spbToCard", "9999999999", m_ledToCard, m_spbToCard);
    connect(m_spbFromCard, &QToolButton::clicked, this, &TfrmUpdCard::spbFromCardClick);
    connect(m_spbToCard, &QToolButton::clicked, this, &TfrmUpdCard::spbToCardClick);
    m_chbAllCard = new QCheckBox(QStringLiteral("Don't Care"), range);
    m_chbAllCard->setObjectName(QStringLiteral("chbAllCard"));
    m_chbAllCard->setChecked(true);
    // clicked comes from the operator and not from setChecked(), so code that changes the box must
    // set the pickers itself, as SetSingleCard does.
    connect(m_chbAllCard, &QCheckBox::clicked, this, &TfrmUpdCard::chbAllCardClick);
    rangeRow->addWidget(m_chbAllCard);
    right->addWidget(range);

    m_pgsUpdCard = new QTabWidget(this);
    m_pgsUpdCard->setObjectName(QStringLiteral("pgsUpdCard"));
    // Sized before the loop because buttons are stored by k, not in the order they are made.
    m_buttons.resize(CardUpdate::CommandCount);
    for (const Page &page : kPages) {
        auto *sheet = new QWidget(m_pgsUpdCard);
        sheet->setObjectName(QLatin1String(page.name));
        m_pgsUpdCard->addTab(sheet, QLatin1String(page.caption));
        int i = 0;
        for (const Button &b : page.buttons) {
            auto *button = new QToolButton(sheet);
            button->setObjectName(QLatin1String(b.name));
            button->setText(QLatin1String(b.caption));
            button->setAutoRaise(true);
            // Fills columns of four from the top. The sixth button (i = 5) goes to column 1, row
            // 1: x = 8 + 208 = 216, y = 8 + 40 = 48.
            button->setGeometry(
                8 + (i / 4) * (ButtonWidth + 8), 8 + (i % 4) * (ButtonHeight + 4), ButtonWidth, ButtonHeight);
            button->setProperty("k", b.k);
            connect(button, &QToolButton::clicked, this, [this, k = b.k] { CommandClick(k); });
            m_buttons[b.k - 1] = button;
            ++i;
        }
    }
    m_pgsUpdCard->setCurrentIndex(0);
    right->addWidget(m_pgsUpdCard, 1);
    layout->addLayout(right, 1);
}

TfrmUpdCard::~TfrmUpdCard()
{
    // The table belongs to the shared data module, which outlasts the form, so no member's
    // destructor would close it.
    PortalisDB().FindControllerTable.close();
}

QListWidget *TfrmUpdCard::clbController() const
{
    return m_pnlSelection->list();
}

RadioGroup *TfrmUpdCard::rdgSelectAll() const
{
    return m_pnlSelection->selectAll();
}

void TfrmUpdCard::FillControllerList()
{
    m_pnlSelection->setNames(PortalisDB().ControllerNames());
}

void TfrmUpdCard::SetSingleController(const QString &name)
{
    // A Tag other than 0 keeps FormShow from refilling the list over this one name.
    Tag = 1;
    AutoUpdate = false;
    m_pnlSelection->setSingle(name);
}

void TfrmUpdCard::SetSingleCard(const QString &card)
{
    // Tag is left alone, so FormShow still lists the controllers to choose from.
    AutoUpdate = false;
    m_chbAllCard->setChecked(false);
    m_chbAllCard->setEnabled(false);
    // Both ends get the same number, which makes the range exactly this card.
    m_ledFrCard->setText(card);
    m_ledToCard->setText(card);
    m_spbFromCard->setEnabled(false);
    m_spbToCard->setEnabled(false);
}

void TfrmUpdCard::FormShow()
{
    try {
        if (Tag == 0)
            FillControllerList();
    } catch (const std::exception &e) {
        // The form stays usable with what it could list; the operator learns why.
        ShowError(QString::fromLocal8Bit(e.what()), this);
    }
    // Both flags start afresh at each showing, so nothing carries over from an earlier one.
    m_update->LongCardNumbers = false;
    m_update->FingerprintModel = false;
    // Has to follow the filling above, as only names already listed can be ticked.
    if (AutoUpdate)
        m_pnlSelection->tickAll(true);
    PromptDialog::FormShow();
    FormActivate();
    // m_autoStarted keeps a second showing from sending the update again. The zero timer puts the
    // run off until control is back in the event loop, so accept() is not called from inside
    // FormShow.
    if (AutoUpdate && !m_autoStarted) {
        m_autoStarted = true;
        QTimer::singleShot(0, this, [this] { RunAutomatic(); });
    }
}

bool TfrmUpdCard::event(QEvent *event)
{
    // Again after every box and download dialog that covered the form.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return PromptDialog::event(event);
}

void TfrmUpdCard::FormActivate()
{
    // Character k - 1 stands for command k. A string shorter than the command count hides the
    // rest: with 8 characters, commands 9 to 21 stay hidden.
    const QString rights = CurrentUser().item(3, 2);
    for (int k = 1; k <= m_buttons.size(); ++k)
        m_buttons[k - 1]->setVisible(k <= rights.size() && RightGranted(rights.at(k - 1)));
}

// Sends the status update with the message service swapped for the logging one. The previous
// service must be back on both ways out, because logOnly lives on this stack frame and dies with
// it.
void TfrmUpdCard::RunAutomatic()
{
    TextLogMessages logOnly;
    MessageService *previous = MessageService::setCurrent(&logOnly);
    try {
        m_update->Press(CardUpdate::UpdCardStatus, m_pnlSelection->items<CardUpdate::Item>(), cards());
    } catch (...) {
        // The exception stops here since this runs from a timer callback, with no caller to take
        // it. AllSucceeded = false is how the opener learns of the failure.
        MessageService::setCurrent(previous);
        m_update->AllSucceeded = false;
        accept();
        return;
    }
    MessageService::setCurrent(previous);
    accept();
}

void TfrmUpdCard::rdgSelectAllClick()
{
    m_pnlSelection->applySelectAll();
}

void TfrmUpdCard::chbAllCardClick()
{
    // The box has already changed when clicked arrives, so this reads the new state.
    const bool range = !m_chbAllCard->isChecked();
    m_spbFromCard->setEnabled(range);
    m_spbToCard->setEnabled(range);
}

void TfrmUpdCard::spbFromCardClick()
{
    QString card;
    if (!PickCardUser(this, QStringLiteral("I_CARDNO"), 0, card))
        return;
    // Picking the start also resets the end, so the range begins as a single card, and the To
    // picker then widens it. Cancelling the picker returns earlier and changes neither.
    m_ledFrCard->setText(card);
    m_ledToCard->setText(card);
}

void TfrmUpdCard::spbToCardClick()
{
    QString card;
    if (!PickCardUser(this, QStringLiteral("I_CARDNO"), 0, card))
        return;
    m_ledToCard->setText(card);
    // Puts the ends in order: From 0000000050 with To 0000000020 becomes 20 to 50. The comparison
    // is of text, which agrees with the numeric order only when both numbers have the same width.
    if (m_ledFrCard->text() > m_ledToCard->text()) {
        const QString from = m_ledFrCard->text();
        m_ledFrCard->setText(m_ledToCard->text());
        m_ledToCard->setText(from);
    }
}

CardUpdate::Cards TfrmUpdCard::cards() const
{
    CardUpdate::Cards c;
    // from and to are filled in even when all is set, so the receiver has to look at all first.
    c.all = m_chbAllCard->isChecked();
    c.from = m_ledFrCard->text();
    c.to = m_ledToCard->text();
    return c;
}

void TfrmUpdCard::CommandClick(int k)
{
    // Only the two template ID commands depend on a reader side; the others go straight to Press.
    if (k != CardUpdate::GetFPTID && k != CardUpdate::SetFPTID) {
        m_update->Press(k, m_pnlSelection->items<CardUpdate::Item>(), cards());
        return;
    }
    try {
        TfrmSltTIDType side(this);
        if (side.exec() != QDialog::Accepted)
            return;
        // Must be set before Press, which takes no side as an argument. Cancelling the side dialog
        // leaves the former value and sends nothing.
        m_update->OutReader = side.OutReader();
        m_update->Press(k, m_pnlSelection->items<CardUpdate::Item>(), cards());
    } catch (const std::exception &e) {
        ShowMessageBox(ProductName(),
            { QStringLiteral("Error : ") + QString::fromLocal8Bit(e.what()),
                QStringLiteral("Report to System Support!") },
            1, this);
    }
}
