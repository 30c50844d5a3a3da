#pragma once
// "System Setting Report": the workstation's settings of the system settings
// row (Kx7PARAM) as the system settings form shows them, one group of lines
// after another, with stored codes printed as the operator knows them (Yes
// or No, the port or "Not Installed", the beep type, dates as day/month/year).

#include "report/ReportForm.h"
#include "store/TableDataSource.h"

class DbfTable;

class TR_SoftSetForm : public ReportForm
{
    Q_OBJECT
public:
    // Prints the rows of paramTable (the one settings row), which stays the caller's.
    explicit TR_SoftSetForm(DbfTable &paramTable, QObject *owner = nullptr);

private:
    TableDataSource m_rows;
};
