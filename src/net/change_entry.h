#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kit/foundation/json.h"

namespace mw {

// One change the ledger keeps: what it was, whose, and when it left.
struct ChangeEntry {
    // Accepted: the service took it, and it is kept for the margin so that
    // its record is never taken for a lost change's.
    enum class State { Out, Unknown, Accepted };

    std::uint64_t id = 0;
    std::string operation;
    // ChangeKind::conflictKey of what it acts on.
    std::string conflict;
    // What it acts on (ChangeKind::subjectKeys with their values), for a kind
    // that holds only its own subject once its margin has passed.
    std::string subject;
    std::string userId;
    std::string amount;
    // What it acts on, where its evidence needs it (the bid, the order paid).
    std::string reference;
    // When it was signed: on the server's clock where the server gave its
    // time (onServerClock), on the device's where it gave none; and on the
    // device's clock beside it, so that an elapsed time can be checked
    // against the device's own.
    double sentAt = 0;
    bool onServerClock = false;
    double deviceSentAt = 0;
    // Whether the request left (written as it left, before its bytes): one
    // entered but never sent made no change.
    bool sent = false;
    State state = State::Out;
    // Accepted changes of its kind and person were let go while it could
    // still be mistaken for one of them (the ledger keeps only so many): a
    // count of records cannot show it done.
    bool crowded = false;
    // The task that carries it in this launch; 0 once relaunched.
    std::uint64_t task = 0;
    // Entered in this launch (not kept in the file): its screen may still be
    // there to hear its outcome.
    bool thisLaunch = false;
};

// No change was made before the application existed: 2014-01-01 00:00:00 at
// GMT+8. A time before it in the file is damage, never a send.
inline constexpr double kEarliestChangeTime = 1388505600;
// How far ahead of the device's clock the server's may have been at a send:
// a phone whose clock was set wrong by years (one never set since it was
// made) still sends, and its entries still read, to be asked about. A server
// time further ahead is no clock's, and damage.
inline constexpr double kLargestClockLead = 10 * 366 * 86400.0;

// The entry as its file keeps it, and back; nullopt for a member that is not
// an entry, or whose times no send could have had (a ledger holding one is
// damaged): a time that is not finite, before the application existed or
// past tomorrow by the device's clock. The amount is read as the text the
// screen sent, whatever it is: the server judges it, and the journal keeps
// what was sent (plainDecimalAmount() says whether it can be compared).
kit::Json changeEntryJson(const ChangeEntry& entry);
std::optional<ChangeEntry> changeEntryFrom(const kit::Value& member);

// Whether an amount sent is digits with a point among them or not ("100.",
// typed, is 100), short enough to be money: the only amounts compared with a
// record's. A sign, an exponent, spaces, hex, words, a second point or three
// hundred digits would be read as some other amount by the arithmetic.
bool plainDecimalAmount(std::string_view text);

}  // namespace mw
