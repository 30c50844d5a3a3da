#pragma once
// A station on a temporary folder, removed when the test ends.

#include "store/Station.h"

#include <QTemporaryDir>
#include <memory>

class TempStation
{
public:
    TempStation()
        : m_station(std::make_unique<Station>(m_dir.path()))
    { }
    Station &station() { return *m_station; }
    QString path(const QString &relative) const { return m_station->filePath(relative); }
    const QString &folder() const { return m_station->folder(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Station> m_station;
};
