#pragma once
// The texts the live intake makes of one live record: the line queued for
// the transaction server's client, the line queued for the remote terminals,
// the line given to the online printer, the last-transaction label, and the
// transaction column of the live lists. Each is built whole here, so that
// the readers at the other end (TransactionServer::WireLine,
// TRemoteModule::WireLine) can rely on one fixed layout.
//
// The queued lines have a fixed length: every field is cut to its width and
// blank-filled, so a long holder name or description can never shift the
// fields behind it.

#include <QString>

struct OnlineTransactionRecord;

// The software events that record the operator's user ID where a card
// transaction has the holder's name: "Sa", "Sb", "Sh", "Si", "Sl".
bool IsSoftwareEvent(const QString &code);

// 74 characters: code 3, date "yyyymmdd" 8, time "hhmmss" 6, card 10,
// holder 35 (of which at most 30 are the holder's), door name 12.
QString TransactionServerLine(const OnlineTransactionRecord &record);

// 119 characters: code 3, date 10, time 8, card 10, holder 30, unit 2,
// reader 2, controller 12, door 12, description 30 (untranslated). The bus is
// not part of it.
QString RemoteTerminalLine(const OnlineTransactionRecord &record);

// Date 10, time 8, controller 12, door 12, then the card (10), or for a
// software event the user ID (12), then the translated description, one
// blank between fields. The time keeps its seconds: its column is as wide as
// the stored time.
QString OnlinePrintLine(const OnlineTransactionRecord &record);

// "Last Trans. :" and the record, every field at least as wide as its column
// and never cut; the blanks inside a field do not break, so a wrapped label
// breaks only between fields.
QString LastTransactionText(const OnlineTransactionRecord &record);

// The transaction column of the live lists: "(" + code + ") " and the
// translated description. The lists read the code back from it.
QString TransactionColumnText(const OnlineTransactionRecord &record);
// The code of a transaction column text (its second and third characters),
// or an empty text when the column is too short to hold one.
QString CodeOfTransactionColumn(const QString &text);
