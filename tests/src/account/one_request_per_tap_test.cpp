#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "account/account_info_view_controller.h"
#include "account/attention_user_view_controller.h"
#include "account/black_list_view_controller.h"
#include "account/join_black_list_view_controller.h"
#include "account/join_vip_view_controller.h"
#include "account/my_collection_borrows_view_controller.h"
#include "account/my_collection_obligations_view_controller.h"
#include "account/my_collection_view_controller.h"
#include "account/user_first_cell.h"
#include "kit/testing/image_picker_tester.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/widgets/image_loader.h"
#include "src/common/one_request_per_tap_fixture.h"

namespace mw {
namespace one_request_per_tap_test {
namespace {

using Json = kit::Json;

Json list(const std::vector<Json>& rows) {
    return {{"error", "-1"}, {"msg", ""}, {"list", rows}};
}

// The demo lender logged in, each screen in a window of its own.
class OneRequestPerTapTest : public testing::OneRequestPerTapFixture<OneRequestPerTapTest> {
  public:
    OneRequestPerTapTest() { refusedReply = {{"error", "-8"}, {"msg", "请稍后再试"}}; }

    // A new delegate and no pictures of the screen before.
    void resetRow() override {
        kit::ImageLoader::reset();
        kit::Application::shared().reset();
        logIn();
    }
    [[nodiscard]] bool swipeAway(const std::shared_ptr<kit::TableView>& table) {
        return driver.swipeRow(table, 0, 0) && driver.confirmDelete(table);
    }

    // ---- The screens

    static std::shared_ptr<kit::ViewController> makeProfile() {
        return kit::make<AccountInfoViewController>();
    }
    static std::vector<std::pair<std::string, Json>> profileLoads() {
        return {{"3", {{"error", "-1"}, {"msg", ""}, {"familyAddress", "北京市朝阳区建国路88号"}}}};
    }
    void layOutProfile() { screenAs<AccountInfoViewController>()->accountTableView->layoutIfNeeded(); }
    bool pickAvatar() {
        auto header = std::dynamic_pointer_cast<UserFirstCell>(
            screenAs<AccountInfoViewController>()->accountTableView->cellForRowAtIndexPath({0, 0}));
        if (!header || !driver.tap(header->headImageV)) return false;
        if (!driver.tapActionSheetButton("我的相册")) return false;
        advance(1);
        const auto picture = kit::Image::withBitmap({2, 2, std::vector<std::uint8_t>(16, 200)});
        if (!kit::testing::ImagePickerTester::pick(picture, kit::Rect(0, 0, 2, 2))) return false;
        advance(AccountInfoViewController::kUploadDelay);
        return true;
    }
    void fillVip() {
        auto vip = screenAs<JoinVipViewController>();
        ASSERT_TRUE(driver.type(vip->openTime, "2"));
        ASSERT_TRUE(driver.tick(vip->agreeProtocol));
    }
    bool confirmJoinBlackList() {
        // The keyboard lies over the button: the return key ends the reason first.
        auto joinBlackList = screenAs<JoinBlackListViewController>();
        if (joinBlackList->reasonTextView->isFirstResponder() &&
            !driver.pressReturn(joinBlackList->reasonTextView))
            return false;
        return driver.tapButton("确认");
    }
    static std::vector<std::pair<std::string, Json>> favouritesLoads() {
        return {{"66", list({{{"id", 1}, {"title", "周转借款"}, {"bid_id", 2001}}})},
                {"65", list({{{"id", 801}, {"invest_transfer_id", 601}, {"transfer_title", "债权1"}}})}};
    }
    std::shared_ptr<MyCollectionViewController> favourites() const {
        return screenAs<MyCollectionViewController>();
    }
};

using testing::Shown;

const OneRequestPerTapTest::Screen kScreens[] = {
    // As the loan pages and the shortcuts show it; it closes at once, its
    // closing under way.
    {.name = "profile save",
     .make = OneRequestPerTapTest::makeProfile,
     .shown = Shown::Presented,
     .loads = OneRequestPerTapTest::profileLoads(),
     .fill = [](auto& t) { t.layOutProfile(); },
     .tap = [](auto& t) { return t.driver.tapButton("保存"); },
     .operations = {"24"},
     .leavesAfter = 0,
     .readsBack = {"3"}},
    // The profile does not carry the avatar: after a lost upload it works
    // again on the screen opened anew. A lost application or entry is the
    // ledger of changes' to answer.
    {.name = "avatar upload",
     .make = OneRequestPerTapTest::makeProfile,
     .shown = Shown::Presented,
     .loads = OneRequestPerTapTest::profileLoads(),
     .fill = [](auto& t) { t.layOutProfile(); },
     .tap = [](auto& t) { return t.pickAvatar(); },
     .sends = [](const kit::testing::SentRequest& sent) { return sent.path == "/app/uploadUserPhoto"; },
     .replyType = "text/html",
     .refused = Json{{"error", 3}, {"msg", "只支持JPEG图片"}},
     .accepted = Json{{"error", -1}, {"msg", "上传成功"}, {"filename", "/uploads/a.jpg"}},
     .leavesAfter = AccountInfoViewController::kCloseDelay},
    {.name = "VIP application",
     .make = [] { return kit::make<JoinVipViewController>(); },
     .shown = Shown::PresentedInAppContainer,
     .loads = {{"151",
                {{"error", "-1"},
                 {"vipFee", 30},
                 {"vipMinTimeLength", 1},
                 {"vipMinTimeType", 2},
                 {"vipTimeType", 2}}}},
     .fill = [](auto& t) { t.fillVip(); },
     .tap =
         [](auto& t) { return t.driver.tap(t.template screenAs<JoinVipViewController>()->confirmationBtn); },
     .operations = {"26"},
     .leavesAfter = JoinVipViewController::kCloseDelay},
    // Pushed by the receivables list.
    {.name = "joining the black list",
     .make =
         [] {
             auto screen = kit::make<JoinBlackListViewController>();
             screen->bidId = 2003;
             screen->bidName = "wang_fang";
             return screen;
         },
     .shown = Shown::PushedOverOpener,
     .fill =
         [](auto& t) {
             auto screen = t.template screenAs<JoinBlackListViewController>();
             ASSERT_TRUE(t.driver.type(screen->reasonTextView, "借款人失联"));
         },
     .tap = [](auto& t) { return t.confirmJoinBlackList(); },
     .operations = {"70"},
     .leavesAfter = JoinBlackListViewController::kPopDelay},
    {.name = "stopping a follow",
     .make = [] { return kit::make<AttentionUserViewController>(); },
     .shown = Shown::PresentedInAppContainer,
     .loads = {{"67", list({{{"attention_user_id", 500}, {"attention_user_name", "用户0"}, {"id", 3000}}})}},
     .tap =
         [](auto& t) { return t.swipeAway(t.template screenAs<AttentionUserViewController>()->tableView); },
     .operations = {"150"},
     .readsBack = {"67"}},
    {.name = "leaving the black list",
     .make = [] { return kit::make<BlackListViewController>(); },
     .shown = Shown::PresentedInAppContainer,
     .loads = {{"68", list({{{"id", 701}, {"blacklist_name", "张三"}, {"bid_id", 2009}}})}},
     .tap = [](auto& t) { return t.swipeAway(t.template screenAs<BlackListViewController>()->listView); },
     .operations = {"152"},
     .readsBack = {"68"}},
    {.name = "removing a collected bid",
     .make = [] { return kit::make<MyCollectionViewController>(); },
     .shown = Shown::PresentedInAppContainer,
     .loads = OneRequestPerTapTest::favouritesLoads(),
     .tap = [](auto& t) { return t.swipeAway(t.favourites()->collectionBorrowsView->tableView); },
     .operations = {"153"},
     .readsBack = {"66"}},
    {.name = "removing a collected transfer",
     .make = [] { return kit::make<MyCollectionViewController>(); },
     .shown = Shown::PresentedInAppContainer,
     .loads = OneRequestPerTapTest::favouritesLoads(),
     .fill =
         [](auto& t) {
             ASSERT_TRUE(t.driver.tap(t.favourites()->obligationsButton));
             t.driver.advance(MyCollectionViewController::kSwapDuration);
         },
     .tap = [](auto& t) { return t.swipeAway(t.favourites()->collectionObligationsView->tableView); },
     .operations = {"154"},
     .readsBack = {"65"}},
};

// Two taps before any answer send one request; a refused one lets the next
// tap send again; an accepted one on a screen that then leaves lets nothing
// more go in the moments before it has gone.
TEST_F(OneRequestPerTapTest, EachActionSendsOneRequestUntilItIsAnswered) {
    for (const auto& screen : kScreens) expectOneRequestPerTap(screen, {.firstTapSendsOne = true});
}

// Its reply heard while covered counts. Timed out or cut off after the server
// acted, the person is told: a change that a repeat would make twice (money
// out, a publication, an application) waits for them to confirm a new send
// past the earlier one; one harmless when repeated goes again at once; an
// upload stays shut until the screen has read its state back, or is opened
// anew.
TEST_F(OneRequestPerTapTest, AfterALostReplyTheNextTapSaysWhyOrSendsAgain) {
    for (const auto& screen : kScreens) expectLostReplyKeepsTheActionShut(screen);
}

}  // namespace
}  // namespace one_request_per_tap_test
}  // namespace mw
