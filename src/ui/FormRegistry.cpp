#include "ui/FormRegistry.h"

#include "report/ReportForm.h"

#include <QHash>

namespace {

QString tableKey(const QString &tableName)
{
    QString key = tableName.trimmed().toUpper();
    if (key.endsWith(QLatin1String(".DBF")))
        key.chop(4);
    return key;
}

struct ListingEntry
{
    ListingReportMaker summary;
    ListingReportMaker detail;
};

QHash<QString, SetupFormFactory> &setupForms()
{
    static QHash<QString, SetupFormFactory> forms;
    return forms;
}

QHash<QString, ListingEntry> &listings()
{
    static QHash<QString, ListingEntry> entries;
    return entries;
}

CardUserPicker &cardUserPicker()
{
    static CardUserPicker picker;
    return picker;
}

ReportHeaderFiller &reportHeaderFiller()
{
    static ReportHeaderFiller filler;
    return filler;
}

} // namespace

void RegisterSetupForm(const QString &tableName, SetupFormFactory factory)
{
    if (factory)
        setupForms().insert(tableKey(tableName), std::move(factory));
    else
        setupForms().remove(tableKey(tableName));
}

SetupFormFactory FindSetupForm(const QString &tableName)
{
    return setupForms().value(tableKey(tableName));
}

void SetCardUserPicker(CardUserPicker picker)
{
    cardUserPicker() = std::move(picker);
}

bool PickCardUser(QWidget *owner, const QString &indexName, int tag, QString &cardNo)
{
    const CardUserPicker &picker = cardUserPicker();
    return picker && picker(owner, indexName, tag, cardNo);
}

void RegisterListingReport(
    const QString &tableName, const ListingReportMaker &summary, const ListingReportMaker &detail)
{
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
    return detail && it->detail ? it->detail : it->summary;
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
