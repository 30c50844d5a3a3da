/*
 * Holds callbacks that other parts of the program install and the shared dialogs look up, so
 * neither side needs the other's headers. Setup forms and listing reports are kept in hashes by
 * table name; the card user picker, interval editor and report header filler are single slots,
 * where a later setting replaces the earlier. An empty callback means nothing is installed, and
 * the functions that run one test for that first, since calling an empty std::function throws.
 */
#include "ui/FormRegistry.h"

#include "report/ReportForm.h"

#include <QDialog>
#include <QHash>

#include <memory>

namespace {

// Every lookup and registration goes through this key: " Kx7Depart.dbf " is trimmed and raised to
// "KX7DEPART.DBF", then loses four characters to give "KX7DEPART". The upper case must come first,
// because endsWith here minds case.
QString tableKey(const QString &tableName)
{
    QString key = tableName.trimmed().toUpper();
    if (key.endsWith(QLatin1String(".DBF")))
        key.chop(4);
    return key;
}

struct SetupEntry
{
    SetupFormFactory factory;
    SetupFormClosed closed;
};

struct ListingEntry
{
    ListingReportMaker summary;
    ListingReportMaker detail;
};

// A static inside the function is built at its first call, so registering works however early it
// happens.
QHash<QString, SetupEntry> &setupForms()
{
    static QHash<QString, SetupEntry> forms;
    return forms;
}

QHash<QString, ListingEntry> &listings()
{
    static QHash<QString, ListingEntry> entries;
    return entries;
}

CardUserRecordPicker &cardUserPicker()
{
    static CardUserRecordPicker picker;
    return picker;
}

IntervalEditor &intervalEditor()
{
    static IntervalEditor editor;
    return editor;
}

ReportHeaderFiller &reportHeaderFiller()
{
    static ReportHeaderFiller filler;
    return filler;
}

} // namespace

void RegisterSetupForm(const QString &tableName, SetupFormFactory factory, SetupFormClosed closed)
{
    if (factory)
        setupForms().insert(tableKey(tableName), SetupEntry { std::move(factory), std::move(closed) });
    else
        setupForms().remove(tableKey(tableName));
}

SetupFormFactory FindSetupForm(const QString &tableName)
{
    // An unknown table yields a default entry, whose factory is empty.
    return setupForms().value(tableKey(tableName)).factory;
}

bool OpenSetupForm(const QString &tableName, QWidget *owner, const std::function<void(QDialog &form)> &prepare)
{
    // A copy: the form may register forms of its own while it is open.
    const SetupEntry entry = setupForms().value(tableKey(tableName));
    if (!entry.factory)
        return false;
    std::unique_ptr<QDialog> form(entry.factory(owner));
    if (!form)
        return false;
    if (prepare)
        prepare(*form);
    form->exec();
    // The form is destroyed before the closed hook runs, so the hook never meets a live form. The
    // result of exec is not passed on: true means shown, not accepted.
    form.reset();
    if (entry.closed)
        entry.closed();
    return true;
}

void SetCardUserPicker(CardUserPicker picker)
{
    // An empty picker must not be wrapped: the lambda around it would count as installed and throw
    // when called.
    if (!picker) {
        cardUserPicker() = {};
        return;
    }
    cardUserPicker() = [picker = std::move(picker)](
                           QWidget *owner, const QString &indexName, int tag, PickedCardUser &picked, bool) {
        QString cardNo;
        if (!picker(owner, indexName, tag, cardNo))
            return false;
        // Written only after a successful pick, so a cancelled one leaves the caller's record as
        // it was.
        picked = PickedCardUser { cardNo, {}, {}, {} };
        return true;
    };
}

void SetCardUserRecordPicker(CardUserRecordPicker picker)
{
    cardUserPicker() = std::move(picker);
}

bool PickCardUser(QWidget *owner, const QString &indexName, int tag, QString &cardNo, bool showPhoto)
{
    PickedCardUser picked;
    if (!PickCardUser(owner, indexName, tag, picked, showPhoto))
        return false;
    cardNo = picked.cardNo;
    return true;
}

bool PickCardUser(QWidget *owner, const QString &indexName, int tag, PickedCardUser &picked, bool showPhoto)
{
    // A copy: the picker may install another while it runs.
    const CardUserRecordPicker picker = cardUserPicker();
    return picker && picker(owner, indexName, tag, picked, showPhoto);
}

bool CardUserPickerInstalled()
{
    return bool(cardUserPicker());
}

void SetIntervalEditor(IntervalEditor editor)
{
    intervalEditor() = std::move(editor);
}

bool EditInterval(QWidget *owner, const QString &caption, bool validate, int tag, TimeInterval &interval)
{
    const IntervalEditor &editor = intervalEditor();
    return editor && editor(owner, caption, validate, tag, interval);
}

void RegisterListingReport(
    const QString &tableName, const ListingReportMaker &summary, const ListingReportMaker &detail)
{
    // The summary decides: without one the entry goes, even if a detail maker is given.
    if (summary)
        listings().insert(tableKey(tableName), ListingEntry { summary, detail });
    else
        listings().remove(tableKey(tableName));
}

ListingReportMaker FindListingReport(const QString &tableName, bool detail)
{
    const auto it = listings().constFind(tableKey(tableName));
    if (it == listings().cend())
        return {};
    // A detail maker counts only if its make is set; otherwise the summary serves both choices.
    return detail && it->detail ? it->detail : it->summary;
}

QStringList ListingReportTables()
{
    // These are the normalised keys, in upper case and without ".DBF".
    QStringList tables = listings().keys();
    tables.sort();
    return tables;
}

void SetReportHeaderFiller(ReportHeaderFiller filler)
{
    reportHeaderFiller() = std::move(filler);
}

void FillReportHeader(ReportForm &form)
{
    if (const ReportHeaderFiller &filler = reportHeaderFiller())
        filler(form.ApplTitle(), form.CompanyName(), form.LogoImage());
}
