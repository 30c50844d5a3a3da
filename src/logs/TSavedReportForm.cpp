/*
 * Wraps an empty report whose title is translated only when the preview is shown; that title must
 * be set first, because the preview window's caption is read back from it.
 */
#include "logs/TSavedReportForm.h"

#include "report/Report.h"
#include "store/Translate.h"
#include "ui/ReportPreview.h"

TSavedReportForm::TSavedReportForm(QObject *owner)
    : ReportForm(owner, QStringLiteral("QuickRep1"))
{
    setObjectName(QStringLiteral("SavedReportForm"));
    report()->setReportTitle(QStringLiteral("Saved Report"));
}

void TSavedReportForm::ShowPreview(QWidget *owner)
{
    report()->setReportTitle(Translate(QStringLiteral("Load Saved Report")));
    ReportPreview preview(owner);
    preview.setWindowTitle(report()->ReportTitle());
    preview.exec();
}
