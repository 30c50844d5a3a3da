#pragma once
// What the download operations need of the communication object: whether a
// controller may be sent to, its card width, one command with its reply, and
// the error event of a failed download. The station passes CommSysSender
// (the communication object itself); tests pass a sender that answers from a
// script and records what was sent.

#include "comm/link/CommResult.h"

#include <QByteArray>
#include <QString>

class TCommSys;

class CommandSender
{
public:
    virtual ~CommandSender() = default;

    virtual bool IsUnitReady(int bus, int unit) const = 0;
    // The controller keeps ten-digit card numbers (else the last six digits).
    virtual bool LongCardNumbers(int bus, int unit) const = 0;
    // A lift controller: it takes floor settings and no relay or GSM settings.
    virtual bool LiftController(int bus, int unit) const = 0;
    // A fingerprint controller: its own door record, no SMS, GSM or guard tour.
    virtual bool FingerprintModel(int bus, int unit) const = 0;
    // One queued command; retry: up to three tries on a serial bus. reply gets
    // the reply text from STX up to the checksum, empty on failure.
    virtual CommResult SendCommand(
        int bus, int unit, const QByteArray &command, const QByteArray &data, bool retry, QByteArray &reply)
        = 0;
    // Stores the error event of a failed download (date and time empty: now).
    virtual void LogTransaction(const QString &code, const QString &card, const QString &bus, const QString &unit) = 0;
    // A remote terminal's command is running: a failed download's event
    // carries the terminal's card and bus texts instead of the user's ID.
    virtual bool RemoteCommandActive() const { return false; }
};

// The station's sender: every command through TCommSys::SendCommand, queued,
// with the station's and the controllers' checksum seeds.
class CommSysSender : public CommandSender
{
public:
    explicit CommSysSender(TCommSys &comm)
        : m_comm(comm)
    { }

    bool IsUnitReady(int bus, int unit) const override;
    bool LongCardNumbers(int bus, int unit) const override;
    bool LiftController(int bus, int unit) const override;
    bool FingerprintModel(int bus, int unit) const override;
    CommResult SendCommand(
        int bus, int unit, const QByteArray &command, const QByteArray &data, bool retry, QByteArray &reply) override;
    void LogTransaction(const QString &code, const QString &card, const QString &bus, const QString &unit) override;
    bool RemoteCommandActive() const override;

private:
    TCommSys &m_comm;
};
