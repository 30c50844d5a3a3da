#pragma once
// Puts a folder's entries on the disk: after a file is made or renamed in
// it, its new name survives a power cut only once the folder itself is
// synced (fsync of the folder). Everything that creates or replaces a file
// the station must not lose goes through sync(); tests install a function of
// their own to see which folders are synced and when, without timing
// anything.
//
//     FolderSync::Scoped watching([&](const QString &folder) {
//         synced << folder;
//         return FolderSync::system(folder);
//     });

#include "platform/ScopedInstall.h"

#include <QString>

#include <functional>

namespace FolderSync {

// Syncs the folder; returns 0, or the errno of the failure.
using Function = std::function<int(const QString &folder)>;

// Opens the folder and fsyncs it.
int system(const QString &folder);

// Installs function for the whole process (empty: system() again) and
// returns the one it replaces. Safe to call while other threads sync.
Function install(Function function);

// Syncs through whatever is installed. A folder that cannot be synced is
// left as it is: the caller's file is in place either way.
int sync(const QString &folder);

// Installs a function for as long as it lives, then puts the previous one back.
using Scoped = ScopedInstall<Function, &install>;

} // namespace FolderSync
