/*
 * Asks for the limits and the order of a car park report, then runs the query and previews the
 * result. Each group of limits has a box that takes it out of the search. On OK, selection turns
 * the remaining groups into one condition, ordering turns the "List By" choice into sort fields,
 * and both go to the query the caller passed in. The report form reads that same query, which is
 * closed when the dialog is destroyed. Preset can fill the limits beforehand.
 */
#include "cards/TfrmSelRepCarPark.h"

#include "cards/TR_CarParkSetForm.h"
#include "dbase/DbfError.h"
#include "dbase/DbfQuery.h"
#include "store/MessageService.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "ui/FormRegistry.h"
#include "ui/OpenerRegistry.h"
#include "ui/ReportSelection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kCarParkFile = QStringLiteral("Kx7CARPARK.DBF");

// A width of 0 sets no limit and leaves the Qt default length in place.
QLineEdit *makeEdit(QWidget *parent, const char *name, const QString &text, int width = 0, bool readOnly = false)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(name));
    if (width > 0)
        edit->setMaxLength(width);
    edit->setReadOnly(readOnly);
    return edit;
}

QPushButton *makeButton(QWidget *parent, const char *name, int tag)
{
    auto *button = new QPushButton(QStringLiteral("..."), parent);
    button->setObjectName(QLatin1String(name));
    button->setProperty("tag", tag);
    return button;
}

// The grid comes back through the reference, so the caller's pointer moves to the new group. In
// the constructor, widgets must be added before the next makeGroup call, or they would land in the
// wrong box.
QGroupBox *makeGroup(QWidget *parent, const QString &title, QGridLayout *&grid)
{
    auto *group = new QGroupBox(title, parent);
    grid = new QGridLayout(group);
    return group;
}

} // namespace

// The query is held by reference and not owned, so it must outlive the dialog.
TfrmSelRepCarPark::TfrmSelRepCarPark(DbfQuery &qryWork, QWidget *owner)
    : PromptDialog(owner)
    , m_qryWork(qryWork)
{
    setObjectName(QStringLiteral("frmSelRepCarPark"));
    setWindowTitle(QStringLiteral("Car Park Report Option Setting"));
    QGridLayout *grid = nullptr;

    QGroupBox *cardGroup = makeGroup(this, QStringLiteral("Card No"), grid);
    m_bbnFrCard = MakeCardBoundButton(cardGroup, "bbnFrCard", 1, false);
    m_bbnToCard = MakeCardBoundButton(cardGroup, "bbnToCard", 2, true);
    m_chbSelAllCard = MakeDontCareBox(cardGroup, "chbSelAllCard", 1, false);
    m_cards = new ReportRange(ReportRange::CardNo, m_bbnFrCard, m_bbnToCard, this);
    // The flag tells the picker which end it sets: true is passed for the "From" button and false
    // for the "To" button.
    m_cards->connectPicker(m_bbnFrCard, true);
    m_cards->connectPicker(m_bbnToCard, false);
    BindDontCare(m_chbSelAllCard, { m_bbnFrCard, m_bbnToCard });
    // The labels are created without a parent; adding them to the grid makes the group box their
    // parent, which then deletes them.
    grid->addWidget(new QLabel(QStringLiteral("From")), 0, 0);
    grid->addWidget(m_bbnFrCard, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("To")), 0, 2);
    grid->addWidget(m_bbnToCard, 0, 3);
    grid->addWidget(m_chbSelAllCard, 0, 4);

    QGroupBox *nameGroup = makeGroup(this, QStringLiteral("Card Name"), grid);
    // Read-only, so the name changes through the picker buttons or Preset and not by typing.
    m_edtFrCName = makeEdit(nameGroup, "edtFrCName", QStringLiteral("Unlisted User"), 0, true);
    m_edtToCName = makeEdit(nameGroup, "edtToCName", QStringLiteral("Unlisted User"), 0, true);
    QPushButton *bbnFrCName = makeButton(nameGroup, "bbnFrCName", 3);
    QPushButton *bbnToCName = makeButton(nameGroup, "bbnToCName", 4);
    m_chbSelAllCName = MakeDontCareBox(nameGroup, "chbSelAllCName", 2);
    m_names = new ReportRange(ReportRange::StaffName, m_edtFrCName, m_edtToCName, this);
    m_names->connectPicker(bbnFrCName, true);
    m_names->connectPicker(bbnToCName, false);
    BindDontCare(m_chbSelAllCName, { bbnFrCName, bbnToCName });
    grid->addWidget(new QLabel(QStringLiteral("From")), 0, 0);
    grid->addWidget(m_edtFrCName, 0, 1);
    grid->addWidget(bbnFrCName, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("To")), 1, 0);
    grid->addWidget(m_edtToCName, 1, 1);
    grid->addWidget(bbnToCName, 1, 2);
    grid->addWidget(m_chbSelAllCName, 0, 3, 2, 1);

    QGroupBox *dateGroup = makeGroup(this, QStringLiteral("Validation Date"), grid);
    // Like the labels, the date pickers get the group as their parent when they are added to the
    // grid below.
    m_dtpFrDate = makeDatePicker("dtpFrDate");
    m_dtpToDate = makeDatePicker("dtpToDate");
    m_chbSelAllDate = MakeDontCareBox(dateGroup, "chbSelAllDate", 3);
    BindDontCare(m_chbSelAllDate, { m_dtpFrDate, m_dtpToDate });
    KeepDatesInOrder(m_dtpFrDate, m_dtpToDate);
    grid->addWidget(new QLabel(QStringLiteral("From")), 0, 0);
    grid->addWidget(m_dtpFrDate, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("To")), 0, 2);
    grid->addWidget(m_dtpToDate, 0, 3);
    grid->addWidget(m_chbSelAllDate, 0, 4);

    QGroupBox *detailGroup = makeGroup(this, QStringLiteral("Detail"), grid);
    m_edtSite = makeEdit(detailGroup, "edtSite", QStringLiteral("Local"), 12, true);
    m_bbnSite = makeButton(detailGroup, "bbnSite", 0);
    m_chbSelSite = MakeDontCareBox(detailGroup, "chbSelSite", 4);
    // The box is tied to the button and not to the edit, because the site edit is read-only and
    // changes through the button or Preset.
    BindDontCare(m_chbSelSite, { m_bbnSite });
    m_edtBayNo = makeEdit(detailGroup, "edtBayNo", QStringLiteral("0"), 20);
    m_chbSelBayNo = MakeDontCareBox(detailGroup, "chbSelBayNo", 5);
    BindDontCare(m_chbSelBayNo, { m_edtBayNo });
    m_edtCompany = makeEdit(detailGroup, "edtCompany", QStringLiteral("N/A"), 40);
    m_chbSelCompany = MakeDontCareBox(detailGroup, "chbSelCompany", 6);
    BindDontCare(m_chbSelCompany, { m_edtCompany });
    connect(m_bbnSite, &QPushButton::clicked, this, &TfrmSelRepCarPark::bbnSiteClick);
    grid->addWidget(new QLabel(QStringLiteral("Site")), 0, 0);
    grid->addWidget(m_edtSite, 0, 1);
    grid->addWidget(m_bbnSite, 0, 2);
    grid->addWidget(m_chbSelSite, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Bay No")), 1, 0);
    grid->addWidget(m_edtBayNo, 1, 1);
    grid->addWidget(m_chbSelBayNo, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Company")), 2, 0);
    grid->addWidget(m_edtCompany, 2, 1);
    grid->addWidget(m_chbSelCompany, 2, 3);

    QGroupBox *listGroup = makeGroup(this, QStringLiteral("List By"), grid);
    m_cmbListBy = new QComboBox(listGroup);
    m_cmbListBy->setObjectName(QStringLiteral("cmbListBy"));
    // The order of these captions must match the rows in ordering(), which picks its sort fields
    // by position.
    m_cmbListBy->addItems({ QStringLiteral("Site + Bay No"), QStringLiteral("Company"), QStringLiteral("Card No"),
        QStringLiteral("Vehicle No.1"), QStringLiteral("Vehicle No.2") });
    grid->addWidget(m_cmbListBy, 0, 0);

    QPushButton *ok = makeOkButton([this] { bbnOKClick(); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(makeCancelButton());
    auto *layout = new QVBoxLayout(this);
    for (QGroupBox *group : { cardGroup, nameGroup, dateGroup, detailGroup, listGroup })
        layout->addWidget(group);
    layout->addLayout(buttons);
}

TfrmSelRepCarPark::~TfrmSelRepCarPark()
{
    // Ends the use of the caller's query here, so its rows must not be expected after the dialog
    // is gone.
    m_qryWork.close();
}

void TfrmSelRepCarPark::Preset(const QString &card, const QString &name, const QDate &from, const QDate &to,
    const QString &site, const QString &bayNo, const QString &company)
{
    // One card and one name serve as both ends, so the preset range covers just that value until
    // the user widens it.
    m_cards->setBounds(card, card);
    m_names->setBounds(name, name);
    // Both at once, so that the stored pair is taken as it is.
    const QSignalBlocker blockFrom(m_dtpFrDate);
    const QSignalBlocker blockTo(m_dtpToDate);
    // Without the blockers, the handling set up by KeepDatesInOrder could react to the first date
    // while the second still holds its old value.
    m_dtpFrDate->setDate(from);
    m_dtpToDate->setDate(to);
    m_edtSite->setText(site);
    m_edtBayNo->setText(bayNo);
    m_edtCompany->setText(company);
    m_cmbListBy->setCurrentIndex(0);
}

DbfCondition TfrmSelRepCarPark::selection() const
{
    // Starts as a default condition, and each group whose box is not ticked narrows it with "and".
    // With every box ticked it is returned as created.
    DbfCondition where;
    if (!m_chbSelAllCard->isChecked())
        where = where && m_cards->condition(QStringLiteral("T_CARDNO"));
    if (!m_chbSelAllCName->isChecked())
        where = where && m_names->condition(QStringLiteral("T_NAME"));
    // A validity period must lie wholly inside the chosen dates. For 1 to 31 March, a record from
    // 5 to 20 March is taken, but one from 25 February to 10 March is not, since it starts too
    // early.
    if (!m_chbSelAllDate->isChecked())
        where = where && DbfCondition::greaterOrEqual(QStringLiteral("T_SDATE"), SelectionDate(m_dtpFrDate->date()))
            && DbfCondition::lessOrEqual(QStringLiteral("T_EDATE"), SelectionDate(m_dtpToDate->date()));
    // Site, bay and company are compared with the text exactly as it stands in the edits. An empty
    // edit with its box not ticked is still a condition.
    if (!m_chbSelSite->isChecked())
        where = where && DbfCondition::equal(QStringLiteral("T_SITE"), m_edtSite->text());
    if (!m_chbSelBayNo->isChecked())
        where = where && DbfCondition::equal(QStringLiteral("T_BAYNO"), m_edtBayNo->text());
    if (!m_chbSelCompany->isChecked())
        where = where && DbfCondition::equal(QStringLiteral("T_CONAME"), m_edtCompany->text());
    return where;
}

QStringList TfrmSelRepCarPark::ordering() const
{
    // Each order starts with the field its caption names.
    static const QStringList orders[] = {
        { "T_FIELD2", "T_CARDNO", "T_NAME", "T_SDATE", "T_EDATE", "T_CONAME" },
        { "T_CONAME", "T_CARDNO", "T_NAME", "T_SDATE", "T_EDATE", "T_SITE", "T_BAYNO" },
        { "T_CARDNO", "T_NAME", "T_SDATE", "T_EDATE", "T_SITE", "T_BAYNO", "T_CONAME" },
        { "T_CARNO1", "T_CARDNO", "T_NAME", "T_SDATE", "T_EDATE", "T_SITE", "T_BAYNO", "T_CONAME" },
        { "T_CARNO2", "T_CARDNO", "T_NAME", "T_SDATE", "T_EDATE", "T_SITE", "T_BAYNO", "T_CONAME" },
    };
    // The clamp keeps the index inside the five rows; a combo with no selection gives -1 and falls
    // back to the first order.
    return orders[std::clamp(m_cmbListBy->currentIndex(), 0, 4)];
}

void TfrmSelRepCarPark::bbnSiteClick()
{
    // When the site form reports false, the site shown before is kept.
    if (!OpenRegistered(QStringLiteral("TfrmSltSiteData"), this))
        return;
    StationTable &sites = PortalisDB().SiteTable;
    try {
        // The choice is read from the current row of the shared site table, so that table must be
        // open and standing on a record; otherwise the edit stays unchanged.
        if (sites.isOpen() && sites.hasRecord())
            m_edtSite->setText(sites.fieldByName(QStringLiteral("T_NAME")).asString());
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
}

void TfrmSelRepCarPark::bbnOKClick()
{
    try {
        // The query must run first, because the report form is built on its result. Limits and
        // order are taken from the controls at this moment.
        m_qryWork.select(PortalisDB().SysDataPath(), kCarParkFile, selection(), ordering());
        TR_CarParkSetForm form(m_qryWork, this);
        FillReportHeader(form);
        form.Preview(this);
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    // Stands outside the try block, so the dialog closes with an accepted result after a preview
    // and also after an error message.
    accept();
}
