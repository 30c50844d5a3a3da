#pragma once
// "Update Card Settings in Controller": the one place where card users become
// card commands for the controllers. The operator ticks controllers in the
// list on the left, takes all cards ("Don't Care") or a card range picked
// with the card user list, and presses one command button of the five pages;
// each button is shown by the operator's card update right (3,2,k). What a
// press sends is CardUpdate's.
//
// Openers: the menu (Tag 0, every controller listed); the controller list's
// pop-up (SetSingleController: one ticked controller, the list locked); a
// card user form (SetSingleCard: that card only, the range locked); the
// scheduled card expiry (AutoUpdate: every controller ticked, all cards,
// Update Card Status sent at once without rights, boxes written to the text
// log, and the form closes itself; AllSucceeded tells how it went).

#include "cards/CardUpdate.h"
#include "ui/PromptDialog.h"

#include <QList>

#include <memory>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QToolButton;
class RadioGroup;
class TSendDataForm;
class TickList;

class TfrmUpdCard : public PromptDialog
{
    Q_OBJECT
public:
    // sendData: the download dialog to run the operations in; the station's one when none.
    explicit TfrmUpdCard(QWidget *owner = nullptr, TSendDataForm *sendData = nullptr);
    ~TfrmUpdCard() override;

    int Tag = 0;
    bool AutoUpdate = false;

    QListWidget *clbController() const;
    RadioGroup *rdgSelectAll() const;
    QLineEdit *ledFrCard() const { return m_ledFrCard; }
    QLineEdit *ledToCard() const { return m_ledToCard; }
    QToolButton *spbFromCard() const { return m_spbFromCard; }
    QToolButton *spbToCard() const { return m_spbToCard; }
    QCheckBox *chbAllCard() const { return m_chbAllCard; }
    QTabWidget *pgsUpdCard() const { return m_pgsUpdCard; }
    // Command k (1..21) of the card update right.
    QToolButton *commandButton(int k) const { return m_buttons.value(k - 1); }
    CardUpdate &update() { return *m_update; }

    // The controller pop-up: the one controller, ticked, list and Select All locked.
    void SetSingleController(const QString &name);
    // A card user form: that card only; "Don't Care" and the pickers locked.
    void SetSingleCard(const QString &card);
    // After an automatic run: every download it ran succeeded.
    bool AllSucceeded() const { return m_update->AllSucceeded; }

public slots:
    void FormActivate();
    void rdgSelectAllClick();
    void chbAllCardClick();
    void spbFromCardClick();
    void spbToCardClick();
    void CommandClick(int k);

protected:
    void FormShow() override;
    bool event(QEvent *event) override;

private:
    void FillControllerList();
    void RunAutomatic();
    CardUpdate::Cards cards() const;

    TSendDataForm *m_sendData;
    std::unique_ptr<CardUpdate> m_update;
    TickList *m_pnlSelection = nullptr;
    QLineEdit *m_ledFrCard = nullptr;
    QLineEdit *m_ledToCard = nullptr;
    QToolButton *m_spbFromCard = nullptr;
    QToolButton *m_spbToCard = nullptr;
    QCheckBox *m_chbAllCard = nullptr;
    QTabWidget *m_pgsUpdCard = nullptr;
    QList<QToolButton *> m_buttons;
    bool m_autoStarted = false;
};
