/*
 * Plays one door controller: it remembers what the station's commands tell it and makes the text
 * of each reply. answer() is the entry point; it first updates the card list and the settings,
 * then picks a scripted reply, an event log reply or a plain acknowledgement. Polls move through
 * the log by a pointer that the station sends back, and events without a time get one on the way
 * out. A lock of the controller's own guards its state, so tests can script and inspect it while a
 * bus thread asks for answers.
 */
#include "SimController.h"

#include "SimRecords.h"

namespace sim {

// The widths add up to 34: 14 for the time, 10, 4 and 2 for the padded fields, and 4 for the code
// in hexadecimal, where "Ca" becomes "4361". Fields that are too long are cut at their right end.
// The time must be set by now, since a null one would add no characters.
QByteArray Event::record() const
{
    QByteArray text = at.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    text += card.rightJustified(10, '0', true);
    text += aux.rightJustified(4, '0', true);
    text += reader.rightJustified(2, '0', true);
    const QByteArray twoChars = code.leftJustified(2, ' ', true);
    text += twoChars.toHex().toUpper();
    return text;
}

void Controller::addEvent(const Event &event)
{
    std::lock_guard lock(m_lock);
    m_events.append(event);
}

namespace {

// Drops the milliseconds, so that two times within one second compare equal in pollText().
QDateTime toTheSecond(QDateTime at)
{
    at.setTime(QTime(at.time().hour(), at.time().minute(), at.time().second()));
    return at;
}

} // namespace

void Controller::addSwipes(int count, const QDateTime &startedAt)
{
    std::lock_guard lock(m_lock);
    if (startedAt.isValid())
        m_runStart = toTheSecond(startedAt);
    // The null time leaves the stamping to pollText(). Card numbers start at 1000 in each call, so
    // a second call repeats them.
    for (int i = 0; i < count; ++i)
        m_events.append({ QDateTime(), QByteArray::number(1000 + i), "0000", "00", "Ca" });
}

void Controller::setClock(std::function<QDateTime()> clock)
{
    std::lock_guard lock(m_lock);
    m_clock = std::move(clock);
}

int Controller::eventCount() const
{
    std::lock_guard lock(m_lock);
    return int(m_events.size());
}

int Controller::nextRecord() const
{
    std::lock_guard lock(m_lock);
    return m_next;
}

void Controller::setRecordsPerReply(int count)
{
    std::lock_guard lock(m_lock);
    // The reply gives its record count as one digit, hence at most 9. With 0, polls are answered
    // without records.
    m_recordsPerReply = qBound(0, count, 9);
}

void Controller::setDefaultReply(const Reply &reply)
{
    std::lock_guard lock(m_lock);
    m_default = reply;
}

void Controller::setReply(const QByteArray &command, const Reply &reply)
{
    std::lock_guard lock(m_lock);
    m_standing.insert(command, reply);
}

void Controller::queueReply(const QByteArray &command, const Reply &reply)
{
    std::lock_guard lock(m_lock);
    m_queued[command].push_back(reply);
}

QMap<QByteArray, QByteArray> Controller::cards() const
{
    std::lock_guard lock(m_lock);
    return m_cards;
}

// Called from answer() with the lock held. The address byte sets where the card ends: data
// "0012345678" is card "001234" with "5678" after it for 0x88, but all card for 0x89. Adding a
// known card replaces its data, and a PIN for an unknown card is ignored.
void Controller::keepCards(const Frame &frame)
{
    const int width = frame.address == 0x89 ? 10 : 6;
    const QByteArray card = frame.data.left(width);
    if (frame.command == "CB")
        m_cards.insert(card, frame.data.mid(width));
    else if (frame.command == "CC")
        m_cards.remove(card);
    else if (frame.command == "CF" && m_cards.contains(card))
        m_cards[card] = frame.data.mid(width);
    else if (frame.command == "CA" || frame.command == "80")
        m_cards.clear();
}

QMap<QByteArray, QByteArray> Controller::settings(const QByteArray &kind) const
{
    std::lock_guard lock(m_lock);
    return m_settings.settings(kind);
}

QByteArray Controller::setting(const QByteArray &kind, const QByteArray &key) const
{
    std::lock_guard lock(m_lock);
    return m_settings.settings(kind).value(key);
}

QByteArrayList Controller::settingKinds() const
{
    std::lock_guard lock(m_lock);
    return m_settings.kinds();
}

QByteArrayList Controller::clears() const
{
    std::lock_guard lock(m_lock);
    return m_settings.clears();
}

Reply Controller::answer(const Frame &frame, QByteArray &text)
{
    std::lock_guard lock(m_lock);
    // The check comes first because a faulty record must not reach the settings. The card list is
    // updated even so.
    const QByteArray fault = recordFault(frame.command, frame.data);
    if (!fault.isEmpty())
        m_recordFaults.append(fault);
    if (frame.kind == Frame::Command && frame.unit == m_unit && frame.command != "A0") {
        keepCards(frame);
        if (fault.isEmpty())
            m_settings.take(frame.command, frame.data, frame.address == 0x89);
    }
    bool scripted = m_standing.contains(frame.command);
    Reply how = m_standing.value(frame.command, m_default);
    auto queued = m_queued.find(frame.command);
    // A queued reply is used up by one frame; once the queue is empty the standing reply applies
    // again, and without one the default.
    if (queued != m_queued.end() && !queued->empty()) {
        how = queued->front();
        queued->pop_front();
        scripted = true;
    }
    // A scripted text replaces the whole answer, even to a poll. pollText() is then not run, so
    // the station's pointer is not taken and no event is stamped.
    if (!how.text.isNull()) {
        text = how.text;
    } else if (frame.command == "A0") {
        text = pollText(frame);
    } else {
        const QByteArray head = QByteArray(1, char(frame.address)) + char(0x80 | m_unit) + frame.command;
        // A controller's version reply has no status: the version follows the echo.
        if (frame.command == "90")
            text = head + (scripted ? how.data : QByteArray(kVersion));
        else
            text = head + how.status + how.data;
    }
    return how;
}

QList<QByteArray> Controller::recordFaults() const
{
    std::lock_guard lock(m_lock);
    return m_recordFaults;
}

QByteArray Controller::pollText(const Frame &frame)
{
    bool ok = false;
    const int pointer = frame.data.size() == 6 ? frame.data.toInt(&ok) : -1;
    // With 9 as the highest pointer handed over, "000004" goes back to record 4 and "999999"
    // leaves the position alone. The lock is already held by answer().
    if (ok && pointer >= 0 && pointer <= m_handedOver)
        m_next = pointer;
    const int available = qMin(m_recordsPerReply, int(m_events.size()) - m_next);
    QByteArray records;
    int count = 0;
    for (; count < available; ++count) {
        Event &event = m_events[m_next + count];
        if (!event.at.isValid()) {
            const QDateTime now = toTheSecond(m_clock());
            // Stops at the first event that cannot be stamped yet, which keeps the log in order:
            // of three new swipes polled within one second, one goes out and the next pointer is
            // 1. Later events wait behind it, even those with a time of their own.
            if (now == m_lastStamp || (m_runStart.isValid() && now <= m_runStart))
                break;
            event.at = now;
            m_lastStamp = now;
        }
        records += event.record();
    }
    // The maximum matters after a step back: a shorter reply from an earlier record must not make
    // pointers already handed over unknown.
    m_handedOver = qMax(m_handedOver, m_next + count);
    QByteArray text = QByteArray(1, char(frame.address)) + char(0x80 | m_unit) + "A0" + char('0' + count) + records;
    // The pointer names the record after the last one sent: 4 records from position 9 give
    // "000013". Without records it repeats the current position.
    text += QByteArray::number(m_next + count).rightJustified(6, '0');
    return text;
}

} // namespace sim
