#pragma once
// Clear Table of the daily and the monthly attendance forms pressed as the
// operator presses it: the clear dialog answered with "Clear All", or with
// "Clear by Date" and two dates, then OK. For the tests of the programs that
// link the attendance forms.

#include "DialogTestSupport.h"

#include "attendance/forms/TTAttClearForm.h"
#include "ui/RadioGroup.h"

#include <QDateEdit>
#include <QPushButton>

#include <optional>
#include <utility>

// byDate: from and to for "Clear by Date"; none for "Clear All".
inline void PressClearTable(
    QDialog &form, const char *button, const std::optional<std::pair<QDate, QDate>> &byDate = std::nullopt)
{
    const auto watch = whenModal<TTAttClearForm>([byDate](TTAttClearForm &d) {
        if (byDate) {
            d.RadioGroup1()->setItemIndex(1);
            d.RadioGroup1Click();
            d.startDateTimePicker()->setDate(byDate->first);
            d.endDateTimePicker()->setDate(byDate->second);
        }
        d.BitBtn1()->click();
    });
    form.findChild<QPushButton *>(QLatin1String(button))->click();
}
