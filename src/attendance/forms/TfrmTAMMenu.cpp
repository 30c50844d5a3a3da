/*
 * Builds a two-tab menu whose buttons open forms by registry key, with table steps wrapped around
 * those that need them. A click goes to run, where a StepsGuard performs the before step,
 * OpenRegistered opens the form, and the guard's destructor performs the after step. The steps
 * share one OpenState and one DailyOrder per menu, so an after step reads what its before step
 * recorded. The next before step overwrites it, which is why one form has to be finished before
 * another is opened.
 */
#include "attendance/forms/TfrmTAMMenu.h"

#include "attendance/DailyReport.h"
#include "attendance/forms/TSpecialMonthlyForm.h"
#include "store/MessageService.h"
#include "store/TPortalisDB.h"
#include "store/Translate.h"
#include "ui/OpenerRegistry.h"

#include <QEvent>
#include <QPushButton>
#include <QTabWidget>

#include <exception>

namespace {

TPortalisDB &db()
{
    return PortalisDB();
}

// The steps around a form, as one value each way; after runs also when the
// form raises.
class StepsGuard
{
public:
    // If before throws, the guard was never fully constructed, so its destructor does not run and
    // after is skipped.
    StepsGuard(const std::function<void()> &before, std::function<void()> after)
        : m_after(std::move(after))
    {
        if (before)
            before();
    }
    ~StepsGuard()
    {
        if (!m_after)
            return;
        // A destructor is noexcept by default, so an exception leaving it would end the program.
        // It may also run while the form's own exception is unwinding.
        try {
            m_after();
        } catch (const std::exception &) {
            // A table that cannot be opened again is found by its next user.
        }
    }

private:
    std::function<void()> m_after;
};

// The daily table's order, kept across a form, and the table opened again.
struct DailyOrder
{
    QString index;
    void remember()
    {
        index = db().TimeAttTable.indexName();
        // With no index set, I_DATE is recorded, so the after step has a name to set.
        if (index.isEmpty())
            index = QStringLiteral("I_DATE");
    }
    void reopen() const
    {
        StationTable &t = db().TimeAttTable;
        // The table is opened only when it is closed and the daily file exists. Otherwise it stays
        // as it is, and the index is set only on an open table.
        if (!t.isOpen() && DailyReport::DailyFileExists(db())) {
            // Without a table name, open has no file to go back to, so the database's own opening
            // routine is used instead.
            if (t.tableName().isEmpty())
                db().OpenTimeAttTables();
            else
                t.open();
        }
        if (t.isOpen())
            t.setIndexName(index);
    }
};

// The shared tables a step closes come back only when they were open.
struct OpenState
{
    bool common = false;
    bool cards = false;
    void closeCommon()
    {
        // Read before the close, so that it records the state the step found. MenuTable stands for
        // the whole group: its state alone decides whether the common tables are opened again.
        common = db().MenuTable.isOpen();
        db().CloseCommonSettingTables();
    }
    void openCommon() const
    {
        if (common)
            db().OpenCommonSettingTables();
    }
    void closeCards()
    {
        cards = db().CardDispTable.isOpen();
        db().CardDispTable.close();
    }
    void openCards() const
    {
        if (cards)
            db().CardDispTable.open();
    }
};

} // namespace

TfrmTAMMenu::TfrmTAMMenu(QWidget *owner)
    : LauncherMenu(QStringLiteral("Time Attendance Management Menu Options"), owner)
{
    setObjectName(QStringLiteral("TfrmTAMMenu"));
    // The lambdas below are copied into the buttons and outlive this constructor. Shared pointers
    // keep the state alive and let all the copies work on the same one.
    const auto shared = std::make_shared<OpenState>();
    const auto order = std::make_shared<DailyOrder>();
    const auto button = [this](const char *name, const char *caption, int main, int sub, int index,
                            std::function<bool(QWidget *)> open) {
        addButton({ QLatin1String(name), QLatin1String(caption), main, sub, index, {}, std::move(open), {} });
    };
    // process and report differ only in the last argument of run, which decides whether a form's
    // exception is passed on or shown here. Key and steps are captured by value because the click
    // comes after the constructor has returned.
    const auto process = [this](const QString &key, Steps steps = {}) {
        return [this, key, steps](QWidget *) { return run(key, steps, false); };
    };
    const auto report = [this](const QString &key, Steps steps = {}) {
        return [this, key, steps](QWidget *) { return run(key, steps, true); };
    };
    const Steps cards { [shared] { shared->closeCards(); }, [shared] { shared->openCards(); } };
    const Steps dailyRebuild { [shared] {
                                  shared->closeCommon();
                                  shared->closeCards();
                              },
        [shared] {
            shared->openCommon();
            shared->openCards();
            // The daily tables end up closed whatever the form did with them. The after step of a
            // daily report opens the daily table again through reopen.
            db().CloseTimeAttTables();
        } };
    const Steps monthlyRebuild { [shared, order] {
                                    order->remember();
                                    shared->closeCards();
                                },
        [shared, order] {
            shared->openCards();
            // This pair does not close the daily table, so only its order is put back, and only if
            // the form left the table open.
            if (db().TimeAttTable.isOpen())
                db().TimeAttTable.setIndexName(order->index);
        } };
    const Steps dailyReport { [order] {
                                 db().TimeAttTable.close();
                                 db().TimeAttReportTable.close();
                                 order->remember();
                             },
        [order] { order->reopen(); } };
    // The daily table stays open here too, so reopen usually just restores the order; it opens the
    // table only if the form closed it.
    const Steps detailReport { [shared, order] {
                                  order->remember();
                                  shared->closeCommon();
                              },
        [shared, order] {
            order->reopen();
            shared->openCommon();
        } };

    // addButton names no page or group, so a button belongs to the addPage and addGroup calls that
    // come before it, and the order of these calls is the layout.
    QWidget *daily = addPage(QStringLiteral("tbsDaily"), QStringLiteral("Daily"));
    pages()->setObjectName(QStringLiteral("pgcTAM"));
    Q_UNUSED(daily);
    addGroup(QStringLiteral("gbxDailyProcess"), QStringLiteral("Process"));
    button("spbCardTA", "Card User &Compilation List", 4, 1, 5, process(QStringLiteral("TViewCardAttForm")));
    button("spbWorkShift", "&Working Shift", 2, 1, 4, process(QStringLiteral("TfrmWorkShift")));
    button("spbCardSet", "Card &User", 2, 2, 3, process(QStringLiteral("TfrmCardUser"), cards));
    button("spbDRebuild", "&Rebuild Log", 4, 1, 1, process(QStringLiteral("TViewTimeAttForm"), dailyRebuild));
    button("spbDMaster", "&Historical Data", 4, 1, 2, process(QStringLiteral("TViewTimeAttMasterForm")));
    addGroup(QStringLiteral("gbxDailyReport"), QStringLiteral("Report"));
    button("spbDAna", "A&nalysis Listing", 5, 2, 1, report(QStringLiteral("TTimeAttendanceAnalysisForm"), dailyReport));
    button("spbDDet", "Detail &Listing", 5, 2, 2, report(QStringLiteral("TTimeAttendanceForm"), detailReport));
    button("spbDMast", "H&istorical Data Listing", 5, 2, 3, report(QStringLiteral("TTimeAttendanceMasterForm")));
    button("spbDSpecial", "&Special Listing", 5, 2, 5, report(QStringLiteral("TfrmTimeAttSpec"), dailyReport));
    button(
        "spbDMBreak", "Meal Brea&k Listing", 5, 2, 4, report(QStringLiteral("TTimeAttendanceLunchForm"), dailyReport));

    addPage(QStringLiteral("tbsMonthly"), QStringLiteral("Monthly"));
    addGroup(QStringLiteral("gbxMonthlyProcess"), QStringLiteral("Process"));
    button("spbMMaster", "Historical Da&ta", 4, 1, 4, process(QStringLiteral("TViewTimeAttMonthlyMasterForm")));
    // Three daily buttons are repeated on this tab with the same form keys and rights numbers but
    // their own object names, such as spbCardSet1 beside spbCardSet.
    button("spbCardTA2", "Card User &Compilation List", 4, 1, 5, process(QStringLiteral("TViewCardAttForm")));
    button("spbWorkShift1", "&Working Shift", 2, 1, 4, process(QStringLiteral("TfrmWorkShift")));
    button("spbCardSet1", "Card &User", 2, 2, 3, process(QStringLiteral("TfrmCardUser"), cards));
    button("spbMRebuild", "Re&build Log", 4, 1, 3, process(QStringLiteral("TMonthlyTimeAttForm"), monthlyRebuild));
    addGroup(QStringLiteral("gbxMonthlyReport"), QStringLiteral("Report"));
    button("spbMDet", "&Detail Listing", 5, 2, 6, report(QStringLiteral("TTimeAttMonthlyReportForm")));
    // This form is built directly, since its report button is made visible before it runs, so the
    // click bypasses run and its steps. It returns true even when an error was shown.
    button("spbMSpecial", "S&pecial Listing", 5, 2, 7, [this](QWidget *) {
        spbMSpecialClick();
        return true;
    });
    button("spbMMast", "Hist&orical Data Listing", 5, 2, 8, report(QStringLiteral("TMasterTimeAttMonthlyReportForm")));
}

void TfrmTAMMenu::FormShow()
{
    LauncherMenu::FormShow();
    pages()->setCurrentIndex(0);
}

bool TfrmTAMMenu::event(QEvent *e)
{
    // Activation also comes when the user switches back from another window, which run does not
    // see. The event still goes on to the base class.
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return LauncherMenu::event(e);
}

bool TfrmTAMMenu::run(const QString &key, const Steps &steps, bool report)
{
    bool shown = false;
    try {
        // The guard lives inside the try block, so after a throw its destructor has run the after
        // step before the handler starts. The tables are therefore back before the message box
        // appears.
        StepsGuard guard(steps.before, steps.after);
        shown = OpenRegistered(key, this);
    } catch (const std::exception &error) {
        // A process form's exception goes on to the caller, and the FormActivate below is not
        // reached.
        if (!report)
            throw;
        ShowMessageBox(ProductName(),
            { Translate(QStringLiteral("Error :")) + QLatin1Char(' ') + QString::fromLocal8Bit(error.what()),
                QStringLiteral("Report to System Support!") },
            1, this);
    }
    // Back from the form, the menu is active again.
    FormActivate();
    return shown;
}

void TfrmTAMMenu::spbMSpecialClick()
{
    // Errors are handled as for a report in run. The form is already destroyed when the message is
    // shown.
    try {
        TSpecialMonthlyForm form(this);
        form.bbtnReport()->setVisible(true);
        form.exec();
    } catch (const std::exception &error) {
        ShowMessageBox(ProductName(),
            { Translate(QStringLiteral("Error :")) + QLatin1Char(' ') + QString::fromLocal8Bit(error.what()),
                QStringLiteral("Report to System Support!") },
            1, this);
    }
    FormActivate();
}

void RegisterTimeAttendanceMenu()
{
    // Both keys share this opener. Each opening builds a new menu on the stack, so the recorded
    // table states start afresh.
    const FormOpener open = [](QWidget *owner) {
        TfrmTAMMenu menu(owner);
        return menu.exec() == QDialog::Accepted;
    };
    RegisterOpener(QStringLiteral("TimeAttendance1"), open);
    RegisterOpener(QStringLiteral("TfrmTAMMenu"), open);
}
