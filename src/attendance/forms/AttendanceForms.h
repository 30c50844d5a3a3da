#pragma once
// Makes the attendance forms known to the opener registry: the rebuild
// dialog under "TRebuildTimeAttendanceForm". main() and the test fixtures
// call it.

void RegisterAttendanceForms();
