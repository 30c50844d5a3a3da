/*
 * Builds a report of card users from the day files the operator selects, narrowed by a time
 * window, a door and a card range. The constructor adds the door and card criteria to the day file
 * dialog it derives from, and showEvent presets the door and the folder on each opening.
 * bbnReportClick collects the rows of the files in a CardDistribution, writes them to a work table
 * and previews that table through the station's shared CardDistTable. The door travels through the
 * current row of the shared DoorTable and from there into the button's caption, which is what the
 * run filters by.
 */
#include "logs/TDisRptForm.h"

#include "dbase/DbfError.h"
#include "logs/CardDistribution.h"
#include "logs/DayFileChooser.h"
#include "logs/LogReportParts.h"
#include "logs/TR_DisForm.h"
#include "logs/TransLogFilter.h"
#include "store/MessageService.h"
#include "store/RefusedWrite.h"
#include "store/ReportHeader.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
#include "store/TableStructures.h"
#include "store/Translate.h"
#include "ui/ApplyLanguage.h"
#include "ui/OpenerRegistry.h"
#include "ui/ReportSelection.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Hands back the pointer it was given, with its own type, so a widget can be created, named and
// stored in one expression.
template<class W> W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

TDisRptForm::TDisRptForm(QWidget *owner)
    : DayFileReportForm(owner, QStringLiteral("DisRptForm"),
        QStringLiteral("Card User Distribution Report (In without Out)"), "TargetDriveComboBox")
{
    auto *criteria = new QGroupBox(this);
    auto *grid = new QGridLayout(criteria);
    // The caption doubles as the stored door choice: bbnReportClick passes this text on as the
    // door, so anything written here must be a door's T_NAME. "N/A" stands until a door row has
    // been read.
    m_door = named(new QPushButton(QStringLiteral("N/A"), criteria), "bbnDrTag");
    m_allDoors = MakeDontCareBox(criteria, "DoorNoSelectAll", 0);
    BindDontCare(m_allDoors, { m_door });
    auto *fromCard = MakeCardBoundButton(criteria, "bbnFromCard", 1, false);
    auto *toCard = MakeCardBoundButton(criteria, "bbnToCard", 1, true);
    m_allCards = MakeDontCareBox(criteria, "CardNoSelectAll", 0);
    BindDontCare(m_allCards, { fromCard, toCard });
    // Holds both ends of the card range behind the two buttons; the flag given to connectPicker is
    // true for the lower end and false for the upper one.
    m_cards = new ReportRange(ReportRange::CardNo, fromCard, toCard, this);
    m_cards->connectPicker(fromCard, true);
    m_cards->connectPicker(toCard, false);
    grid->addWidget(new QLabel(QStringLiteral("Door"), criteria), 0, 0);
    grid->addWidget(m_door, 0, 1, 1, 2);
    grid->addWidget(m_allDoors, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Card No"), criteria), 1, 0);
    grid->addWidget(fromCard, 1, 1);
    grid->addWidget(toCard, 1, 2);
    grid->addWidget(m_allCards, 1, 3);
    connect(m_door, &QPushButton::clicked, this, &TDisRptForm::bbnDrTagClick);

    m_report = named(new QPushButton(QStringLiteral("&Report"), this), "bbnReport");
    auto *close = named(new QPushButton(QStringLiteral("&Close"), this), "bbnClose");
    connect(m_report, &QPushButton::clicked, this, &TDisRptForm::bbnReportClick);
    connect(close, &QPushButton::clicked, this, &TDisRptForm::bbnCloseClick);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_report);
    buttons->addWidget(close);
    layOut(criteria, buttons);
}

TDisRptForm::~TDisRptForm() = default;

void TDisRptForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window system shows the form again when a window that covered it
    // closes (a preview, a box): no new opening, and what the operator chose
    // stays.
    if (event->spontaneous())
        return;
    // Moves the shared DoorTable to its first row, so each new opening starts with that door and
    // drops the one picked last time. With the table closed or empty the caption stays as it was.
    StationTable &doors = Station::current()->portalisDB().DoorTable;
    if (doors.active()) {
        doors.first();
        if (doors.hasRecord())
            m_door->setText(doors.fieldByName(QStringLiteral("T_NAME")).asString().trimmed());
    }
    m_chooser->setFolder(Station::current()->filePath(QStringLiteral("LOGDATA")));
    ApplyLanguage(this);
}

// The picker hands back no value of its own here: after it reports success, the choice is read
// from the row on which DoorTable then stands. If it returns false, the caption keeps the former
// door.
void TDisRptForm::bbnDrTagClick()
{
    if (!OpenRegistered(QStringLiteral("TfrmSltDrData"), this))
        return;
    StationTable &doors = Station::current()->portalisDB().DoorTable;
    if (doors.active() && doors.hasRecord())
        m_door->setText(doors.fieldByName(QStringLiteral("T_NAME")).asString().trimmed());
}

void TDisRptForm::bbnReportClick()
{
    if (!windowChecked())
        return;
    // Stays set until the last line, so it also covers the preview, while the button is released
    // earlier.
    m_running = true;
    m_report->setEnabled(false);
    m_progressPanel->show();
    const QStringList paths = m_chooser->selectedPaths();
    TPortalisDB &db = Station::current()->portalisDB();
    qsizetype rows = 0;
    bool written = false;
    QList<DbfError> unread;
    try {
        // The rows are let go once they are in the work table, before the report is laid out.
        CardDistribution dist;
        dist.setWindow(m_time.shh->value(), m_time.smm->value(), m_time.ehh->value(), m_time.emm->value());
        // A ticked "don't care" box turns its filter off, hence the negation; the bounds and the
        // door are handed over either way.
        dist.cardRangeOn = !m_allCards->isChecked();
        dist.cardFrom = m_cards->from();
        dist.cardTo = m_cards->to();
        dist.doorOn = !m_allDoors->isChecked();
        dist.door = m_door->text();
        for (const QString &path : paths) {
            showReading(path);
            try {
                dist.addDayFile(path);
            } catch (const DbfError &e) {
                // One unreadable file does not end the run. With three files and an error in the
                // second, the first and third still count, and tellUnread gets one error
                // afterwards.
                unread << e;
            }
        }
        rows = dist.rowCount();
        // The shared component is closed before the work table is written, because it is opened on
        // a table in this same folder further down.
        db.CardDistTable.close();
        dist.writeWorkTable(db.SysDataPath());
        // Set last, so an error in writing leaves it false and no report is opened on an
        // incomplete table.
        written = true;
    } catch (const DbfError &e) {
        TellTableError(e, QStringLiteral("the report was not made."), this);
    }
    m_report->setEnabled(true);
    tellUnread(unread);
    // Asked before the row count, since without a selected file the count is 0 as well and the
    // wrong reason would be told.
    if (paths.isEmpty()) {
        ShowError(QStringLiteral("No file selected!"), this);
    } else if (rows == 0) {
        ShowError(QStringLiteral("No record found!"), this);
    } else if (written) {
        try {
            // The transaction log report opens a file of the same name in the same folder with its
            // own structure, so folder, name and index definitions are set anew on each run.
            db.CardDistTable.setDatabasePath(db.SysDataPath());
            db.CardDistTable.setTableName(QStringLiteral("Kx7REPORT.DBF"));
            db.CardDistTable.setIndexDefs(CardDistTableDef().indexes);
            db.CardDistTable.open();
            CardDistribution::showListed(db.CardDistTable);
            {
                // The inner block ends the report's life before the table it reads is closed.
                TR_DisForm report(db.CardDistTable, this);
                SetReportHeader(report);
                report.Preview(this);
            }
        } catch (const DbfError &e) {
            ShowError(e.message(), this);
        }
        // Reached after an error too, so the shared component is left unfiltered and closed for
        // its next user.
        db.CardDistTable.clearFilter();
        db.CardDistTable.close();
    }
    m_progressPanel->hide();
    m_running = false;
}
