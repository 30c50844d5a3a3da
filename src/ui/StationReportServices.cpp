/*
 * Gives the report code its translation, file dialogs, printer choice and error messages through
 * the ReportServices interface. InstallStationReportServices has to run before reports rely on
 * them.
 */
#include "ui/StationReportServices.h"

#include "store/MessageService.h"
#include "store/ReportHeader.h"
#include "store/Translate.h"
#include "ui/FormRegistry.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {
QString pdfFilter(ReportServices &s)
{
    return s.translate(QStringLiteral("PDF Files")) + QStringLiteral(" (*.pdf)");
}
} // namespace

QString StationReportServices::translate(const QString &text)
{
    return Translate(text);
}

QString StationReportServices::chooseSaveFile(QWidget *owner, const QString &suggested)
{
    // A cancelled dialog gives an empty string, here and in chooseOpenFile.
    return QFileDialog::getSaveFileName(owner, translate(QStringLiteral("Save Report")), suggested, pdfFilter(*this));
}

QString StationReportServices::chooseOpenFile(QWidget *owner)
{
    return QFileDialog::getOpenFileName(
        owner, translate(QStringLiteral("Load Saved Report")), QString(), pdfFilter(*this));
}

bool StationReportServices::choosePrinter(QWidget *owner, QPrinter *printer)
{
    // The dialog works on the caller's printer, so the accepted choices are found there
    // afterwards.
    QPrintDialog dialog(printer, owner);
    return dialog.exec() == QDialog::Accepted;
}

void StationReportServices::showError(QWidget *owner, const QString &message)
{
    ShowError(message, owner);
}

void InstallStationReportServices()
{
    // Static because only its address is handed over: the object must outlive every later use
    // through ReportServices.
    static StationReportServices services;
    ReportServices::setCurrent(&services);
    SetReportHeaderFiller(
        [](ReportLabel *title, ReportLabel *company, ReportImage *logo) { SetReportHeader(title, company, logo); });
}
