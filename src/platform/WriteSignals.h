#pragma once
// No write of the station may end it by a signal. A write into a pipe whose
// reader has gone (a print filter that ended, a peer that closed) raises
// SIGPIPE, and one past the size the system lets a file grow to raises
// SIGXFSZ; by default either ends the whole process, polling and alarms
// with it. Once these are ignored, such a write fails with EPIPE or EFBIG
// instead, and the writer meets it as any other failed write (a printer
// line stays queued, a table row is not posted).
//
// Called when the station is made; the handling is the process's, so a
// handler the program installed on purpose is left as it is.

void IgnoreWriteSignals();
