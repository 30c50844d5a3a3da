#pragma once
// Refusals made to order, for tests: the next write (or the n-th from now) of
// a chosen table raises RecordGone or FileInUse exactly as if another program
// had deleted the row meanwhile or held the table past the wait, so that a
// test can show how a job or a form meets the refusal without a second
// program and without waiting. Off unless a test arms it; an armed refusal
// fires once and is then off again.
//
// The writes counted are the ones that can meet the refusal for real:
// FileInUse every post() and remove(); RecordGone the post() of an edit and
// remove() (a new row cannot have gone). The table is as it is after the real
// refusal: nothing written; after RecordGone the edit is dropped, after
// FileInUse the row stays in append or edit state.
//
//     DbfRefusal::Scoped gone(QStringLiteral("Kx7USER.DBF"), DbfError::RecordGone, 2);
//     ... the second edit or deletion of a card user raises RecordGone

#include "dbase/DbfError.h"

#include <QString>

namespace DbfRefusal {

// Arms the refusal for the n-th counted write from now of the table whose
// file name is fileName (any case; empty: of any table), replacing an armed one.
void arm(const QString &fileName, DbfError::Code code, int nth = 1);
void disarm();
// How many refusals fired since the last arm().
int fired();

// The engine's own call before a write of the file at path: raises when this
// is the write armed. row is the row written (0 for the first), or -1 for a
// new row.
void check(const QString &path, qint64 row);

// Arms for as long as it lives.
class Scoped
{
public:
    Scoped(const QString &fileName, DbfError::Code code, int nth = 1) { arm(fileName, code, nth); }
    ~Scoped() { disarm(); }
    Scoped(const Scoped &) = delete;
    Scoped &operator=(const Scoped &) = delete;
};

} // namespace DbfRefusal
