#include "comm/forms/TLoadSysUserForm.h"

#include "comm/commsys/TKitMemDB.h"
#include "store/MessageService.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/Translate.h"
#include "ui/ApplyLanguage.h"
#include "ui/FormParts.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

int g_closeDelayMs = 800;

QString withoutTrailingBlanks(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    return text.left(end);
}

} // namespace

TLoadSysUserForm::TLoadSysUserForm(QWidget *owner)
    // A single border without icons: the window closes itself.
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("LoadSysUserForm"));
    setWindowTitle(ProductName());
    setFixedSize(400, 120);

    m_topMsg = MakeMessagePanel(this, "TopMsg");
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar1"));
    m_btmMsg = MakeMessagePanel(this, "BtmMsg");
    m_btmMsg->setStyleSheet(QStringLiteral("color: blue;"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_topMsg);
    layout->addWidget(m_progressBar, 1);
    layout->addWidget(m_btmMsg);
}

void TLoadSysUserForm::setCloseDelay(int ms)
{
    g_closeDelayMs = ms;
}

void TLoadSysUserForm::Run(TKitMemDB &table, QWidget *owner)
{
    TLoadSysUserForm form(owner);
    form.SetLoginUserTable(&table);
    form.exec();
}

void TLoadSysUserForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    CenterOnScreen(this);
    FormShow();
    if (!m_loaded) {
        m_loaded = true;
        QMetaObject::invokeMethod(this, &TLoadSysUserForm::FormActivate, Qt::QueuedConnection);
    }
}

void TLoadSysUserForm::FormShow()
{
    setWindowTitle(ProductName());
    ApplyLanguage(this);
}

void TLoadSysUserForm::FormActivate()
{
    int count = 0;
    m_topMsg->setText(Translate(QStringLiteral("Loading System User")));
    try {
        if (m_loginUsers) {
            TKitMemRecord record;
            m_loginUsers->Execute(TKitMemDB::OpClear, record);
            StationTable &users = PortalisDB().SysUserTable;
            if (!users.isOpen())
                PortalisDB().OpenSysUserTable();
            users.setIndexName(QStringLiteral("I_USERID"));
            m_progressBar->setRange(0, qMax(int(users.recordCount()), 1));
            m_progressBar->setValue(0);
            for (users.first(); !users.eof(); users.next()) {
                const QString userId = users.fieldByName(QStringLiteral("T_USERID")).asString();
                m_btmMsg->setText(userId);
                TKitMemRecord user(withoutTrailingBlanks(userId),
                    users.fieldByName(QStringLiteral("T_PASS")).asString().leftJustified(35, u' '));
                m_loginUsers->Execute(TKitMemDB::OpInsert, user);
                m_progressBar->setValue(++count);
                m_btmMsg->repaint();
                QCoreApplication::processEvents();
            }
        }
    } catch (const std::exception &e) {
        ShowError(QString::fromLocal8Bit(e.what()), this);
    }
    m_topMsg->setText(m_topMsg->text() + QStringLiteral("...") + QString::number(count) + u' '
        + Translate(QStringLiteral("records")));
    m_topMsg->repaint();
    QCoreApplication::processEvents();
    QTimer::singleShot(g_closeDelayMs, this, &QDialog::accept);
}
