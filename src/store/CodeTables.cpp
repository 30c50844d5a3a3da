#include "store/CodeTables.h"

#include <string_view>

namespace {

// How the second letter of a transaction code decides its class, per family
// letter. The rules cover any two letters, not only the codes in the table,
// because controllers may report codes newer than this station knows.
struct ClassRule
{
    char Family;
    std::string_view Alarm;
    std::string_view Warning;
    quint8 Otherwise;
};

constexpr ClassRule ClassRules[] = {
    { 'S', "eg", "fklm", ClassNormal },
    { 'A', "cglnopqvw", "abdefhijkmrstux", ClassNormal }, // every other letter a..x warns
    { 'B', "eg", "abcjmnpr", ClassNormal }, { 'C', "dekqu", "cijprs", ClassNormal },
    { 'D', "dp", "behoqst", ClassNormal }, { 'E', "eg", "bdjlnp", ClassNormal },
    { 'F', "ce", "bdfgh", ClassNormal }, // "Fa" and "Fi" are normal scans
    { 'G', "a", "", ClassNormal }, { 'H', "p", "acdfg", ClassNormal }, { 'I', "m", "cfj", ClassNormal },
    { 'x', "", "", ClassWarning }, // error codes
};

bool contains(std::string_view letters, QChar c)
{
    return c.unicode() < 0x80 && letters.find(char(c.unicode())) != std::string_view::npos;
}

// Blanks and control characters: everything up to and including the blank.
bool isBlankOrControl(QChar c)
{
    return c.unicode() <= 0x20;
}

QStringView trimmedCode(const QString &code)
{
    QStringView v(code);
    while (!v.isEmpty() && isBlankOrControl(v.front()))
        v = v.sliced(1);
    while (!v.isEmpty() && isBlankOrControl(v.back()))
        v.chop(1);
    return v;
}

} // namespace

QString DescribeCode(const QString &code)
{
    if (code.startsWith(QLatin1Char('x'))) {
        for (const ErrorCodeRow &row : ErrorCodeTable) {
            if (code == row.Code)
                return row.Text;
        }
        return QStringLiteral("Unknown Error Code");
    }
    for (const TransCodeRow &row : TransCodeTable) {
        if (code == row.Code)
            return row.Text;
    }
    return QStringLiteral("Unknown Trans Code");
}

QString GetRemoteCodeName(int number, bool begin)
{
    // Wide enough that number + 50 cannot overflow.
    const qint64 key = begin ? qint64(number) : qint64(number) + 50;
    for (const RemoteCodeRow &row : RemoteCodeTable) {
        if (row.Value == key)
            return row.Name;
    }
    return QStringLiteral("XX");
}

quint8 TransCodeClass(const QString &code, bool doorLeftOpenAlarm)
{
    const QStringView c = trimmedCode(code);
    if (c.size() < 2)
        return ClassNormal;

    quint8 result = ClassNormal;
    for (const ClassRule &rule : ClassRules) {
        if (c[0] != QLatin1Char(rule.Family))
            continue;
        if (contains(rule.Alarm, c[1]))
            result = ClassAlarm;
        else if (contains(rule.Warning, c[1]))
            result = ClassWarning;
        else
            result = rule.Otherwise;
        break;
    }

    // Door left open counts as an alarm only where the site asks for it, and
    // only for the bare code.
    if (doorLeftOpenAlarm && c == QLatin1StringView("De"))
        result = ClassAlarm;
    return result;
}
