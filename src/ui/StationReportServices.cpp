#include "ui/StationReportServices.h"

#include "ui/FormRegistry.h"
#include "store/MessageService.h"
#include "store/ReportHeader.h"
#include "store/Translate.h"

QString StationReportServices::translate(const QString &text)
{
    return Translate(text);
}

void StationReportServices::showError(QWidget *owner, const QString &message)
{
    ShowError(message, owner);
}

void InstallStationReportServices()
{
    static StationReportServices services;
    ReportServices::setCurrent(&services);
    SetReportHeaderFiller([](ReportLabel *title, ReportLabel *company, ReportImage *logo) {
        SetReportHeader(title, company, logo);
    });
}
