#pragma once
// The empty report behind the main window's "Load Saved Report": its preview
// opens with no pages, titled "Load Saved Report", and the operator loads a
// report saved by any report's preview with the preview's own tool.

#include "report/ReportForm.h"

class TSavedReportForm : public ReportForm
{
    Q_OBJECT
public:
    explicit TSavedReportForm(QObject *owner = nullptr);

    // Shows the empty preview modally; returns when it is closed.
    void ShowPreview(QWidget *owner);
};
