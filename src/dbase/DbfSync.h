#pragma once
// The call through which DbfTable::flush() puts a table file's written data
// on the disk: fdatasync() unless something else is installed. Tests install
// a function of their own to count the syncs each file gets, or to make one
// fail, without timing anything. Only flush() goes through it; the fsync of
// a table being made (DbfTable::create) does not.
//
//     DbfSync::Scoped counting([&](int fd, const QString &path) {
//         ++syncs[path];
//         return DbfSync::system(fd, path);
//     });

#include "platform/ScopedInstall.h"

#include <QString>

#include <functional>

namespace DbfSync {

// Syncs fd (the file at path); returns 0, or the errno of the failure.
using Function = std::function<int(int fd, const QString &path)>;

// fdatasync(), repeated when a signal interrupts it.
int system(int fd, const QString &path);

// Installs function for the whole process (empty: system() again) and
// returns the one it replaces. Safe to call while other threads flush.
Function install(Function function);

// Syncs through whatever is installed.
int sync(int fd, const QString &path);

// Installs a function for as long as it lives, then puts the previous one back.
using Scoped = ScopedInstall<Function, &install>;

} // namespace DbfSync
