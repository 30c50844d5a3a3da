/*
 * Gives the shared name and description form its job title caption, table, and open and pack
 * operations; the descriptor sets no upload, and the behaviour is left to NameDescSetupForm.
 */
#include "setup/TfrmJob.h"

#include "store/TPortalisDB.h"

namespace {

SetupFormDescriptor jobDescriptor()
{
    SetupFormDescriptor d;
    d.caption = QStringLiteral("Job Title Setting");
    d.component = QStringLiteral("Job");
    d.topBarName = QStringLiteral("pnlControl");
    d.table = &TPortalisDB::JobTable;
    d.open = &TPortalisDB::OpenJobTable;
    d.pack = &TPortalisDB::PackJobTable;
    return d;
}

} // namespace

TfrmJob::TfrmJob(QWidget *owner)
    : NameDescSetupForm(jobDescriptor(), owner)
{
    setObjectName(QStringLiteral("frmJob"));
}
