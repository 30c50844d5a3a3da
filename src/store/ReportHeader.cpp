/*
 * Fills the title, company name and logo of a report; the form overload only fetches the three
 * items and passes them to the pointer overload.
 */
#include "store/ReportHeader.h"

#include "report/ReportForm.h"
#include "report/ReportImage.h"
#include "report/ReportLabel.h"
#include "store/Globals.h"
#include "store/Station.h"

#include <QFileInfo>

void SetReportHeader(ReportLabel *titleLabel, ReportLabel *companyLabel, ReportImage *logoImage)
{
    const GlobalSettings &globals = Globals();
    if (companyLabel)
        companyLabel->setCaption(globals.CompanyName);
    if (titleLabel)
        titleLabel->setCaption(QStringLiteral("Portalis Ovren Pro"));
    // The picture loads only for an exact "Y": "y" or an empty flag leaves it as it is.
    if (logoImage && globals.CompanyLogoFlag == QLatin1String("Y")) {
        const QString logo = Station::current()->filePath(QStringLiteral("CompanyLogo.BMP"));
        if (QFileInfo(logo).isFile())
            logoImage->loadPicture(logo);
    }
}

void SetReportHeader(const ReportForm &form)
{
    SetReportHeader(form.ApplTitle(), form.CompanyName(), form.LogoImage());
}
