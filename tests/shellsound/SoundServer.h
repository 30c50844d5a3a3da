#pragma once

#include "PrivatePulse.h"

// The private sound server the program plays on; nullptr with the reason
// when it could not start.
PrivatePulse *SoundServer(QString *why);
