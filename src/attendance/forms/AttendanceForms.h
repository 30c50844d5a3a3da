#pragma once
// Makes the attendance forms known to the opener registry: the rebuild
// dialog under "TRebuildTimeAttendanceForm", the daily records browser under
// the main window's button "sbDailyTA" and under "TViewTimeAttForm", the
// daily history viewer under "TViewTimeAttMasterForm" and the card user
// compilation view under "TViewCardAttForm". main() and the test fixtures
// call it.

void RegisterAttendanceForms();
