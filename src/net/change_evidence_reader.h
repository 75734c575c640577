#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "kit/foundation/json.h"
#include "kit/net/data_task.h"
#include "net/change_ledger.h"
#include "net/evidence_rows.h"
#include "net/http_client_delegate.h"
#include "net/signing_clock.h"

namespace mw {

class NetWorkClient;
struct ChangeEvidence;

// Sends the ledger's evidence reads and hands what each shows of every change
// it was read for back to the ledger. The unknown changes of one kind and
// user share one read (its pages read in turn, until they show all that is
// needed, the list ends, or the bound), and each is judged from all of its
// pages once it ends. A read that fails, is refused or runs to the bound
// tells the ledger it cannot tell, and leaves its changes unknown, to be
// asked again at the next check (a list read by state that ran to the bound,
// at the next launch). No read goes for a change read by time whose send's
// time the device's clock does not bear out: none could place its record.
class ChangeEvidenceReader : public HTTPClientDelegate,
                             public std::enable_shared_from_this<ChangeEvidenceReader> {
  public:
    explicit ChangeEvidenceReader(ChangeLedger& ledger) : ledger_(ledger) {}

    // Asks for `entry`'s evidence unless it is being read: the read out for
    // its kind and user takes it where no page of it is in yet; where one is,
    // a read of its own follows that one. A read that starts takes every
    // unknown change of the same kind and user with it.
    void ask(std::uint64_t entry, const ChangeEvidence& evidence);
    bool asking(std::uint64_t entry) const { return asked_.contains(entry); }

    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;

  private:
    using Verdicts = std::vector<std::pair<std::uint64_t, ChangeLedger::Evidence>>;

    // One read of a list, for the changes that share it.
    struct Read {
        const ChangeEvidence* evidence = nullptr;
        // Its first page's query, which every change it is read for shares.
        std::string key;
        ChangeLedger::Entry querying;
        std::vector<ChangeLedger::Entry> entries;
        // Come once a page was in: read anew after it.
        std::vector<std::uint64_t> waiting;
        int page = 1;
        // The clock of the first page's read: a change that reached the
        // server after it may stand on a page read before it.
        std::optional<SigningClock> firstReadAt;
        // By state: what the pages so far showed of each entry.
        std::vector<std::optional<ChangeLedger::Evidence>> found;
        // By time: every page's clock bore the server's time out; the rows
        // of the pages so far; where each entry's record would lie (nothing
        // where its time cannot place it); the changes the service had
        // accepted when the read went out.
        bool clocksAgree = true;
        std::vector<RecordedRow> rows;
        std::vector<std::optional<RecordSpan>> windows;
        std::unordered_set<std::uint64_t> acceptedBefore;
        // Whether the list has shown itself to come oldest first (a record
        // newer than one before it), and the last time read.
        bool rising = false;
        std::optional<double> lastAt;
    };

    void start(const ChangeEvidence& evidence, const ChangeLedger::Entry& first, const std::string& key);
    // Sends the read's page; the task's identifier, or 0 where none went.
    std::uint64_t send(const Read& read);
    // Takes in a page; answers whether the read needs the next.
    bool takeIn(Read& read, const kit::Value& reply, const kit::Value& list);
    void placeWindows(Read& read);
    Verdicts judgeByTime(const Read& read) const;
    Verdicts judgeByState(const Read& read) const;
    // The read is over: its changes are handed back, and those that waited
    // for it are read.
    void finish(Read read, const Verdicts& verdicts);
    void finish(Read read, ChangeLedger::Evidence all);
    std::optional<Read> take(const std::shared_ptr<kit::DataTask>& task);

    ChangeLedger& ledger_;
    std::shared_ptr<NetWorkClient> client_;
    // The reads out, by the task of the page out; the task of each read out,
    // by its key; and the read each change is asked in, by its key.
    std::unordered_map<std::uint64_t, Read> reads_;
    std::unordered_map<std::string, std::uint64_t> tasks_;
    std::unordered_map<std::uint64_t, std::string> asked_;
    // Lists read by state that ran to the bound in this launch: they only
    // grow, and reading them again at every check would cost the bound's
    // pages each time.
    std::unordered_set<std::string> pastTheBound_;
};

}  // namespace mw
