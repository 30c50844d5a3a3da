#pragma once
// "Site Code List": the picker of a site for the controller forms and the car
// park forms. Beside the grid, read-only, the type, IP address and terminal
// type of the current site.

#include "ui/TfrmSelData.h"

class TfrmSltSiteData : public TfrmSelData
{
    Q_OBJECT
public:
    explicit TfrmSltSiteData(QWidget *owner = nullptr);

    QLineEdit *edtSType() const { return m_edtSType; }
    QLineEdit *medIPAddr() const { return m_medIPAddr; }
    QLineEdit *edtTermType() const { return m_edtTermType; }

protected:
    void ShowDetail() override;

private:
    QLineEdit *m_edtSType;
    QLineEdit *m_medIPAddr;
    QLineEdit *m_edtTermType;
};
