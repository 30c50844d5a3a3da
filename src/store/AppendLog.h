#pragma once
// The station's text logs (Portalisv5.Log): one stamped line per event,
// "YYYY/MM/DD HH:MM:SS [text]", appended to a file in the station folder.
// Any thread may write; lines never interleave.

#include <QString>
#include <stdexcept>

// A log that could not be opened or written; nothing of the line is lost
// silently.
class AppendLogError : public std::runtime_error
{
public:
    AppendLogError(const QString &fileName, const QString &reason);
    const QString &fileName() const { return m_fileName; }

private:
    QString m_fileName;
};

// Appends the line, stamped with the clock's local date and time, to the file
// of the current station (created when missing). Throws AppendLogError.
void AppendLog(const QString &fileName, const QString &line);
