#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "gallery_reach.h"
#include "kit/foundation/json.h"
#include "kit/net/error.h"
#include "kit/testing/driver.h"
#include "kit/ui/label.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/search_bar.h"
#include "kit/ui/table_view.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "stand_in_gallery_fixture.h"

namespace frontend {
namespace paged_lists_test {
namespace {

using kit::testing::SentRequest;

// What the sweep must reach: the gallery screens whose list pages, and the
// message boxes where a row is deleted before the list pages. A screen the
// sweep pages or deletes on and the table leaves out fails too, so that the
// table stays what the sweep reaches.
const std::set<std::string>& kPagedLists = testing::pagedListScreens();
const std::set<std::string> kDeletedBeforePaging = {
    "SystemMessageViewController",
    "InBoxViewController",
    "OutBoxViewController",
    "BorrowimgQuestionsViewController",
};
// Pull-ups enough to reach the end of any demo list.
constexpr int kMostPullUps = 10;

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
// back after a reload, after a search, or after a row was deleted.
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

    // What each row shows, in order, as a user scrolling down the list reads
    // it: the texts of its cell. Two lists with as many rows tell apart by these.
    std::vector<std::string> rowTexts(const std::shared_ptr<kit::ScrollView>& list) {
        std::vector<std::string> result;
        const auto table = std::dynamic_pointer_cast<kit::TableView>(list);
        if (!table) return result;
        const kit::Point kept = table->contentOffset();
        const double lowest = std::max(0.0, table->contentSize().height - table->bounds().height());
        for (int section = 0; section < table->numberOfSections(); ++section) {
            for (int row = 0; row < table->numberOfRowsInSection(section); ++row) {
                const kit::Rect rect = table->rectForRowAtIndexPath({section, row});
                tapper.scroll(table, {kept.x, std::min(rect.minY(), lowest)});
                table->layoutIfNeeded();
                std::string texts;
                if (const auto cell = table->cellForRowAtIndexPath({section, row})) {
                    for (const auto& label : kit::testing::Driver(cell).findAll<kit::Label>()) {
                        texts += label->text() + "|";
                    }
                }
                result.push_back(texts);
            }
        }
        tapper.scroll(table, kept);
        return result;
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
        // A list that loads its next page as it scrolls to its end may ask for
        // one though its footer took no pull: the request decides.
        swept(tapper.loadMore(lists[index]));
        drain();
        return pageRequest(from);
    }

    // Answers the request as the server does now; the reply.
    kit::Json answerFromServer(std::size_t index) {
        const kit::HttpResult result = answer(transport->request(index));
        transport->answer(index, result);
        advance(1);
        return kit::Json::parse(result.response.body, nullptr, false);
    }
    // Whatever is still out, answered by the server, and what that sends in turn.
    void answerAllFromServer() {
        for (int round = 0; round < 5; ++round) {
            bool answered = false;
            for (std::size_t i = 0; i < transport->count(); ++i) {
                if (!transport->isPending(i)) continue;
                answerFromServer(i);
                answered = true;
            }
            if (!answered) return;
        }
    }

    // The screen opened afresh; false when it no longer shows list `index`.
    bool reopen(const std::string& name, std::size_t index) {
        close();
        return open(name) && index < pagedLists().size();
    }

    void skip(const std::string& where, const std::string& why) { skipped.push_back(where + ": " + why); }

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

    // (c): a pull-down while a pull-up is out, and a pull-up after the new
    // page 1, so that the late page comes while the new list waits for a page
    // of the same number. The late page gets the new page 1's reply (as many
    // rows as a page of the list, but another page's): the list shows none of
    // it, and then the page it waits for. The next pull-up asks the page after.
    void pageOfAnOlderList(const std::string& name, std::size_t index, long page, bool pageAddsRows) {
        const std::string where = name + " list " + std::to_string(index);
        ASSERT_TRUE(reopen(name, index)) << where;
        const auto late = pullUp(index);
        ASSERT_TRUE(late) << where;
        const auto list = pagedLists()[index];
        const std::size_t from = transport->count();
        // No pull-down, or something that keeps touches off the list while a page loads.
        if (!kit::RefreshHeader::of(*list) || !tapper.pullToRefresh(list)) {
            skip(where, "no pull-down while a page is out, so no older list (" + tapper.lastRefusal() + ")");
            return;
        }
        const auto reload = pageRequest(from);
        ASSERT_TRUE(reload) << where << ": the pull-down asked nothing";
        const kit::HttpResult firstPage = answer(transport->request(*reload));
        transport->answer(*reload, firstPage);
        advance(1);
        // Reading the rows scrolls down the list, which may load the next page by itself.
        const std::size_t beforeReading = transport->count();
        const auto shown = rowTexts(list);
        auto next = pullUp(index);
        if (!next) next = pageRequest(beforeReading);
        if (!next) {
            skip(where, "no pull-up while the older page is out; only the late page checked");
        } else {
            EXPECT_EQ(pageOf(transport->request(*next)), page) << where << ": the page after the reload";
        }
        transport->answer(*late, firstPage);
        advance(1);
        EXPECT_EQ(rowTexts(list), shown) << where << ": a page asked before the reload was shown after it";
        if (!next) return;
        answerFromServer(*next);
        if (pageAddsRows) {
            EXPECT_GT(rowsOf(*list), static_cast<int>(shown.size()))
                << where << ": the page the new list waited for was not shown";
        }
        const auto after = pullUp(index);
        if (after) {
            EXPECT_EQ(pageOf(transport->request(*after)), page + 1)
                << where << ": the page after the new list's";
        }
    }

    // (d): a search while a plain page is out, and a pull-up of the results;
    // the plain page, of another query, comes while the results wait for a
    // page of the same number: it stays out of them. Answers whether the
    // screen searches.
    [[nodiscard]] bool pageOfAnotherQuery(const std::string& name, std::size_t index) {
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
        if (index >= searched.size()) {
            skip(where, "the search results show no paged list");
            return true;
        }
        const std::size_t beforeReading = transport->count();
        const auto shown = rowTexts(searched[index]);
        if (!pullUp(index) && !pageRequest(beforeReading)) {
            skip(where, "the search results have one page; only the late plain page checked");
        }
        answerFromServer(*plain);
        EXPECT_EQ(rowTexts(searched[index]), shown)
            << where << ": a plain page was added to the search results";
        return true;
    }

    // Deletes the list's first row as a user does: a swipe where the list
    // offers one, else its edit mode, the row chosen and the edit bar's
    // delete, confirmed. Answers whether a delete went out.
    [[nodiscard]] bool deleteFirstRow(const std::shared_ptr<kit::ScrollView>& list) {
        const auto table = std::dynamic_pointer_cast<kit::TableView>(list);
        if (!table) return false;
        const std::size_t from = transport->count();
        if (tapper.swipeRow(table, 0)) {
            EXPECT_TRUE(tapper.confirmDelete(table)) << tapper.lastRefusal();
        } else {
            const auto shown = screen();
            const auto navigation = shown ? shown->navigationController() : nullptr;
            const auto edit =
                navigation ? kit::testing::Driver(navigation->navigationBar()).findButton("编辑") : nullptr;
            if (!edit) return false;
            EXPECT_TRUE(tapper.tap(edit)) << tapper.lastRefusal();
            advance(1);
            EXPECT_TRUE(tapper.tapRow(table, 0)) << tapper.lastRefusal();
            const auto remove = kit::testing::Driver(shown->view()).findByImage("delete_img_selete");
            if (!remove) return false;
            EXPECT_TRUE(tapper.tap(remove)) << tapper.lastRefusal();
            if (tapper.topAlert()) {
                EXPECT_TRUE(tapper.tapAlertButton("确定"));
            }
        }
        drain();
        return transport->count() > from;
    }

    // (e): the first row deleted, then the list paged to its end: it shows as
    // many rows as the server holds, none skipped where the rows after the
    // deleted one moved up. Answers whether a delete was checked so.
    bool deleteThenPage(const std::string& name, std::size_t index) {
        const std::string where = name + " list " + std::to_string(index);
        EXPECT_TRUE(reopen(name, index)) << where;
        if (index >= pagedLists().size()) return false;
        if (!deleteFirstRow(pagedLists()[index])) return false;
        answerAllFromServer();
        std::optional<long long> held;
        for (int pulls = 0; pulls < kMostPullUps; ++pulls) {
            const auto lists = pagedLists();
            if (index >= lists.size()) break;
            const int before = rowsOf(*lists[index]);
            const auto sent = pullUp(index);
            if (!sent) break;
            const kit::Json reply = answerFromServer(*sent);
            if (reply.is_object() && reply.contains("totalNum")) {
                const auto& total = reply["totalNum"];
                if (total.is_number_integer()) held = total.get<long long>();
            }
            if (rowsOf(*lists[index]) == before) break;
        }
        const auto lists = pagedLists();
        if (!held || index >= lists.size()) {
            skip(where, "deletes, but no count of the server's rows to check the list against");
            return false;
        }
        EXPECT_EQ(rowsOf(*lists[index]), *held)
            << where << ": after a row was deleted, paging to the end skipped rows of the server's";
        return true;
    }

    std::vector<std::string> skipped;
};

TEST_F(PagedListsTest, EveryPagedListAsksAgainForAPageItLostDropsAPageOfAnotherListAndSkipsNoRow) {
    int lists = 0;
    int searching = 0;
    std::set<std::string> paged;
    std::set<std::string> deleted;
    for (const auto& entry : gallery.entries()) {
        if (!open(entry.name)) {
            close();
            continue;
        }
        const std::size_t count = pagedLists().size();
        for (std::size_t index = 0; index < count; ++index) {
            // The page a first pull-up asks for; nothing when the list has one page only.
            if (index > 0 && !reopen(entry.name, index)) break;
            const int rows = rowsOf(*pagedLists()[index]);
            const auto first = pullUp(index);
            if (!first) {
                skip(entry.name + " list " + std::to_string(index),
                     "one page only (" + tapper.lastRefusal() + ")");
                continue;
            }
            const long page = *pageOf(transport->request(*first));
            answerFromServer(*first);
            const auto shown = pagedLists();
            const bool pageAddsRows = index < shown.size() && rowsOf(*shown[index]) > rows;
            ++lists;
            paged.insert(entry.name);
            losePage(entry.name, index, page);
            pageOfAnOlderList(entry.name, index, page, pageAddsRows);
            searching += pageOfAnotherQuery(entry.name, index) ? 1 : 0;
            if (deleteThenPage(entry.name, index)) deleted.insert(entry.name);
        }
        close();
    }
    const auto held = [](const std::set<std::string>& table, const std::set<std::string>& reached,
                         const char* what) {
        for (const auto& name : table) {
            EXPECT_TRUE(reached.count(name)) << name << ": the sweep must reach it, and " << what << " none";
        }
        for (const auto& name : reached) {
            EXPECT_TRUE(table.count(name))
                << name << ": the sweep " << what << " one, which the table leaves out";
        }
        return std::count_if(table.begin(), table.end(),
                             [&](const auto& name) { return reached.count(name) > 0; });
    };
    const auto pagedOfTable = held(kPagedLists, paged, "paged");
    const auto deletedOfTable = held(kDeletedBeforePaging, deleted, "deleted a row and paged");
    std::cout << "Paged lists: lists paged on " << pagedOfTable << " of the " << kPagedLists.size()
              << " screens that must page (" << lists << " lists), " << searching << " of them searched, "
              << "a row deleted before paging on " << deletedOfTable << " of the "
              << kDeletedBeforePaging.size() << std::endl;
    for (const auto& each : skipped) std::cout << "  skipped " << each << std::endl;
}

}  // namespace
}  // namespace paged_lists_test
}  // namespace frontend
