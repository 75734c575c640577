/*
 * Drives the letter-writing screens and the mail hub through simulated taps and typing, and checks
 * both what is shown and what goes out over a fake transport. A test opens a screen on a
 * navigation container, acts on it, drains queued work, compares the last request, then answers or
 * fails that request by hand and checks the banner, the form and the top screen. Because replies
 * are supplied by hand, the state while a request is in flight can be examined too. The hub tests
 * reuse the compose fixture, so they share its signed-in user, window and transport.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "kit/foundation/text.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "messages/borrowimg_questions_view_controller.h"
#include "messages/in_box_view_controller.h"
#include "messages/mail_view_controller.h"
#include "messages/out_box_view_controller.h"
#include "messages/send_message_view_controller.h"
#include "messages/system_message_view_controller.h"
#include "messages/write_mail_view_controller.h"
#include "screen/base_navigation_vc.h"
#include "screen/main_screen.h"
#include "screen/re_login.h"
#include "src/common/text_entry.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace compose_and_hub_test {
namespace {

using Json = kit::Json;
using Params = std::map<std::string, std::string>;

// Puts a signed-in user and a key window around a navigation container whose root is a bare
// controller. Tests push the screen they need and can recognise a return by finding `opener` on
// top again.
class ComposeTest : public testing::NetTestCase {
  protected:
    ComposeTest() {
        // The member initialisers have already run here, so app, window and navigation exist. The
        // shared application is emptied before it receives this test's delegate, so nothing set by
        // an earlier test carries over.
        kit::Application::shared().reset();
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "10086";
        kit::Application::shared().setDelegate(app);
        app->setWindow(window);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    ~ComposeTest() override {
        // Requests a test left unanswered are dropped before the shared banner, alert and
        // application state is cleared.
        transport->abandonPending();
        kit::Banner::shared()->dismiss();
        kit::AlertView::reset();
        kit::Application::shared().reset();
    }

    // The name and id are set before the push, so the screen already has its addressee when its
    // view loads. The push is not animated, and the drain lets queued work finish before the
    // caller touches the form.
    std::shared_ptr<SendMessageViewController> openLetter(const std::string& name) {
        auto letter = kit::make<SendMessageViewController>();
        letter->borrowName = name;
        letter->borrowerid = "3301";
        navigation->pushViewController(letter, false);
        drain();
        return letter;
    }
    // Leaves out `_t` and `_s`, so a test can compare the whole remaining parameter map and notice
    // an extra key as well as a missing one.
    Params lastSent() const {
        Params params;
        for (const auto& [key, value] : transport->last().query) {
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }
    // Answers the newest request only, with status 200 even for a refusal; acceptance or refusal
    // is carried by `error` in the body.
    void answer(const Json& reply) {
        transport->respondLast(200, "text/plain", reply.dump());
        drain();
    }
    // Gives "" when no banner is visible, so comparing with "" means that nothing was announced.
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    // Built from `opener`, which must therefore stay declared above it, since members are
    // initialised in declaration order.
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(opener);
    kit::testing::Driver driver;
};

TEST_F(ComposeTest, TheAddresseeShowsOnlyItsFirstCharacter) {
    // The cut is by character, not by byte: 李 takes three bytes in UTF-8 and the emoji four, and
    // both must survive whole. An empty name leaves just the asterisks.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"chen_ming", "发给: c***"}, {"李明华", "发给: 李***"}, {"", "发给: ***"}, {"😀abc", "发给: 😀***"}};
    for (const auto& [name, line] : cases)
        EXPECT_EQ(SendMessageViewController::addresseeLine(name), line) << name;
    auto letter = openLetter("zhao_lei");
    EXPECT_EQ(letter->titleLabel1->text(), "发给: z***");
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "发送站内信");
}

TEST_F(ComposeTest, TheTextStopsAt150CharactersButTakesABackspaceAndAWholePaste) {
    auto letter = openLetter("zhao_lei");
    // One short of the limit, so the next paste starts below it and is accepted although it ends
    // at 149 + 3 = 152.
    ASSERT_TRUE(driver.paste(letter->contentView, std::string(149, 'a')));
    // Below the limit a paste goes in whole, past it.
    ASSERT_TRUE(driver.paste(letter->contentView, "一二三"));
    // Length is counted in UTF-16 units: the three pasted characters add 3 here but 9 bytes to the
    // string. The later checks can use size() because only ASCII is left by then.
    EXPECT_EQ(kit::text::length16(letter->contentView->text()), 152u);
    EXPECT_FALSE(driver.type(letter->contentView, "b"));
    EXPECT_EQ(driver.lastRefusal(), kit::testing::Driver::kUnchanged);
    EXPECT_EQ(kit::text::length16(letter->contentView->text()), 152u);
    // Deleting has to work while the text is over the limit. Three backspaces go from 152 to 149,
    // which leaves room for exactly one more character: "c" makes 150 and "d" is refused.
    ASSERT_TRUE(driver.deleteBackward(letter->contentView));
    ASSERT_TRUE(driver.deleteBackward(letter->contentView));
    ASSERT_TRUE(driver.deleteBackward(letter->contentView));
    EXPECT_EQ(letter->contentView->text(), std::string(149, 'a'));
    EXPECT_TRUE(driver.type(letter->contentView, "c")) << driver.lastRefusal();
    EXPECT_EQ(letter->contentView->text().size(), 150u);
    EXPECT_FALSE(driver.type(letter->contentView, "d"));
    EXPECT_EQ(driver.lastRefusal(), kit::testing::Driver::kUnchanged);
    EXPECT_EQ(letter->contentView->text().size(), 150u);
    // Return closes the keyboard and adds nothing.
    ASSERT_TRUE(letter->contentView->isFirstResponder());
    ASSERT_TRUE(driver.pressReturn(letter->contentView)) << driver.lastRefusal();
    EXPECT_FALSE(letter->contentView->isFirstResponder());
    EXPECT_EQ(letter->contentView->text().size(), 150u);
}

TEST_F(ComposeTest, ALetterGoesOnceAndTheScreenLeavesAfterItsTaken) {
    auto letter = openLetter("zhao_lei");
    ASSERT_TRUE(testing::tapAndType(driver, letter->titleField, "你好"));
    ASSERT_TRUE(testing::tapAndType(driver, letter->contentView, "转让价格可以商量。"));
    ASSERT_TRUE(driver.tap(letter->submitButton));
    drain();
    EXPECT_EQ(lastSent(), (Params{{"OPT", "80"},
                                  {"body", ""},
                                  {"receiverName", "zhao_lei"},
                                  {"id", "10086"},
                                  {"title", "你好"},
                                  {"content", "转让价格可以商量。"}}));
    // Counted while the first request is still unanswered. A second tap in that state must add
    // nothing, so an impatient user does not send the letter twice.
    const std::size_t sent = transport->count();
    ASSERT_TRUE(driver.tap(letter->submitButton));
    drain();
    EXPECT_EQ(transport->count(), sent);

    // An `error` of "-1" is the accepted reply in these tests; the refusal further down uses "-8".
    answer({{"error", "-1"}, {"msg", "发送成功"}});
    EXPECT_EQ(bannerText(), "发送成功");
    // The letter must still be on top half a second after the reply, so the banner can be read
    // before the screen leaves. The later steps cover the rest of the delay and the transition,
    // 1.6 seconds in all.
    advance(0.5);
    EXPECT_EQ(navigation->topViewController(), letter);
    advance(0.1);
    advance(1);
    EXPECT_EQ(navigation->topViewController(), opener);
}

TEST_F(ComposeTest, ARefusedOrLostLetterKeepsTheFormAndMayBeSentAgain) {
    auto letter = openLetter("");
    // Neither an addressee nor a title is given, and the tap still sends: the form leaves it to
    // the server to refuse such a letter.
    ASSERT_TRUE(testing::tapAndType(driver, letter->contentView, "在吗"));
    ASSERT_TRUE(driver.tap(letter->submitButton));
    drain();
    EXPECT_EQ(lastSent()["receiverName"], "");
    answer({{"error", "-8"}, {"msg", "收件人不存在"}});
    EXPECT_EQ(bannerText(), "收件人不存在");
    EXPECT_EQ(letter->contentView->text(), "在吗");
    // Waits longer than the half second after which an accepted letter is still showing, to see
    // that a refusal does not start the same departure.
    advance(1);
    EXPECT_EQ(navigation->topViewController(), letter);
    const std::size_t sent = transport->count();
    ASSERT_TRUE(driver.tap(letter->submitButton));
    drain();
    EXPECT_EQ(transport->count(), sent + 1);
    // A lost one says it may have reached its reader, keeps the form, and
    // the next tap sends it again.
    kit::Banner::shared()->dismiss();
    // Fails the second request, the one just sent, with no reply at all. The old banner was
    // dismissed first, so the text checked next can only come from this failure.
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_EQ(bannerText(), "网络异常，发送站内信结果未知，可能已送达，请查看后再决定是否重新提交");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(letter->contentView->text(), "在吗");
    ASSERT_TRUE(driver.tap(letter->submitButton)) << driver.lastRefusal();
    drain();
    ASSERT_EQ(transport->count(), sent + 2);
    EXPECT_EQ(lastSent()["content"], "在吗");
}

class MailHubTest : public ComposeTest {
  protected:
    // Pushed above `opener` on the inherited container. `hub` is kept as a member because the
    // tests compare the screens it opens with the ones it holds.
    void openHub() {
        hub = kit::make<MailViewController>();
        navigation->pushViewController(hub, false);
        drain();
    }
    std::shared_ptr<MailViewController> hub;
};

TEST_F(MailHubTest, FourRowsInOrderEachOpeningItsOneBox) {
    openHub();
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "站内信");
    ASSERT_EQ(hub->TableView->numberOfSections(), 4);
    const std::vector<std::pair<std::string, std::string>> rows{{"系统消息", "system_img"},
                                                                {"收件箱", "in_box_img"},
                                                                {"发件箱", "out_box_img"},
                                                                {"借款提问", "question_img"}};
    for (int section = 0; section < 4; ++section) {
        // The hub has one row in each of four sections, so the index path is {section, 0}, while
        // the driver's tapRow below takes the row first and the section second.
        auto cell = hub->TableView->cellForRowAtIndexPath({section, 0});
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->textLabel()->text(), rows[section].first);
        ASSERT_NE(cell->imageView()->image, nullptr);
        EXPECT_EQ(cell->imageView()->image->name(), rows[section].second);
        EXPECT_EQ(cell->accessoryType, kit::TableViewCellAccessoryType::DisclosureIndicator);
        EXPECT_EQ(hub->TableView->rectForRowAtIndexPath({section, 0}).height(), 50);
    }
    // Taken before the first tap and compared by pointer, so both rounds of visits must show the
    // very objects the hub already held, not fresh ones.
    const std::vector<std::shared_ptr<kit::ViewController>> children{hub->systemMessageView, hub->inBoxView,
                                                                     hub->outBoxView, hub->bQuestion};
    for (int visit = 0; visit < 2; ++visit) {
        for (int section = 0; section < 4; ++section) {
            ASSERT_TRUE(driver.tapRow(hub->TableView, 0, section));
            advance(1);
            EXPECT_EQ(navigation->topViewController(), children[static_cast<std::size_t>(section)]);
            // Returns to the hub without animation, so its table is on top again for the next tap.
            navigation->popViewController(false);
            drain();
        }
    }
}

TEST_F(MailHubTest, TheHubsLetterEmptiesAfterASendAndWhenLeft) {
    openHub();
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->rightItemViews().at(0)));
    advance(1);
    auto write = std::dynamic_pointer_cast<WriteMailViewController>(navigation->topViewController());
    ASSERT_EQ(write, hub->writeMailView);
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "发站内信");
    ASSERT_TRUE(testing::tapAndType(driver, write->nameField, "chen_ming"));
    ASSERT_TRUE(testing::tapAndType(driver, write->titleField, "回款"));
    ASSERT_TRUE(testing::tapAndType(driver, write->contentView, "已收到，谢谢"));
    ASSERT_TRUE(driver.tap(write->confirmButton));
    drain();
    EXPECT_EQ(lastSent(), (Params{{"OPT", "80"},
                                  {"body", ""},
                                  {"receiverName", "chen_ming"},
                                  {"id", "10086"},
                                  {"title", "回款"},
                                  {"content", "已收到，谢谢"}}));
    // The reply says "ok" but the banner must read 发送成功, so the wording here is the screen's own.
    // Unlike the letter opened for a given addressee, this screen stays on top and only empties
    // its fields.
    answer({{"error", "-1"}, {"msg", "ok"}});
    EXPECT_EQ(bannerText(), "发送成功");
    EXPECT_EQ(write->nameField->text(), "");
    EXPECT_EQ(write->contentView->text(), "");
    EXPECT_EQ(navigation->topViewController(), write);

    // Leaves a half-written name behind, because the controller is reused: without clearing on
    // departure it would reappear at the next visit.
    ASSERT_TRUE(driver.type(write->nameField, "li_na88")) << driver.lastRefusal();
    navigation->popViewController(false);
    drain();
    EXPECT_EQ(write->nameField->text(), "");
    // The same screen every time.
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->rightItemViews().at(0)));
    advance(1);
    EXPECT_EQ(navigation->topViewController(), hub->writeMailView);

    // No network says so; no user gets the prompt and nothing goes.
    kit::Reachability::setNetworkAvailable(false);
    // The name field is empty at this point, yet the banner speaks of the network, so that check
    // comes before any complaint about the form.
    ASSERT_TRUE(driver.tap(write->confirmButton));
    drain();
    EXPECT_EQ(bannerText(), "无可用网络");
    // Restored before the next tap, so that the missing user, not the network, is what stops the
    // letter.
    kit::Reachability::setNetworkAvailable(true);
    const std::size_t sent = transport->count();
    app->userInfo = nullptr;
    ASSERT_TRUE(driver.tap(write->confirmButton));
    drain();
    EXPECT_EQ(transport->count(), sent);
    ASSERT_NE(driver.topAlert(), nullptr);
    EXPECT_EQ(driver.topAlert()->title, ReLogin::kTitle);
}

// "发站内信" under the app's opaque bar, on a page shorter than the screen it
// was made for: the content box keeps its room above the confirm button, and
// a tap there takes the text.
TEST_F(MailHubTest, TheLettersContentBoxKeepsItsRoomOnAPageShorterThanTheScreen) {
    openHub();
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->rightItemViews().at(0)));
    advance(1);
    auto write = std::dynamic_pointer_cast<WriteMailViewController>(navigation->topViewController());
    ASSERT_NE(write, nullptr);
    // The layout checks below mean something only if the page really is shorter than the screen,
    // so that is made a precondition.
    ASSERT_LT(write->view()->bounds().height(), mainScreenSize().height);

    // Reading downwards, the title field, the content box, the confirm button and the page's lower
    // edge must not overlap. The box keeps its full 100 points instead of being squeezed.
    const kit::Rect box = write->contentView->frame();
    EXPECT_EQ(box.height(), 100);
    EXPECT_GE(box.minY(), write->titleField->frame().maxY());
    EXPECT_LE(box.maxY(), write->confirmButton->frame().minY());
    EXPECT_LE(write->confirmButton->frame().maxY(), write->view()->bounds().height());

    // Frames alone do not show that a tap lands in the box, so text is entered by tapping and then
    // looked for in the request.
    ASSERT_TRUE(testing::tapAndType(driver, write->contentView, "下月初还清"));
    ASSERT_TRUE(driver.tap(write->confirmButton));
    drain();
    EXPECT_EQ(lastSent()["content"], "下月初还清");
}

}  // namespace
}  // namespace compose_and_hub_test
}  // namespace mw
