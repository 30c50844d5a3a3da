#pragma once
// How long a test waits for what should happen before it calls it a hang:
// far beyond what the slowest run on a loaded machine takes, so that no slow
// run fails, and well below ctest's time-out per test (600 s), so that a hang
// fails with the test's own message. Every guard and bounded wait of the
// tests takes this bound, never one of a few seconds.

inline constexpr int kHangBoundMs = 120000;
