// The two pages of a right offered directly to the user: answering the offer
// (accept or reject) and confirming an accepted one. What each question says,
// what goes out after "确定", how a reply ends or keeps the page, and when
// "成 交" takes touches.

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "kit/foundation/files.h"
#include "kit/foundation/notification_center.h"
#include "kit/foundation/sandbox.h"
#include "kit/net/error.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/button.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "net/change_kind.h"
#include "net/change_ledger.h"
#include "screen/base_navigation_vc.h"
#include "screen/re_login.h"
#include "src/net/net_fixture.h"
#include "transfer/assignee_loan_standard_details_view_controller.h"
#include "transfer/confirmed_view_controller.h"
#include "transfer/creditor_right_assignee_details_view_controller.h"
#include "transfer/directional_transfer_view_controller.h"
#include "user/user_info.h"

namespace mw {
namespace directed_answer_pages_test {
namespace {

using Json = kit::Json;
using Pairs = std::vector<std::pair<std::string, std::string>>;
using Texts = std::vector<std::string>;

class DirectedAnswerPagesTest : public testing::NetTestCase {
  protected:
    DirectedAnswerPagesTest() {
        kit::Application::shared().reset();
        serveTime(R"({"time":"2024-07-01 15:00:00"})");
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        logIn();
    }
    ~DirectedAnswerPagesTest() override {
        transport->abandonPending();
        kit::AlertView::reset();
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    void logIn() {
        auto app = kit::make<AppDelegate>();
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "10086";
        kit::Application::shared().setDelegate(app);
    }
    void logOut() { kit::Application::shared().setDelegate(kit::make<AppDelegate>()); }

    // As the list of rights the user bids on opens them: a status-2 row hands
    // its sign as signId, a status-3 row both.
    std::shared_ptr<DirectionalTransferViewController> openOffer() {
        auto page = kit::make<DirectionalTransferViewController>();
        page->signId = "ts-8304";
        page->bidName = "净值周转借款";
        page->receivedAmount = "3951";
        page->maxOfferPrice = "1200";
        show(page);
        return page;
    }
    std::shared_ptr<ConfirmedViewController> openConfirmation() {
        auto page = kit::make<ConfirmedViewController>();
        page->sign = "ts-8305";
        page->signId = "as-8205";
        page->bidName = "农业种植春耕借款";
        page->receivedAmount = "5800";
        page->maxOfferPrice = "800";
        show(page);
        return page;
    }
    void show(const std::shared_ptr<kit::ViewController>& page) {
        navigation->pushViewController(page, false);
        drain();
    }
    void answer(std::size_t index, const Json& reply) {
        transport->respond(index, 200, "text/plain", reply.dump());
        drain();
    }
    // How many requests of `operation` went (besides them, the ledger reads
    // the offers list after a lost answer).
    std::size_t sentOf(const std::string& operation) const {
        std::size_t count = 0;
        for (std::size_t i = 0; i < transport->count(); ++i)
            count += transport->request(i).parameter("OPT") == std::optional(operation) ? 1 : 0;
        return count;
    }
    Pairs sent(std::size_t index) const {
        Pairs out;
        for (const auto& pair : transport->request(index).query) {
            if (pair.first != "_t" && pair.first != "_s") out.push_back(pair);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    std::shared_ptr<kit::AlertView> alert() const { return kit::AlertView::topAlert(); }
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }
    // No change out or unknown, as in a sandbox never used.
    static void forgetChanges() {
        ChangeLedger::forgetInMemory();
        kit::files::remove(kit::Sandbox::current().library() / ChangeLedger::kFileName);
    }

    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(opener);
    kit::testing::Driver driver;
};

// Records each "transferRefresh" with the screen on top when it came.
struct RefreshWatch {
    explicit RefreshWatch(const std::shared_ptr<BaseNavigationVC>& navigation) {
        kit::NotificationCenter::defaultCenter().addObserver(
            std::weak_ptr<const void>(token), "transferRefresh",
            [this, navigation](const kit::Notification& note) {
                onTop.push_back(navigation->topViewController());
                object = note.object;
            });
    }
    std::shared_ptr<int> token = std::make_shared<int>();
    std::vector<std::shared_ptr<kit::ViewController>> onTop;
    std::any object;
};

// ---- The pages as they open

TEST_F(DirectedAnswerPagesTest, BothPagesAskNothingAtLoadAndShowTheirLinksAndButtons) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<DirectedAnswerViewController>()> open;
        double tableTop;
        Texts buttons;
    };
    const Case cases[] = {
        {"offer", [this] { return openOffer(); }, 80, {"接受受让", "拒绝受让"}},
        {"confirmation", [this] { return openConfirmation(); }, 20, {"成 交"}},
    };
    for (const auto& c : cases) {
        auto page = c.open();
        EXPECT_EQ(transport->count(), 0u) << c.name;
        EXPECT_EQ(page->title(), "详情") << c.name;
        EXPECT_EQ(navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249)) << c.name;
        EXPECT_EQ(page->detailsTable->frame().y(), c.tableTop) << c.name;
        ASSERT_EQ(page->detailsTable->numberOfSections(), 2) << c.name;
        EXPECT_EQ(
            page->detailsTable->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0))->textLabel()->text(),
            "债权受让详情");
        EXPECT_EQ(
            page->detailsTable->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 1))->textLabel()->text(),
            "受让的借款标详情");
        for (const auto& title : c.buttons) EXPECT_NE(driver.findButton(title), nullptr) << title;
        navigation->popViewController(false);
        drain();
    }
}

TEST_F(DirectedAnswerPagesTest, EachQuestionNamesTheOfferedPrice) {
    struct Case {
        const char* button;
        const char* title;
        const char* message;
    };
    const Case cases[] = {
        {"接受受让", "确定接受", "您是否确定以 1200元 购买此债权？"},
        {"拒绝受让", "拒绝转让", "您是否确定拒绝此债权？"},
        {"成 交", "确定接受", "您是否确定以 800元 接受此债权？"},
    };
    for (const auto& c : cases) {
        if (std::string(c.button) == "成 交") {
            openConfirmation();
        } else {
            openOffer();
        }
        ASSERT_TRUE(driver.tapButton(c.button)) << c.button;
        ASSERT_NE(alert(), nullptr) << c.button;
        EXPECT_EQ(alert()->title, c.title);
        EXPECT_EQ(alert()->message, c.message);
        EXPECT_EQ(alert()->buttonTitleAtIndex(0), "取消");
        EXPECT_EQ(alert()->buttonTitleAtIndex(1), "确定");
        ASSERT_TRUE(driver.tapAlertButton("取消"));
        EXPECT_EQ(transport->count(), 0u) << c.button;
        navigation->popViewController(false);
        drain();
    }
}

// ---- What goes out

TEST_F(DirectedAnswerPagesTest, TheOfferSendsTheAnswerAskedAboutForItsSign) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> taps;  // button, then the alert's answer
        const char* operation;
    };
    const Case cases[] = {
        {"accept", {{"接受受让", "确定"}}, "59"},
        {"reject", {{"拒绝受让", "确定"}}, "60"},
        {"accept, cancel, reject", {{"接受受让", "取消"}, {"拒绝受让", "确定"}}, "60"},
        {"reject, cancel, accept", {{"拒绝受让", "取消"}, {"接受受让", "确定"}}, "59"},
    };
    for (const auto& c : cases) {
        openOffer();
        const std::size_t before = transport->count();
        for (const auto& [button, reply] : c.taps) {
            ASSERT_TRUE(driver.tapButton(button)) << c.name;
            ASSERT_TRUE(driver.tapAlertButton(reply)) << c.name;
        }
        ASSERT_EQ(transport->count(), before + 1) << c.name;
        EXPECT_EQ(sent(before), (Pairs{{"OPT", c.operation}, {"body", ""}, {"sign", "ts-8304"}})) << c.name;
        answer(before, {{"error", "-8"}, {"msg", "请稍后"}});
        navigation->popViewController(false);
        drain();
    }

    // The offer opened anew while an answer is out: the same answer is held
    // back, in the ledger of changes' words, until the first has its reply.
    openOffer();
    std::size_t first = transport->count();
    ASSERT_TRUE(driver.tapButton("接受受让"));
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    ASSERT_EQ(transport->count(), first + 1);
    navigation->popViewController(false);
    drain();
    openOffer();
    ASSERT_TRUE(driver.tapButton("接受受让"));
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    EXPECT_EQ(transport->count(), first + 1);
    EXPECT_EQ(bannerText(), change_words::stillOut(*changeKindOf("59")));
    answer(first, {{"error", "-8"}, {"msg", "请稍后"}});
    ASSERT_TRUE(driver.tapButton("接受受让"));
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    ASSERT_EQ(transport->count(), first + 2);
    answer(first + 1, {{"error", "-8"}, {"msg", "请稍后"}});
    navigation->popViewController(false);
    drain();

    // Two questions open at once: each "确定" sends what its own question asked.
    // The first question lies over the page, so no finger reaches the second
    // button: its action is sent from here.
    openOffer();
    ASSERT_TRUE(driver.tapButton("接受受让"));
    const auto acceptQuestion = alert();
    EXPECT_FALSE(driver.tapButton("拒绝受让"));
    driver.findButton("拒绝受让")->sendActionsForControlEvents(kit::ControlEvent::TouchUpInside);
    first = transport->count();
    acceptQuestion->tapButtonAtIndex(1);
    ASSERT_EQ(transport->count(), first + 1);
    EXPECT_EQ(transport->request(first).parameter("OPT"), std::optional<std::string>("59"));
}

TEST_F(DirectedAnswerPagesTest, TheConfirmationSendsFiftyOneForTheTransfersSign) {
    openConfirmation();
    ASSERT_TRUE(driver.tapButton("成 交"));
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(sent(0), (Pairs{{"OPT", "51"}, {"body", ""}, {"sign", "ts-8305"}}));
}

TEST_F(DirectedAnswerPagesTest, WithoutAUserEitherPageAsksForALoginAndSendsNothing) {
    logOut();
    for (const char* button : {"接受受让", "拒绝受让", "成 交"}) {
        if (std::string(button) == "成 交") {
            openConfirmation();
        } else {
            openOffer();
        }
        ASSERT_TRUE(driver.tapButton(button)) << button;
        ASSERT_TRUE(driver.tapAlertButton("确定")) << button;
        EXPECT_EQ(transport->count(), 0u) << button;
        ASSERT_NE(alert(), nullptr) << button;
        EXPECT_EQ(alert()->title, ReLogin::kTitle) << button;
        kit::AlertView::reset();
        // The confirmation may be tried again.
        EXPECT_TRUE(driver.tapButton(button)) << button;
        EXPECT_NE(alert(), nullptr) << button;
        kit::AlertView::reset();
        navigation->popViewController(false);
        drain();
    }
}

// ---- Replies

// An accepted answer tells the list first, then shows the server's message
// and leaves.
TEST_F(DirectedAnswerPagesTest, AnAcceptedAnswerRefreshesTheListBeforeThePageLeaves) {
    struct Case {
        const char* button;
        Json reply;
        const char* banner;
    };
    const Case cases[] = {
        {"接受受让", {{"error", "-1"}, {"msg", "已接受受让"}}, "已接受受让"},
        {"拒绝受让", {{"error", -1}, {"msg", "已拒绝受让"}}, "已拒绝受让"},
        {"成 交", {{"error", "-1"}, {"msg", "成交成功"}}, "成交成功"},
        {"成 交", {{"error", "-1"}, {"msg", nullptr}}, ""},
    };
    for (const auto& c : cases) {
        RefreshWatch watch(navigation);
        std::shared_ptr<DirectedAnswerViewController> page;
        if (std::string(c.button) == "成 交") {
            page = openConfirmation();
        } else {
            page = openOffer();
        }
        ASSERT_TRUE(driver.tapButton(c.button));
        ASSERT_TRUE(driver.tapAlertButton("确定"));
        answer(transport->count() - 1, c.reply);
        ASSERT_EQ(watch.onTop.size(), 1u) << c.button;
        EXPECT_EQ(watch.onTop.front(), page) << c.button;
        const auto poster = std::any_cast<std::weak_ptr<DirectedAnswerViewController>>(&watch.object);
        ASSERT_NE(poster, nullptr);
        EXPECT_EQ(poster->lock(), page);
        EXPECT_EQ(driver.banner().kind, kit::BannerKind::Success) << c.button;
        EXPECT_EQ(bannerText(), c.banner) << c.button;
        advance(1);
        EXPECT_EQ(navigation->topViewController(), opener) << c.button;
        kit::Banner::shared()->dismiss();
    }
}

// A refusal shows the message and keeps the page for another answer. (A reply
// without the service's "error" is no answer: its outcome is unknown.)
TEST_F(DirectedAnswerPagesTest, ARefusedAnswerStaysForAnotherTry) {
    struct Case {
        Json reply;
        const char* banner;
    };
    const Case cases[] = {
        {{{"error", "-8"}, {"msg", "该定向转让已答复"}}, "该定向转让已答复"},
        {{{"error", 2}, {"msg", "系统繁忙"}}, "系统繁忙"},
        {{{"error", 2}, {"msg", nullptr}}, ""},
    };
    RefreshWatch watch(navigation);
    auto offer = openOffer();
    for (const auto& c : cases) {
        for (const char* button : {"接受受让", "拒绝受让"}) {
            ASSERT_TRUE(driver.tapButton(button)) << c.reply.dump();
            ASSERT_TRUE(driver.tapAlertButton("确定"));
            answer(transport->count() - 1, c.reply);
            EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error) << c.reply.dump();
            EXPECT_EQ(bannerText(), c.banner) << c.reply.dump();
            advance(1);
            EXPECT_EQ(navigation->topViewController(), offer);
        }
    }
    navigation->popViewController(false);
    drain();

    auto confirmation = openConfirmation();
    for (const auto& c : cases) {
        ASSERT_TRUE(driver.tapButton("成 交")) << c.reply.dump();
        ASSERT_TRUE(driver.tapAlertButton("确定"));
        answer(transport->count() - 1, c.reply);
        EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error) << c.reply.dump();
        EXPECT_EQ(bannerText(), c.banner) << c.reply.dump();
        advance(1);
        EXPECT_EQ(navigation->topViewController(), confirmation);
        EXPECT_TRUE(confirmation->acceptBtn->userInteractionEnabled) << c.reply.dump();
    }
    EXPECT_TRUE(watch.onTop.empty());
}

// "成 交" takes no touch from the tap until the question is cancelled or the
// answer is over: a reply, a failure, or no network (which says so). After a
// failure the answer may have been taken, which the ledger of changes says:
// the page asks again, and the ledger asks the person to confirm past the
// earlier answer; cancelled, "成 交" takes touches again.
TEST_F(DirectedAnswerPagesTest, ConfirmTakesOneTouchUntilTheAnswerIsOver) {
    auto page = openConfirmation();
    ASSERT_TRUE(driver.tapButton("成 交"));
    EXPECT_FALSE(page->acceptBtn->userInteractionEnabled);
    EXPECT_FALSE(driver.tapButton("成 交"));  // the question lies over it
    EXPECT_EQ(kit::AlertView::visibleAlerts().size(), 1u);
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    EXPECT_TRUE(page->acceptBtn->userInteractionEnabled);

    const ChangeKind& confirming = *changeKindOf("51");
    struct Case {
        const char* name;
        std::function<void(std::size_t)> end;
        std::string banner;
        // Whether the answer's outcome is unknown: "确定" is then the ledger's to answer.
        bool unknown;
    };
    const Case cases[] = {
        {"reply",
         [this](std::size_t index) {
             answer(index, {{"error", "-8"}, {"msg", "请稍后"}});
         },
         "请稍后", false},
        {"transport failure",
         [this](std::size_t index) {
             transport->fail(index, kit::Error::timedOut());
             drain();
         },
         change_words::confirming(confirming), true},
        {"cancelled",
         [this](std::size_t index) {
             transport->fail(index, kit::Error::cancelled());
             drain();
         },
         change_words::confirming(confirming), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kit::Banner::shared()->dismiss();
        forgetChanges();
        page = openConfirmation();
        ASSERT_TRUE(driver.tapButton("成 交"));
        ASSERT_TRUE(driver.tapAlertButton("确定"));
        const std::size_t index = transport->count() - 1;
        const std::size_t confirmations = sentOf("51");
        // Pending: a tap opens no second question and sends nothing.
        EXPECT_FALSE(driver.tapButton("成 交"));  // the button is off: nothing there takes the tap
        EXPECT_TRUE(kit::AlertView::visibleAlerts().empty());
        EXPECT_EQ(sentOf("51"), confirmations);
        EXPECT_FALSE(page->acceptBtn->userInteractionEnabled);
        c.end(index);
        EXPECT_TRUE(page->acceptBtn->userInteractionEnabled);
        EXPECT_EQ(bannerText(), c.banner);
        EXPECT_EQ(navigation->topViewController(), page);
        ASSERT_TRUE(driver.tapButton("成 交"));
        ASSERT_EQ(kit::AlertView::visibleAlerts().size(), 1u);
        if (c.unknown) {
            ASSERT_TRUE(driver.tapAlertButton("确定"));
            ASSERT_NE(alert(), nullptr) << "no confirmation past the unknown outcome";
            EXPECT_EQ(alert()->title, change_words::unknownTitle(confirming));
            ASSERT_TRUE(driver.tapAlertButton(change_words::kCancel));
            drain();
            EXPECT_TRUE(page->acceptBtn->userInteractionEnabled);
            ASSERT_TRUE(driver.tapButton("成 交")) << driver.lastRefusal();
            EXPECT_EQ(kit::AlertView::visibleAlerts().size(), 1u);
        }
        ASSERT_TRUE(driver.tapAlertButton("取消"));
        EXPECT_EQ(sentOf("51"), confirmations);
    }

    kit::Banner::shared()->dismiss();
    forgetChanges();
    page = openConfirmation();
    kit::Reachability::setNetworkAvailable(false);
    const std::size_t before = transport->count();
    ASSERT_TRUE(driver.tapButton("成 交"));
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    EXPECT_EQ(transport->count(), before);
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(bannerText(), "无可用网络");
    EXPECT_TRUE(page->acceptBtn->userInteractionEnabled);
}

// The offer says nothing itself when the network is missing or the request
// fails. A failed answer may have been taken, which the ledger of changes
// says: the same answer goes again only past its confirmation, while the
// other answer, which the server refuses once one was taken, goes at once.
TEST_F(DirectedAnswerPagesTest, TheOfferIsSilentWithoutNetworkAndAFailedAnswerIsSaidToBeUnknown) {
    auto page = openOffer();
    kit::Reachability::setNetworkAvailable(false);
    ASSERT_TRUE(driver.tapButton("接受受让"));
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_FALSE(driver.banner().visible);

    kit::Reachability::setNetworkAvailable(true);
    ASSERT_TRUE(driver.tapButton("拒绝受让"));
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    ASSERT_EQ(transport->count(), 1u);
    transport->fail(0, kit::Error::timedOut());
    drain();
    EXPECT_EQ(bannerText(), change_words::confirming(*changeKindOf("60")));
    EXPECT_EQ(navigation->topViewController(), page);

    ASSERT_TRUE(driver.tapButton("拒绝受让"));
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    ASSERT_NE(alert(), nullptr) << "no confirmation past the unknown outcome";
    EXPECT_EQ(alert()->title, change_words::unknownTitle(*changeKindOf("60")));
    ASSERT_TRUE(driver.tapAlertButton(change_words::kCancel));
    EXPECT_EQ(sentOf("60"), 1u);

    ASSERT_TRUE(driver.tapButton("接受受让"));
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    ASSERT_EQ(sentOf("59"), 1u);
    EXPECT_EQ(sent(transport->count() - 1), (Pairs{{"OPT", "59"}, {"body", ""}, {"sign", "ts-8304"}}));
}

// ---- Leaving

// Back with an answer out: the answer, which may be taken whatever the page
// does, goes on; its reply, heard after the page has gone, moves nothing.
TEST_F(DirectedAnswerPagesTest, BackLeavesTheAnswerInFlightToEndQuietly) {
    RefreshWatch watch(navigation);
    auto page = openOffer();
    ASSERT_TRUE(driver.tapButton("接受受让"));
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    ASSERT_TRUE(driver.tap(page->navigationController()->navigationBar()->leftItemViews().at(0)));
    advance(1);
    EXPECT_EQ(navigation->topViewController(), opener);
    EXPECT_FALSE(transport->wasCancelled(0));
    EXPECT_FALSE(driver.banner().visible);
    page.reset();
    answer(0, {{"error", "-8"}, {"msg", "请稍后"}});
    advance(1);
    EXPECT_EQ(navigation->topViewController(), opener);
    EXPECT_TRUE(watch.onTop.empty());
}

// The offer hands on the sign it was opened with, the confirmation its sign id.
TEST_F(DirectedAnswerPagesTest, TheLinksOpenTheAssigneeSideWithTheSignId) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<DirectedAnswerViewController>()> open;
        const char* handed;
    };
    const Case cases[] = {
        {"offer", [this] { return openOffer(); }, "ts-8304"},
        {"confirmation", [this] { return openConfirmation(); }, "as-8205"},
    };
    for (const auto& c : cases) {
        auto page = c.open();
        ASSERT_TRUE(driver.tapRow(page->detailsTable, 0, 0)) << c.name;
        advance(1);
        auto right = std::dynamic_pointer_cast<CreditorRightAssigneeDetailsViewController>(
            navigation->topViewController());
        ASSERT_NE(right, nullptr) << c.name;
        EXPECT_EQ(right->signId, c.handed);
        navigation->popViewController(false);
        drain();
        ASSERT_TRUE(driver.tapRow(page->detailsTable, 0, 1)) << c.name;
        advance(1);
        auto loan = std::dynamic_pointer_cast<AssigneeLoanStandardDetailsViewController>(
            navigation->topViewController());
        ASSERT_NE(loan, nullptr) << c.name;
        EXPECT_EQ(loan->signId, c.handed);
        navigation->popToRootViewController(false);
        drain();
    }
}

}  // namespace
}  // namespace directed_answer_pages_test
}  // namespace mw
