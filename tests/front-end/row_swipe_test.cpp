#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "account/my_collection_view_controller.h"
#include "input_router.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/json.h"
#include "kit/net/parameters.h"
#include "kit/testing/driver.h"
#include "kit/ui/button.h"
#include "kit/ui/table_view.h"
#include "net/corvane_general_rest_gateway.h"
#include "screen/two_tab_container_controller.h"
#include "stand_in_gallery_fixture.h"

namespace frontend {
namespace row_swipe_test {
namespace {

constexpr const char* kDemoId = "10086";

// Every list a row of which is deleted by a swipe, reached as the browser
// reaches it: the page's drag and clicks, through the input router to the
// touch screen, answered by the stand-in server.
class RowSwipeTest : public testing::StandInGalleryTest {
  public:
    // For the cases' steps.
    using StandInGalleryTest::advance;
    using StandInGalleryTest::answering;
    using StandInGalleryTest::screen;

    // One of the browser's touches; answers whether something took it.
    bool touch(const kit::Json& event) {
        auto parsed = InputEvent::parse(event.dump());
        if (!std::holds_alternative<InputEvent>(parsed)) return false;
        const kit::Json result = router.apply(std::get<InputEvent>(parsed));
        drain();
        return result.value("handled", false);
    }
    bool drag(const kit::Point& from, const kit::Point& to, const kit::Point& velocity) {
        return touch({{"kind", "drag"},
                      {"from", kit::Json::array({from.x, from.y})},
                      {"to", kit::Json::array({to.x, to.y})},
                      {"velocity", kit::Json::array({velocity.x, velocity.y})}});
    }
    bool tapAt(const kit::Point& point) { return touch({{"kind", "tap"}, {"x", point.x}, {"y", point.y}}); }

    // The first table of the screen that shows rows, and the first row it shows.
    std::shared_ptr<kit::TableView> firstTable() const {
        const auto shown = screen();
        if (!shown) return nullptr;
        for (const auto& table : kit::testing::Driver(shown->view()).findAll<kit::TableView>()) {
            if (!table->isVisibleInTree()) continue;
            for (int section = 0; section < table->numberOfSections(); ++section) {
                if (table->numberOfRowsInSection(section) > 0) return table;
            }
        }
        return nullptr;
    }
    static std::shared_ptr<kit::TableViewCell> firstCell(kit::TableView& table) {
        for (int section = 0; section < table.numberOfSections(); ++section) {
            if (table.numberOfRowsInSection(section) > 0) return table.cellForRowAtIndexPath({section, 0});
        }
        return nullptr;
    }
    static kit::Rect onScreen(const kit::View& view) { return view.convertRect(view.bounds(), nullptr); }

    // What the stand-in server answers operation `code` for the demo lender.
    kit::Json ask(const std::string& code, kit::Parameters parameters) {
        parameters["OPT"] = code;
        parameters["body"] = "";
        const auto address = mw::CorvaneGeneralRestGateway::buildUrl(
            "app/services", kit::Bundle::main().setting("signingKey"), parameters);
        if (!address) return {};
        return kit::Json::parse(server.answerService(address->substr(address->find('?') + 1)).dump());
    }

    InputRouter router{gallery};
};

// The ids of the records of a list the server keeps, as the screen lists them.
std::vector<std::string> idsIn(const kit::Json& records, const std::string& key) {
    std::vector<std::string> ids;
    if (!records.is_array()) return ids;
    for (const auto& record : records) {
        const kit::Json& id = record.value(key, kit::Json());
        ids.push_back(id.is_string() ? id.get<std::string>() : id.dump());
    }
    return ids;
}

struct Case {
    const char* screen;
    // What a person does first on the screen (another tab); may be empty.
    std::function<bool(RowSwipeTest&)> prepare;
    // The records the server holds for the list; empty for a list that
    // offers no delete, where nothing may change.
    std::function<std::vector<std::string>(RowSwipeTest&)> records;
};

TEST_F(RowSwipeTest, ADragAcrossTheFirstRowDeletesItsRecordOnTheServer) {
    const auto list = [](const char* code, const char* key, const char* idName = "id") {
        return [=](RowSwipeTest& t) { return idsIn(t.ask(code, {{idName, kDemoId}})["list"], key); };
    };
    const std::vector<Case> cases = {
        {"BankCardManageViewController",
         {},
         [](RowSwipeTest& t) {
             const kit::Json cards = t.ask("98", {{"id", kDemoId}});
             return cards.contains("userBanks") ? idsIn(kit::Json::array({cards["userBanks"]}), "card_id")
                                                : std::vector<std::string>{};
         }},
        {"AttentionUserViewController", {}, list("67", "id")},
        {"BlackListViewController", {}, list("68", "id")},
        {"MyCollectionBorrowsViewController", {}, list("66", "id")},
        {"MyCollectionViewController",
         [](RowSwipeTest& t) {
             const auto favourites = std::dynamic_pointer_cast<mw::MyCollectionViewController>(t.screen());
             if (!favourites) return false;
             t.answering = true;
             const bool tapped = t.tapAt(RowSwipeTest::centreOf(*favourites->obligationsButton));
             t.advance(mw::TwoTabContainerController::kSwapDuration + 0.5);
             t.answering = false;
             return tapped;
         },
         list("65", "id")},
        {"SystemMessageViewController",
         {},
         [](RowSwipeTest& t) {
             return idsIn(t.ask("81", {{"id", kDemoId}, {"currPage", "1"}})["page"]["page"], "id");
         }},
        // The letter boxes offer no swipe deletion: the row would only leave
        // the list and come back with the next load.
        {"InBoxViewController", {}, {}},
        {"OutBoxViewController", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        ASSERT_TRUE(open(c.screen));
        if (c.prepare) {
            ASSERT_TRUE(c.prepare(*this));
        }
        const auto table = firstTable();
        ASSERT_TRUE(table) << "no rows show";
        const auto cell = firstCell(*table);
        ASSERT_TRUE(cell);
        const kit::Rect row = onScreen(*cell);
        const double y = row.midY();
        const kit::Point start{row.minX() + row.width() * 0.75, y};
        const std::vector<std::string> before = c.records ? c.records(*this) : std::vector<std::string>{};
        ASSERT_TRUE(!c.records || !before.empty()) << "the server lists nothing";

        // A slow drag, then a tap beside the button, then a short flick.
        drag(start, {start.x - 120, y}, {});
        if (!c.records) {
            EXPECT_EQ(table->deleteConfirmationButton(), nullptr);
            close();
            continue;
        }
        ASSERT_TRUE(table->deleteConfirmationButton()) << "a slow drag shows no delete button";
        EXPECT_EQ(table->deleteConfirmationButton()->superview(), cell);
        EXPECT_TRUE(tapAt({row.minX() + 20, y}));
        EXPECT_EQ(table->deleteConfirmationButton(), nullptr) << "a tap beside it leaves the button";
        drag(start, {start.x - 12, y}, {-700, 0});
        const auto button = table->deleteConfirmationButton();
        ASSERT_TRUE(button) << "a flick shows no delete button";
        EXPECT_EQ(button->superview(), cell);
        // The system's word on the phone running the Chinese application,
        // as the message boxes name theirs.
        EXPECT_EQ(button->currentTitle(), "删除");

        answering = true;
        EXPECT_TRUE(tapAt(centreOf(*button)));
        advance(1);
        answering = false;
        // The first record goes, and no other (a paged list moves the next page's first up).
        const std::vector<std::string> after = c.records(*this);
        EXPECT_EQ(std::count(after.begin(), after.end(), before.front()), 0)
            << "the server still holds " << before.front();
        for (auto kept = before.begin() + 1; kept != before.end(); ++kept)
            EXPECT_EQ(std::count(after.begin(), after.end(), *kept), 1) << "the server lost " << *kept;
        close();
    }
}

}  // namespace
}  // namespace row_swipe_test
}  // namespace frontend
