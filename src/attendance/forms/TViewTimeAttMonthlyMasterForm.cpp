/*
 * Shows the monthly history through a view that belongs to the form, with the current row spelled
 * out in read-only boxes. The constructor builds the widgets, connects their signals, opens the
 * table and the view, and only then loads rows. A change of year, card or "Don't Care" box ends in
 * YYChange, which builds the filter from the widgets themselves, reopens the view and reloads the
 * grid. A change of sort order only switches the index. When the grid moves to another row,
 * rowChanged copies that row's fields into the boxes.
 */
#include "attendance/forms/TViewTimeAttMonthlyMasterForm.h"

#include "attendance/MonthlyAtt.h"
#include "attendance/forms/MonthlyGrid.h"
#include "platform/Clock.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "ui/ApplyLanguage.h"
#include "ui/FormRegistry.h"
#include "ui/TableGrid.h"
#include "ui/TableGridModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QString kHistory = QStringLiteral("Kx7ZTIME.DBF");

} // namespace

// Signals are connected after the widgets have their starting values, so filling the combo box or
// setting the year range triggers no reload. The base class gets the file name and the functions
// that open, close and create the table, while this class supplies the widgets.
TViewTimeAttMonthlyMasterForm::TViewTimeAttMonthlyMasterForm(QWidget *owner)
    : AttendanceHistoryForm(owner,
        { QStringLiteral("TimeAttMonthlyMasterView"), kHistory, &TPortalisDB::OpenMonthlyHistoryTable,
            &TPortalisDB::CloseMonthlyHistoryTable, [](TPortalisDB &db) {
                db.CreateMonthlyTimeAttTable(db.TimeAttMonthlyMasterTable, QStringLiteral("Kx7ZTIME"), true);
            } })
{
    setObjectName(QStringLiteral("TViewTimeAttMonthlyMasterForm"));
    setWindowTitle(QStringLiteral("Monthly Time Attendance Historical Data"));
    auto *layout = new QVBoxLayout(this);
    m_grid = MakeMonthlyGrid(this);
    layout->addWidget(m_grid, 1);

    auto *duration = new QGroupBox(QStringLiteral("Duration"), this);
    auto *boxes = new QGridLayout(duration);
    // Each entry gives a caption, the field for a count and, where there is one, the field for a
    // time. A null time means the line has a single box. The field names double as keys of
    // m_bound, so they must match the fields of the history exactly.
    const struct
    {
        const char *caption;
        const char *count;
        const char *time;
    } rows[] = { { "Month", "CMONTH", nullptr }, { "Total Worked Hour", "TOTALWH", nullptr },
        { "Total OT", "TOTALOT", nullptr }, { "In-Complete Swipe", "ICCOUNT", nullptr },
        { "Absent", "ABCOUNT", nullptr }, { "Early In", "EICOUNT", "EITIME" }, { "Early Out", "EOCOUNT", "EOTIME" },
        { "Late In", "LICOUNT", "LITIME" }, { "Late Out", "LOCOUNT", "LOTIME" }, { "Leave", "LVCOUNT", nullptr },
        { "Non-Working Day", "NWCOUNT", nullptr }, { "Over Time", "OTCOUNT", nullptr } };
    // In two halves side by side, so that the list above keeps rows to browse
    // on a small screen.
    const int half = int(std::size(rows) + 1) / 2;
    for (int i = 0; i < int(std::size(rows)); ++i) {
        const auto &r = rows[i];
        // With 12 entries half is 6: "Early In" (i = 5) lands in row 5 from column 0, and "Early
        // Out" (i = 6) starts again at row 0 from column 3. Each half takes three columns, for the
        // caption, the count and the time.
        const int row = i % half;
        const int column = i < half ? 0 : 3;
        boxes->addWidget(new QLabel(QLatin1String(r.caption), duration), row, column);
        for (const char *field : { r.count, r.time }) {
            if (!field)
                continue;
            auto *edit = new QLineEdit(duration);
            edit->setObjectName(QStringLiteral("DBEdit") + QLatin1String(field));
            edit->setReadOnly(true);
            // The pointer comparison works because field is a copy of either r.count or r.time.
            // The count goes right beside its caption, the time one column further.
            boxes->addWidget(edit, row, column + (field == r.count ? 1 : 2));
            m_bound.insert(QLatin1String(field), edit);
        }
    }
    layout->addWidget(duration);

    auto *selection = new QHBoxLayout;
    selection->addWidget(new QLabel(QStringLiteral("Sort By:"), this));
    m_orderBy = new QComboBox(this);
    m_orderBy->setObjectName(QStringLiteral("cmbOrderBy"));
    m_orderBy->addItems({ QStringLiteral("Date + Card No"), QStringLiteral("Department + Card No") });
    selection->addWidget(m_orderBy);

    auto *cards = new QGroupBox(QStringLiteral("Card Selection"), this);
    auto *cardRow = new QHBoxLayout(cards);
    cardRow->addWidget(new QLabel(QStringLiteral("Card No"), cards));
    m_cardNo = new QPushButton(QStringLiteral("0000000000"), cards);
    m_cardNo->setObjectName(QStringLiteral("bbnCardNo"));
    // Disabled to match the ticked "Don't Care" box beside it; CardCheckedClick keeps the two in
    // step afterwards.
    m_cardNo->setEnabled(false);
    cardRow->addWidget(m_cardNo);
    m_cardChecked = new QCheckBox(QStringLiteral("Don't Care"), cards);
    m_cardChecked->setObjectName(QStringLiteral("CardChecked"));
    m_cardChecked->setChecked(true);
    cardRow->addWidget(m_cardChecked);
    selection->addWidget(cards);

    auto *years = new QGroupBox(QStringLiteral("Year Selection"), this);
    auto *yearRow = new QHBoxLayout(years);
    yearRow->addWidget(new QLabel(QStringLiteral("Year"), years));
    m_ignoreChecked = new QCheckBox(QStringLiteral("Don't Care"), years);
    m_ignoreChecked->setObjectName(QStringLiteral("IgnoreChecked"));
    m_ignoreChecked->setChecked(true);
    yearRow->addWidget(m_ignoreChecked);
    m_yy = new QSpinBox(years);
    m_yy->setObjectName(QStringLiteral("YY"));
    m_yy->setRange(1998, 2100);
    m_yy->setEnabled(false);
    // Lets eventFilter see the focus leave the year box, where a blank year is caught.
    m_yy->installEventFilter(this);
    yearRow->addWidget(m_yy);
    selection->addWidget(years);
    layout->addLayout(selection);

    auto *buttons = new QHBoxLayout;
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("bbnClose"));
    auto *clear = new QPushButton(QStringLiteral("Clear &Table"), this);
    clear->setObjectName(QStringLiteral("bbnClear"));
    buttons->addStretch();
    buttons->addWidget(clear);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(clear, &QPushButton::clicked, this, &TViewTimeAttMonthlyMasterForm::bbnClearClick);
    // Room for a screenful of rows above the details.
    resize(760, 560);

    connect(m_grid, &TableGrid::rowMoved, this, &TViewTimeAttMonthlyMasterForm::rowChanged);
    connect(m_orderBy, &QComboBox::currentIndexChanged, this, &TViewTimeAttMonthlyMasterForm::cmbOrderByChange);
    connect(m_cardChecked, &QCheckBox::clicked, this, &TViewTimeAttMonthlyMasterForm::CardCheckedClick);
    connect(m_ignoreChecked, &QCheckBox::clicked, this, &TViewTimeAttMonthlyMasterForm::IgnoreCheckedClick);
    connect(m_cardNo, &QPushButton::clicked, this, &TViewTimeAttMonthlyMasterForm::bbnCardNoClick);
    connect(m_yy, &QSpinBox::valueChanged, this, &TViewTimeAttMonthlyMasterForm::YYChange);

    // The history opened afresh on the form's own view, then this year.
    m_db.CloseMonthlyHistoryTable();
    m_db.OpenMonthlyHistoryTable();
    openView();
    // From here on YYChange does its work; until now it returned at once, as the view was not yet
    // open.
    m_creating = false;
    // The first four characters of a date such as 20240315 give 2024. Both "Don't Care" boxes
    // start ticked, so this year is only the preset for when the operator unticks the year box.
    m_yy->setValue(Clock::current().today().toString(QStringLiteral("yyyyMMdd")).left(4).toInt());
    // Called outright because setValue emits valueChanged only when the number really changes, and
    // the first load must not depend on that.
    YYChange();
}

bool TViewTimeAttMonthlyMasterForm::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the event before the spin box does, so the text is still as the operator
    // left it. The event is then passed on, since the spin box needs it too.
    if (watched == m_yy && event->type() == QEvent::FocusOut)
        YYExit();
    return QDialog::eventFilter(watched, event);
}

// Without an open view or a current row the boxes are emptied, so they never keep the figures of a
// row that is no longer there.
void TViewTimeAttMonthlyMasterForm::rowChanged()
{
    const bool rows = m_view.active() && m_view.hasRecord();
    for (auto it = m_bound.cbegin(); it != m_bound.cend(); ++it)
        it.value()->setText(rows ? m_view.fieldByName(it.key()).asString() : QString());
}

// The one place where the selection is turned into a filter. The other slots call it after
// changing a widget, so none of them has to keep a selection of its own.
void TViewTimeAttMonthlyMasterForm::YYChange()
{
    if (m_creating || m_closed)
        return;
    // The tick boxes mean "ignore", hence the negations. With the year box unticked at 2024 and
    // the card box ticked, the call is HistoryFilter(true, 2024, false, card), which narrows by
    // year alone.
    const DbfTable::Filter filter = MonthlyAtt::HistoryFilter(
        !m_ignoreChecked->isChecked(), m_yy->value(), !m_cardChecked->isChecked(), m_cardNo->text());
    openView();
    if (filter) {
        m_view.setFilter(filter);
    } else {
        // The view keeps its filter through a reopen: both boxes ticked, every row.
        m_view.clearFilter();
        m_view.first();
    }
    reloadGrid();
}

// The clicked signal comes from the operator and not from setChecked, so code that ticks the box
// itself must call this slot as well.
void TViewTimeAttMonthlyMasterForm::CardCheckedClick()
{
    YYChange();
    m_cardNo->setEnabled(!m_cardChecked->isChecked());
}

void TViewTimeAttMonthlyMasterForm::IgnoreCheckedClick()
{
    YYChange();
    m_yy->setEnabled(!m_ignoreChecked->isChecked());
}

void TViewTimeAttMonthlyMasterForm::bbnCardNoClick()
{
    QString card;
    // The caption of the button is where the chosen card is kept, and YYChange reads it from
    // there. If the picker is left without a choice, the earlier card stays.
    if (PickCardUser(this, QStringLiteral("I_CARDNO"), 0, card))
        m_cardNo->setText(card);
    YYChange();
}

void TViewTimeAttMonthlyMasterForm::YYExit()
{
    if (!m_yy->text().trimmed().isEmpty())
        return;
    ShowError(QStringLiteral("Invalid blank data entry!"), this);
    // If this differs from the value the box still held, valueChanged runs YYChange and the rows
    // follow.
    m_yy->setValue(Clock::current().today().year());
}

void TViewTimeAttMonthlyMasterForm::cmbOrderByChange()
{
    // The indexes go by position in the combo box: entry 0 is "Date + Card No", anything else the
    // department order. Reordering the entries means changing this test. The filter is left as it
    // is.
    m_view.setIndexName(m_orderBy->currentIndex() == 0 ? QStringLiteral("I_DATE") : QStringLiteral("I_INDEX"));
    reloadGrid();
}

void TViewTimeAttMonthlyMasterForm::bbnClearClick()
{
    // The view is reopened and filtered again only if clearHistory reports success; otherwise the
    // grid keeps its rows.
    if (clearHistory())
        YYChange();
}
