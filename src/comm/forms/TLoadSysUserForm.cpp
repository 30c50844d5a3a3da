/*
 * Copies the system users from the station's table into the in-memory login table while a modal
 * window shows progress. Run creates the form, sets the table and blocks in exec until
 * FormActivate has done its work and its timer has accepted the dialog. The target is emptied
 * first, so it ends up holding only users read in this pass.
 */
#include "comm/forms/TLoadSysUserForm.h"

#include "comm/commsys/TKitMemDB.h"
#include "store/MessageService.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/TextUtils.h"
#include "store/Translate.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

namespace {

int g_closeDelayMs = 800;

} // namespace

TLoadSysUserForm::TLoadSysUserForm(QWidget *owner)
    : LoadingWindow(owner, QStringLiteral("LoadSysUserForm"))
{ }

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

void TLoadSysUserForm::FormActivate()
{
    int count = 0;
    TopMsg()->setText(Translate(QStringLiteral("Loading System User")));
    try {
        if (m_loginUsers) {
            TKitMemRecord record;
            m_loginUsers->Execute(TKitMemDB::OpClear, record);
            StationTable &users = PortalisDB().SysUserTable;
            if (!users.isOpen())
                PortalisDB().OpenSysUserTable();
            users.setIndexName(QStringLiteral("I_USERID"));
            ProgressBar1()->setRange(0, qMax(int(users.recordCount()), 1));
            ProgressBar1()->setValue(0);
            for (users.first(); !users.eof(); users.next()) {
                const QString userId = users.fieldByName(QStringLiteral("T_USERID")).asString();
                BtmMsg()->setText(userId);
                // The text is padded, never cut: 8 stored characters gain 27 blanks to make 35,
                // while a text longer than 35 goes in at full length.
                TKitMemRecord user(WithoutTrailingBlanks(userId),
                    users.fieldByName(QStringLiteral("T_PASS")).asString().leftJustified(35, u' '));
                m_loginUsers->Execute(TKitMemDB::OpInsert, user);
                ProgressBar1()->setValue(++count);
                BtmMsg()->repaint();
                QCoreApplication::processEvents();
            }
        }
    } catch (const std::exception &e) {
        ShowError(QString::fromLocal8Bit(e.what()), this);
    }
    // Reached after an error as well. The count rises only after an insert has returned, so it
    // then tells how many users were copied before the failure.
    ShowCount(count);
    QTimer::singleShot(g_closeDelayMs, this, &QDialog::accept);
}
