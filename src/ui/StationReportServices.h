#pragma once
// What the station gives the report layer: its texts pass through the
// language engine and its errors reach the operator through the station's
// message boxes (so that tests answer them by script). Files and printers
// are chosen in Qt's file and print dialogs, whose captions are translated
// the same way.

#include "report/ReportServices.h"

class StationReportServices : public ReportServices
{
public:
    QString translate(const QString &text) override;
    QString chooseSaveFile(QWidget *owner, const QString &suggested) override;
    QString chooseOpenFile(QWidget *owner) override;
    bool choosePrinter(QWidget *owner, QPrinter *printer) override;
    void showError(QWidget *owner, const QString &message) override;
};

// Installs the station's report services, and its report header for the
// listing reports, for the rest of the run.
void InstallStationReportServices();
