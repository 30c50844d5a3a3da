/*
 * Edits event relays: a three-digit number, a description, a duration and the transaction codes
 * ticked in a list. Showing a row takes its codes from the fields into m_slots and from there to
 * the ticks; saving goes straight from the ticks to the fields. List items and m_offered are
 * filled together and matched by index, so neither may be sorted or changed alone. While code sets
 * ticks, m_settingTicks is raised, or itemChanged would count them in m_ticked as clicks of the
 * user.
 */
#include "setup/TfrmEvnRelay.h"

#include "store/CodeTables.h"
#include "store/MessageService.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TextUtils.h"
#include "store/Translate.h"
#include "ui/FormParts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

SetupFormDescriptor evnRelayDescriptor()
{
    SetupFormDescriptor d;
    d.caption = QStringLiteral("Event Relay Setting");
    d.component = QStringLiteral("EvnRelay");
    d.table = &TPortalisDB::EventRelayTable;
    d.open = &TPortalisDB::OpenEventRelayTable;
    d.pack = &TPortalisDB::PackEventRelayTable;
    return d;
}

const QString kFixedRelay = QStringLiteral("000");
// Fills the slots a relay does not use. It does not begin with an offered letter, so it can never
// tick an item.
const QString kNoCode = QStringLiteral("00");
// The table entries looked at, and the families offered among them.
constexpr int kCodeEntries = 160;

bool offered(QLatin1StringView code)
{
    const char family = code.isEmpty() ? 0 : code.at(0).toLatin1();
    return (family >= 'A' && family <= 'G') || family == 'I';
}

} // namespace

TfrmEvnRelay::TfrmEvnRelay(QWidget *owner)
    : SetupForm(evnRelayDescriptor(), owner)
{
    setObjectName(QStringLiteral("frmEvnRelay"));

    m_medEvnNo = new QLineEdit(tbsSetup());
    m_medEvnNo->setObjectName(QStringLiteral("medEvnNo"));
    m_medEvnNo->setMaxLength(3);
    // Blanks may be typed: those at the ends are trimmed by padded, and one between digits is
    // refused in SaveChecks.
    m_medEvnNo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]{0,3}")), m_medEvnNo));
    connect(m_medEvnNo, &QLineEdit::editingFinished, this, &TfrmEvnRelay::medEvnNoExit);
    m_edtDesc = new QLineEdit(tbsSetup());
    m_edtDesc->setObjectName(QStringLiteral("edtDesc"));
    m_edtDesc->setMaxLength(35);
    m_speDura = new QSpinBox(tbsSetup());
    m_speDura->setObjectName(QStringLiteral("speDura"));
    // The upper limit is the largest number that fits the four digits WriteRecord stores.
    m_speDura->setRange(0, 9999);
    auto *fields = new QFormLayout(tbsSetup());
    fields->addRow(MakeBuddyLabel("lblName", "Tag Name", m_medEvnNo), m_medEvnNo);
    fields->addRow(MakeBuddyLabel("lblDesc", "Description", m_edtDesc), m_edtDesc);
    fields->addRow(MakeBuddyLabel("lblDura", "Duration (secs.)", m_speDura), m_speDura);

    m_tbsDetail = new QWidget(pageControl());
    m_tbsDetail->setObjectName(QStringLiteral("tbsDetail"));
    pageControl()->addTab(m_tbsDetail, QStringLiteral("De&tail"));
    m_clbTrCode = new QListWidget(m_tbsDetail);
    m_clbTrCode->setObjectName(QStringLiteral("clbTrCode"));
    connect(m_clbTrCode, &QListWidget::itemChanged, this, &TfrmEvnRelay::clbTrCodeClickCheck);
    m_pnlTotSel = new QLabel(QStringLiteral("0"), m_tbsDetail);
    m_pnlTotSel->setObjectName(QStringLiteral("pnlTotSel"));
    m_pnlTotSel->setToolTip(QStringLiteral("Total Event Triggerring Transaction Code Selected"));
    m_pnlTotSel->setFrameShape(QFrame::Panel);
    m_pnlTotSel->setFrameShadow(QFrame::Sunken);
    m_pnlTotSel->setMinimumWidth(40);
    m_pnlTotSel->setAlignment(Qt::AlignCenter);
    auto *total = new QHBoxLayout;
    total->addStretch(1);
    total->addWidget(MakeBuddyLabel("lblTotal", "Total:", m_pnlTotSel));
    total->addWidget(m_pnlTotSel);
    auto *detail = new QVBoxLayout(m_tbsDetail);
    detail->addWidget(m_clbTrCode, 1);
    detail->addLayout(total);

    bindKeyEdit(m_medEvnNo, QStringLiteral("T_NAME"));
    addDetailControl(m_edtDesc);
    addDetailControl(m_speDura);
    addDetailControl(m_clbTrCode);
    // LoadRelayCodes assigns by index and does not append, so the list needs its full length from
    // the start.
    for (int n = 0; n < MaxCodes; ++n)
        m_slots << kNoCode;
    FillCodeList();
    resize(720, 480);
}

// Gives the form in which numbers are compared: "7" becomes "007" and " 12" becomes "012". An
// empty text becomes "000", the fixed relay.
QString TfrmEvnRelay::padded(const QString &number)
{
    return number.trimmed().rightJustified(3, u'0');
}

// ---------------------------------------------------------------- the code list

void TfrmEvnRelay::FillCodeList()
{
    m_settingTicks = true;
    m_clbTrCode->clear();
    m_offered.clear();
    // The second limit stops the loop at the end of a table with fewer than 160 entries.
    for (int i = 0; i < kCodeEntries && i < int(TransCodeTable.size()); ++i) {
        const TransCodeRow &row = TransCodeTable.at(size_t(i));
        if (!offered(row.Code))
            continue;
        const Offered o { QString(row.Code), Translate(QString(row.Text).trimmed()) };
        m_offered.append(o);
        auto *item = new QListWidgetItem(QStringLiteral("[%1] %2").arg(o.code, o.text), m_clbTrCode);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    m_settingTicks = false;
    // The new items are all unticked, so a caller that shows a row has to tick its codes again.
    m_ticked = 0;
    showTotal();
}

void TfrmEvnRelay::LoadRelayCodes()
{
    StationTable &t = table();
    // Field names count from 1 and slots from 0: T_TRCODE1 goes to m_slots[0].
    for (int n = 1; n <= MaxCodes; ++n)
        m_slots[n - 1] = t.fieldByName(QStringLiteral("T_TRCODE%1").arg(n)).asString();
}

void TfrmEvnRelay::TickRelayCodes()
{
    m_settingTicks = true;
    m_ticked = 0;
    for (int i = 0; i < m_clbTrCode->count(); ++i) {
        // Counts ticked items, not filled slots: a code stored twice counts once, and one the list
        // does not offer is not counted.
        const bool tick = m_slots.contains(m_offered.at(i).code);
        m_clbTrCode->item(i)->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
        m_ticked += tick ? 1 : 0;
    }
    m_settingTicks = false;
    showTotal();
}

void TfrmEvnRelay::clbTrCodeClickCheck(QListWidgetItem *item)
{
    if (m_settingTicks)
        return;
    if (item->checkState() != Qt::Checked) {
        --m_ticked;
        showTotal();
        return;
    }
    ++m_ticked;
    // The tick that exceeds the limit is taken back. This happens with the flag raised, so the
    // handler does not count it down and m_ticked is set by hand.
    if (m_ticked > MaxCodes) {
        ShowMessageBox(ProductName(),
            { QStringLiteral("Maximum selection limit exceeded!"),
                Translate(QStringLiteral("Total:")) + QString::number(m_ticked) },
            1, this);
        m_settingTicks = true;
        item->setCheckState(Qt::Unchecked);
        m_settingTicks = false;
        m_ticked = MaxCodes;
    }
    showTotal();
}

void TfrmEvnRelay::showTotal()
{
    m_pnlTotSel->setText(QString::number(m_ticked));
}

void TfrmEvnRelay::medEvnNoExit()
{
    // A blank number stays blank; padding it would turn it into 000, the fixed relay.
    if (!m_medEvnNo->isReadOnly() && !m_medEvnNo->text().trimmed().isEmpty())
        m_medEvnNo->setText(padded(m_medEvnNo->text()));
}

// ---------------------------------------------------------------- hooks

void TfrmEvnRelay::FormShow()
{
    // The texts in the language chosen now.
    FillCodeList();
    // Comes after the refill, which drops all ticks and would otherwise wipe those of a row
    // already shown.
    SetupForm::FormShow();
}

void TfrmEvnRelay::ShowRecord()
{
    SetupForm::ShowRecord();
    StationTable &t = table();
    m_medEvnNo->setText(t.fieldByName(QStringLiteral("T_NAME")).asString().replace(u' ', u'0'));
    m_edtDesc->setText(t.fieldByName(QStringLiteral("T_DESC")).asString());
    const QString duration = t.fieldByName(QStringLiteral("T_DURA")).asString().trimmed();
    bool ok = false;
    const int seconds = duration.toInt(&ok);
    // A blank or unreadable duration is shown as 0.
    m_speDura->setValue(ok ? seconds : 0);
    // The order matters: ticking needs both the new items and the slots of this row.
    FillCodeList();
    LoadRelayCodes();
    TickRelayCodes();
}

void TfrmEvnRelay::ClearEntry()
{
    SetupForm::ClearEntry();
    // A new entry starts at 001, since 000 is the fixed relay.
    m_medEvnNo->setText(QStringLiteral("001"));
    m_edtDesc->clear();
    m_speDura->setValue(0);
    m_settingTicks = true;
    for (int i = 0; i < m_clbTrCode->count(); ++i)
        m_clbTrCode->item(i)->setCheckState(Qt::Unchecked);
    m_settingTicks = false;
    m_ticked = 0;
    showTotal();
}

QString TfrmEvnRelay::NormalizedKey() const
{
    // Pads here too, so the key does not depend on medEvnNoExit having run: "5" gives "005" either
    // way.
    return padded(m_medEvnNo->text());
}

bool TfrmEvnRelay::SaveChecks(bool adding)
{
    // Blanks are dropped at the ends only: a blank between digits would be
    // stored as it is, a number no controller's record can carry.
    if (adding && !IsAllDigits(NormalizedKey())) {
        RefuseEntry(m_medEvnNo, m_medEvnNo->text(), this);
        return false;
    }
    // Checked again on Save: the row may have changed under a form left in modify mode.
    if (!adding && IsFixedRow()) {
        refuseFixedRow(true);
        return false;
    }
    return true;
}

void TfrmEvnRelay::WriteRecord(StationTable &t, bool)
{
    // All slots are written on each save, so codes no longer ticked are overwritten with "00" and
    // an empty text. Ticked codes fill the slots from the first without gaps: with the third and
    // seventh items ticked, they go to T_TRCODE1 and T_TRCODE2.
    QStringList codes(MaxCodes, kNoCode);
    QStringList texts(MaxCodes, QString());
    int slot = 0;
    for (int i = 0; i < m_clbTrCode->count() && slot < MaxCodes; ++i) {
        if (m_clbTrCode->item(i)->checkState() != Qt::Checked)
            continue;
        codes[slot] = m_offered.at(i).code;
        // This is the translated text, so the row keeps the description in the language the list
        // was filled in.
        texts[slot] = m_offered.at(i).text;
        ++slot;
    }
    t.fieldByName(QStringLiteral("T_DESC")).setAsString(m_edtDesc->text().trimmed());
    // Padded with zeros to four digits: 45 is stored as "0045".
    t.fieldByName(QStringLiteral("T_DURA"))
        .setAsString(QStringLiteral("%1").arg(m_speDura->value(), 4, 10, QLatin1Char('0')));
    for (int n = 1; n <= MaxCodes; ++n) {
        t.fieldByName(QStringLiteral("T_TRCODE%1").arg(n)).setAsString(codes.at(n - 1));
        t.fieldByName(QStringLiteral("T_TRDESC%1").arg(n)).setAsString(texts.at(n - 1).trimmed());
    }
}

bool TfrmEvnRelay::IsFixedRow() const
{
    // The key is padded before comparing, so "0" and an empty key count as the fixed row too.
    return padded(currentKey()) == kFixedRelay;
}
