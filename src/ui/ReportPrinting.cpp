/*
 * Setup gives the printer the report's page layout and document name; printing turns the printer's
 * chosen page range into indexes from 0 and has the pages paint themselves. Printing does not set
 * the layout, so setup comes first.
 */
#include "ui/ReportPrinting.h"

#include "report/ReportPages.h"

#include <QPrinter>

#include <algorithm>

void SetupReportPrinter(const ReportPages &pages, QPrinter *printer)
{
    printer->setFullPage(true);
    printer->setPageLayout(pages.pageLayout());
    printer->setDocName(pages.title());
}

bool PrintReportPages(const ReportPages &pages, QPrinter *printer)
{
    // With no pages the last index would be -1, below the clamp's lower bound of 0.
    if (pages.isEmpty())
        return false;
    int from = 0;
    int to = pages.count() - 1;
    if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
        from = std::clamp(printer->fromPage() - 1, 0, pages.count() - 1);
        // A last page before the first is raised to it, so 3 to 2 prints page 3 alone.
        to = std::clamp(printer->toPage() > 0 ? printer->toPage() - 1 : to, from, pages.count() - 1);
    }
    printer->setFullPage(true);
    return pages.paintPages(printer, from, to);
}
