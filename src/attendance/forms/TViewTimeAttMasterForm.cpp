/*
 * Browses the history of daily attendance rows through a view of the form's own, and can clear
 * that history. The constructor hands the base form what is special to this table, builds the
 * widgets, opens the history and applies the starting selection. Changes of group, card, month or
 * year run through cmbGroupByChange, which turns the state of the controls into one filter and
 * reopens the view with it; the sort only switches the index. m_creating holds that method back
 * until the view is open.
 */
#include "attendance/forms/TViewTimeAttMasterForm.h"

#include "kit/TableNavigator.h"

#include "attendance/DailyAttView.h"
#include "platform/Clock.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/Translate.h"
#include "ui/ApplyLanguage.h"
#include "ui/FormRegistry.h"
#include "ui/TableGrid.h"
#include "ui/TableGridModel.h"
#include "ui/WrapRow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString kHistory = QStringLiteral("Kx7XTIME.DBF");

QLineEdit *makeText(QWidget *parent, const QString &name, const QString &text = QString())
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    return edit;
}

} // namespace

// The base form is given the view name, the table file, the two methods that open and close the
// history, and a function that creates the history table anew.
TViewTimeAttMasterForm::TViewTimeAttMasterForm(QWidget *owner)
    : AttendanceHistoryForm(owner,
        { QStringLiteral("TimeAttMasterView"), kHistory, &TPortalisDB::OpenDailyHistoryTable,
            &TPortalisDB::CloseDailyHistoryTable, [](TPortalisDB &db) {
                db.CreateDailyTimeAttTable(false, db.TimeAttMasterTable, QStringLiteral("Kx7XTIME"), true);
            } })
{
    setObjectName(QStringLiteral("TViewTimeAttMasterForm"));
    setWindowTitle(QStringLiteral("Daily Time Attendance Historical Data"));
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("bbnClose"));
    auto *clear = new QPushButton(QStringLiteral("Clear &Table"), this);
    clear->setObjectName(QStringLiteral("bbnClear"));
    top->addWidget(close);
    top->addWidget(clear);
    top->addStretch();
    layout->addLayout(top);

    m_grid = new TableGrid(this);
    m_grid->setObjectName(QStringLiteral("dbgDAttMst"));
    m_grid->gridModel()->setColumns({ { QStringLiteral("CARDNO"), QStringLiteral("Card No") },
        { QStringLiteral("NAME"), QStringLiteral("Name") }, { QStringLiteral("STAFFNO"), QStringLiteral("Staff Code") },
        { QStringLiteral("DEPT"), QStringLiteral("Department") },
        { QStringLiteral("JOB"), QStringLiteral("Job Title") }, { QStringLiteral("DATEIN"), QStringLiteral("Date In") },
        { QStringLiteral("DATEOUT"), QStringLiteral("Date Out") } });
    layout->addWidget(m_grid, 1);

    layout->addWidget(
        new TableNavigator(this, QStringLiteral("dbnDAttMst"), m_grid, [this] { dscDAttMstDataChange(); }));

    auto *boxes = new QGridLayout;
    // Each text field is filed in m_bound under its database field name, and dscDAttMstDataChange
    // fills whatever it finds there. A new plain field therefore needs only another pair in one of
    // the calls below.
    auto group = [&](const char *caption, const QList<std::pair<const char *, const char *>> &fields) {
        auto *g = new QGroupBox(QLatin1String(caption), this);
        auto *form = new QFormLayout(g);
        for (const auto &[field, label] : fields) {
            QLineEdit *edit = makeText(g, QStringLiteral("dbe") + QLatin1String(field));
            m_bound.insert(QLatin1String(field), edit);
            form->addRow(QLatin1String(label), edit);
        }
        return g;
    };
    boxes->addWidget(group("Time In",
                         { { "TIMEIN", "Rec. Time" }, { "ATIMEIN", "Auth. Time" }, { "EARLYIN", "Early-In Time" },
                             { "LATEIN", "Late-In Time" } }),
        0, 0);
    boxes->addWidget(group("Time Out",
                         { { "TIMEOUT", "Rec. Time" }, { "ATIMEOUT", "Auth. Time" }, { "EARLYOUT", "Early-Out Time" },
                             { "LATEOUT", "Late-Out Time" } }),
        0, 1);
    boxes->addWidget(group("Meal Break",
                         { { "BTIMEIN", "Time In" }, { "BTIMEOUT", "Time Out" }, { "BLATEOUT", "Late-Out Time" },
                             { "BLATEIN", "Late-In Time" } }),
        0, 2);
    // LIH has an empty label because it sits under OTH, whose caption names both values.
    auto *totals = group("Totals",
        { { "WORKEDH", "Total Worked Hour" }, { "OTH", "Total OT / Late-In Time" }, { "LIH", "" },
            { "REMARKS", "Remarks" } });
    // The four groups in one row and the four texts in two pairs below them,
    // so that the list above keeps a screenful of rows on a small screen.
    auto *texts = new QGridLayout;
    m_shift = makeText(this, QStringLiteral("edtShift"), QStringLiteral("-"));
    m_attStat = makeText(this, QStringLiteral("edtAttStat"), QStringLiteral("-"));
    m_lvStatus = makeText(this, QStringLiteral("edtLvStatus"), QStringLiteral("-"));
    m_status = makeText(this, QStringLiteral("edtStatus"), QStringLiteral("-"));
    const std::pair<const char *, QLineEdit *> textRows[] = { { "Shift", m_shift }, { "Attendance Status", m_attStat },
        { "Leave Status", m_lvStatus }, { "Meal Break Status", m_status } };
    // Two pairs of label and text go in a row: index 3 gives row 1, with the label in column 2 and
    // the text in column 3.
    for (int i = 0; i < int(std::size(textRows)); ++i) {
        texts->addWidget(new QLabel(QLatin1String(textRows[i].first), this), i / 2, (i % 2) * 2);
        texts->addWidget(textRows[i].second, i / 2, (i % 2) * 2 + 1);
    }
    boxes->addWidget(totals, 0, 3);
    boxes->addLayout(texts, 1, 0, 1, 4);
    layout->addLayout(boxes);

    // The selection goes on in a second line where the window is narrower than it.
    auto *selection = new WrapRow;
    m_orderBy = new QComboBox(this);
    m_orderBy->setObjectName(QStringLiteral("cmbOrderBy"));
    m_orderBy->addItems({ QStringLiteral("Date + Card No"), QStringLiteral("Card No + Date") });
    m_groupBy = new QComboBox(this);
    m_groupBy->setObjectName(QStringLiteral("cmbGroupBy"));
    m_groupBy->addItems(DailyAtt::GroupItems());
    // Each label shares a widget with its box, so the two wrap to the next line together.
    for (const auto &[text, box] : { std::pair { "Sort By:", m_orderBy }, std::pair { "Group By:", m_groupBy } }) {
        auto *labelled = new QWidget(this);
        auto *row = new QHBoxLayout(labelled);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new QLabel(QLatin1String(text), labelled));
        row->addWidget(box);
        selection->addWidget(labelled);
    }

    auto *cards = new QGroupBox(QStringLiteral("Card Selection"), this);
    auto *cardRow = new QHBoxLayout(cards);
    m_cardChecked = new QCheckBox(QStringLiteral("Don't Care"), cards);
    m_cardChecked->setObjectName(QStringLiteral("CardChecked"));
    m_cardChecked->setChecked(true);
    // The chosen card number is kept as the text of this button; cmbGroupByChange reads it from
    // there.
    m_cardNo = new QPushButton(QStringLiteral("0000000000"), cards);
    m_cardNo->setObjectName(QStringLiteral("bbnCardNo"));
    m_cardNo->setEnabled(false);
    cardRow->addWidget(m_cardChecked);
    cardRow->addWidget(m_cardNo);
    selection->addWidget(cards);

    auto *months = new QGroupBox(QStringLiteral("Month Selection"), this);
    auto *monthRow = new QHBoxLayout(months);
    m_ignoreChecked = new QCheckBox(QStringLiteral("Don't Care"), months);
    m_ignoreChecked->setObjectName(QStringLiteral("IgnoreChecked"));
    m_ignoreChecked->setChecked(true);
    m_mm = new QSpinBox(months);
    m_mm->setObjectName(QStringLiteral("MM"));
    m_mm->setRange(1, 12);
    m_yy = new QSpinBox(months);
    m_yy->setObjectName(QStringLiteral("YY"));
    m_yy->setRange(1900, 2099);
    for (QSpinBox *box : { m_mm, m_yy }) {
        box->setEnabled(false);
        box->installEventFilter(this);
    }
    monthRow->addWidget(m_ignoreChecked);
    monthRow->addWidget(new QLabel(QStringLiteral("Month"), months));
    monthRow->addWidget(m_mm);
    monthRow->addWidget(new QLabel(QStringLiteral("Year"), months));
    monthRow->addWidget(m_yy);
    selection->addWidget(months);
    layout->addLayout(selection);

    // Room for a screenful of rows above the details.
    resize(760, 590);

    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(clear, &QPushButton::clicked, this, &TViewTimeAttMasterForm::bbnClearClick);
    connect(m_grid, &TableGrid::rowMoved, this, &TViewTimeAttMasterForm::dscDAttMstDataChange);
    connect(m_orderBy, &QComboBox::currentIndexChanged, this, &TViewTimeAttMasterForm::cmbOrderByChange);
    // The activated signal comes only from the operator, unlike currentIndexChanged. That lets
    // cmbGroupByChange put the group box back to its first item without calling itself.
    connect(m_groupBy, &QComboBox::activated, this, &TViewTimeAttMasterForm::cmbGroupByChange);
    connect(m_cardChecked, &QCheckBox::clicked, this, &TViewTimeAttMasterForm::CardCheckedClick);
    connect(m_ignoreChecked, &QCheckBox::clicked, this, &TViewTimeAttMasterForm::IgnoreCheckedClick);
    connect(m_cardNo, &QPushButton::clicked, this, &TViewTimeAttMasterForm::bbnCardNoClick);
    // Unlike activated, valueChanged also comes from setValue, so a value corrected by MMExit is
    // applied at once.
    connect(m_mm, &QSpinBox::valueChanged, this, &TViewTimeAttMasterForm::cmbGroupByChange);
    connect(m_yy, &QSpinBox::valueChanged, this, &TViewTimeAttMasterForm::cmbGroupByChange);

    // Starting values: the history opened on the form's own view, the first
    // grouping, this year and month.
    m_db.OpenDailyHistoryTable();
    openView();
    const QString today = Clock::current().today().toString(QStringLiteral("yyyyMMdd"));
    m_groupBy->setCurrentIndex(0);
    // From here on cmbGroupByChange works, so setting the two boxes may already run it. The call
    // at the end makes sure the final values are applied, since a box that already holds its
    // value, such as month 1 in January, sends no signal.
    m_creating = false;
    m_yy->setValue(today.left(4).toInt());
    m_mm->setValue(today.mid(4, 2).toInt());
    cmbGroupByChange();
}

// The filter sees the loss of focus before the spin box does, while a blank text is still there
// for MMExit to find. The event is then passed on.
bool TViewTimeAttMasterForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && (watched == m_mm || watched == m_yy))
        MMExit(static_cast<QSpinBox *>(watched));
    return QDialog::eventFilter(watched, event);
}

// With a closed view or no current row the bound fields go blank and the four status texts show
// N/A. Bound fields take the stored text as it is; the status texts are trimmed and translated, so
// a value of spaces only also reads N/A.
void TViewTimeAttMasterForm::dscDAttMstDataChange()
{
    const bool rows = m_view.active() && m_view.hasRecord();
    auto value = [&](const QString &field) { return rows ? m_view.fieldByName(field).asString() : QString(); };
    for (auto it = m_bound.cbegin(); it != m_bound.cend(); ++it)
        it.value()->setText(value(it.key()));
    auto show = [&](QLineEdit *edit, const char *field) {
        const QString text = value(QLatin1String(field)).trimmed();
        edit->setText(text.isEmpty() ? Translate(QStringLiteral("N/A")) : Translate(text));
    };
    show(m_shift, "SHIFT");
    show(m_attStat, "STATSTR");
    show(m_lvStatus, "LEAVESTR");
    show(m_status, "BSTATSTR");
}

// Builds one selection from the group, month and card controls; a Don't Care box that is not
// ticked turns its condition on, and an unknown group name counts as no prefixes. The view is then
// reopened and gets the filter, or, when HistoryFilter gives none, shows its rows unfiltered from
// the first with the group box reset. Returns early during construction and after closing.
void TViewTimeAttMasterForm::cmbGroupByChange()
{
    if (m_creating || m_closed)
        return;
    DailyAtt::HistorySelection selection;
    selection.prefixes = DailyAtt::GroupPrefixes(m_groupBy->currentText()).value_or(QStringList());
    selection.byMonth = !m_ignoreChecked->isChecked();
    selection.year = m_yy->value();
    selection.month = m_mm->value();
    selection.byCard = !m_cardChecked->isChecked();
    selection.card = m_cardNo->text();
    const DbfTable::Filter filter = DailyAtt::HistoryFilter(selection);
    m_view.close();
    openView();
    if (filter) {
        m_view.setFilter(filter);
    } else {
        m_view.clearFilter();
        m_view.first();
        m_groupBy->setCurrentIndex(0);
    }
    reloadGrid();
}

void TViewTimeAttMasterForm::CardCheckedClick()
{
    m_cardNo->setEnabled(!m_cardChecked->isChecked());
    cmbGroupByChange();
}

void TViewTimeAttMasterForm::IgnoreCheckedClick()
{
    const bool care = !m_ignoreChecked->isChecked();
    m_mm->setEnabled(care);
    m_yy->setEnabled(care);
    cmbGroupByChange();
}

// When no card is picked the button keeps the number it had, and the selection is run again with
// that.
void TViewTimeAttMasterForm::bbnCardNoClick()
{
    QString card;
    if (PickCardUser(this, QStringLiteral("I_CARDNO"), 0, card))
        m_cardNo->setText(card);
    cmbGroupByChange();
}

// Only a blank box is handled here; the range of the spin box itself bounds the numbers typed. A
// blank year becomes the current year, a blank month becomes 1.
void TViewTimeAttMasterForm::MMExit(QSpinBox *box)
{
    if (!box || !box->text().trimmed().isEmpty())
        return;
    ShowError(QStringLiteral("Invalid blank data entry!"), this);
    if (box == m_yy)
        box->setValue(Clock::current().today().year());
    else
        box->setValue(1);
}

// Only the index changes, so the filter need not be built again. Position 1 is card order;
// anything else gives date order.
void TViewTimeAttMasterForm::cmbOrderByChange()
{
    if (!m_view.active())
        return;
    m_view.setIndexName(m_orderBy->currentIndex() == 1 ? QStringLiteral("I_CARD") : QStringLiteral("I_DATE"));
    reloadGrid();
}

// When clearHistory returns false nothing further is done here. Otherwise the view is opened
// again, and cmbGroupByChange then applies the current selection to it and reloads the grid.
void TViewTimeAttMasterForm::bbnClearClick()
{
    if (!clearHistory())
        return;
    openView();
    cmbGroupByChange();
}
