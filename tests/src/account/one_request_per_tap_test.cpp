#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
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
#include "app/app_delegate.h"
#include "app/base_navigation_vc.h"
#include "kit/testing/driver.h"
#include "kit/testing/image_picker_tester.h"
#include "kit/ui/action_sheet.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/view.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/image_loader.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace one_request_per_tap_test {

using Json = kit::Json;
using Sent = kit::testing::SentRequest;

constexpr const char* kServiceReply = "text/plain";
constexpr const char* kUploadReply = "text/html";

Json list(const std::vector<Json>& rows) {
    return {{"error", "-1"}, {"msg", ""}, {"list", rows}};
}

const Json kAccepted = {{"error", "-1"}, {"msg", "操作成功"}};
const Json kRefused = {{"error", "-8"}, {"msg", "请稍后再试"}};

std::function<bool(const Sent&)> operation(const char* code) {
    return [code](const Sent& sent) { return sent.parameter("OPT") == code; };
}

// A screen as the client opens it, and the one action of it that must send
// one request per tap.
struct Action {
    const char* name;
    // Opens the screen, answers what it loads and fills its form.
    std::function<void()> open;
    // One go of the user at the action, through the sheet, picker or alert it
    // raises; a step the screen does not offer ends the go.
    std::function<void()> act;
    std::function<bool(const Sent&)> sends;
    const char* contentType = kServiceReply;
    Json accepted = kAccepted;
    Json refused = kRefused;
    // From an accepted reply until the screen has gone; none: it stays.
    std::optional<double> leavesAfter = std::nullopt;
};

// The demo lender logged in, each screen in a window of its own.
class OneRequestPerTapTest : public testing::NetTestCase {
  protected:
    ~OneRequestPerTapTest() override { reset(); }

    void reset() {
        // The last screen's keyboard goes with it.
        if (auto focus = kit::View::currentFirstResponder()) focus->resignFirstResponder();
        transport->abandonPending();
        kit::AlertView::reset();
        kit::ActionSheet::reset();
        kit::Banner::shared()->dismiss();
        kit::ImageLoader::reset();
        kit::Application::shared().reset();
    }
    // A new window, its root presenting or holding what opens.
    void begin() {
        reset();
        auto user = kit::make<UserInfo>();
        user->userId = "10086";
        user->userName = "demo";
        app = std::make_shared<AppDelegate>();
        app->userInfo = user;
        kit::Application::shared().setDelegate(app);
        window = kit::make<kit::Window>();
        app->setWindow(window);
        opener = kit::make<kit::ViewController>();
        window->setRootViewController(opener);
        window->makeKeyAndVisible();
        first = transport->count();
    }
    void present(const std::shared_ptr<kit::ViewController>& screen) {
        opener->presentViewController(kit::make<BaseNavigationVC>(screen), false);
        drain();
    }
    // Answers every load still out by its operation.
    void answerLoads(const std::map<std::string, Json>& replies) {
        for (std::size_t index = first; index < transport->count(); ++index) {
            const auto code = transport->request(index).parameter("OPT");
            if (!transport->isPending(index) || !code || !replies.contains(*code)) continue;
            transport->respond(index, 200, kServiceReply, replies.at(*code).dump());
        }
        drain();
    }
    std::size_t countSent(const Action& action) const {
        std::size_t count = 0;
        for (std::size_t index = first; index < transport->count(); ++index) {
            if (action.sends(transport->request(index))) ++count;
        }
        return count;
    }
    void answerAction(const Action& action, const Json& reply) {
        for (std::size_t index = transport->count(); index-- > first;) {
            if (!action.sends(transport->request(index)) || !transport->isPending(index)) continue;
            transport->respond(index, 200, action.contentType, reply.dump());
            drain();
            return;
        }
        ADD_FAILURE() << action.name << ": no request of the action is out";
    }
    bool swipeAway(const std::shared_ptr<kit::TableView>& table) {
        return driver.swipeRow(table, 0, 0) && driver.confirmDelete(table);
    }

    // ---- The screens

    void openProfile() {
        profile = kit::make<AccountInfoViewController>();
        // As the loan pages and the shortcuts show it.
        opener->presentViewController(kit::make<kit::NavigationController>(profile), false);
        drain();
        answerLoads({{"3", {{"error", "-1"}, {"msg", ""}, {"familyAddress", "北京市朝阳区建国路88号"}}}});
        profile->accountTableView->layoutIfNeeded();
    }
    void pickAvatar() {
        auto header = std::dynamic_pointer_cast<UserFirstCell>(
            profile->accountTableView->cellForRowAtIndexPath({0, 0}));
        if (!header || !driver.tap(header->headImageV)) return;
        if (!driver.tapActionSheetButton("我的相册")) return;
        advance(1);
        const auto picture = kit::Image::withBitmap({2, 2, std::vector<std::uint8_t>(16, 200)});
        if (!kit::testing::ImagePickerTester::pick(picture, kit::Rect(0, 0, 2, 2))) return;
        advance(AccountInfoViewController::kUploadDelay);
    }
    void openVip() {
        vip = kit::make<JoinVipViewController>();
        present(vip);
        answerLoads({{"151",
                      {{"error", "-1"},
                       {"vipFee", 30},
                       {"vipMinTimeLength", 1},
                       {"vipMinTimeType", 2},
                       {"vipTimeType", 2}}}});
        ASSERT_TRUE(driver.type(vip->openTime, "2"));
        ASSERT_TRUE(driver.tick(vip->agreeProtocol));
    }
    void openJoinBlackList() {
        // Pushed by the receivables list, itself above the root.
        auto navigation = kit::make<BaseNavigationVC>(kit::make<kit::ViewController>());
        window->setRootViewController(navigation);
        navigation->pushViewController(kit::make<kit::ViewController>(), false);
        joinBlackList = kit::make<JoinBlackListViewController>();
        joinBlackList->bidId = 2003;
        joinBlackList->bidName = "wang_fang";
        navigation->pushViewController(joinBlackList, false);
        drain();
        ASSERT_TRUE(driver.type(joinBlackList->reasonTextView, "借款人失联"));
    }
    void confirmJoinBlackList() {
        // The keyboard lies over the button: the return key ends the reason first.
        if (joinBlackList->reasonTextView->isFirstResponder())
            driver.type(joinBlackList->reasonTextView, "\n");
        driver.tapButton("确认");
    }
    void openFavourites() {
        favourites = kit::make<MyCollectionViewController>();
        present(favourites);
        answerLoads(
            {{"66", list({{{"id", 1}, {"title", "周转借款"}, {"bid_id", 2001}}})},
             {"65", list({{{"id", 801}, {"invest_transfer_id", 601}, {"transfer_title", "债权1"}}})}});
    }

    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<kit::ViewController> opener;
    std::size_t first = 0;
    kit::testing::Driver driver;

    std::shared_ptr<AccountInfoViewController> profile;
    std::shared_ptr<JoinVipViewController> vip;
    std::shared_ptr<JoinBlackListViewController> joinBlackList;
    std::shared_ptr<AttentionUserViewController> followed;
    std::shared_ptr<BlackListViewController> blackList;
    std::shared_ptr<MyCollectionViewController> favourites;
};

// Two taps before any answer send one request; a refused one lets the next
// tap send again; an accepted one on a screen that then leaves lets nothing
// more go in the moments before it has gone.
TEST_F(OneRequestPerTapTest, EachActionSendsOneRequestUntilItIsAnswered) {
    const std::vector<Action> actions{
        {.name = "profile save",
         .open = [this] { openProfile(); },
         .act = [this] { driver.tapButton("保存"); },
         .sends = operation("24"),
         // It closes at once, its closing under way.
         .leavesAfter = 0},
        {.name = "avatar upload",
         .open = [this] { openProfile(); },
         .act = [this] { pickAvatar(); },
         .sends = [](const Sent& sent) { return sent.path == "/app/uploadUserPhoto"; },
         .contentType = kUploadReply,
         .accepted = {{"error", -1}, {"msg", "上传成功"}, {"filename", "/uploads/a.jpg"}},
         .refused = {{"error", 3}, {"msg", "只支持JPEG图片"}},
         .leavesAfter = AccountInfoViewController::kCloseDelay},
        {.name = "VIP application",
         .open = [this] { openVip(); },
         .act = [this] { driver.tap(vip->confirmationBtn); },
         .sends = operation("26"),
         .leavesAfter = JoinVipViewController::kCloseDelay},
        {.name = "joining the black list",
         .open = [this] { openJoinBlackList(); },
         .act = [this] { confirmJoinBlackList(); },
         .sends = operation("70"),
         .leavesAfter = JoinBlackListViewController::kPopDelay},
        {.name = "stopping a follow",
         .open =
             [this] {
                 followed = kit::make<AttentionUserViewController>();
                 present(followed);
                 answerLoads({{"67", list({{{"attention_user_id", 500},
                                            {"attention_user_name", "用户0"},
                                            {"id", 3000}}})}});
             },
         .act = [this] { swipeAway(followed->tableView); },
         .sends = operation("150")},
        {.name = "leaving the black list",
         .open =
             [this] {
                 blackList = kit::make<BlackListViewController>();
                 present(blackList);
                 answerLoads({{"68", list({{{"id", 701}, {"blacklist_name", "张三"}, {"bid_id", 2009}}})}});
             },
         .act = [this] { swipeAway(blackList->listView); },
         .sends = operation("152")},
        {.name = "removing a collected bid",
         .open = [this] { openFavourites(); },
         .act = [this] { swipeAway(favourites->collectionBorrowsView->tableView); },
         .sends = operation("153")},
        {.name = "removing a collected transfer",
         .open =
             [this] {
                 openFavourites();
                 ASSERT_TRUE(driver.tap(favourites->obligationsButton));
                 advance(MyCollectionViewController::kSwapDuration);
             },
         .act = [this] { swipeAway(favourites->collectionObligationsView->tableView); },
         .sends = operation("154")},
    };
    for (const Action& action : actions) {
        SCOPED_TRACE(action.name);
        begin();
        action.open();
        action.act();
        if (countSent(action) != 1u) {
            ADD_FAILURE() << "the first tap sent " << countSent(action) << "; " << driver.lastRefusal();
            continue;
        }
        action.act();
        EXPECT_EQ(countSent(action), 1u) << "a second tap while the first is out";

        answerAction(action, action.refused);
        std::size_t before = countSent(action);
        action.act();
        EXPECT_EQ(countSent(action), before + 1) << "a tap after a refusal";

        if (!action.leavesAfter) continue;
        answerAction(action, action.accepted);
        advance(*action.leavesAfter / 2);
        before = countSent(action);
        action.act();
        EXPECT_EQ(countSent(action), before) << "a tap while the screen is leaving";
    }
}

}  // namespace one_request_per_tap_test
}  // namespace mw
