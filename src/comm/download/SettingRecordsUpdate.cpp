// The records of the card update form: card commands one card at a time and
// the fingerprint lines that go with them.

#include "comm/download/SettingRecordWriter.h"

#include <algorithm>

namespace {

const QString kZero = QStringLiteral("0");
const QString kOne = QStringLiteral("1");

// A level or number field: zeros when it is not all digits, refused when it
// holds more digits than width.
void numberOrZeros(RecordWriter &w, const QString &field, const QString &text, int width)
{
    if (isDigitsOnly(text))
        w.number(field, digitValue(text), width);
    else
        w.raw(QString(width, u'0'));
}

// A code kept digit by digit (a PIN): its text with every blank made "0", so
// a position left blank is a zero in that position; refused unless that
// gives width digits. Identifiers are numbers instead and go through
// RecordWriter::digits, filled on the left, so that "7" stays 7 (00007).
void blanksAsZeros(RecordWriter &w, const QString &field, const QString &text, int width)
{
    if (text.size() > width) {
        w.fail(field, text, QStringLiteral("more than %1 digits").arg(width));
        return;
    }
    const QString digits = text.leftJustified(width, u' ').replace(u' ', u'0');
    if (!isDigitsOnly(digits))
        w.fail(field, text, QStringLiteral("not a number"));
    else
        w.raw(digits);
}

QString flag(bool on)
{
    return on ? kOne : kZero;
}

QString inactiveFlag(const SettingRow &user)
{
    return flag(user.text(QStringLiteral("T_ACTIVE")) != QLatin1String("Y"));
}

// "0" while today lies within the card's dates (plain text comparison).
QString validityFlag(const SettingRow &user, const QString &today)
{
    return flag(!(user.text(QStringLiteral("T_SDATE")) <= today && today <= user.text(QStringLiteral("T_EDATE"))));
}

QString fingerprintMaster(const SettingRow &user, const SettingTarget &target)
{
    return flag(target.fingerprint && user.text(QStringLiteral("T_FPMAST")) == QLatin1String("Y"));
}

// The card, then what the caller writes; the card's own refusal when it has one.
template<typename Fill> RecordResult afterCard(const SettingRow &user, const QString &lead, Fill fill)
{
    const RecordResult card = updateCardNumber(user);
    if (!card.ok())
        return card;
    RecordWriter w;
    w.raw(lead);
    w.raw(card.record);
    fill(w);
    return w.result();
}

} // namespace

RecordResult updateCardNumber(const SettingRow &user)
{
    RecordWriter w;
    const QString text = user.text(QStringLiteral("T_CARDNO"));
    const QString card = text.leftJustified(10, u' ').replace(u' ', u'0').replace(QChar(0), u'0');
    if (card.size() > 10)
        w.fail(QStringLiteral("T_CARDNO"), text, QStringLiteral("more than 10 digits"));
    else if (!isDigitsOnly(card))
        w.fail(QStringLiteral("T_CARDNO"), text, QStringLiteral("not a number"));
    else
        w.raw(card);
    return w.result();
}

RecordResult cardInstallRecord(const SettingRow &user, const SettingTarget &target, const QString &today)
{
    return afterCard(user, QString(), [&](RecordWriter &w) {
        numberOrZeros(w, QStringLiteral("T_ACCESS"), user.text(QStringLiteral("T_ACCESS")), 3);
        RecordWriter match;
        numberOrZeros(match, QStringLiteral("T_DCMATCHNO"), user.text(QStringLiteral("T_DCMATCHNO")), 3);
        const RecordResult matchNo = match.result();
        if (!matchNo.ok()) {
            w.fail(QStringLiteral("T_DCMATCHNO"), user.text(QStringLiteral("T_DCMATCHNO")),
                QStringLiteral("more than 3 digits"));
            return;
        }
        w.raw(matchNo.record);
        w.raw(fingerprintMaster(user, target));
        w.raw(flag(matchNo.record != QLatin1String("000")));
        w.raw(inactiveFlag(user));
        w.raw(validityFlag(user, today));
        w.raw(flag(!target.fingerprint && user.text(QStringLiteral("T_GTMODE")) == QLatin1String("Y")));
        if (target.fingerprint)
            w.raw(QStringLiteral("000"));
        else
            numberOrZeros(w, QStringLiteral("T_GTSHIFTNO"), user.text(QStringLiteral("T_GTSHIFTNO")), 3);
        w.digits(QStringLiteral("T_FPUID"), user.text(QStringLiteral("T_FPUID")), 5);
        if (target.fingerprint) {
            w.raw(flag(user.text(QStringLiteral("T_DUALFPMAST")) == QLatin1String("Y")));
            const QString type = user.text(QStringLiteral("T_CARDTYPE")).left(1);
            w.raw(type == kZero || type == kOne ? type : kOne);
        } else if (target.lift) {
            numberOrZeros(w, QStringLiteral("T_FLRACC"), user.text(QStringLiteral("T_FLRACC")), 2);
        }
    });
}

RecordResult cardStatusRecord(const SettingRow &user, const SettingTarget &target, const QString &today)
{
    return afterCard(user, QString(), [&](RecordWriter &w) {
        w.raw(kZero);
        w.raw(inactiveFlag(user));
        w.raw(validityFlag(user, today));
        w.raw(fingerprintMaster(user, target));
        const QString match = user.text(QStringLiteral("T_DCMATCHNO"));
        w.raw(flag(isDigitsOnly(match) && digitValue(match) != 0));
        if (target.fingerprint)
            w.raw(flag(user.text(QStringLiteral("T_DUALFPMAST")) == QLatin1String("Y")));
    });
}

RecordResult cardPinRecord(const SettingRow &user)
{
    return afterCard(user, QString(),
        [&](RecordWriter &w) { blanksAsZeros(w, QStringLiteral("T_PIN"), user.text(QStringLiteral("T_PIN")), 4); });
}

RecordResult cardDoorLevelRecord(const SettingRow &user)
{
    return afterCard(user, QString(), [&](RecordWriter &w) {
        numberOrZeros(w, QStringLiteral("T_ACCESS"), user.text(QStringLiteral("T_ACCESS")), 3);
    });
}

RecordResult cardFloorLevelRecord(const SettingRow &user)
{
    return afterCard(user, QString(), [&](RecordWriter &w) {
        numberOrZeros(w, QStringLiteral("T_FLRACC"), user.text(QStringLiteral("T_FLRACC")), 2);
    });
}

RecordResult cardDualCardRecord(const SettingRow &user)
{
    return afterCard(user, QString(), [&](RecordWriter &w) {
        numberOrZeros(w, QStringLiteral("T_DCMATCHNO"), user.text(QStringLiteral("T_DCMATCHNO")), 3);
    });
}

RecordResult fpUserIdReadLine(const SettingRow &user)
{
    return afterCard(user, kZero, [](RecordWriter &) {});
}

RecordResult fpTemplateIdReadLine(const SettingRow &user, bool outReader)
{
    return afterCard(user, outReader ? QStringLiteral("4") : kOne, [](RecordWriter &) {});
}

RecordResult fpUserIdRestoreLine(const SettingRow &user)
{
    // The id goes out with the digits it is stored with: a controller that
    // answered four digits takes four back, and padding to five would shift
    // its id. A blank id is "none".
    return afterCard(user, kZero, [&](RecordWriter &w) {
        const QString field = QStringLiteral("T_RX7000_FPID");
        const QString stored = user.text(field).trimmed();
        const int widest = 5;
        w.digits(field, stored, stored.isEmpty() ? widest : std::min(int(stored.size()), widest));
    });
}

RecordResult fpTemplateIdRestoreLine(const SettingRow &user, bool outReader, int count, const QString &templateId)
{
    const RecordResult card = updateCardNumber(user);
    if (!card.ok())
        return card;
    RecordWriter w;
    w.raw(outReader ? QStringLiteral("2") : kOne);
    w.number(QStringLiteral("template count"), count, 2);
    w.raw(card.record);
    w.digits(QStringLiteral("template ID"), templateId, 4);
    return w.result();
}

RecordResult fpTemplateDeleteLine(const SettingRow &user)
{
    return afterCard(user, kZero, [](RecordWriter &) {});
}

QString fpCardQueryLine(int userId)
{
    return QStringLiteral("2") + QString::number(userId).rightJustified(4, u'0');
}
