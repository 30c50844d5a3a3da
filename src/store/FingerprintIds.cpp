/*
 * Tests the length before converting, so at most five characters reach toInt(): "59999" passes,
 * "60000" does not.
 */
#include "store/FingerprintIds.h"

#include "store/TextUtils.h"

bool IsFingerIdNumber(const QString &text)
{
    return text.size() <= 5 && IsAllDigits(text) && text.toInt() <= MaxFingerId;
}
