#pragma once
// The "Report Option Setting" dialog through which every setup form prints
// its listing. The opener names the table (ReportTableName, the file name of
// the data module's table), its tag name and description fields and their
// column titles, fills both name edits with the current row's name and both
// description edits with its description, sets the caption (its title, " - "
// and the translated "Report"), and sets the dialog's tag property to 1 when
// the listing has a summary and a detail form. The operator narrows the
// listing to a range of names and a range of descriptions ("Don't Care"
// drops a range; the "..." buttons pick a bound from the table). On OK the
// dialog selects the rows into the work query qryWork in name and
// description order, makes the listing report form registered for the table
// (FormRegistry.h), fills its header and shows its preview until it is
// closed. The work query is closed when the dialog is freed.

#include "ui/PromptDialog.h"

#include <QString>
#include <QStringList>

class DbfCondition;
class DbfQuery;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QToolButton;

class TfrmSelRepOpt : public PromptDialog
{
    Q_OBJECT
public:
    TfrmSelRepOpt(DbfQuery &qryWork, QWidget *owner = nullptr);
    ~TfrmSelRepOpt() override;

    // The folder of the table: the station's SYSDATA unless the opener says otherwise.
    QString DatabaseName;
    QString ReportTableName;
    QString NameFieldName;
    QString DescFieldName;
    QString NameColumnTitle;
    QString DescColumnTitle;

    QGroupBox *grbTagName() const { return m_grbTagName; }
    QLineEdit *ledFrName() const { return m_ledFrName; }
    QLineEdit *ledToName() const { return m_ledToName; }
    QToolButton *spbFrName() const { return m_spbFrName; }
    QToolButton *spbToName() const { return m_spbToName; }
    QCheckBox *chbSelAllName() const { return m_chbSelAllName; }
    QGroupBox *grbDesc() const { return m_grbDesc; }
    QLineEdit *ledFrDesc() const { return m_ledFrDesc; }
    QLineEdit *ledToDesc() const { return m_ledToDesc; }
    QToolButton *spbFrDesc() const { return m_spbFrDesc; }
    QToolButton *spbToDesc() const { return m_spbToDesc; }
    QCheckBox *chbSelAllDesc() const { return m_chbSelAllDesc; }
    QGroupBox *grbListBy() const { return m_grbListBy; }
    QComboBox *cmbListBy() const { return m_cmbListBy; }

    // The rows the ranges select: the name range unless its "Don't Care" is
    // ticked, and the description range unless its box is ticked.
    DbfCondition selection() const;
    // Name, then description.
    QStringList ordering() const;

public slots:
    // With tag 1 the dialog is taller and offers "List By".
    void FormActivate();
    // Either "Don't Care" box (tag 0 names, 1 descriptions): a ticked box
    // disables its range's "..." buttons.
    void chbSelAllNameClick(QCheckBox *box);
    // Any "..." button (tag 1 From name, 2 To name, 3 From description,
    // 4 To description): picks the bound from the table.
    void spbFrNameClick(QToolButton *button);
    // Selects the rows and previews the listing; the dialog then closes with OK.
    void bbnOKClick();
    // Selects the rows of the table into qryWork, replacing what it held.
    void RunWorkQuery(const DbfCondition &where, const QStringList &orderBy);

protected:
    void FormShow() override;

private:
    void runReport();

    DbfQuery &m_qryWork;
    QGroupBox *m_grbTagName;
    QLineEdit *m_ledFrName;
    QLineEdit *m_ledToName;
    QToolButton *m_spbFrName;
    QToolButton *m_spbToName;
    QCheckBox *m_chbSelAllName;
    QGroupBox *m_grbDesc;
    QLineEdit *m_ledFrDesc;
    QLineEdit *m_ledToDesc;
    QToolButton *m_spbFrDesc;
    QToolButton *m_spbToDesc;
    QCheckBox *m_chbSelAllDesc;
    QGroupBox *m_grbListBy;
    QComboBox *m_cmbListBy;
};
