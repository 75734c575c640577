#include "common/cached_page_reader.h"

#include "kit/foundation/archive.h"
#include "kit/foundation/run_loop.h"

namespace mw {

void CachedPageReader::read(std::filesystem::path file, Arrival arrival) {
    const std::uint64_t count = ++*latest_;
    // Weak: the count goes with the screen, and a read that outlives it shows nothing.
    std::weak_ptr<std::uint64_t> latest = latest_;
    kit::RunLoop::main().dispatchGlobal(
        [file = std::move(file), latest = std::move(latest), count, arrival = std::move(arrival)]() mutable {
            auto reply = kit::readArchive(file);
            kit::RunLoop::main().post([reply = std::move(reply), latest = std::move(latest), count,
                                       arrival = std::move(arrival)]() mutable {
                const auto current = latest.lock();
                if (current && *current == count) arrival(reply);
                // The tree is freed on the background lane, as a reply's is.
                if (reply) kit::RunLoop::main().dispatchGlobal([done = std::move(reply)] {});
            });
        });
}

}  // namespace mw
