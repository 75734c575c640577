#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/foundation/json.h"
#include "kit/net/error.h"
#include "kit/net/http_response.h"
#include "kit/net/parameters.h"
#include "net/change_kind.h"

namespace mw {

class ChangeEvidenceReader;

// The changes that are out, app-wide, kept in the sandbox so that they outlive
// a kill. Every change the client sends is entered before it goes and leaves
// when its outcome is known. While one is out, or its reply was lost and its
// outcome is still unknown, no screen, old or new, sends another change that
// the first one's outcome could make a second one: the same operation on the
// same thing, or, for money leaving the balance, any of them. The person is
// told why in words, and may send again past an unknown outcome only through a
// confirmation that names the earlier attempt.
//
// An unknown outcome is settled by evidence only: a read of the server's state
// that shows the change settles it as done (and the person is told what an
// accepted reply would have said); one that does not show it settles it as not
// done only once the server's clock, at that read, has passed the send by
// kSettleMargin, which no request held on its way to the server outlives.
// Until then the outcome stays unknown, across launches.
//
// The main loop's only.
class ChangeLedger {
  public:
    // Longer than any request can be held on its way (the client gives up on a
    // reply after a minute; a gateway or a queue in front of the server holds a
    // request for minutes at the most).
    static constexpr double kSettleMargin = 600;
    // The file in the sandbox's Library.
    static constexpr const char* kFileName = "ChangesOut.json";

    enum class State { Out, Unknown };
    struct Entry {
        std::uint64_t id = 0;
        std::string operation;
        // ChangeKind::conflictKey of what it acts on.
        std::string conflict;
        std::string userId;
        std::string amount;
        // What it acts on, where its evidence needs it (the order paid).
        std::string reference;
        // The server's clock when it was signed (seconds since 1970); the
        // device's when it was entered until the signature says (a change
        // killed before its reply, one that is never signed).
        double sentAt = 0;
        bool onServerClock = false;
        State state = State::Out;
        // The task that carries it in this launch; 0 once relaunched.
        std::uint64_t task = 0;
    };

    // How the ledger speaks to the person; tests may listen in.
    struct Voice {
        std::function<void(const std::string& text)> say;
        std::function<void(const std::string& text)> sayDone;
        // A confirmation: `again` runs when the person confirms.
        std::function<void(const std::string& title, const std::string& message, std::function<void()> again)>
            confirm;
        // Takes the confirmation away: the change it named was found done,
        // and confirming it now would send a second one.
        std::function<void()> unask;
    };

    // The ledger of the sandbox in use, read from its file on first use: a
    // change that was out when the application ended is unknown now.
    static ChangeLedger& shared();
    // Drops the ledger in memory: the next shared() reads the file, as a
    // launch does.
    static void forgetInMemory();
    // Who is signed in, for a change whose request names no user (the
    // answers to a directed offer): its evidence is read for them. The
    // application installs it.
    static void setSignedInUser(std::function<std::string()> who);

    ~ChangeLedger();

    // Whether a change of `kind` with `parameters` may go now. When not, the
    // person has been told why; where only an unknown outcome stands in the
    // way they are asked to confirm, and `again` runs once they do (the send
    // it makes is then admitted).
    bool admit(const ChangeKind& kind, const kit::Parameters& parameters, const std::function<void()>& again);
    // Enters a change that a repeat would make twice before it goes; written
    // down at once. Answers its id. (A harmless change is not entered: it
    // holds nothing back, and nothing of it need outlive the launch.)
    std::uint64_t enter(const ChangeKind& kind, const kit::Parameters& parameters);
    // The task that carries a change, entered (`id`) or harmless (0).
    void carriedBy(std::uint64_t id, std::uint64_t task);
    // A change sent outside the service to `path` (an upload), harmless when
    // repeated, that ended with `result` and no reply to read: its gate
    // opens, and the person is told (a cancellation says nothing).
    void lostOutside(std::string_view path, std::uint64_t task, const kit::HttpResult& result);
    // The server's time the change was signed with.
    void signedAt(std::uint64_t id, double serverSeconds);
    // The server answered (accepted or refused): the outcome is known.
    void answered(std::uint64_t id);
    // The reply never came, or came unreadable: a harmless change leaves;
    // one that moves money or makes a record is unknown until evidence
    // settles it, and its evidence is asked for.
    void lost(std::uint64_t id, std::uint64_t task);
    // Tells the person of a lost reply once its screen has had its say: a
    // harmless change's own failure text stands where the screen gave one,
    // and a harmless change cancelled (its screen gone, or the person's own
    // doing) says nothing; an unknown outcome is always said, over whatever
    // the screen said.
    // A change that never left is told as one not done, where the screen
    // said nothing.
    void tellLost(const ChangeKind& kind, bool screenSpoke, bool cancelled, bool neverLeft = false);

    // Who hears, in this launch, that an entry was found done: the screen
    // that sent it, as an accepted reply (answers false when it is gone, and
    // the ledger says it itself).
    void onFoundDone(std::uint64_t id, std::function<bool()> hear);

    // The entry with its send on the server's clock, as a read answered at
    // the server's time `readAt` (now, on the device) places it: a send only
    // the device timed is moved by the two clocks' difference, so that it is
    // compared with the server's records and times.
    std::optional<Entry> entryAtRead(std::uint64_t id, std::optional<double> readAt) const;
    // What a read of the server's state said of an unknown entry: shown, or
    // not shown at the server's time `readAt`.
    void readBack(std::uint64_t id, bool shows, std::optional<double> readAt);
    // Asks for the evidence of every unknown entry that has a way to it and
    // no read out (at launch, and as a retry whenever the person tries again).
    void checkUnknown();

    // Whether the task carried a change this ledger took in, and whether its
    // reply was lost (never came, or came unreadable).
    bool carried(std::uint64_t task) const;
    bool lostReply(std::uint64_t task) const;

    std::vector<Entry> entries() const { return entries_; }
    std::optional<Entry> entry(std::uint64_t id) const;

    Voice voice;

  private:
    explicit ChangeLedger(std::filesystem::path file);
    void load();
    void save() const;
    void remove(std::uint64_t id);
    Entry* find(std::uint64_t id);
    const Entry* blocking(const std::string& conflict) const;
    std::string attemptText(const Entry& entry) const;

    std::filesystem::path file_;
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    // The conflict the person has just confirmed a new send past.
    std::optional<std::string> confirmed_;
    // The entry the confirmation on show names.
    std::optional<std::uint64_t> asking_;
    // Tasks of this launch that carried a change, and those of them whose reply was lost.
    std::vector<std::uint64_t> carried_;
    std::vector<std::uint64_t> lostReplies_;
    std::shared_ptr<ChangeEvidenceReader> evidence_;
    std::vector<std::pair<std::uint64_t, std::function<bool()>>> foundDone_;
};

// The words of the ledger, for the screens and tests that name them.
namespace change_words {
// A change of the same kind is still on its way.
std::string stillOut(const ChangeKind& kind);
// It never left, or was harmless and lost: it was not done, try again.
std::string notSent(const ChangeKind& kind);
// The reply was lost: what a person is told, by the change's ending.
std::string lost(const ChangeKind& kind);
// The title of the confirmation past an unknown outcome, and its buttons.
std::string unknownTitle(const ChangeKind& kind);
inline constexpr const char* kCancel = "取消";
inline constexpr const char* kSendAgain = "再次提交";
// A read-back found it not done.
std::string notDone(const ChangeKind& kind);
}  // namespace change_words

}  // namespace mw
