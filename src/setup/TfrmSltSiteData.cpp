/*
 * Sets up the shared picker TfrmSelData for the site table and adds three disabled fields beside
 * the grid. ShowDetail turns the one-letter codes of the current row into words and fits the
 * stored address to the masked address field.
 */
#include "setup/TfrmSltSiteData.h"

#include "store/Globals.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// The fields are disabled, not just read-only, so they cannot take the focus from the grid.
QLineEdit *detailField(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setEnabled(false);
    return edit;
}

} // namespace

TfrmSltSiteData::TfrmSltSiteData(QWidget *owner)
    : TfrmSelData(owner)
{
    setObjectName(QStringLiteral("frmSltSiteData"));
    setWindowTitle(QStringLiteral("Site Code List"));
    TableName = QStringLiteral("Kx7SITE.DBF");
    showAddNew(ItemRight(1, 2, 3));

    QWidget *area = detailArea();
    m_edtSType = detailField(area, "edtSType");
    m_medIPAddr = detailField(area, "medIPAddr");
    m_medIPAddr->setInputMask(QStringLiteral("999.999.999.999"));
    m_edtTermType = detailField(area, "edtTermType");
    auto *layout = new QFormLayout(area);
    layout->addRow(new QLabel(QStringLiteral("Site Type"), area), m_edtSType);
    layout->addRow(new QLabel(QStringLiteral("IP Address"), area), m_medIPAddr);
    layout->addRow(new QLabel(QStringLiteral("Terminal Type"), area), m_edtTermType);
    resize(720, 360);
}

void TfrmSltSiteData::ShowDetail()
{
    if (!tblSelData().isOpen() || !tblSelData().hasRecord())
        return;
    // Only the first character counts, so whatever follows the letter in the field has no effect
    // on the text shown.
    const QString type = fieldValue(QStringLiteral("T_TYPE")).left(1);
    if (type == u'L')
        m_edtSType->setText(QStringLiteral("Local"));
    else if (type == u'M')
        m_edtSType->setText(QStringLiteral("Modem"));
    else if (type == u'N')
        m_edtSType->setText(QStringLiteral("Network"));
    // The mask wants a digit in each place, so blanks used as padding become zeros: a group stored
    // as "  7" is shown as "007".
    m_medIPAddr->setText(fieldValue(QStringLiteral("T_IPADDR")).replace(u' ', u'0'));
    const QString remote = fieldValue(QStringLiteral("T_REMOTE")).left(1);
    if (remote == u'A')
        m_edtTermType->setText(QStringLiteral("AGENT"));
    else if (remote == u'C')
        m_edtTermType->setText(QStringLiteral("WZ-73"));
    else if (remote == u'E')
        m_edtTermType->setText(QStringLiteral("EM-100"));
}
