#pragma once
// "Car Park Report Option Setting": chooses the car park collection records
// to list by card number, card user name, validation dates, site, bay number
// and company (each with its "Don't Care" box) and their order ("List By"),
// selects them into the work query and previews the car park report. The car
// park form opens it preset to its current record (Preset).

#include "ui/PromptDialog.h"

#include <QStringList>

class DbfCondition;
class DbfQuery;
class QCheckBox;
class QComboBox;
class QDate;
class QDateEdit;
class QLineEdit;
class QPushButton;
class ReportRange;

class TfrmSelRepCarPark : public PromptDialog
{
    Q_OBJECT
public:
    TfrmSelRepCarPark(DbfQuery &qryWork, QWidget *owner = nullptr);
    ~TfrmSelRepCarPark() override;

    // Both card bounds, both names, the dates, site, bay number and
    // company; List By "Site + Bay No".
    void Preset(const QString &card, const QString &name, const QDate &from, const QDate &to, const QString &site,
        const QString &bayNo, const QString &company);

    DbfCondition selection() const;
    QStringList ordering() const;

public slots:
    void bbnSiteClick();
    void bbnOKClick();

private:
    DbfQuery &m_qryWork;
    QCheckBox *m_chbSelAllCard;
    QPushButton *m_bbnFrCard;
    QPushButton *m_bbnToCard;
    QCheckBox *m_chbSelAllCName;
    QLineEdit *m_edtFrCName;
    QLineEdit *m_edtToCName;
    QCheckBox *m_chbSelAllDate;
    QDateEdit *m_dtpFrDate;
    QDateEdit *m_dtpToDate;
    QCheckBox *m_chbSelSite;
    QLineEdit *m_edtSite;
    QPushButton *m_bbnSite;
    QCheckBox *m_chbSelBayNo;
    QLineEdit *m_edtBayNo;
    QCheckBox *m_chbSelCompany;
    QLineEdit *m_edtCompany;
    QComboBox *m_cmbListBy;
    ReportRange *m_cards;
    ReportRange *m_names;
};
