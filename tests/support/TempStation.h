#pragma once
// A station on a temporary folder, removed when the test ends.

#include "store/Station.h"
#include "store/TPortalisDB.h"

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

    // The setup tables a communication object loads when it starts, made empty.
    void makeCommTables()
    {
        TPortalisDB &db = m_station->portalisDB();
        db.CreateControllerTable(db.ControllerTable, QStringLiteral("Kx7CTRLER"), true);
        db.CreateSiteTable(db.SiteTable, QStringLiteral("Kx7SITE"), true);
        db.CreateDoorTable(db.DoorTable, QStringLiteral("Kx7DOOR"), true);
        db.CreateUserTable(db.UserTable, QStringLiteral("Kx7USER"), true);
        db.CreateFingerTable(db.FingerIDTable, QStringLiteral("Kx7FINGER"), true);
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Station> m_station;
};
