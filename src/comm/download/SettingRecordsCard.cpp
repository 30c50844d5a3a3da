// Cards, SMS users and messages, fingerprint templates.

#include "comm/download/SettingRecordWriter.h"
#include "platform/Clock.h"

// Builds card and SMS records from user rows and packs them into downloads, which are ordered
// lists of steps plus the errors met on the way. The card number leads both card and mailbox
// records, so a row whose number fails yields that error instead of a record. Where a list is
// replaced, the clearing step is queued ahead of the sending step. A sending step is queued only
// once it holds a line, so an empty user list leaves at most the clearing step.
RecordResult cardNumber(const SettingRow &user)
{
    RecordWriter w;
    const QString card = user.text(QStringLiteral("T_CARDNO")).trimmed();
    if (card.isEmpty())
        w.fail(QStringLiteral("T_CARDNO"), card, QStringLiteral("blank"));
    else
        w.digits(QStringLiteral("T_CARDNO"), card, 10);
    return w.result();
}

// Number and access level come first, then a tail whose layout depends on the board: lift,
// fingerprint or other. The caller must pass today as yyyy/MM/dd, because it is compared as text.
RecordResult cardRecord(const SettingRow &user, const SettingTarget &target, const QString &today)
{
    const RecordResult card = cardNumber(user);
    if (!card.ok())
        return card;
    RecordWriter w;
    w.raw(card.record);

    const QString access = user.text(QStringLiteral("T_ACCESS"));
    // An access level that is not digits, or is above 255, is sent as 0 and does not fail the
    // card: "12" gives 12, "300" gives 0.
    w.number(QStringLiteral("T_ACCESS"), isDigitsOnly(access) && digitValue(access) < 256 ? digitValue(access) : 0, 3);

    QString match = QStringLiteral("000");
    if (!target.lift) {
        const QString text = user.text(QStringLiteral("T_DCMATCHNO"));
        if (isDigitsOnly(text)) {
            // A scratch writer pads the match number on its own, since it must be compared with
            // "000" before it takes its place in the tail. If it fails, the whole card is given up
            // with that error.
            RecordWriter m;
            m.digits(QStringLiteral("T_DCMATCHNO"), text, 3);
            if (m.failed())
                return m.result();
            match = m.result().record;
        }
    }
    const QString dualCard = match != QLatin1String("000") ? QStringLiteral("1") : QStringLiteral("0");
    // The flag is inverted: only an exact "Y" gives "0", so a blank T_ACTIVE marks the card
    // inactive.
    const QString inactive
        = user.text(QStringLiteral("T_ACTIVE")) == QLatin1String("Y") ? QStringLiteral("0") : QStringLiteral("1");
    // Text order equals date order only for zero-padded year-first dates. Both ends count as valid
    // days. A blank T_EDATE sorts before today, so such a card is sent as expired.
    const bool valid = user.text(QStringLiteral("T_SDATE")) <= today && today <= user.text(QStringLiteral("T_EDATE"));
    const QString expired = valid ? QStringLiteral("0") : QStringLiteral("1");

    if (target.lift) {
        const QString floor = user.text(QStringLiteral("T_FLRACC"));
        // Lift boards get zeros where the others carry match and dual-card data; only the inactive
        // and expired flags vary here.
        w.raw(QStringLiteral("000") + QStringLiteral("00") + inactive + expired + QStringLiteral("0000"));
        w.number(QStringLiteral("T_FLRACC"), isDigitsOnly(floor) && digitValue(floor) < 100 ? digitValue(floor) : 0, 2);
    } else if (target.fingerprint) {
        const QString type = user.text(QStringLiteral("T_CARDTYPE")).left(1);
        w.raw(match + yesNo(user.text(QStringLiteral("T_FPMAST"))) + dualCard + inactive + expired
            + QStringLiteral("0000"));
        w.raw(yesNo(user.text(QStringLiteral("T_DUALFPMAST"))));
        // Only "0" and "1" pass as a card type; a blank or any other first character becomes "1".
        w.raw(type == QLatin1String("0") || type == QLatin1String("1") ? type : QStringLiteral("1"));
    } else {
        w.raw(match + QStringLiteral("0") + dualCard + inactive + expired);
        w.raw(yesNo(user.text(QStringLiteral("T_GTMODE"))));
        const QString shift = user.text(QStringLiteral("T_GTSHIFTNO"));
        if (shift.trimmed().isEmpty())
            w.raw(QStringLiteral("000"));
        else
            w.numberOf(QStringLiteral("T_GTSHIFTNO"), shift, 3);
    }
    return w.result();
}

// The length is taken after trimming and cutting, so it agrees with the text that follows. A
// message of 60 characters is cut to 50 and sent with length 50, which fits the two digits.
RecordResult smsMailBoxRecord(const SettingRow &user, const QString &message)
{
    const RecordResult card = cardNumber(user);
    if (!card.ok())
        return card;
    const QString text = message.trimmed().left(50);
    RecordWriter w;
    w.raw(card.record);
    w.number(QStringLiteral("length"), text.size(), 2);
    w.raw(text);
    return w.result();
}

SettingDownload SendClearCards()
{
    SettingDownload download;
    download.steps.append(bareStep(DownloadOp::ClearCards));
    return download;
}

SettingDownload SendAllCards(const SettingTarget &target, const QList<SettingRow> &users,
    const std::function<bool(const QString &)> &accessExists)
{
    SettingDownload download;
    download.steps.append(bareStep(DownloadOp::ClearCards));
    DownloadStep step = bareStep(DownloadOp::SendCards);
    // Read once before the loop, so that a run passing midnight judges each card against the same
    // day.
    const QString today = Clock::current().now().date().toString(QStringLiteral("yyyy/MM/dd"));
    QString previous;
    for (const SettingRow &user : users) {
        const RecordResult card = cardNumber(user);
        if (!card.ok()) {
            download.errors.append(card.error);
            continue;
        }
        // Only neighbouring duplicates are dropped, so rows with the same card must arrive next to
        // each other: A, A, B, A sends A twice.
        if (card.record == previous)
            continue;
        const QString access = user.text(QStringLiteral("T_ACCESS"));
        if (!accessExists(access)) {
            download.missingAccessLevels.append(QStringLiteral("(%1)").arg(access));
            continue;
        }
        // Set only after the access level is found, so a row refused for its level does not hide a
        // following row with the same card.
        previous = card.record;
        addRecord(download, step, target, cardRecord(user, target, today));
    }
    if (!step.lines.isEmpty())
        download.steps.append(step);
    return download;
}

SettingDownload SendClearSms()
{
    SettingDownload download;
    download.steps.append(bareStep(DownloadOp::ClearSms));
    return download;
}

SettingDownload SendSmsUsers(const SettingTarget &target, const QList<SettingRow> &users)
{
    SettingDownload download;
    download.steps.append(bareStep(DownloadOp::ClearSms));
    DownloadStep step = bareStep(DownloadOp::SendSmsUsers);
    for (const SettingRow &user : users)
        if (user.text(QStringLiteral("T_SMSMODE")) == QLatin1String("Y"))
            addRecord(download, step, target, cardNumber(user));
    if (!step.lines.isEmpty())
        download.steps.append(step);
    return download;
}

// No clearing step is queued here. A user without a stored message is skipped, while an empty
// message still goes out with length 0.
SettingDownload SendSmsMailBox(const SettingTarget &target, const QList<SettingRow> &users,
    const std::function<std::optional<QString>(const QString &)> &smsText)
{
    SettingDownload download;
    DownloadStep step = bareStep(DownloadOp::UpdateSmsMessages);
    for (const SettingRow &user : users) {
        if (user.text(QStringLiteral("T_SMSMODE")) != QLatin1String("Y"))
            continue;
        const std::optional<QString> message = smsText(user.text(QStringLiteral("T_SMSDATA")));
        if (message)
            addRecord(download, step, target, smsMailBoxRecord(user, *message));
    }
    if (!step.lines.isEmpty())
        download.steps.append(step);
    return download;
}

SettingDownload SendClearFPTemplates()
{
    SettingDownload download;
    download.steps.append(bareStep(DownloadOp::ClearFPTemplates));
    return download;
}

SettingDownload SynchronizeFPDatabase()
{
    return {};
}
