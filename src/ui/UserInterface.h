#pragma once
// The lower layers never show a window: where they tell or ask the operator
// something, show a job's progress or a report, they call a hook, and with
// nothing installed they go on silently. This installs the windows of this
// layer behind those hooks, once at start-up, before anything is shown:
// main() calls it, and so does the main() of the test programs that drive
// forms.
//
// Installed here: the message boxes (DialogMessageService) and the desktop
// beep, the data module's progress window (TProgressForm), the start-up
// reindex dialog (TReindexDBForm) and the report preview (ReportPreview);
// and every window is kept inside the screen (WindowsOnScreen.h).
// The station's report services, which also choose files and printers in
// dialogs, come with InstallStationReportServices().

void InstallUserInterface();
