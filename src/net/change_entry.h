#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/foundation/json.h"

namespace mw {

// One change the ledger keeps: what it was, whose, and when it left.
struct ChangeEntry {
    enum class State { Out, Unknown };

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
    // The task that carries it in this launch; 0 once relaunched.
    std::uint64_t task = 0;
    // Entered in this launch (not kept in the file): its screen may still be
    // there to hear its outcome.
    bool thisLaunch = false;
};

// The entry as its file keeps it, and back; nullopt for a member that is not
// an entry (a ledger holding one is damaged).
kit::Json changeEntryJson(const ChangeEntry& entry);
std::optional<ChangeEntry> changeEntryFrom(const kit::Value& member);

}  // namespace mw
