/*
 * Gathers a day, a card and first/last criteria, queries that day's tracking file and passes the
 * rows on to a grid and from there to a printed listing. The time and type dialogs write straight
 * into the form's TrackingQuery, while the remaining controls are copied into it when the report
 * is prepared. The query option travels with the rows, because it decides which stored field names
 * hold the first and last events; the grid and the listing must both read with the option the
 * query ran with. Rebuilding takes only the date from the form and shares the progress panel.
 */
#include "logs/TTrackingReportForm.h"

#include "comm/commsys/TCommSys.h"
#include "dbase/DbfError.h"
#include "dbase/TableFileRoutines.h"
#include "logs/TR_logForm.h"
#include "logs/TrackingRebuild.h"
#include "report/Report.h"
#include "store/MessageService.h"
#include "store/ReportHeader.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "store/TextUtils.h"
#include "store/Translate.h"
#include "ui/ApplyLanguage.h"
#include "ui/FormRegistry.h"
#include "ui/RadioGroup.h"
#include "ui/ReportSelection.h"
#include "ui/SectionWidth.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Hands back the same pointer with its own type, so a widget can be created, named and assigned in
// one expression.
template<class W> W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// Runs in parallel with kSuffixes: even entries describe the first event, odd ones the last. A new
// pair has to go into both tables, and the loops of eight and the grid's ten columns have to grow
// with it.
const char *const kTitles[]
    = { "First Time", "Last Time", "First Trans", "Last Trans", "First Door", "Last Door", "First Ctr", "Last Ctr" };
const char *const kSuffixes[] = { "TIME", "TIME", "TRDESC", "TRDESC", "DOOR", "DOOR", "CONT", "CONT" };

// Maps a title index to a stored field. Index 3, "Last Trans", is odd, so it gives the option's
// last prefix followed by TRDESC; index 4 gives the first prefix followed by DOOR.
QString columnField(int i, TrackingQuery::Option option)
{
    const QString prefix = i % 2 == 0 ? TrackingQuery::firstPrefix(option) : TrackingQuery::lastPrefix(option);
    return prefix + QLatin1String(kSuffixes[i]);
}

// Pads hours and minutes to two digits: 8, 5, 17 and 30 give "08:05 to 17:30", with only the
// joining word translated.
QString windowCaption(const TrackingQuery::Window &w)
{
    return QString::asprintf("%02d:%02d ", w.fromHour, w.fromMinute) + Translate(QStringLiteral("to"))
        + QString::asprintf(" %02d:%02d", w.toHour, w.toMinute);
}

// Returns the English text, which the result window translates. The default branch serves the
// plain first/last option.
QString resultCaption(TrackingQuery::Option option)
{
    switch (option) {
    case TrackingQuery::ValidTransaction:
        return QStringLiteral("Card User Tracking - First /Last Valid Transaction");
    case TrackingQuery::ValidInOut:
        return QStringLiteral("Card User Tracking - First Valid In /Last Valid Out");
    default:
        return QStringLiteral("Card User Tracking - First /Last Transaction");
    }
}

// The tracking file's fields each column prints.
QStringList storedFields(TrackingQuery::Option option)
{
    // The order here must match the report field names given in TR_TrackingForm's constructor,
    // since Rows pairs the two lists by position alone.
    const QString f = TrackingQuery::firstPrefix(option), l = TrackingQuery::lastPrefix(option);
    return { QStringLiteral("CARDNO"), QStringLiteral("NAME"), QStringLiteral("DEPT"), QStringLiteral("JOB"),
        f + "TIME", f + "TRDESC", f + "DOOR", f + "CONT", l + "TIME", l + "TRDESC", l + "DOOR", l + "CONT" };
}

} // namespace

// ------------------------------------------------------------ type list

TSelectTrackingTransForm::TSelectTrackingTransForm(QWidget *owner)
    : CheckListDialog(owner, "TransCheckList", QSize(340, 460))
{
    setObjectName(QStringLiteral("SelectTrackingTransForm"));
    setWindowTitle(QStringLiteral("Tracking Transaction Type List"));
    // The code is kept as item data beside the translated caption, so reading the ticks back does
    // not depend on the display language. Every entry starts unticked.
    for (const auto &[code, text] : TrackingQuery::trackingTypes())
        addCheckEntry(Translate(text), false)->setData(Qt::UserRole, code);
}

// Gives an empty list when nothing is ticked.
QStringList TSelectTrackingTransForm::tickedCodes() const
{
    QStringList out;
    for (int i = 0; i < checkList()->count(); ++i)
        if (checkList()->item(i)->checkState() == Qt::Checked)
            out << checkList()->item(i)->data(Qt::UserRole).toString();
    return out;
}

// ------------------------------------------------------------ report

TR_TrackingForm::Rows::Rows(
    const QList<TrackingQuery::Row> &rows, const QStringList &fieldNames, const QStringList &stored)
    : IndexedDataSource(fieldNames)
    , m_rows(rows)
    , m_stored(stored)
{ }

// Looks up the field's position among the report's names and reads the stored field at the same
// position. "Tr2" is at index 9, which is the last prefix followed by TRDESC.
QString TR_TrackingForm::Rows::value(const QString &fieldName) const
{
    // Past the last row there is no current row to index, so this test has to come before
    // m_rows.at().
    if (eof())
        return QString();
    const qsizetype i = fieldIndex(fieldName);
    return i >= 0 ? m_rows.at(row()).value(m_stored.at(i)) : QString();
}

// The option must be the one the rows were selected with, or the prefixes from storedFields()
// would name fields of another kind of event.
TR_TrackingForm::TR_TrackingForm(
    const QString &title, const QList<TrackingQuery::Row> &rows, TrackingQuery::Option option, QObject *owner)
    : ListingReport(title, owner)
    , m_rows(rows,
          { QStringLiteral("CARDNO"), QStringLiteral("NAME"), QStringLiteral("DEPT"), QStringLiteral("JOB"),
              QStringLiteral("Time1"), QStringLiteral("Tr1"), QStringLiteral("Door1"), QStringLiteral("Cont1"),
              QStringLiteral("Time2"), QStringLiteral("Tr2"), QStringLiteral("Door2"), QStringLiteral("Cont2") },
          storedFields(option))
{
    setObjectName(QStringLiteral("R_TrackingForm"));
    setRowNumbers(false);
    addColumn(QStringLiteral("Card No"), QStringLiteral("CARDNO"), 22);
    addColumn(QStringLiteral("Name"), QStringLiteral("NAME"));
    addColumn(QStringLiteral("Department"), QStringLiteral("DEPT"), 22);
    addColumn(QStringLiteral("Job"), QStringLiteral("JOB"), 22);
    // The suffix 1 stands for the first event and 2 for the last, giving Time1, Tr1, Door1 and
    // Cont1, then the same four with 2.
    for (const char *n : { "1", "2" }) {
        addColumn(QStringLiteral("Time"), QStringLiteral("Time") + QLatin1String(n), 16);
        addColumn(QStringLiteral("Transaction"), QStringLiteral("Tr") + QLatin1String(n), 30);
        addColumn(QStringLiteral("Door"), QStringLiteral("Door") + QLatin1String(n), 20);
        addColumn(QStringLiteral("Controller"), QStringLiteral("Cont") + QLatin1String(n), 20);
    }
    // The groups count columns from 0: the four card columns take 0 to 3, so "First" covers 4 to 7
    // and "Last" 8 to 11. Adding a column ahead of them means moving both starts.
    addColumnGroup(QStringLiteral("First"), 4, 4);
    addColumnGroup(QStringLiteral("Last"), 8, 4);
    // The report is given the address of a member, so the rows last as long as this form does.
    QuickReport1()->setDataSet(&m_rows);
}

// ------------------------------------------------------------ result window

TViVoTrackForm::TViVoTrackForm(
    const QList<TrackingQuery::Row> &rows, TrackingQuery::Option option, const QDate &date, QWidget *owner)
    : QDialog(owner)
    , m_rows(rows)
    , m_option(option)
    , m_date(date.toString(QStringLiteral("dd/MM/yyyy")))
{
    setObjectName(QStringLiteral("ViVoTrackForm"));
    setWindowTitle(Translate(resultCaption(option)));
    // Ten columns: card number and name, then the eight that columnField() maps. Department and
    // job appear only in the printed listing.
    m_grid = named(new QTableWidget(int(rows.size()), 10, this), "DBGrid1");
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList titles = { Translate(QStringLiteral("Card No")), Translate(QStringLiteral("Name")) };
    for (int i = 0; i < 8; ++i) {
        QString t = Translate(QLatin1String(kTitles[i]));
        // For the in/out option the direction follows the same even/odd rule as the fields, so
        // "First Trans" becomes "First Trans(IN)" and "Last Trans" becomes "Last Trans(OUT)".
        if (option == TrackingQuery::ValidInOut)
            t += QStringLiteral("(") + Translate(i % 2 == 0 ? QStringLiteral("IN") : QStringLiteral("OUT")) + u')';
        titles << t;
    }
    m_grid->setHorizontalHeaderLabels(titles);
    // Cells are filled in the order of the titles above, offset by the two card columns: index 0
    // lands in column 2 and index 7 in column 9.
    for (int r = 0; r < rows.size(); ++r) {
        m_grid->setItem(r, 0, new QTableWidgetItem(rows.at(r).value(QStringLiteral("CARDNO"))));
        m_grid->setItem(r, 1, new QTableWidgetItem(rows.at(r).value(QStringLiteral("NAME"))));
        for (int i = 0; i < 8; ++i)
            m_grid->setItem(r, 2 + i, new QTableWidgetItem(rows.at(r).value(columnField(i, option))));
    }
    // Each value on one line, its column as wide as its widest value.
    m_grid->setWordWrap(false);
    // Has to follow the filling of the cells, as the widths are taken from their contents.
    WidenColumnsToContents(m_grid);
    auto *navigator = named(new QWidget(this), "dbnDAtt");
    auto *navLayout = new QHBoxLayout(navigator);
    for (const char *caption : { "|<", "<", ">", ">|" }) {
        auto *b = new QPushButton(QLatin1String(caption), navigator);
        navLayout->addWidget(b);
        // Capturing the bare pointer is enough: the captions are string literals, which outlive
        // the button.
        connect(b, &QPushButton::clicked, this, [this, caption] {
            // Steps are clamped to the grid. With three rows last is 2, so ">" on row 2 stays
            // there; with no current row (-1) both "<" and ">" go to row 0. An empty grid makes
            // last -1 and nothing is selected.
            const int last = m_grid->rowCount() - 1;
            int row = m_grid->currentRow();
            const QString c = QLatin1String(caption);
            row = c == u"|<" ? 0 : c == u">|" ? last : c == u"<" ? qMax(0, row - 1) : qMin(last, row + 1);
            if (last >= 0)
                m_grid->setCurrentCell(row, 0);
        });
    }
    auto *close = named(new QPushButton(QStringLiteral("&Close"), this), "bbnClose");
    auto *report = named(new QPushButton(QStringLiteral("&Report"), this), "bbnReport");
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(report, &QPushButton::clicked, this, &TViVoTrackForm::bbnReportClick);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(navigator);
    buttons->addStretch(1);
    buttons->addWidget(report);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(900, 500);
}

void TViVoTrackForm::bbnReportClick()
{
    // The window title is already translated, so only the date is added, as in "... (03/05/2024)".
    // The report is a local object and lasts only for this call, preview included.
    TR_TrackingForm report(windowTitle() + QStringLiteral(" (") + m_date + u')', m_rows, m_option, this);
    SetReportHeader(report);
    report.Preview(this);
}

// ------------------------------------------------------------ selection form

TTrackingReportForm::TTrackingReportForm(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("TrackingReportForm"));
    setWindowTitle(QStringLiteral("Card User Tracking Report"));
    auto *grid = new QGridLayout;
    int row = 0;
    m_date = named(new QDateEdit(QDate::currentDate(), this), "PrintDate");
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    ShowEveryDate(m_date);
    grid->addWidget(new QLabel(QStringLiteral("Transaction Date"), this), row, 0);
    grid->addWidget(m_date, row++, 1, 1, 2);

    m_cardNo = named(new QPushButton(QStringLiteral("0000000000"), this), "bbnCardNo");
    // Ticked means all cards: PrepareButtonClick copies this box into allCards.
    m_viewAll = MakeDontCareBox(this, "ViewAllBox", 0);
    BindDontCare(m_viewAll, { m_cardNo });
    connect(m_cardNo, &QPushButton::clicked, this, &TTrackingReportForm::bbnCardNoClick);
    grid->addWidget(new QLabel(QStringLiteral("Card No"), this), row, 0);
    grid->addWidget(m_cardNo, row, 1);
    grid->addWidget(m_viewAll, row++, 2);
    // This table and the targets below pair up by position, so the order of the captions decides
    // which member each edit is stored in. The edits are read-only because showCard() fills them
    // from the card user table.
    const std::pair<const char *, const char *> edits[] = { { "ledStaffN", "Card Name" }, { "ledStaffC", "Staff Code" },
        { "ledDepart", "Department" }, { "ledTitle", "Job Title" } };
    QLineEdit **targets[] = { &m_staffN, &m_staffC, &m_depart, &m_title };
    for (int i = 0; i < 4; ++i) {
        *targets[i] = named(new QLineEdit(this), edits[i].first);
        (*targets[i])->setReadOnly(true);
        grid->addWidget(new QLabel(QLatin1String(edits[i].second), this), row, 0);
        grid->addWidget(*targets[i], row++, 1, 1, 2);
    }

    m_queryType = named(new RadioGroup(QStringLiteral("Options"), this), "QueryType");
    // The items must stay in the order of TrackingQuery::Option, because the item index is cast
    // straight to that type when the report is prepared and compared with it in QueryTypeClick.
    m_queryType->setItems({ QStringLiteral("First Transaction / Last Transaction"),
        QStringLiteral("First Valid Transaction / Last Valid Transaction"),
        QStringLiteral("First Valid In Transaction / Last Valid Out Transaction") });
    m_queryType->setItemIndex(0);
    connect(m_queryType, &RadioGroup::clicked, this, &TTrackingReportForm::QueryTypeClick);
    grid->addWidget(m_queryType, row++, 0, 1, 3);

    // The opening captions come from the windows already held in m_query, so button and query
    // agree before anything is edited.
    auto *firstTime = named(new QPushButton(windowCaption(m_query.first), this), "bbnFirstTime");
    auto *lastTime = named(new QPushButton(windowCaption(m_query.last), this), "bbnLastTime");
    auto *firstTrans = named(new QPushButton(QStringLiteral("All Tracking Transactions"), this), "bbnFirstTrans");
    auto *lastTrans = named(new QPushButton(QStringLiteral("All Tracking Transactions"), this), "bbnLastTrans");
    lastTrans->setProperty("tag", 1);
    m_anyFirstTime = MakeDontCareBox(this, "AnyFirstTimeBox", 0);
    m_anyLastTime = MakeDontCareBox(this, "AnyLastTimeBox", 0);
    m_anyFirstTrans = MakeDontCareBox(this, "AnyFirstTransBox", 0);
    m_anyLastTrans = MakeDontCareBox(this, "AnyLastTransBox", 0);
    const std::tuple<const char *, QPushButton *, QCheckBox *> criteria[] = { { "First Transaction Time", firstTime,
                                                                                  m_anyFirstTime },
        { "Last Transaction Time", lastTime, m_anyLastTime }, { "First Transaction Type", firstTrans, m_anyFirstTrans },
        { "Last Transaction Type", lastTrans, m_anyLastTrans } };
    // Each criterion is one row of label, button and "don't care" box, with the box bound to its
    // own button. A ticked box switches that criterion off in PrepareButtonClick.
    for (const auto &[label, button, box] : criteria) {
        BindDontCare(box, { button });
        grid->addWidget(new QLabel(QLatin1String(label), this), row, 0);
        grid->addWidget(button, row, 1);
        grid->addWidget(box, row++, 2);
    }
    // These handlers pass references into m_query, so an accepted dialog changes the query at
    // once, while the on flags wait for PrepareButtonClick.
    connect(firstTime, &QPushButton::clicked, this,
        [this, firstTime] { editWindow(firstTime, m_query.first, QStringLiteral("First")); });
    connect(lastTime, &QPushButton::clicked, this,
        [this, lastTime] { editWindow(lastTime, m_query.last, QStringLiteral("Last")); });
    connect(firstTrans, &QPushButton::clicked, this,
        [this, firstTrans] { editCodes(firstTrans, m_query.firstCodes, QStringLiteral("First")); });
    connect(lastTrans, &QPushButton::clicked, this,
        [this, lastTrans] { editCodes(lastTrans, m_query.lastCodes, QStringLiteral("Last")); });

    auto *prepare = named(new QPushButton(QStringLiteral("&Report"), this), "PrepareButton");
    auto *rebuild = named(new QPushButton(QStringLiteral("Re&build"), this), "bbnRebuild");
    auto *close = named(new QPushButton(QStringLiteral("&Close"), this), "bbnClose");
    connect(prepare, &QPushButton::clicked, this, &TTrackingReportForm::PrepareButtonClick);
    connect(rebuild, &QPushButton::clicked, this, &TTrackingReportForm::bbnRebuildClick);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : { prepare, rebuild, close })
        buttons->addWidget(b);

    m_progressPanel = named(new QWidget(this), "ProgressBar");
    m_lblProgress = named(new QLabel(QStringLiteral("Generating Report ..."), m_progressPanel), "lblProgress");
    m_copyBar = named(new QProgressBar(m_progressPanel), "CopyBar");
    auto *progress = new QVBoxLayout(m_progressPanel);
    progress->addWidget(m_lblProgress);
    progress->addWidget(m_copyBar);
    // Hidden until showProgress(), so the form opens without room taken for it.
    m_progressPanel->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addWidget(m_progressPanel);
}

TTrackingReportForm::~TTrackingReportForm() = default;

// The constructor sets English captions; they are put into the operator's language here, each time
// the form is shown.
void TTrackingReportForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ApplyLanguage(this);
}

// Greys the two type boxes for the in/out option. Their ticks are kept, and PrepareButtonClick
// reads them whichever option is chosen.
void TTrackingReportForm::QueryTypeClick()
{
    const bool validInOut = m_queryType->itemIndex() == TrackingQuery::ValidInOut;
    m_anyFirstTrans->setEnabled(!validInOut);
    m_anyLastTrans->setEnabled(!validInOut);
}

void TTrackingReportForm::showCard(const QString &cardNo)
{
    // The number is set before the table is touched, so it shows even if the lookup fails. A blank
    // number becomes the ten-zero placeholder the button starts with.
    m_cardNo->setText(cardNo.trimmed().isEmpty() ? QStringLiteral("0000000000") : cardNo);
    try {
        const QString folder = Station::current()->portalisDB().SysDataPath();
        DbfTable users;
        users.open(folder, QStringLiteral("Kx7USER.DBF"), FindTableDef(QStringLiteral("Kx7USER"))->indexes,
            DbfTable::ReadOnly);
        // findKey() searches the chosen index, so the card number index has to be set first.
        users.setIndex(QStringLiteral("I_CARDNO"));
        if (!users.findKey(cardNo))
            return;
        m_staffN->setText(users.fieldByName(QStringLiteral("T_STAFFN")).asString());
        m_staffC->setText(users.fieldByName(QStringLiteral("T_STAFFC")).asString());
        m_depart->setText(users.fieldByName(QStringLiteral("T_DEPART")).asString());
        m_title->setText(users.fieldByName(QStringLiteral("T_TITLE")).asString());
    } catch (const DbfError &) {
        // No card user table: the number alone is shown.
    }
}

// Leaving the picker without a choice keeps the card and its details as they were.
void TTrackingReportForm::bbnCardNoClick()
{
    PickedCardUser picked;
    if (PickCardUser(this, QStringLiteral("I_CARDNO"), 0, picked))
        showCard(picked.cardNo);
}

void TTrackingReportForm::editWindow(QPushButton *button, TrackingQuery::Window &window, const QString &which)
{
    // The dialog edits a copy, so cancelling leaves both the query's window and the button caption
    // untouched.
    TimeInterval interval { window.fromHour, window.fromMinute, window.toHour, window.toMinute };
    // Uses the button's present text, so the dialog is titled with the window being changed, for
    // example "08:00 to 17:00-First".
    const QString caption = Translate(button->text()) + u'-' + Translate(which);
    if (!EditInterval(this, caption, true, 0, interval))
        return;
    window.fromHour = interval.startHour;
    window.fromMinute = interval.startMin;
    window.toHour = interval.endHour;
    window.toMinute = interval.endMin;
    button->setText(QString::asprintf(
        "%02d:%02d to %02d:%02d", window.fromHour, window.fromMinute, window.toHour, window.toMinute));
}

// The button caption stays the same after editing; it serves only as the first part of the dialog
// title.
void TTrackingReportForm::editCodes(QPushButton *button, TrackingQuery::CodeList &list, const QString &which)
{
    TSelectTrackingTransForm form(this);
    form.setWindowTitle(Translate(button->text()) + u'-' + Translate(which));
    if (form.exec() != QDialog::Accepted)
        return;
    // Replaces the earlier codes as a whole instead of adding to them. Whether the list is applied
    // is settled later by the "don't care" box.
    list.codes = form.tickedCodes();
}

// Resets the bar to 0 of 100 on every call, so a second run does not start from the full bar of
// the one before. Pair each call with hideProgress().
void TTrackingReportForm::showProgress(const QString &label)
{
    m_lblProgress->setText(label);
    m_copyBar->setRange(0, 100);
    m_copyBar->setValue(0);
    m_progressPanel->show();
    // A hidden panel takes no space in the layout, so the form is resized only once the panel is
    // shown.
    adjustSize();
    // Painted now: the work that follows holds the event loop.
    repaint();
}

// Hides the panel first, so that the resize gives its space back.
void TTrackingReportForm::hideProgress()
{
    m_progressPanel->hide();
    adjustSize();
}

// Moves the form's state into m_query, runs the query on the chosen day's file and opens the
// result window, then takes the progress panel down on every outcome handled here.
void TTrackingReportForm::PrepareButtonClick()
{
    // With nothing selected the index is -1, which would be no valid option; qMax turns it into 0,
    // the first item.
    m_query.option = TrackingQuery::Option(qMax(0, m_queryType->itemIndex()));
    // The boxes mean "don't care", so each criterion is on when its box is not ticked.
    m_query.first.on = !m_anyFirstTime->isChecked();
    m_query.last.on = !m_anyLastTime->isChecked();
    m_query.firstCodes.on = !m_anyFirstTrans->isChecked();
    m_query.lastCodes.on = !m_anyLastTrans->isChecked();
    m_query.allCards = m_viewAll->isChecked();
    // Filled up with zeros to ten characters, the length of the placeholder on the button. It is
    // set even when all cards are wanted; allCards carries that choice.
    m_query.card = PadString(true, 10, m_cardNo->text().trimmed(), QLatin1Char('0'));
    // The day's file is named by its date: 3 May 2024 gives TK20240503.DBF in the LOGDATA folder.
    const QString path
        = ExistingFileName(QDir(Station::current()->filePath(QStringLiteral("LOGDATA")))
                               .filePath(QStringLiteral("TK") + m_date->date().toString(QStringLiteral("yyyyMMdd"))
                                   + QStringLiteral(".DBF")));
    showProgress(Translate(QStringLiteral("Generating Report ...")));
    // Wrapped in a lambda so that each early return below still reaches hideProgress().
    const auto run = [&] {
        // Without a file, or with one that does not open with its indexes, the run ends before the
        // query.
        if (!QFileInfo(path).isFile() || !TrackingQuery::opensWithIndexes(path))
            return;
        QList<TrackingQuery::Row> rows;
        try {
            rows = m_query.select(path);
        } catch (const DbfError &e) {
            ShowError(e.message(), this);
            return;
        }
        m_copyBar->setValue(m_copyBar->maximum());
        if (rows.isEmpty()) {
            ShowError(QStringLiteral("No record found!"), this);
            return;
        }
        // Modal, so the progress panel stays up behind it with its bar full until the result
        // window is closed.
        TViVoTrackForm result(rows, m_query.option, m_date->date(), this);
        result.exec();
    };
    run();
    hideProgress();
}

// Rebuilds the tracking file of the date in the form; the other criteria play no part.
void TTrackingReportForm::bbnRebuildClick()
{
    Station &st = *Station::current();
    DayFileRebuild::Guard guard;
    TrackingRebuild::Replay replay;
    // The communication object is asked for only if the station lists it as created. Otherwise
    // guard and replay stay empty, and the rebuild is given them that way.
    if (st.creationOrder().contains(QStringLiteral("communication object"))) {
        TCommSys *comm = &st.comm();
        // The rebuild's work is run through the communication object, which releases its day files
        // around it.
        guard = [comm](const std::function<void()> &work) { comm->RunWithDayFilesReleased(work); };
        // Feeds a logged transaction to UpdateDailyTracking, the communication object's own
        // update. The arguments are positional and end with job, department, name and card number,
        // so keep this order.
        replay = [comm](const QString &name, const TransLogRecord &r) {
            comm->UpdateDailyTracking(
                name, r.TIME, r.CONTNAME, r.DRNAME, r.TRANS_DESC, r.TRANS_CODE, r.JOB, r.DEPT, r.NAME, r.CARDNO);
        };
    }
    TrackingRebuild rebuild(
        st.filePath(QStringLiteral("LOGDATA")), st.filePath(QStringLiteral("OLDDATA")), guard, replay);
    showProgress(Translate(QStringLiteral("Rebuilding")) + QStringLiteral(" - "));
    // On failure only the rebuild's error is shown. On success each cut-short note is shown, and
    // the completion message appears only when there are none.
    if (rebuild.rebuild(m_date->date())) {
        m_copyBar->setValue(m_copyBar->maximum());
        // A file cut short is told instead: the rebuilt file lacks its lost rows.
        for (const QString &note : rebuild.cutShort())
            ShowError(note, this);
        if (rebuild.cutShort().isEmpty())
            ShowInfo(QStringLiteral("Process completed!"), QString(), this);
    } else {
        ShowError(rebuild.error(), this);
    }
    hideProgress();
}
