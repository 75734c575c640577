#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "common/page_cursor.h"
#include "kit/foundation/json.h"

namespace mw {

// Reads a screen's cached reply (see CacheUtil) off the main loop. A cache
// holds a whole reply, megabytes for a long list: read and decoded on the main
// loop, it held the screen still at every launch. The file is read on the
// background lane, in order with the caches NetWorkClient::keepReplyAs writes
// there, and what it holds comes back to the main loop, where the screen may
// have gone or shown the server's own reply meanwhile: a cached reply never
// replaces one from the network, and only the latest read shows.
//
// A screen keeps one, and says when it shows the server's reply:
//
//     cachedPage_.readReply(path, sharedAs<Screen>(), &Screen::processData);
//     ...a good reply from the server, shown: cachedPage_.freshPageShown();
//
// A paged list (a PageCursor, or a list built on one) says by itself whether
// a page still belongs to the list that shows, so it needs no
// freshPageShown():
//
//     cachedPage_.readPage(path, sharedAs<Screen>(), &Screen::list, page, &Screen::processData);
class CachedPageReader {
  public:
    // The cached reply shows through `process(reply, true)` unless `owner`
    // has gone, a fresh page has been shown or another read started since;
    // without a cache (no file, or one that is no archive) nothing shows.
    template <class Owner>
    void readReply(std::filesystem::path file, const std::shared_ptr<Owner>& owner,
                   void (Owner::*process)(const kit::Json&, bool)) {
        start(std::move(file), owner, [process](Owner& screen, const std::optional<kit::Json>& reply) {
            if (reply) (screen.*process)(*reply, true);
        });
    }

    // A paged list's first page from the cache: it shows as `page` through
    // `process(reply, page, true)` while `list` still wants that page, which
    // stays out until then; without a cache the page is dropped, and the next
    // pull asks for it again. `list` answers wants(page) and drop(page).
    template <class Owner, class List>
    void readPage(std::filesystem::path file, const std::shared_ptr<Owner>& owner, List Owner::*list,
                  const PageCursor::Page& page,
                  void (Owner::*process)(const kit::Json&, const PageCursor::Page&, bool)) {
        start(std::move(file), owner,
              [list, page, process](Owner& screen, const std::optional<kit::Json>& reply) {
                  // A list started since: the cached page is no page of it.
                  if (!(screen.*list).wants(page)) return;
                  if (reply) {
                      (screen.*process)(*reply, page, true);
                  } else {
                      (screen.*list).drop(page);
                  }
              });
    }

    // The server's reply has been shown: no read that is out shows.
    void freshPageShown() { ++*latest_; }

  private:
    using Arrival = std::function<void(const std::optional<kit::Json>&)>;

    template <class Owner, class Show>
    void start(std::filesystem::path file, const std::shared_ptr<Owner>& owner, Show show) {
        read(std::move(file), [weak = std::weak_ptr<Owner>(owner),
                               show = std::move(show)](const std::optional<kit::Json>& reply) {
            if (auto screen = weak.lock()) show(*screen, reply);
        });
    }
    // Reads `file` on the background lane and hands what it held to
    // `arrival` on the main loop, unless a read or a fresh page came since.
    void read(std::filesystem::path file, Arrival arrival);

    // Counts the reads and the fresh pages shown; a read shows only while
    // its count is the latest.
    std::shared_ptr<std::uint64_t> latest_ = std::make_shared<std::uint64_t>(0);
};

}  // namespace mw
