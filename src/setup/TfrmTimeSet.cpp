#include "setup/TfrmTimeSet.h"

#include "setup/TEditTimeSetIntervalForm.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/Translate.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

SetupFormDescriptor timeSetDescriptor()
{
    SetupFormDescriptor d;
    d.caption = QStringLiteral("Time Set Setting");
    d.component = QStringLiteral("TimeSet");
    d.table = &TPortalisDB::TimeSetTable;
    d.open = &TPortalisDB::OpenTimeSetTable;
    d.pack = &TPortalisDB::PackTimeSetTable;
    d.upload = NumberedSetupForm::NumberedUpload(DownloadOp::SendTimeSet, timeSetRecord, clearedTimeSetRecord, 18);
    return d;
}

QLabel *makePanel(QWidget *parent, const QString &name, const char *colour)
{
    auto *panel = new QLabel(QStringLiteral("00:00"), parent);
    panel->setObjectName(name);
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setStyleSheet(QStringLiteral("QLabel { background: black; color: %1; }").arg(QLatin1String(colour)));
    return panel;
}

QString fieldName(const char *kind, int n)
{
    return QString::asprintf("%s%02d", kind, n);
}

// "0830" shown as "08:30".
QString shownBound(const QString &stored)
{
    return stored.left(2) + u':' + stored.mid(2);
}

// "08:30" stored as "0830".
QString storedBound(const QString &shown)
{
    return shown.mid(0, 2) + shown.mid(3, 2);
}

// Hours and minutes of a panel; a blank reads as "0".
std::pair<int, int> hourAndMinute(const QString &shown)
{
    const QString text = QString(shown).replace(u' ', u'0');
    return { text.mid(0, 2).toInt(), text.mid(3, 2).toInt() };
}

} // namespace

TfrmTimeSet::TfrmTimeSet(QWidget *owner)
    : NumberedSetupForm(timeSetDescriptor(), QStringLiteral("medTSNo"), owner)
{
    setObjectName(QStringLiteral("frmTimeSet"));

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Interval Set"), tbsSetup()), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("From"), tbsSetup()), 0, 1, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("To"), tbsSetup()), 0, 2, Qt::AlignHCenter);
    for (int n = 1; n <= 3; ++n) {
        const size_t i = size_t(n - 1);
        m_pnlStart[i] = makePanel(tbsSetup(), QStringLiteral("pnlStart%1").arg(n), "lime");
        m_pnlEnd[i] = makePanel(tbsSetup(), QStringLiteral("pnlEnd%1").arg(n), "aqua");
        auto *button = new QPushButton(QStringLiteral("..."), tbsSetup());
        button->setObjectName(QStringLiteral("btnModIS%1").arg(n));
        button->setToolTip(QStringLiteral("Modify Interval Set #%1").arg(n));
        button->setProperty("tag", n);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, &TfrmTimeSet::btnModIS1Click);
        m_btnModIS[i] = button;
        addDetailControl(button);
        grid->addWidget(new QLabel(QStringLiteral("Set #%1").arg(n), tbsSetup()), n, 0);
        grid->addWidget(m_pnlStart[i], n, 1);
        grid->addWidget(m_pnlEnd[i], n, 2);
        grid->addWidget(button, n, 3);
    }
    detailLayout()->addLayout(grid);
    detailLayout()->addStretch(1);
}

void TfrmTimeSet::ShowRecord()
{
    NumberedSetupForm::ShowRecord();
    StationTable &t = table();
    for (int n = 1; n <= 3; ++n) {
        pnlStart(n)->setText(shownBound(t.fieldByName(fieldName("T_START", n)).asString()));
        pnlEnd(n)->setText(shownBound(t.fieldByName(fieldName("T_END", n)).asString()));
    }
}

void TfrmTimeSet::ClearEntry()
{
    NumberedSetupForm::ClearEntry();
    for (int n = 1; n <= 3; ++n) {
        pnlStart(n)->setText(QStringLiteral("00:00"));
        pnlEnd(n)->setText(QStringLiteral("00:00"));
    }
}

void TfrmTimeSet::WriteRecord(StationTable &t, bool adding)
{
    NumberedSetupForm::WriteRecord(t, adding);
    for (int n = 1; n <= 3; ++n) {
        t.fieldByName(fieldName("T_START", n)).setAsString(storedBound(pnlStart(n)->text()));
        t.fieldByName(fieldName("T_END", n)).setAsString(storedBound(pnlEnd(n)->text()));
    }
}

void TfrmTimeSet::btnModIS1Click()
{
    const int n = sender() ? sender()->property("tag").toInt() : 0;
    if (n >= 1 && n <= 3)
        editInterval(n);
}

void TfrmTimeSet::editInterval(int n)
{
    TEditTimeSetIntervalForm editor(this);
    editor.setWindowTitle(Translate(QStringLiteral("Interval Set")) + QStringLiteral(" %1 - ").arg(n)
        + Translate(QStringLiteral("Modify")));
    editor.ValidateInterval = true;
    const auto [startHour, startMin] = hourAndMinute(pnlStart(n)->text());
    const auto [endHour, endMin] = hourAndMinute(pnlEnd(n)->text());
    editor.setInterval(startHour, startMin, endHour, endMin);
    if (editor.exec() != QDialog::Accepted)
        return;
    const auto shown = [](int hour, int minute) { return QString::asprintf("%02d:%02d", hour, minute); };
    pnlStart(n)->setText(shown(editor.StartHour()->value(), editor.StartMin()->value()));
    pnlEnd(n)->setText(shown(editor.EndHour()->value(), editor.EndMin()->value()));
}
