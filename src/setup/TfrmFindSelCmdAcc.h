#pragma once
// "Command Accessibility List": the role a software user is given is picked
// here. Typing in the search edit (edtAccLvl) moves to the nearest role at or
// after the text, a blank text to the first role; Add New opens the role
// editor by item right (1, 1, 2). It opens on the nearest role at or after
// StartValue (the user's role).

#include "ui/TfrmSelData.h"

#include <optional>

class TfrmFindSelCmdAcc : public TfrmSelData
{
    Q_OBJECT
public:
    explicit TfrmFindSelCmdAcc(QWidget *owner = nullptr);

    QLineEdit *edtAccLvl() const { return searchEdit(); }

    // Shows the list on role and gives the role picked on OK, else nothing.
    static std::optional<QString> Pick(const QString &role, QWidget *owner = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void toFirstWhenBlank();
};
