#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "kit/foundation/json.h"
#include "kit/net/data_task.h"
#include "net/http_client_delegate.h"
#include "net/signing_clock.h"

namespace mw {

class ChangeLedger;
class NetWorkClient;
struct ChangeEvidence;

// Sends the ledger's evidence reads and hands each reply back to the ledger:
// one read out per entry at a time; a read that fails, is refused or runs out
// of pages tells the ledger it cannot tell, and leaves the entry unknown, to
// be asked again at the next check.
class ChangeEvidenceReader : public HTTPClientDelegate,
                             public std::enable_shared_from_this<ChangeEvidenceReader> {
  public:
    explicit ChangeEvidenceReader(ChangeLedger& ledger) : ledger_(ledger) {}

    // Asks for `entry`'s evidence unless a read of it is out: its first page,
    // and the next while a page holds rows and shows nothing.
    void ask(std::uint64_t entry, const ChangeEvidence& evidence);
    bool asking(std::uint64_t entry) const;

    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;

  private:
    struct Read {
        std::uint64_t entry = 0;
        const ChangeEvidence* evidence = nullptr;
        std::shared_ptr<kit::DataTask> task;
        int page = 1;
        // The clock of the first page's read: a change that reached the
        // server after it may stand on a page read before it.
        std::optional<SigningClock> firstReadAt;
    };
    void send(Read read);
    // The read `task` carried, no longer out; nullopt for a task not its own.
    std::optional<Read> take(const std::shared_ptr<kit::DataTask>& task);

    ChangeLedger& ledger_;
    std::shared_ptr<NetWorkClient> client_;
    std::vector<Read> reads_;
};

}  // namespace mw
