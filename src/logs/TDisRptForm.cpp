#include "logs/TDisRptForm.h"

#include "dbase/DbfError.h"
#include "logs/CardDistribution.h"
#include "logs/DayFileChooser.h"
#include "logs/TR_DisForm.h"
#include "logs/TransLogFilter.h"
#include "store/MessageService.h"
#include "store/ReportHeader.h"
#include "store/Station.h"
#include "store/TPortalisDB.h"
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
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

template<class W> W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

QSpinBox *spin(QWidget *parent, const char *name, int max, int value)
{
    auto *s = named(new QSpinBox(parent), name);
    s->setRange(0, max);
    s->setValue(value);
    return s;
}

} // namespace

TDisRptForm::TDisRptForm(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("DisRptForm"));
    setWindowTitle(QStringLiteral("Card User Distribution Report (In without Out)"));

    const DayFileLocation fileLocation
        = MakeDayFileLocation(this, "TargetDriveComboBox", "SourcetDirectoryListBox", "SourceFileListBox");
    QGroupBox *location = fileLocation.group;
    m_files = fileLocation.files;
    m_chooser = fileLocation.chooser;

    auto *time = new QGroupBox(QStringLiteral("Time"), this);
    m_shh = spin(time, "SHH", 23, 0);
    m_smm = spin(time, "SMM", 59, 0);
    m_ehh = spin(time, "EHH", 23, 23);
    m_emm = spin(time, "EMM", 59, 59);
    auto *timeLayout = new QGridLayout(time);
    timeLayout->addWidget(new QLabel(QStringLiteral("Hour"), time), 0, 1);
    timeLayout->addWidget(new QLabel(QStringLiteral("Minute"), time), 0, 2);
    timeLayout->addWidget(new QLabel(QStringLiteral("From"), time), 1, 0);
    timeLayout->addWidget(m_shh, 1, 1);
    timeLayout->addWidget(m_smm, 1, 2);
    timeLayout->addWidget(new QLabel(QStringLiteral("To"), time), 2, 0);
    timeLayout->addWidget(m_ehh, 2, 1);
    timeLayout->addWidget(m_emm, 2, 2);
    for (QSpinBox *s : { m_shh, m_smm, m_ehh, m_emm })
        connect(s, &QSpinBox::editingFinished, this, [this, s] {
            if (!s->text().trimmed().isEmpty())
                return;
            ShowError(QStringLiteral("Invalid blank data entry!"), this);
            s->setValue(s == m_ehh ? 23 : s == m_emm ? 59 : 0);
            if (auto *line = s->findChild<QLineEdit *>(); line && line->text().trimmed().isEmpty())
                line->setText(QString::number(s->value()));
        });

    auto *criteria = new QGroupBox(this);
    auto *grid = new QGridLayout(criteria);
    m_door = named(new QPushButton(QStringLiteral("N/A"), criteria), "bbnDrTag");
    m_allDoors = MakeDontCareBox(criteria, "DoorNoSelectAll", 0);
    BindDontCare(m_allDoors, { m_door });
    auto *fromCard = MakeCardBoundButton(criteria, "bbnFromCard", 1, false);
    auto *toCard = MakeCardBoundButton(criteria, "bbnToCard", 1, true);
    m_allCards = MakeDontCareBox(criteria, "CardNoSelectAll", 0);
    BindDontCare(m_allCards, { fromCard, toCard });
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

    m_progressPanel = named(new QWidget(this), "ProgressBar");
    m_lblProgress = named(new QLabel(QStringLiteral("Generating Report ..."), m_progressPanel), "lblProgress");
    (new QVBoxLayout(m_progressPanel))->addWidget(m_lblProgress);
    m_progressPanel->hide();

    auto *right = new QVBoxLayout;
    right->addWidget(time);
    right->addWidget(criteria);
    auto *top = new QHBoxLayout;
    top->addWidget(location, 1);
    top->addLayout(right);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_report);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addWidget(m_progressPanel);
}

TDisRptForm::~TDisRptForm() = default;

void TDisRptForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    StationTable &doors = Station::current()->portalisDB().DoorTable;
    if (doors.active()) {
        doors.first();
        if (doors.hasRecord())
            m_door->setText(doors.fieldByName(QStringLiteral("T_NAME")).asString().trimmed());
    }
    m_chooser->setFolder(Station::current()->filePath(QStringLiteral("LOGDATA")));
    ApplyLanguage(this);
}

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
    using F = TransLogFilter::WindowFault;
    const F fault = TransLogFilter::checkWindow(m_shh->value(), m_smm->value(), m_ehh->value(), m_emm->value());
    if (fault != F::None) {
        ShowError(QStringLiteral("Invalid data entry!"), this);
        (fault == F::FromHour ? m_shh : m_smm)->setFocus();
        return;
    }
    CardDistribution dist;
    dist.setWindow(m_shh->value(), m_smm->value(), m_ehh->value(), m_emm->value());
    dist.cardRangeOn = !m_allCards->isChecked();
    dist.cardFrom = m_cards->from();
    dist.cardTo = m_cards->to();
    dist.doorOn = !m_allDoors->isChecked();
    dist.door = m_door->text();

    m_running = true;
    m_report->setEnabled(false);
    m_progressPanel->show();
    const QStringList paths = m_chooser->selectedPaths();
    TPortalisDB &db = Station::current()->portalisDB();
    try {
        for (const QString &path : paths) {
            m_lblProgress->setText(Translate(QStringLiteral("Generating Report ...")) + QFileInfo(path).fileName());
            QApplication::processEvents();
            dist.add(CardDistribution::readDayFile(path));
        }
        db.CardDistTable.close();
        dist.writeWorkTable(db.SysDataPath());
    } catch (const DbfError &e) {
        ShowError(e.message(), this);
    }
    m_report->setEnabled(true);
    if (paths.isEmpty()) {
        ShowError(QStringLiteral("No file selected!"), this);
    } else if (dist.rows().isEmpty()) {
        ShowError(QStringLiteral("No record found!"), this);
    } else {
        TR_DisForm report(dist.listed(), this);
        SetReportHeader(report);
        report.Preview(this);
    }
    m_progressPanel->hide();
    m_running = false;
}

void TDisRptForm::bbnCloseClick()
{
    if (!m_running)
        accept();
}

void TDisRptForm::reject()
{
    if (!m_running)
        QDialog::reject();
}
