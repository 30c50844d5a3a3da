#pragma once
// The fingerprint user IDs (FIDs) a card user and a fingerprint controller
// share: numbers from 1 up to the highest a card may hold, "00000" (0) being
// none. The card form refuses a higher one, and a controller's reply that
// names a higher one, or a count of users past it, is no reply to take.

#include <QString>

// The highest fingerprint user ID a card may hold.
constexpr int MaxFingerId = 59999;

// text is a fingerprint user ID as a controller may give it: one to five
// digits, at most MaxFingerId.
bool IsFingerIdNumber(const QString &text);
