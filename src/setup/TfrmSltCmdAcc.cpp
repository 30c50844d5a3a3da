/*
 * Edits one option group of a role as a list of tick boxes. The caller sets the "tag" property and
 * Items and then shows the dialog; FormShow builds the list from both, a click on the radio group
 * sets every box at once, and OK turns the boxes back into Items. Until OK runs, Items keeps what
 * the caller gave.
 */
#include "setup/TfrmSltCmdAcc.h"

#include "setup/CmdAccOptions.h"
#include "store/Globals.h"
#include "store/Translate.h"
#include "ui/RadioGroup.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSltCmdAcc::TfrmSltCmdAcc(QWidget *owner)
    : PromptDialog(owner)
{
    setObjectName(QStringLiteral("frmSltCmdAcc"));
    setWindowTitle(QStringLiteral("Command Accessibility Sub-Items"));
    m_clbCmdList = new QListWidget(this);
    m_clbCmdList->setObjectName(QStringLiteral("clbCmdList"));
    m_rdgOptions = new RadioGroup(QStringLiteral("Options"), this);
    m_rdgOptions->setObjectName(QStringLiteral("rdgOptions"));
    m_rdgOptions->setItems({ QStringLiteral("No (Clear All)"), QStringLiteral("Yes (Select All)") });
    // OK writes the row before it closes.
    m_bbnOK = makeOkButton([this] { bbnOKClick(); });
    m_bbnCancel = makeCancelButton();
    connect(m_rdgOptions, &RadioGroup::clicked, this, &TfrmSltCmdAcc::rdgOptionsClick);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_bbnOK);
    buttons->addWidget(m_bbnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_clbCmdList, 1);
    layout->addWidget(m_rdgOptions);
    layout->addLayout(buttons);
    resize(360, 420);
}

void TfrmSltCmdAcc::FormShow()
{
    PromptDialog::FormShow();
    m_clbCmdList->clear();
    const QStringList names = OptionNames(property("tag").toInt());
    // List position and row position are the same: the third command is ticked when Items holds
    // "F" at index 2. A row shorter than the list leaves the remaining commands unticked.
    for (int i = 0; i < names.size(); ++i) {
        auto *item = new QListWidgetItem(Translate(names.at(i)), m_clbCmdList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(i < Items.size() && Items.at(i) == u'F' ? Qt::Checked : Qt::Unchecked);
    }
}

void TfrmSltCmdAcc::rdgOptionsClick(int index)
{
    const Qt::CheckState state = index == 1 ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < m_clbCmdList->count(); ++i)
        m_clbCmdList->item(i)->setCheckState(state);
}

void TfrmSltCmdAcc::bbnOKClick()
{
    // Starts as all "0", so positions past the end of the list are written as not granted,
    // whatever the given row held there.
    QString row(RightsRecord::ItemRightsLength, u'0');
    for (int i = 0; i < m_clbCmdList->count() && i < row.size(); ++i)
        if (m_clbCmdList->item(i)->checkState() == Qt::Checked)
            row[i] = u'F';
    Items = row;
    accept();
}
