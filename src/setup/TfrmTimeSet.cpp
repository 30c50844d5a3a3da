/*
 * Shows, edits and saves the three intervals of a numbered time set on top of the numbered form's
 * own handling. The panel texts are the working copy: ShowRecord and ClearEntry fill them,
 * editInterval replaces them when its dialog is accepted, and WriteRecord turns them back into
 * stored digits. The interval editor therefore leaves the table untouched until the form saves.
 * Shown texts hold a colon and stored ones do not, so both directions go through the two bound
 * helpers.
 */
#include "setup/TfrmTimeSet.h"

#include "kit/IntervalRows.h"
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

QString fieldName(const char *kind, int n)
{
    // The number is padded to two digits: kind "T_START" with n 1 gives "T_START01".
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
    // Index 2, the colon, is skipped: characters 0-1 and 3-4 of "08:30" make "0830". The panel
    // text must keep that five-character shape.
    return shown.mid(0, 2) + shown.mid(3, 2);
}

} // namespace

TfrmTimeSet::TfrmTimeSet(QWidget *owner)
    : NumberedSetupForm(timeSetDescriptor(), QStringLiteral("medTSNo"), LevelRule(), owner)
{
    setObjectName(QStringLiteral("frmTimeSet"));

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Interval Set"), tbsSetup()), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("From"), tbsSetup()), 0, 1, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("To"), tbsSetup()), 0, 2, Qt::AlignHCenter);
    // Rows count from 1, as the field names and the slot's range check do, while the arrays count
    // from 0.
    for (int n = 1; n <= 3; ++n) {
        const size_t i = size_t(n - 1);
        const IntervalRow r = AddIntervalRow(grid, n, tbsSetup(), n, QStringLiteral("btnModIS%1").arg(n));
        m_pnlStart[i] = r.start;
        m_pnlEnd[i] = r.end;
        m_btnModIS[i] = r.modify;
        connect(r.modify, &QPushButton::clicked, this, &TfrmTimeSet::btnModIS1Click);
        addDetailControl(r.modify);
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
    // A direct call has no sender and gives 0, as does a sender without a tag; the range check
    // below drops both.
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
    const auto [startHour, startMin] = PanelHourAndMinute(pnlStart(n)->text());
    const auto [endHour, endMin] = PanelHourAndMinute(pnlEnd(n)->text());
    editor.setInterval(startHour, startMin, endHour, endMin);
    if (editor.exec() != QDialog::Accepted)
        return;
    // The bounds are read back from the editor because it may have swapped them: 22:00 - 06:00
    // arrives here as 06:00 - 22:00.
    pnlStart(n)->setText(PanelTime(editor.StartHour()->value(), editor.StartMin()->value()));
    pnlEnd(n)->setText(PanelTime(editor.EndHour()->value(), editor.EndMin()->value()));
}
