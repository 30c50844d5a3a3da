#pragma once
// Laid-out report pages on a printer. Printers come with the print dialog's
// library, which needs the widgets, so they stay out of the report layer.

class QPrinter;
class ReportPages;

// Sets the printer to the report's paper, turned as the report is.
void SetupReportPrinter(const ReportPages &pages, QPrinter *printer);
// Prints the printer's page range (all pages when it has none); false when
// there is nothing to print or the printer fails.
bool PrintReportPages(const ReportPages &pages, QPrinter *printer);
