/*
 * Hands the reports' translations and error boxes to the station's own functions.
 */
#include "store/StationReportServices.h"

#include "store/MessageService.h"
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
    // Static, because only its address is handed over and must stay good after the return.
    static StationReportServices services;
    ReportServices::setCurrent(&services);
}
