// The calculated fields of the data module's components and the fingerprint
// identifier updates.

#include "store/TPortalisDB.h"

#include "store/Globals.h"
#include "store/TableStructures.h"
#include "store/TextUtils.h"

namespace {

// Parts of a value are taken by character position without checks, as the forms have
// always shown them: a stored value shorter than its pattern gives a shorter
// text. A calculated text field holds no more than its width.
QString charsOf(DbfTable &table, const QString &field, int from, int count)
{
    return table.fieldByName(field).asString().mid(from - 1, count);
}

void setText(DbfTable &table, const QString &field, const QString &text, int width)
{
    table.fieldByName(field).setAsString(text.left(width));
}

QString numbered(const char *format, int n)
{
    return QString::asprintf(format, n);
}

// "0800" and "1200" give "08:00 - 12:00".
QString intervalText(DbfTable &table, int n)
{
    const QString start = numbered("T_START%02d", n);
    const QString end = numbered("T_END%02d", n);
    return charsOf(table, start, 1, 2) + u':' + charsOf(table, start, 3, 2) + QStringLiteral(" - ")
        + charsOf(table, end, 1, 2) + u':' + charsOf(table, end, 3, 2);
}

void intervals(DbfTable &table, int count)
{
    for (int n = 1; n <= count; ++n)
        setText(table, numbered("INTERVAL%d", n), intervalText(table, n), 13);
}

QStringList numberedNames(const char *format, int count)
{
    QStringList names;
    for (int n = 1; n <= count; ++n)
        names.append(numbered(format, n));
    return names;
}

// "yyyy/mm/dd" shown as "dd/mm/yyyy".
QString dayMonthYear(DbfTable &table, const QString &field)
{
    return charsOf(table, field, 9, 2) + u'/' + charsOf(table, field, 6, 2) + u'/' + charsOf(table, field, 1, 4);
}

QString cellName(char kind, quint8 bus, quint8 unit)
{
    return QString::asprintf("%c%02d%02d", kind, int(bus), int(unit));
}

// A finger count of the E cell: two digits, or 0 when they are not digits.
int countOf(const QString &twoChars)
{
    return IsDigitString(twoChars, 2) ? twoChars.toInt() : 0;
}

// The table's own handle on a SYSDATA file, on its key index.
void openOwn(DbfTable &table, const QString &folder, const QString &fileName)
{
    const TableDef *def = FindTableDef(fileName);
    table.open(folder, fileName, def ? def->indexes : DbfIndexDefs());
    table.setIndex(QStringLiteral("I_CARDNO"));
}

} // namespace

void TPortalisDB::AddTimeSetIntervals(DbfTable &table)
{
    table.setCalcFields(numberedNames("INTERVAL%d", 3), [](DbfTable &t) { intervals(t, 3); });
}

void TPortalisDB::installCalcFields()
{
    const auto holidayDate = [](DbfTable &t) {
        const QString date = QStringLiteral("T_DATE");
        setText(t, QStringLiteral("DateStr"), charsOf(t, date, 4, 2) + u'/' + charsOf(t, date, 1, 2), 5);
    };
    Holiday1Table.setCalcFields({ QStringLiteral("DateStr") }, holidayDate);
    Holiday2Table.setCalcFields({ QStringLiteral("DateStr") }, holidayDate);

    AddTimeSetIntervals(TimeSetTable);
    // Windows 9 to 32 of a guard tour time set have no calculated field.
    GTTimerTable.setCalcFields(numberedNames("INTERVAL%d", 8), [](DbfTable &t) { intervals(t, 8); });

    AccessTable.setCalcFields({ QStringLiteral("StartDate"), QStringLiteral("EndDate") }, [](DbfTable &t) {
        setText(t, QStringLiteral("StartDate"), dayMonthYear(t, QStringLiteral("T_SDATE")), 10);
        setText(t, QStringLiteral("EndDate"), dayMonthYear(t, QStringLiteral("T_EDATE")), 10);
    });

    // The second view of the controller file shows the same controller type.
    const auto controllerType = [](DbfTable &t) {
        setText(t, QStringLiteral("CTYPE"),
            ControllerTypeText(t.fieldByName(QStringLiteral("T_TYPE")).asString(),
                t.fieldByName(QStringLiteral("T_DMODE")).asString()),
            20);
    };
    ControllerTable.setCalcFields({ QStringLiteral("CTYPE") }, controllerType);
    FindControllerTable.setCalcFields({ QStringLiteral("CTYPE") }, controllerType);

    SMSTable.setCalcFields({ QStringLiteral("DataLen") }, [](DbfTable &t) {
        t.fieldByName(QStringLiteral("DataLen"))
            .setAsInteger(t.fieldByName(QStringLiteral("T_DESC")).asString().size());
    });

    FlrZoneTable.setCalcFields(numberedNames("RANGE%d", 6), [](DbfTable &t) {
        for (int n = 1; n <= 6; ++n) {
            const QString range = t.fieldByName(numbered("T_START%02d", n)).asString() + QStringLiteral(" - ")
                + t.fieldByName(numbered("T_END%02d", n)).asString();
            setText(t, numbered("RANGE%d", n), range, 10);
        }
    });
}

// ---- fingerprint identifiers
//
// The transaction storage calls the updates on the poll threads while the
// forms stand on UserTable and FingerIDTable: the updates use handles of
// their own, so that no form's row, index or filter moves under it, and take
// the data module's lock, so that two buses never edit one row at once.

QString TPortalisDB::MergeTemplateId(quint8 Kind, const QString &Id, const QString &Cell)
{
    QString in = QStringLiteral("0000");
    QString out = QStringLiteral("0000");
    if (Cell.size() >= 4)
        in = PadString(true, 4, Cell.mid(0, 4).trimmed(), u'0');
    if (Cell.size() >= 8)
        out = PadString(true, 4, Cell.mid(4, 4).trimmed(), u'0');
    // A short id is filled like the halves, so that it cannot shift the
    // other half out of its place.
    const QString id = PadString(true, 4, Id.trimmed(), u'0');
    if (Kind == 1 || Kind == 3)
        in = id;
    else
        out = id;
    return PadString(true, 8, (in + out).trimmed(), u'0');
}

void TPortalisDB::SetCardFingerprintId(quint8 Kind, const FingerIdRecord &Record)
{
    if (Kind >= 3)
        return;
    std::lock_guard lock(m_fingerLock);
    DbfTable users;
    openOwn(users, m_sysDataPath, QStringLiteral("Kx7USER.DBF"));
    if (!users.findKey(Record.card))
        return;
    users.edit();
    if (Kind == 0) {
        users.fieldByName(QStringLiteral("T_FPUID")).setAsString(Record.id);
    } else {
        DbfField cell = users.fieldByName(QStringLiteral("T_FPTID"));
        cell.setAsString(MergeTemplateId(Kind, Record.id, cell.asString()));
    }
    users.post();
}

void TPortalisDB::SetCardRx7000FpId(const QString &CardNo, const QString &Id)
{
    std::lock_guard lock(m_fingerLock);
    DbfTable users;
    openOwn(users, m_sysDataPath, QStringLiteral("Kx7USER.DBF"));
    if (!users.findKey(CardNo))
        return;
    users.edit();
    users.fieldByName(QStringLiteral("T_RX7000_FPID")).setAsString(Id);
    users.post();
}

void TPortalisDB::UpdateFingerCell(quint8 Kind, const FingerIdRecord &Record, quint8 FingerCount, bool Increment)
{
    if (Kind >= 5)
        return;
    std::lock_guard lock(m_fingerLock);
    DbfTable fingers;
    openOwn(fingers, m_sysDataPath, QStringLiteral("Kx7FINGER.DBF"));
    if (!fingers.findKey(Record.card))
        return;

    if (Kind == 0) {
        fingers.edit();
        fingers.fieldByName(cellName('F', Record.bus, Record.unit)).setAsString(Record.id);
        fingers.post();
        return;
    }

    DbfField tCell = fingers.fieldByName(cellName('T', Record.bus, Record.unit));
    DbfField eCell = fingers.fieldByName(cellName('E', Record.bus, Record.unit));
    DbfField rCell = fingers.fieldByName(cellName('R', Record.bus, Record.unit));
    const QString templates = MergeTemplateId(Kind, Record.id, tCell.asString());

    const QString counts = PadString(true, 4, eCell.asString().trimmed(), u'0');
    int inCount = countOf(counts.mid(0, 2));
    int outCount = countOf(counts.mid(2, 2));
    // A count has two digits; one that would pass them stays at 99 rather
    // than push its neighbour out of the cell.
    const int reported = qMin(int(FingerCount), 99);
    switch (Kind) {
    case 1:
        inCount = Increment ? 1 : reported;
        break;
    case 2:
        outCount = Increment ? 1 : reported;
        break;
    case 3:
        inCount = Increment ? qMin(inCount + 1, 99) : reported;
        break;
    case 4:
        outCount = Increment ? qMin(outCount + 1, 99) : reported;
        break;
    }

    fingers.edit();
    tCell.setAsString(templates);
    eCell.setAsString(QString::asprintf("%02d%02d", inCount, outCount));
    if ((Kind == 1 || Kind == 4) && !Record.flag.isEmpty()) {
        // Rows are set up with two flag characters; a shorter cell is
        // filled with "0" first.
        QString flags = PadString(false, 2, rCell.asString(), u'0');
        flags[Kind == 1 ? 0 : 1] = Record.flag.at(0);
        rCell.setAsString(flags);
    }
    fingers.post();
}

void TPortalisDB::SetFingerCells(quint8 Kind, const QString &CardNo, const QString &Value)
{
    if (Kind < 4)
        FingerCellTable(*this).set(CardNo, { { Kind, Value } });
}

FingerCellTable::FingerCellTable(TPortalisDB &db)
    : m_db(db)
{
    std::lock_guard lock(m_db.m_fingerLock);
    openOwn(m_table, m_db.m_sysDataPath, QStringLiteral("Kx7FINGER.DBF"));
}

void FingerCellTable::set(const QString &CardNo, std::initializer_list<std::pair<quint8, QString>> values)
{
    static const char kinds[] = { 'F', 'T', 'E', 'R' };
    std::lock_guard lock(m_db.m_fingerLock);
    if (m_table.findKey(CardNo)) {
        m_table.edit();
    } else {
        m_table.append();
        m_table.fieldByName(QStringLiteral("T_CARDNO")).setAsString(CardNo);
    }
    try {
        for (const auto &[kind, value] : values)
            if (kind < 4)
                for (quint8 bus = 0; bus <= 1; ++bus)
                    for (quint8 unit = 0; unit <= 15; ++unit)
                        m_table.fieldByName(cellName(kinds[kind], bus, unit)).setAsString(value);
        m_table.post();
    } catch (...) {
        // The handle lives on for the next card of the run.
        m_table.cancel();
        throw;
    }
}

void FingerCellTable::setZero(const QString &CardNo)
{
    set(CardNo,
        { { 0, QStringLiteral("00000") }, { 1, QStringLiteral("00000000") }, { 2, QStringLiteral("0000") },
            { 3, QStringLiteral("00") } });
}

bool FingerCellTable::addZero(const QString &CardNo)
{
    {
        std::lock_guard lock(m_db.m_fingerLock);
        if (m_table.findKey(CardNo))
            return false;
    }
    setZero(CardNo);
    return true;
}
