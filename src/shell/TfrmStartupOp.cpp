/*
 * Asks for the port and speed of bus 0 and three data file options, and hands them back as one
 * Choice. Ask drives it: it builds the form, selects the caller's port, runs it modally and copies
 * the choice out once the operator confirms. The speed is preset when the form shows and checked
 * in accept, so a Choice taken after OK holds a number that fits an int.
 */
#include "shell/TfrmStartupOp.h"

#include "store/MessageService.h"
#include "store/TextUtils.h"
#include "ui/RadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QStringList kBaudRates { QStringLiteral("2400"), QStringLiteral("4800"), QStringLiteral("9600"),
    QStringLiteral("14400"), QStringLiteral("19200"), QStringLiteral("38400"), QStringLiteral("56000"),
    QStringLiteral("128000"), QStringLiteral("256000") };

// The speed typed or chosen, -1 when it is not a number.
int baudNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    // Text made of digits can still exceed an int: "99999999999" passes the first test, toInt
    // clears ok and the result is -1. Empty text ends at -1 too.
    const int value = IsAllDigits(trimmed) ? trimmed.toInt(&ok) : -1;
    return ok ? value : -1;
}

QCheckBox *makeCheckBox(QWidget *parent, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

TfrmStartupOp::TfrmStartupOp(QWidget *owner)
    : PromptDialog(owner)
{
    setObjectName(QStringLiteral("frmStartupOp"));
    setWindowTitle(ProductName());

    m_comm0 = new RadioGroup(QStringLiteral("Main Bus (0)"), this);
    m_comm0->setObjectName(QStringLiteral("rdgComm0"));
    // Item 0 means no port and item n is port n, so the selected index itself is the port number
    // that Ask takes and choice returns. Reordering the items would change what callers get.
    QStringList ports { QStringLiteral("Not Installed") };
    for (int port = 1; port <= 8; ++port)
        ports << QStringLiteral("Serial Com. Port %1").arg(port);
    m_comm0->setItems(ports);
    m_comm0->setColumns(2);

    auto *speed = new QGroupBox(QStringLiteral("Serial Communication Speed Setup"), this);
    speed->setObjectName(QStringLiteral("GroupBox1"));
    auto *baudLabel = new QLabel(QStringLiteral("Baud Rate :"), speed);
    baudLabel->setObjectName(QStringLiteral("Label1"));
    m_baud = new QComboBox(speed);
    m_baud->setObjectName(QStringLiteral("cmbBaud"));
    // The list only suggests speeds: another may be typed, and NoInsert keeps Enter from adding it
    // to the list.
    m_baud->setEditable(true);
    m_baud->setInsertPolicy(QComboBox::NoInsert);
    m_baud->addItems(kBaudRates);
    auto *speedLayout = new QVBoxLayout(speed);
    speedLayout->addWidget(baudLabel);
    speedLayout->addWidget(m_baud);

    auto *dataFile = new QGroupBox(QStringLiteral("Data File"), this);
    dataFile->setObjectName(QStringLiteral("GroupBox2"));
    m_bfCheck = makeCheckBox(dataFile, "chbBFCheck", QStringLiteral("Validate Data Files Structure"));
    m_reindex = makeCheckBox(dataFile, "chbReindex", QStringLiteral("Reindex Database"));
    m_backup = makeCheckBox(dataFile, "chbBackup", QStringLiteral("Backup Files on ShutDown"));
    auto *dataLayout = new QVBoxLayout(dataFile);
    dataLayout->addWidget(m_bfCheck);
    dataLayout->addWidget(m_reindex);
    dataLayout->addWidget(m_backup);

    auto *right = new QVBoxLayout;
    right->addWidget(speed);
    right->addWidget(dataFile);
    right->addStretch(1);
    auto *groups = new QHBoxLayout;
    groups->addWidget(m_comm0, 1);
    groups->addLayout(right);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(makeOkButton());
    buttons->addWidget(makeCancelButton());
    buttons->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);
    setFixedSize(sizeHint());
}

void TfrmStartupOp::FormShow()
{
    // Replaces whatever speed was set before the form shows, but leaves the port that Ask
    // selected.
    m_baud->setCurrentText(QStringLiteral("9600"));
    PromptDialog::FormShow();
}

void TfrmStartupOp::accept()
{
    if (baudNumber(m_baud->currentText()) < 0) {
        ShowError(QStringLiteral("Invalid data entry!"), this);
        m_baud->setFocus();
        return;
    }
    PromptDialog::accept();
}

TfrmStartupOp::Choice TfrmStartupOp::choice() const
{
    Choice c;
    // With no item selected the index is negative and counts as 0, no serial bus.
    c.commPort = qMax(0, m_comm0->itemIndex());
    c.commBaud = baudNumber(m_baud->currentText());
    c.validate = m_bfCheck->isChecked();
    c.reindex = m_reindex->isChecked();
    c.backup = m_backup->isChecked();
    return c;
}

bool TfrmStartupOp::Ask(QWidget *owner, int commPort, Choice &choice)
{
    TfrmStartupOp form(owner);
    form.m_comm0->setItemIndex(commPort);
    // On Cancel the caller's choice keeps its former values.
    if (form.exec() != QDialog::Accepted)
        return false;
    choice = form.choice();
    return true;
}
