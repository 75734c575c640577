#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/base_navigation_vc.h"
#include "kit/testing/driver.h"
#include "kit/ui/action_sheet.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/view.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "messages/in_box_view_controller.h"
#include "messages/mail_view_controller.h"
#include "messages/send_message_view_controller.h"
#include "messages/sm_detail_view_controller.h"
#include "messages/write_mail_view_controller.h"
#include "src/common/text_entry.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace one_request_per_tap_test {

using Json = kit::Json;
using Sent = kit::testing::SentRequest;

const Json kAccepted = {{"error", "-1"}, {"msg", "操作成功"}};
const Json kRefused = {{"error", "-8"}, {"msg", "请稍后再试"}};

// A page of three letters.
Json letters() {
    Json rows = Json::array();
    for (int id : {9301, 9302, 9303}) {
        rows.push_back({{"id", id},
                        {"title", "回款咨询"},
                        {"read_status", "未读"},
                        {"time", {{"time", 1720051200000.0}}},
                        {"content", "下期回款预计月底到账。"}});
    }
    return {{"error", "-1"}, {"msg", ""}, {"totalNum", 3}, {"page", {{"page", rows}}}};
}

// A screen as the client opens it, and the one action of it that must send
// one request per tap.
struct Action {
    const char* name;
    // Opens the screen, answers what it loads and fills its form.
    std::function<void()> open;
    // One go of the user at the action, through the sheet or alert it
    // raises; a step the screen does not offer ends the go.
    std::function<void()> act;
    const char* operation;
    // From an accepted reply until the screen has gone; none: it stays.
    std::optional<double> leavesAfter = std::nullopt;
};

// The demo user logged in, each screen pushed onto a navigation container in
// a window of its own.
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
        kit::Application::shared().reset();
    }
    void begin() {
        reset();
        app = std::make_shared<AppDelegate>();
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "10086";
        kit::Application::shared().setDelegate(app);
        window = kit::make<kit::Window>();
        app->setWindow(window);
        navigation = kit::make<BaseNavigationVC>(kit::make<kit::ViewController>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        first = transport->count();
    }
    void push(const std::shared_ptr<kit::ViewController>& screen) {
        navigation->pushViewController(screen, false);
        drain();
    }
    void answerLast(const Json& reply) {
        transport->respondLast(200, "text/plain", reply.dump());
        drain();
    }
    std::size_t countSent(const Action& action) const {
        std::size_t count = 0;
        for (std::size_t index = first; index < transport->count(); ++index) {
            if (transport->request(index).parameter("OPT") == action.operation) ++count;
        }
        return count;
    }
    void answerAction(const Action& action, const Json& reply) {
        for (std::size_t index = transport->count(); index-- > first;) {
            if (transport->request(index).parameter("OPT") != action.operation ||
                !transport->isPending(index))
                continue;
            transport->respond(index, 200, "text/plain", reply.dump());
            drain();
            return;
        }
        ADD_FAILURE() << action.name << ": no request of the action is out";
    }

    // ---- The screens

    void openLetter() {
        letter = kit::make<SendMessageViewController>();
        letter->borrowName = "zhao_lei";
        push(letter);
        ASSERT_TRUE(testing::tapAndType(driver, letter->titleField, "你好"));
        ASSERT_TRUE(testing::tapAndType(driver, letter->contentView, "转让价格可以商量。"));
    }
    void openHubLetter() {
        auto hub = kit::make<MailViewController>();
        push(hub);
        ASSERT_TRUE(driver.tap(navigation->navigationBar()->rightItemViews().at(0)));
        advance(1);
        write = hub->writeMailView;
        ASSERT_TRUE(testing::tapAndType(driver, write->nameField, "chen_ming"));
        ASSERT_TRUE(testing::tapAndType(driver, write->titleField, "回款"));
        ASSERT_TRUE(testing::tapAndType(driver, write->contentView, "已收到，谢谢"));
    }
    void openBox(const std::shared_ptr<MessageListViewController>& shown) {
        box = shown;
        push(box);
        answerLast(letters());
    }
    // The inbox in edit mode, its first letter chosen.
    void chooseInboxLetter() {
        openBox(kit::make<InBoxViewController>());
        kit::testing::Driver bar(navigation->navigationBar());
        ASSERT_TRUE(bar.tapButton("编辑"));
        advance(MessageListViewController::kEditAnimation);
        ASSERT_TRUE(driver.tapRow(box->listView, 0));
    }
    void openMessage() {
        detail = kit::make<SMDetailViewController>();
        detail->setIndex(1);
        push(detail);
        answerLast({{"error", "-1"},
                    {"page", {{"title", "回款通知"}, {"time", {{"time", 1719901845000LL}}}, {"id", 57}}},
                    {"index", 1},
                    {"up", false},
                    {"down", true}});
    }

    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<BaseNavigationVC> navigation;
    std::size_t first = 0;
    kit::testing::Driver driver;

    std::shared_ptr<SendMessageViewController> letter;
    std::shared_ptr<WriteMailViewController> write;
    std::shared_ptr<MessageListViewController> box;
    std::shared_ptr<SMDetailViewController> detail;
};

// Two taps before any answer send one request; a refused one lets the next
// tap send again; an accepted one on a screen that then leaves lets nothing
// more go in the moments before it has gone.
TEST_F(OneRequestPerTapTest, EachActionSendsOneRequestUntilItIsAnswered) {
    const std::vector<Action> actions{
        {.name = "a letter to a named user",
         .open = [this] { openLetter(); },
         .act = [this] { driver.tap(letter->submitButton); },
         .operation = "80",
         .leavesAfter = SendMessageViewController::kPopDelay},
        {.name = "the mail hub's letter",
         .open = [this] { openHubLetter(); },
         .act = [this] { driver.tap(write->confirmButton); },
         .operation = "80"},
        {.name = "marking inbox letters unread",
         .open = [this] { chooseInboxLetter(); },
         .act =
             [this] {
                 if (driver.tap(box->markBtn)) driver.tapActionSheetButton("标记为未读");
             },
         .operation = "86"},
        {.name = "deleting the message shown",
         .open = [this] { openMessage(); },
         .act =
             [this] {
                 if (driver.tap(detail->deleteBtn)) driver.tapAlertButton("确定");
             },
         .operation = "82"},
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

        answerAction(action, kRefused);
        std::size_t before = countSent(action);
        action.act();
        EXPECT_EQ(countSent(action), before + 1) << "a tap after a refusal";

        if (!action.leavesAfter) continue;
        answerAction(action, kAccepted);
        advance(*action.leavesAfter / 2);
        before = countSent(action);
        action.act();
        EXPECT_EQ(countSent(action), before) << "a tap while the screen is leaving";
    }
}

}  // namespace one_request_per_tap_test
}  // namespace mw
