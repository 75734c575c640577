#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "kit/foundation/json.h"
#include "kit/net/error.h"
#include "kit/net/http_response.h"
#include "kit/net/parameters.h"
#include "net/change_entry.h"
#include "net/change_kind.h"
#include "net/change_ledger_file.h"
#include "net/change_outcome.h"
#include "net/signing_clock.h"

namespace mw {

class ChangeEvidenceReader;
class ChangeLedgerFile;
class ChangeRecorder;

// The changes that are out, app-wide, kept in the sandbox so that they outlive
// a kill. Every change the client sends is entered before it goes, written
// down by the thread that sends it (ChangeRecorder), and leaves when its
// outcome is known. While one is out, or its reply was lost and its outcome is
// still unknown, no screen, old or new, sends another change of the same
// person's that the first one's outcome could make a second one: the same
// operation on the same thing, or, for money leaving the balance, any of them.
// The person is told why in words, and may send past an unknown outcome only
// through a confirmation that names the earlier attempt and the new one; the
// earlier one stays, to be settled and said.
//
// An unknown outcome is settled by evidence only: a read of the server's state
// that shows the change settles it as done (and the person is told what an
// accepted reply would have said); one that shows it is not there settles it
// as not done only once the server's clock, at that read, has passed the send
// by kSettleMargin, which no request held on its way to the server outlives,
// and the device's clock agrees that so much time has passed. A time the
// server did not give (the device's, signed in its place) settles nothing as
// not done. Until then the outcome stays unknown, across launches.
//
// The ledger guards one device: another phone of the same person's has a
// ledger of its own.
//
// The main loop's only.
class ChangeLedger {
  public:
    // Longer than any request can be held on its way (the client gives up on a
    // reply after a minute; a gateway or a queue in front of the server holds a
    // request for minutes at the most).
    static constexpr double kSettleMargin = 600;
    // How far the time the server's clock says has passed since a send may be
    // from what the device's clock says, for a read to settle it as not done.
    static constexpr double kClockTolerance = 60;
    // Unknown outcomes of one kind a person may send past, at the most.
    static constexpr std::size_t kMostUnknownOfAKind = 8;
    // Accepted changes of one kind and person kept for the margin, at the
    // most: past them the oldest is let go, and a change of theirs out or
    // unknown meanwhile is marked crowded (ChangeEntry::crowded).
    static constexpr std::size_t kMostAcceptedOfAKind = 16;
    // How often words kept to tell are tried again while a lock is up.
    static constexpr double kTellRetrySeconds = 1;
    // The file in the sandbox's Library.
    static constexpr const char* kFileName = "ChangesOut.json";

    using State = ChangeEntry::State;
    using Entry = ChangeEntry;

    // What a read of the server's state says of a change.
    enum class Evidence {
        Shown,
        NotShown,
        // The read is not the service's well-formed answer, or lacks what
        // shows the change: it settles nothing.
        CannotTell,
    };

    // How the ledger speaks to the person; tests may listen in.
    struct Voice {
        std::function<void(const std::string& text)> say;
        std::function<void(const std::string& text)> sayDone;
        // A confirmation: `again` runs when the person taps `go`, `declined`
        // when the question goes any other way (the person's 取消, or taken
        // away by unask()).
        std::function<void(const std::string& title, const std::string& message, const std::string& go,
                           std::function<void()> again, std::function<void()> declined)>
            confirm;
        // Takes the confirmation away: the change it named was settled, and
        // what it asked no longer stands.
        std::function<void()> unask;
        // Words that stay until the person dismisses them: an outcome no
        // screen of this launch heard.
        std::function<void(const std::string& text)> tell;
    };

    // Who hears a change's outcome: the screen that sent it, through its
    // client's delegate. Answers whether it said it; where it did not, the
    // ledger says it, and where it is gone, the ledger keeps it to tell in
    // words that stay and name the send.
    enum class Heard { Spoke, Silent, Gone };
    using Hearer = std::function<Heard(const ChangeOutcome& outcome)>;

    // How a reply was lost, for tellLost().
    struct Loss {
        bool cancelled = false;
        // It never left the phone (no host, no connection).
        bool neverLeft = false;
        // It could not be written down, and so was not sent.
        bool unwritten = false;
    };

    // The ledger of the sandbox in use, read from its file on first use: a
    // change that was out when the application ended is unknown now.
    static ChangeLedger& shared();
    // Drops the ledger in memory: the next shared() reads the file, as a
    // launch does.
    static void forgetInMemory();
    // Who is signed in: whose changes hold the next, and whose evidence is
    // read. The application installs it; without it, every entry is the one
    // person's.
    static void setSignedInUser(std::function<std::string()> who);
    // How a ledger made from now on speaks (the screen floor's banners and
    // alerts, installed by the application): net/ shows nothing itself.
    // Without one it says nothing; tests listen in through `voice`.
    static void setVoiceMaker(std::function<Voice()> make);
    // Whether an outcome may be told now: only on a screen the person sees,
    // so not in the background nor while a lock is up (words would stand in
    // front of it, or be gone before the person is back). The application
    // installs it; without it, at once.
    static void setMayTell(std::function<bool()> may);

    ~ChangeLedger();

    // What admit() made of a change.
    enum class Admission {
        // It may go now.
        Go,
        // The person is asked to confirm it first: `again` runs once they
        // do (the send it makes then is admitted, once), `declined` if they
        // do not.
        Asked,
        // Not now; the person has been told why.
        Refused,
    };
    // Whether a change of `kind` with `parameters` may go now.
    Admission admit(const ChangeKind& kind, const kit::Parameters& parameters,
                    const std::function<void()>& again, const std::function<void()>& declined);
    // Enters a change that a repeat would make twice before it goes. Answers
    // its id; recorderFor() writes it down on the thread that sends it. (A
    // harmless change is not entered: it holds nothing back, and nothing of it
    // need outlive the launch.)
    std::uint64_t enter(const ChangeKind& kind, const kit::Parameters& parameters);
    // What writes entry `id` down as it goes; nullptr for no entry.
    std::shared_ptr<ChangeRecorder> recorderFor(std::uint64_t id) const;
    // The task that carries a change, entered (`id`) or harmless (0).
    void carriedBy(std::uint64_t id, std::uint64_t task);
    // A change sent outside the service to `path` (an upload), harmless when
    // repeated, that ended with `result` and no reply to read: its gate
    // opens, and the person is told (a cancellation says nothing).
    void lostOutside(std::string_view path, std::uint64_t task, const kit::HttpResult& result);
    // The time the change was signed with.
    void signedAt(std::uint64_t id, const SigningClock& clock);
    // The server answered (accepted or refused): the outcome is known. One
    // it accepted is kept for the margin (acceptedOf()).
    void answered(std::uint64_t id, bool accepted = false);
    // The reply never came, or came unreadable: a harmless change leaves;
    // one that moves money or makes a record is unknown until evidence
    // settles it, and its evidence is asked for.
    void lost(std::uint64_t id, std::uint64_t task);
    // Tells the screen that sent it (`screen`, nullptr where it is gone) and
    // then, where the screen answers that it said nothing, the person, of a
    // lost reply: a harmless change's own failure text stands where the
    // screen gave one, and a harmless change cancelled (its screen gone, or
    // the person's own doing) says nothing. An unknown outcome (entry `id`)
    // is said once: where its evidence is being read, the person reads that
    // it is being confirmed, and then the one outcome the read gives (done,
    // not done, or still unknown). A change that never left is told as one
    // not done; one that could not be written down, and so was not sent,
    // always by the ledger.
    void tellLost(const ChangeKind& kind, std::uint64_t id, const Loss& loss, const Hearer& screen);

    // Who hears, in this launch, how entry `id` ends once its reply is lost.
    void heardBy(std::uint64_t id, Hearer hearer);

    // The entry with its send placed on the server's clock, as a read signed
    // at `read` places it: a send only the device timed is moved by the two
    // clocks' difference at the read, so that it is compared with the
    // server's records and times.
    std::optional<Entry> entryAtRead(std::uint64_t id, const std::optional<SigningClock>& read) const;
    // What a read of the server's state, signed at `read`, said of an
    // unknown entry.
    void readBack(std::uint64_t id, Evidence evidence, const std::optional<SigningClock>& read);
    // Asks for the evidence of every unknown entry of the person signed in
    // that has a way to it and no read out (at launch, and as a retry
    // whenever the person tries again), and tells them what is still untold.
    void checkUnknown();
    // Tells the person signed in, where it may, the outcomes kept for them;
    // each counts as told only once shown.
    void tellKept();

    // Whether the task carried a change this ledger took in, and whether its
    // reply was lost (never came, or came unreadable).
    bool carried(std::uint64_t task) const;
    bool lostReply(std::uint64_t task) const;

    // The changes of `operation` by `userId` the service accepted within the
    // margin, of this launch and earlier ones: a record of one of them is no
    // evidence of a lost change of the same kind.
    std::vector<Entry> acceptedOf(const std::string& operation, const std::string& userId) const;
    // The entries of `operation` by `userId` whose outcome is unknown.
    std::vector<Entry> unknownOf(const std::string& operation, const std::string& userId) const;

    std::vector<Entry> entries() const { return entries_; }
    std::optional<Entry> entry(std::uint64_t id) const;
    // Whether the file the ledger was read from was damaged and the person
    // has not yet gone past it: every change that could move money or make a
    // record asks first.
    bool damaged() const { return damaged_; }

    Voice voice;

  private:
    explicit ChangeLedger(std::filesystem::path file);
    // Reads the file off the main loop (at once where there is none), and
    // takes in what it held.
    void startLoading();
    void take(ChangeLedgerFile::Loaded loaded);
    // Out of memory only; remove() strikes its line off too.
    void forget(std::uint64_t id);
    void remove(std::uint64_t id);
    // Out of the way of the next change; `accepted`: kept as such meanwhile.
    void settle(std::uint64_t id, const std::optional<Entry>& accepted);
    // Whether a read that does not show `entry` is far enough past its send
    // for nothing on its way to still reach the server.
    bool pastMargin(const Entry& entry, const std::optional<SigningClock>& read) const;
    void dropAcceptedLongAgo();
    // Lets the oldest accepted changes of a kind and person go past
    // kMostAcceptedOfAKind, marking those they could be taken for.
    void keepAcceptedFew(const std::string& operation, const std::string& userId);
    // Says what a screen's failure left unsaid; `staying`: a change whose
    // outcome matters, told once it can be seen.
    void sayOrKeep(const std::string& words, bool staying);
    Entry* find(std::uint64_t id);
    std::vector<Entry> entriesIn(State state, const std::string& operation, const std::string& userId) const;
    bool mine(const Entry& entry) const;
    // Whether unknown `entry` holds back a change of `kind` on `subject`.
    // Whose a change is: the user its parameters name, else the one
    // signed in.
    static std::string ownerOf(const kit::Parameters& parameters);
    static bool sameOwner(const Entry& entry, const std::string& user);
    bool holds(const Entry& entry, const ChangeKind& kind, const std::string& conflict,
               const std::string& subject, const std::string& user) const;
    const Entry* blocking(const ChangeKind& kind, const std::string& conflict, const std::string& subject,
                          const std::string& user) const;
    std::string questionText(const Entry& standing, const ChangeKind& asked) const;
    // Keeps words to tell once they can be seen. `settled`: the entry whose
    // file line stays until then, so that a kill before the person has read
    // them reads it again at the next launch (written as accepted where it
    // was found done, struck off otherwise).
    void keep(const std::string& userId, const std::string& text,
              std::optional<Entry> settled = std::nullopt);
    Hearer hearerOf(std::uint64_t id) const;
    // Tells the outcome of `entry` to `hearer`, says it where it did not
    // speak, or keeps it where nobody can see it now.
    void tell(const Entry& entry, const Hearer& hearer, const ChangeOutcome& outcome,
              const std::optional<Entry>& settled = std::nullopt);
    static std::string keptWords(const Entry& entry, const ChangeKind& kind, const ChangeOutcome& outcome);
    // The file's line of an entry whose outcome is told: kept as accepted
    // while its record could be taken for another's, or struck off.
    void writeSettled(const Entry& settled);
    void ask(const std::string& title, const std::string& message, const ChangeKind& kind,
             std::vector<std::uint64_t> passing, const std::function<void()>& again,
             const std::function<void()>& declined);

    std::shared_ptr<ChangeLedgerFile> file_;
    // The file is being read: changes that could go twice wait, and a check
    // asked for meanwhile runs once it is in.
    bool loading_ = false;
    bool checkWhenLoaded_ = false;
    std::uint64_t generation_ = 0;
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    bool damaged_ = false;
    // The entries the person has just confirmed a send past, while that send
    // is made (only then).
    std::vector<std::uint64_t> passing_;
    bool passingDamage_ = false;
    // The entry the confirmation on show names.
    std::optional<std::uint64_t> asking_;
    // Tasks of this launch that carried a change, and those of them whose reply was lost.
    std::unordered_set<std::uint64_t> carried_;
    std::unordered_set<std::uint64_t> lostReplies_;
    std::shared_ptr<ChangeEvidenceReader> evidence_;
    // By entry, while its outcome is awaited.
    std::unordered_map<std::uint64_t, Hearer> hearers_;
    // By kind and person: when (on the device's clock) the newest accepted
    // change let go past kMostAcceptedOfAKind was sent.
    std::unordered_map<std::string, double> crowdedAt_;
    // Unknown entries whose loss the person was told is being confirmed: the
    // read's end says the outcome, once.
    std::unordered_set<std::uint64_t> confirming_;
    // Outcomes kept to be told, with whose they are.
    struct Untold {
        std::string userId;
        std::string text;
        std::optional<Entry> settled;
    };
    std::vector<Untold> untold_;
    // Held while this ledger hears the network come back.
    std::shared_ptr<int> listening_ = std::make_shared<int>();
};

// The words of the ledger, for the screens and tests that name them.
namespace change_words {
// A change of the same kind is still on its way.
std::string stillOut(const ChangeKind& kind);
// It never left, or was harmless and lost: it was not done, try again.
std::string notSent(const ChangeKind& kind);
// It could not be written down, so it was not sent.
std::string unwritten(const ChangeKind& kind);
// The reply was lost: what a person is told, by the change's ending.
std::string lost(const ChangeKind& kind);
// The reply was lost and the server's state is being read for its outcome.
std::string confirming(const ChangeKind& kind);
// The title of the confirmation past an unknown outcome, and its buttons.
std::string unknownTitle(const ChangeKind& kind);
inline constexpr const char* kCancel = "取消";
// The confirmation's button that sends `kind` anyway ("仍要投标").
std::string sendAnyway(const ChangeKind& kind);
// A read-back found it not done.
std::string notDone(const ChangeKind& kind);
// Outcomes found with no screen of this launch to hear them: `attempt` names
// the send ("提现（100元，14:27）").
std::string foundDone(const std::string& attempt, const ChangeKind& kind);
std::string foundNotDone(const std::string& attempt);
std::string neverSent(const std::string& attempt);
// Still unknown once its screen is gone, or out of sight.
std::string foundUnknown(const std::string& attempt, const ChangeKind& kind);
// The file of changes is still being read at launch: it was not sent.
std::string stillReading(const ChangeKind& kind);
// As many unknown outcomes of one kind as a person may send past.
std::string tooManyUnknown(const ChangeKind& kind);
// The title of the confirmation a damaged ledger asks.
inline constexpr const char* kDamagedTitle = "提交记录无法读取";
}  // namespace change_words

}  // namespace mw
