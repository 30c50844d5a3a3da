#pragma once
// Makes the leave forms known: the leave management menu under the main
// window's item "StaffLeave1" and under "TfrmSLMMenu"; the leave type form
// as the setup form of Kx7LVTYPE (a picker's "&Add New") and under
// "TfrmLvTypeSet"; the leave type listing for the report options dialog; the
// leave type picker, the leave application, the bulk clear and the balance
// form under their class names. RegisterAttendanceForms() calls it.

void RegisterLeaveForms();
