#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/net/error.h"
#include "kit/testing/driver.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/search_bar.h"
#include "kit/ui/table_view.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "stand_in_gallery_fixture.h"

namespace frontend {
namespace paged_lists_test {

using kit::testing::SentRequest;

// The page a list request asks for, by the names the client's lists send it under.
std::optional<long> pageOf(const SentRequest& sent) {
    for (const char* name : {"currPage", "currPageStr"}) {
        if (const auto value = sent.parameter(name)) {
            try {
                return std::stol(*value);
            } catch (const std::exception&) {
                return std::nullopt;
            }
        }
    }
    return std::nullopt;
}

// Every gallery screen that pages a list with a load-more footer, worked
// through the stand-in server's pages: pages that fail, are refused, come
// back after a reload or after a search.
class PagedListsTest : public testing::StandInGalleryTest {
  protected:
    // The lists of the screen showing that a pull-up pages, in the order they lie.
    std::vector<std::shared_ptr<kit::ScrollView>> pagedLists() const {
        std::vector<std::shared_ptr<kit::ScrollView>> result;
        const auto shown = screen();
        if (!shown) return result;
        for (const auto& list : kit::testing::Driver(shown->view()).findAll<kit::ScrollView>()) {
            if (kit::LoadMoreFooter::of(*list) && list->isVisibleInTree()) result.push_back(list);
        }
        return result;
    }

    static int rowsOf(kit::ScrollView& list) {
        int rows = 0;
        if (auto* table = dynamic_cast<kit::TableView*>(&list)) {
            for (int section = 0; section < table->numberOfSections(); ++section) {
                rows += table->numberOfRowsInSection(section);
            }
        }
        return rows;
    }

    // The page request sent from `from` on, if one was.
    std::optional<std::size_t> pageRequest(std::size_t from) const {
        for (std::size_t i = from; i < transport->count(); ++i) {
            if (pageOf(transport->request(i)) && transport->isPending(i)) return i;
        }
        return std::nullopt;
    }

    // A pull-up on list `index` of the screen; the page request it sent.
    std::optional<std::size_t> pullUp(std::size_t index) {
        const auto lists = pagedLists();
        if (index >= lists.size()) return std::nullopt;
        const std::size_t from = transport->count();
        tapper.loadMore(lists[index]);
        drain();
        return pageRequest(from);
    }

    void answerFromServer(std::size_t index) {
        transport->answer(index, answer(transport->request(index)));
        advance(1);
    }

    // The screen opened afresh; false when it no longer shows list `index`.
    bool reopen(const std::string& name, std::size_t index) {
        close();
        return open(name) && index < pagedLists().size();
    }

    // (a) and (b): a pull-up that failed or was refused asks the same page again.
    void losePage(const std::string& name, std::size_t index, long page) {
        const std::string where = name + " list " + std::to_string(index);
        const std::vector<std::pair<const char*, std::function<void(std::size_t)>>> losses = {
            {"failed", [&](std::size_t sent) { transport->fail(sent, kit::Error::timedOut()); }},
            {"refused",
             [&](std::size_t sent) {
                 transport->respond(sent, 200, "text/plain", R"({"error": "-8", "msg": "系统繁忙"})");
             }},
        };
        for (const auto& [how, lose] : losses) {
            ASSERT_TRUE(reopen(name, index)) << where;
            const auto lost = pullUp(index);
            ASSERT_TRUE(lost) << where << ": no page asked";
            lose(*lost);
            advance(1);
            const auto again = pullUp(index);
            ASSERT_TRUE(again) << where << ": no page asked after one " << how << " (" << tapper.lastRefusal()
                               << ")";
            EXPECT_EQ(pageOf(transport->request(*again)), page) << where << ": the page after one " << how;
        }
    }

    // (c): a pull-down while a pull-up is out; the late page is dropped and
    // the next pull-up asks the page after the new page 1.
    void reloadUnderPage(const std::string& name, std::size_t index, long page) {
        const std::string where = name + " list " + std::to_string(index);
        ASSERT_TRUE(reopen(name, index)) << where;
        const auto late = pullUp(index);
        ASSERT_TRUE(late) << where;
        const auto list = pagedLists()[index];
        const std::size_t from = transport->count();
        // No pull-down, or something that keeps touches off the list while a page loads.
        if (!kit::RefreshHeader::of(*list) || !tapper.pullToRefresh(list)) return;
        const auto reload = pageRequest(from);
        ASSERT_TRUE(reload) << where << ": the pull-down asked nothing";
        answerFromServer(*reload);
        const int rows = rowsOf(*list);
        answerFromServer(*late);
        EXPECT_EQ(rowsOf(*list), rows) << where << ": the page asked before the reload was shown after it";
        const auto next = pullUp(index);
        ASSERT_TRUE(next) << where << ": no page asked after the reload (" << tapper.lastRefusal() << ")";
        EXPECT_EQ(pageOf(transport->request(*next)), page) << where << ": the page after the reload";
    }

    // (d): a search while a plain page is out; that page stays out of the results.
    // Answers whether the screen searches.
    bool searchOverPage(const std::string& name, std::size_t index) {
        const std::string where = name + " list " + std::to_string(index);
        EXPECT_TRUE(reopen(name, index)) << where;
        const auto bars = kit::testing::Driver(window()).findAll<kit::SearchBar>();
        if (bars.empty() || !tapper.canReach(bars.front())) return false;
        const auto plain = pullUp(index);
        EXPECT_TRUE(plain) << where;
        if (!plain) return true;
        const std::size_t from = transport->count();
        EXPECT_TRUE(tapper.type(bars.front(), "借款") && tapper.search(bars.front()))
            << where << ": " << tapper.lastRefusal();
        drain();
        const auto search = pageRequest(from);
        EXPECT_TRUE(search) << where << ": the search asked nothing";
        if (!search) return true;
        answerFromServer(*search);
        const auto searched = pagedLists();
        if (index >= searched.size()) return true;
        const int rows = rowsOf(*searched[index]);
        answerFromServer(*plain);
        EXPECT_EQ(rowsOf(*searched[index]), rows)
            << where << ": a plain page was added to the search results";
        return true;
    }
};

TEST_F(PagedListsTest, EveryPagedListAsksAgainForAPageItLostAndDropsAPageOfAnOlderList) {
    int screens = 0;
    int lists = 0;
    int searching = 0;
    for (const auto& entry : gallery.entries()) {
        if (!open(entry.name)) {
            close();
            continue;
        }
        const std::size_t count = pagedLists().size();
        bool counted = false;
        for (std::size_t index = 0; index < count; ++index) {
            // The page a first pull-up asks for; nothing when the list has one page only.
            if (index > 0 && !reopen(entry.name, index)) break;
            const auto first = pullUp(index);
            if (!first) continue;
            const long page = *pageOf(transport->request(*first));
            ++lists;
            counted = true;
            losePage(entry.name, index, page);
            reloadUnderPage(entry.name, index, page);
            searching += searchOverPage(entry.name, index) ? 1 : 0;
        }
        screens += counted ? 1 : 0;
        close();
    }
    std::cout << "Paged lists: " << screens << " gallery screens, " << lists << " lists paged, " << searching
              << " of them searched" << std::endl;
    EXPECT_GT(lists, 0);
}

}  // namespace paged_lists_test
}  // namespace frontend
