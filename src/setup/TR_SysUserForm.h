#pragma once
// "Software User Setting Report": the software users selected in the report
// options dialog with their role, department, job title and the two
// permissions as "Yes" or "No". Passwords are never printed.

#include "report/ListingReport.h"
#include "store/TableDataSource.h"

class DbfQuery;

class TR_SysUserForm : public ListingReport
{
    Q_OBJECT
public:
    TR_SysUserForm(DbfQuery &qryWork, QObject *owner = nullptr);

private:
    TableDataSource m_rows;
};
