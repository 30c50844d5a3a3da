#pragma once
// File routines of the table file check (TQKV_FileCheck): file lists, text
// lists, the names of a table's companion and backup files, and deletion of
// files that are replaced (moved to a trash folder or deleted).
//
// Paths use '/'; a '\\' that came from a Windows station is taken as a
// separator too. Existing files are found regardless of the case of their
// names, as everywhere in the station.

#include <QString>
#include <QStringList>

// The path with a trailing '/' ("" stays "": the current folder; a path that
// already ends in '/' or '\\' is returned as it is).
QString IncludePathDelimiter(const QString &path);

// Appends to list the files matching mask ("SYSDATA/*.DBF", "/x/Kx7USER.DBF";
// the wildcards * and ? in the name, matched without regard to case), sorted
// by name. Folders and names beginning with "." are skipped. withPath puts the
// mask's folder before each name.
void ListFiles(const QString &mask, QStringList &list, bool withPath);

// Appends the parts of text cut at every delimiter; empty parts only when keepEmpty.
void SplitString(const QString &text, QChar delimiter, bool keepEmpty, QStringList &list);

// Equal counts and, in order or not, every item of a found in b.
bool SameStringLists(const QStringList &a, const QStringList &b, bool ordered, bool caseSensitive);
bool ListContainsText(const QString &text, const QStringList &list, bool caseSensitive);

// Companion files of a table, in the table's folder, named like the table with
// the companion's extension in upper case: the memo file (".DBT" for a dBase
// table, ".MB" for any other), ".DBT", and the production index ".MDX".
QString MemoFileName(const QString &tableFile);
QString DBTFileName(const QString &tableFile);
QString MDXFileName(const QString &tableFile);

// The name a table file takes while it is rebuilt: in its folder, "Old" + the
// file name up to and including its first dot, cut to five characters, + the
// extension: ABCDEFGH.DBF -> OldABCDE.DBF, AB.DBF -> OldAB..DBF.
QString BackupFileName(const QString &tableFile);

// The file as it exists on disk, found without regard to case; when there is
// none, its name as given in its folder as found.
QString ExistingFileName(const QString &path);

// Removes the listed files. With toTrash each is moved into trashFolder, or,
// when that is empty, into a folder "TRASH" beside the file (made when
// missing); a name already in the trash gets " (2)", " (3)"... before its
// extension. Otherwise each is deleted. A folder in the list is removed (with
// its contents) only when withDirectories, else it is left and counts as a
// failure. True when every listed entry is gone from its place.
bool ShellDeleteFiles(
    const QStringList &files, bool toTrash, bool withDirectories, const QString &trashFolder = QString());
