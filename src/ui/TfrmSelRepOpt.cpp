/*
 * Turns two optional ranges of text into a condition and previews a listing limited by it. The
 * pick buttons fill the read-only bounds through a TfrmSelData picker, and the Don't Care boxes
 * decide which ranges selection() includes. OK leads to runReport, which looks up the report for
 * the table and either fills the work query or filters the report form's own table. The work query
 * belongs to the caller and must outlive the dialog, whose destructor closes it. The table and
 * field names are read at the time of a pick or of OK, so they must be set by then.
 */
#include "ui/TfrmSelRepOpt.h"

#include "dbase/DbfQuery.h"
#include "report/ReportForm.h"
#include "store/MessageService.h"
#include "store/RefusedWrite.h"
#include "store/Station.h"
#include "store/TextUtils.h"
#include "store/Translate.h"
#include "ui/FormRegistry.h"
#include "ui/RangeFields.h"
#include "ui/TfrmSelData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// N/A is ordinary text, not a marker for no bound: selection() would compare the field with it.
// The opener therefore has to fill the bounds of a range that is in use.
QLineEdit *makeBoundEdit(QWidget *parent, const char *name, int width)
{
    auto *edit = new QLineEdit(QStringLiteral("N/A"), parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    edit->setMinimumWidth(width);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, Qt::black);
    edit->setPalette(palette);
    return edit;
}

// One slot serves the four buttons, and the tag property is how it tells which bound to fill.
QToolButton *makePickButton(QWidget *parent, const char *name, int tag, const char *hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(QStringLiteral("..."));
    button->setProperty("tag", tag);
    button->setToolTip(QLatin1String(hint));
    return button;
}

QCheckBox *makeDontCare(QWidget *parent, const char *name, int tag, bool checked)
{
    auto *box = new QCheckBox(QStringLiteral("Don't Care"), parent);
    box->setObjectName(QLatin1String(name));
    box->setProperty("tag", tag);
    box->setChecked(checked);
    return box;
}

// A range box: From and To, each with its "..." button, and "Don't Care".
void layoutRange(QGroupBox *group, QLineEdit *from, QToolButton *fromButton, QLineEdit *to, QToolButton *toButton,
    QCheckBox *dontCare)
{
    auto *grid = new QGridLayout(group);
    auto *fromLabel = new QLabel(QStringLiteral("From"), group);
    fromLabel->setBuddy(from);
    auto *toLabel = new QLabel(QStringLiteral("To"), group);
    toLabel->setBuddy(to);
    grid->addWidget(fromLabel, 0, 0);
    grid->addWidget(from, 0, 1);
    grid->addWidget(fromButton, 0, 2);
    grid->addWidget(toLabel, 1, 0);
    grid->addWidget(to, 1, 1);
    grid->addWidget(toButton, 1, 2);
    // The box spans both rows because it governs From and To together.
    grid->addWidget(dontCare, 0, 3, 2, 1);
    grid->setColumnStretch(1, 1);
}

// field >= from and field <= to, both bounds included.
DbfCondition rangeCondition(const QString &field, const QLineEdit *from, const QLineEdit *to)
{
    // The && joins two DbfCondition objects into one condition rather than testing them as true or
    // false, so both sides are built.
    return DbfCondition::greaterOrEqual(field, from->text()) && DbfCondition::lessOrEqual(field, to->text());
}

} // namespace

TfrmSelRepOpt::TfrmSelRepOpt(DbfQuery &qryWork, QWidget *owner)
    : PromptDialog(owner)
    , m_qryWork(qryWork)
{
    setObjectName(QStringLiteral("frmSelRepOpt"));
    setWindowTitle(QStringLiteral("Report Option Setting"));
    if (Station *station = Station::current())
        DatabaseName = station->filePath(QStringLiteral("SYSDATA"));

    m_grbTagName = new QGroupBox(QStringLiteral("Tag Name"), this);
    m_grbTagName->setObjectName(QStringLiteral("grbTagName"));
    m_ledFrName = makeBoundEdit(m_grbTagName, "ledFrName", 140);
    m_ledToName = makeBoundEdit(m_grbTagName, "ledToName", 140);
    m_spbFrName = makePickButton(m_grbTagName, "spbFrName", 1, "Select Tag Name");
    m_spbToName = makePickButton(m_grbTagName, "spbToName", 2, "Select Tag Name");
    m_chbSelAllName = makeDontCare(m_grbTagName, "chbSelAllName", 0, false);
    layoutRange(m_grbTagName, m_ledFrName, m_spbFrName, m_ledToName, m_spbToName, m_chbSelAllName);

    m_grbDesc = new QGroupBox(QStringLiteral("Description"), this);
    m_grbDesc->setObjectName(QStringLiteral("grbDesc"));
    m_ledFrDesc = makeBoundEdit(m_grbDesc, "ledFrDesc", 300);
    m_ledToDesc = makeBoundEdit(m_grbDesc, "ledToDesc", 300);
    m_spbFrDesc = makePickButton(m_grbDesc, "spbFrDesc", 3, "Select Tag Description");
    m_spbToDesc = makePickButton(m_grbDesc, "spbToDesc", 4, "Select Tag Description");
    // Disabled by hand, because makeDontCare ticks the box before its toggled signal is connected,
    // so chbSelAllNameClick does not run for the initial state.
    m_spbFrDesc->setEnabled(false);
    m_spbToDesc->setEnabled(false);
    m_chbSelAllDesc = makeDontCare(m_grbDesc, "chbSelAllDesc", 1, true);
    layoutRange(m_grbDesc, m_ledFrDesc, m_spbFrDesc, m_ledToDesc, m_spbToDesc, m_chbSelAllDesc);

    for (QCheckBox *box : { m_chbSelAllName, m_chbSelAllDesc })
        connect(box, &QCheckBox::toggled, this, [this, box] { chbSelAllNameClick(box); });
    for (QToolButton *button : { m_spbFrName, m_spbToName, m_spbFrDesc, m_spbToDesc })
        connect(button, &QToolButton::clicked, this, [this, button] { spbFrNameClick(button); });

    m_grbListBy = new QGroupBox(QStringLiteral("List By"), this);
    m_grbListBy->setObjectName(QStringLiteral("grbListBy"));
    m_cmbListBy = new QComboBox(m_grbListBy);
    m_cmbListBy->setObjectName(QStringLiteral("cmbListBy"));
    m_cmbListBy->addItems({ QStringLiteral("Summary"), QStringLiteral("Detail") });
    m_cmbListBy->setCurrentIndex(0);
    auto *listBy = new QHBoxLayout(m_grbListBy);
    listBy->addWidget(m_cmbListBy);
    listBy->addStretch(1);
    m_grbListBy->hide();

    // The OK button runs the report before the dialog closes.
    QPushButton *ok = makeOkButton([this] { bbnOKClick(); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(makeCancelButton());

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grbTagName);
    layout->addWidget(m_grbDesc);
    layout->addWidget(m_grbListBy);
    layout->addStretch(1);
    layout->addLayout(buttons);
    // A starting size only: FormActivate fixes the height again, at 265 or 325.
    setFixedSize(530, 291);
}

TfrmSelRepOpt::~TfrmSelRepOpt()
{
    m_qryWork.close();
}

void TfrmSelRepOpt::FormShow()
{
    FormActivate();
    PromptDialog::FormShow();
}

void TfrmSelRepOpt::FormActivate()
{
    // A property that was not set reads as 0, so the dialog is then the short one without List By,
    // and the combo box stays on Summary unless the opener changes it.
    const bool listBy = property("tag").toInt() == 1;
    setFixedSize(width(), listBy ? 325 : 265);
    m_grbListBy->setVisible(listBy);
    // Lays out the groups at once for the new height and visibility instead of waiting for a later
    // layout event.
    layout()->activate();
}

void TfrmSelRepOpt::chbSelAllNameClick(QCheckBox *box)
{
    // The bounds keep their text while their range is dropped, so clearing the tick brings the
    // same range back.
    const bool enabled = !box->isChecked();
    switch (box->property("tag").toInt()) {
    case 0:
        m_spbFrName->setEnabled(enabled);
        m_spbToName->setEnabled(enabled);
        break;
    case 1:
        m_spbFrDesc->setEnabled(enabled);
        m_spbToDesc->setEnabled(enabled);
        break;
    default:
        break;
    }
}

void TfrmSelRepOpt::spbFrNameClick(QToolButton *button)
{
    const int tag = button->property("tag").toInt();
    if (tag < 1 || tag > 4)
        return;
    // Tags 1 and 2 are the name bounds, 3 and 4 the description bounds; within each pair the odd
    // tag is From.
    const bool byName = tag <= 2;

    // A new picker is made for each click and its table handle goes with it on return. StartValue
    // is left empty, so the list opens on its first row, sorted by the field whose bound is being
    // picked.
    TfrmSelData picker(this);
    picker.DatabaseName = DatabaseName;
    picker.TableName = ReportTableName;
    picker.SortFieldName = byName ? NameFieldName : DescFieldName;
    // The picker's grid shows its titles translated.
    picker.setColumn(0, NameFieldName, NameColumnTitle);
    picker.setColumn(1, DescFieldName, DescColumnTitle);
    picker.edtName()->clear();
    // Cancelling leaves both bounds as they were.
    if (picker.exec() != QDialog::Accepted)
        return;

    QString value;
    try {
        value = picker.fieldValue(byName ? NameFieldName : DescFieldName);
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
        return;
    }
    QLineEdit *from = byName ? m_ledFrName : m_ledFrDesc;
    QLineEdit *to = byName ? m_ledToName : m_ledToDesc;
    // A range is picked From first, then To. Picking B for From gives B to B, and picking D for To
    // then gives B to D. Picking From again collapses the range to that one value.
    if (tag == 1 || tag == 3) {
        // One click on From selects that one row.
        from->setText(value);
        to->setText(value);
    } else {
        // The value picked for To can sort before From, so the pair goes on to
        // OrderLabeledEditTexts.
        to->setText(value);
        OrderLabeledEditTexts(from, to);
    }
}

DbfCondition TfrmSelRepOpt::selection() const
{
    // Starts as a condition without any range and gains one for each unticked box. With names A to
    // C and the description box ticked, only the name range applies; with both boxes ticked the
    // default condition is returned, the case runReport tests with isEvery().
    DbfCondition where;
    if (!m_chbSelAllName->isChecked())
        where = rangeCondition(NameFieldName, m_ledFrName, m_ledToName);
    if (!m_chbSelAllDesc->isChecked())
        where = where && rangeCondition(DescFieldName, m_ledFrDesc, m_ledToDesc);
    return where;
}

QStringList TfrmSelRepOpt::ordering() const
{
    return { NameFieldName, DescFieldName };
}

void TfrmSelRepOpt::RunWorkQuery(const DbfCondition &where, const QStringList &orderBy)
{
    m_qryWork.select(DatabaseName, ReportTableName, where, orderBy);
}

void TfrmSelRepOpt::bbnOKClick()
{
    // Exceptions are handled here because this runs from a button click, and Qt does not support
    // exceptions passing through its signal delivery.
    try {
        runReport();
    } catch (const DbfError &error) {
        // A work table another station's preview holds is told in the station's words.
        TellTableError(error, QStringLiteral("the report was not made."), this);
    } catch (const std::exception &error) {
        ShowError(QString::fromStdString(error.what()), this);
    }
    // Reached after an error message too, so the dialog closes as accepted even when no report was
    // made.
    accept();
}

void TfrmSelRepOpt::runReport()
{
    const bool detail = m_cmbListBy->currentIndex() == 1;
    const ListingReportMaker maker = FindListingReport(ReportTableName, detail);
    // Checked before any rows are selected, so a table without a registered report leaves the work
    // query untouched.
    if (!maker) {
        ShowError(QStringLiteral("No report for this table!"), this);
        return;
    }

    const DbfCondition where = selection();
    // The rows must be in the work query before the form is made from it. A maker with a mainTable
    // skips this step, since its form reads its own table.
    if (!maker.mainTable)
        RunWorkQuery(where, ordering());

    // The form is deleted when this function returns, so Preview must not return while the form is
    // still in use.
    std::unique_ptr<ReportForm> form(maker.make(m_qryWork, this));
    if (!form)
        return;
    if (maker.mainTable) {
        // The form prints from its own table: the ranges become that table's filter.
        if (DbfTable *table = maker.mainTable(form.get())) {
            // With no range in force the filter is removed explicitly, so one already on the table
            // cannot narrow a full listing.
            if (where.isEvery())
                table->clearFilter();
            else
                table->setFilter(DbfQuery::filterOf(where));
        }
    }
    FillReportHeader(*form);
    form->Preview(this);
}
