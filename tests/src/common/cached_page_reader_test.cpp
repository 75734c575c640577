#include "common/cached_page_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/cache_util.h"
#include "kit/foundation/files.h"
#include "kit/testing/environment.h"

namespace mw {
namespace cached_page_reader_test {
namespace {

const kit::Parameters kList{{"OPT", "10"}, {"currPage", "1"}};

// A list screen that shows its cache; what it showed goes to a log that
// outlives it.
class Screen {
  public:
    explicit Screen(std::vector<std::string>& log) : log_(log) {}

    void readCache() { reader.readReply(CacheUtil::listCachePath(kList), self(), &Screen::processData); }
    void readPage(const PageCursor::Page& page) {
        reader.readPage(CacheUtil::listCachePath(kList), self(), &Screen::cursor, page, &Screen::processPage);
    }

    void processData(const kit::Json& reply, bool isCache) {
        log_.push_back(reply["id"].dump() + (isCache ? " cached" : " fresh"));
    }
    void processPage(const kit::Json& reply, const PageCursor::Page& page, bool isCache) {
        processData(reply, isCache);
        cursor.read(page);
    }

    std::weak_ptr<Screen> weakSelf;
    PageCursor cursor;
    CachedPageReader reader;

  private:
    std::shared_ptr<Screen> self() const { return weakSelf.lock(); }
    std::vector<std::string>& log_;
};

class CachedPageReaderTest : public kit::testing::TestCase {
  protected:
    std::shared_ptr<Screen> makeScreen() {
        auto screen = std::make_shared<Screen>(log);
        screen->weakSelf = screen;
        return screen;
    }
    static void store(int id) { ASSERT_TRUE(CacheUtil::writeListCache(kList, kit::Json{{"id", id}})); }

    std::vector<std::string> log;
};

TEST_F(CachedPageReaderTest, AReplyShowsOnlyWhenNothingNewerCameWhileItWasRead) {
    struct Case {
        const char* name;
        bool stored;
        // What happens while the file is read.
        std::function<void(std::shared_ptr<Screen>&)> meanwhile;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"a stored reply", true, [](auto&) {}, {"1 cached"}},
        {"nothing stored", false, [](auto&) {}, {}},
        {"the server's reply shown", true, [](auto& screen) { screen->reader.freshPageShown(); }, {}},
        // Only the latest read shows, so a reply never shows twice.
        {"read again", true, [](auto& screen) { screen->readCache(); }, {"1 cached"}},
        {"the screen gone", true, [](auto& screen) { screen.reset(); }, {}},
    };
    for (const auto& c : cases) {
        log.clear();
        ASSERT_TRUE(kit::files::remove(CacheUtil::listCachePath(kList)));
        if (c.stored) store(1);
        auto screen = makeScreen();
        screen->readCache();
        c.meanwhile(screen);
        drain();
        EXPECT_EQ(log, c.shown) << c.name;
    }
}

TEST_F(CachedPageReaderTest, APageShowsOnlyWhileTheListWaitsForIt) {
    // Stored: the page shows and counts as read.
    store(1);
    auto screen = makeScreen();
    auto page = screen->cursor.first();
    screen->readPage(page);
    drain();
    EXPECT_EQ(log, (std::vector<std::string>{"1 cached"}));
    EXPECT_EQ(screen->cursor.nextNumber(), 2);

    // A list started meanwhile: the page is none of it, which still waits for its own.
    log.clear();
    page = screen->cursor.first();
    screen->readPage(page);
    const auto newer = screen->cursor.first();
    drain();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(screen->cursor.wants(newer));

    // Nothing stored: the page is dropped, and asked again next.
    log.clear();
    ASSERT_TRUE(kit::files::remove(CacheUtil::listCachePath(kList)));
    screen->readPage(newer);
    drain();
    EXPECT_TRUE(log.empty());
    const auto again = screen->cursor.next();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->number, 1);
}

}  // namespace
}  // namespace cached_page_reader_test
}  // namespace mw
