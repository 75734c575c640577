#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/app_delegate.h"
#include "app/tab_view_controller.h"
#include "kit/foundation/files.h"
#include "kit/foundation/json.h"
#include "kit/foundation/sandbox.h"
#include "kit/testing/driver.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/action_sheet.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/view.h"
#include "kit/ui/view_controller.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/side_menu_controller.h"
#include "net/change_kind.h"
#include "net/change_ledger.h"
#include "screen/base_navigation_vc.h"
#include "screen/hud_manager.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw::testing {

// How an opener shows its screen, in a fresh key window.
enum class Shown {
    // Pushed onto the app's navigation container, over its first screen.
    Pushed,
    // Pushed over a screen of the opener's own, itself over the first screen.
    PushedOverOpener,
    // Presented in a plain navigation container of its own.
    Presented,
    // Presented in the app's navigation container of its own.
    PresentedInAppContainer,
    // The first screen of the app's navigation container filling the window.
    Root,
    // The same as the side menu's content.
    MenuContent,
};

// What a folder's tests of the rule have always checked beyond the counts.
struct OneRequestPerTapChecks {
    // Each case (two taps, a refusal, an acceptance) on a screen opened anew.
    bool freshScreenEachCase = false;
    // Opening sends nothing of the action and its first tap one request;
    // the row stops when not.
    bool firstTapSendsOne = false;
    // No alert or action sheet stays up after a tap that may send nothing.
    bool noPromptLeft = false;
};

// One request per tap: an action that changes the server's records, tapped
// again before its reply, sends nothing more; refused, it goes again; accepted
// on a screen that then leaves, nothing more goes out in the moments before the
// screen has gone. `Derived` is the folder's fixture, derived from this one:
// the rows' steps are handed it, with whatever it adds. The demo user is logged in.
template <class Derived>
class OneRequestPerTapFixture : public NetTestCase {
  public:
    using Json = kit::Json;
    using Step = std::function<void(Derived&)>;
    // One go at the action, through the confirmation, sheet or picker it
    // raises as far as the screen offers them: whether every touch of it went
    // through (the driver's lastRefusal() says why not).
    using Go = std::function<bool(Derived&)>;

    // One action of one screen.
    struct Screen {
        const char* name;
        // The screen with what its opener sets.
        std::function<std::shared_ptr<kit::ViewController>()> make;
        Shown shown = Shown::Pushed;
        // The replies its loading requests get, by operation, whenever they come.
        std::vector<std::pair<std::string, Json>> loads = {};
        // Its loads are answered only after the first tap.
        bool loadsLate = false;
        // What the user enters before the action (nothing when null).
        Step fill = nullptr;
        // One tap on the action.
        Go tap = nullptr;
        // A second tap that differs from the first (the other answer of the same offer).
        Go tapAgain = nullptr;
        // The operations the action sends, or, for a request without one (an
        // upload), what it is.
        std::vector<std::string> operations = {};
        std::function<bool(const kit::testing::SentRequest&)> sends = nullptr;
        const char* replyType = "text/plain";
        // The action's own replies, where they differ from the test's.
        std::optional<Json> refused = std::nullopt;
        std::optional<Json> accepted = std::nullopt;
        // The wait between the two taps.
        double between = 0;
        // How long after a refused reply the action's control takes a touch again.
        double usableAgainAfter = 0;
        // False where a refused reply takes the screen away at once.
        bool staysWhenRefused = true;
        // The pause after an accepted reply before the screen leaves, when it does.
        std::optional<double> leavesAfter = std::nullopt;
        // The operations of the screen's own load that reads back the state the
        // action changes (the balance, the records, the bid); empty where it
        // has none, and the action works again only on the screen opened anew.
        std::vector<std::string> readsBack = {};

        friend void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name; }
    };

    OneRequestPerTapFixture() {
        kit::Application::shared().reset();
        TabViewController::resetShared();
        HUDManager::reset();
        logIn();
    }
    ~OneRequestPerTapFixture() override {
        clearStage();
        kit::Application::shared().reset();
        TabViewController::resetShared();
        HUDManager::reset();
    }

    // A new delegate with the demo user.
    void logIn() {
        app = kit::make<AppDelegate>();
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "10086";
        app->userInfo->userName = "demo";
        kit::Application::shared().setDelegate(app);
    }
    // What the screen before left behind: its keyboard, requests, alerts,
    // sheets, banner and HUD.
    void clearStage() {
        if (auto focus = kit::View::currentFirstResponder()) focus->resignFirstResponder();
        transport->abandonPending();
        // Each row starts with no change out or unknown.
        ChangeLedger::forgetInMemory();
        kit::files::remove(kit::Sandbox::current().library() / ChangeLedger::kFileName);
        kit::AlertView::reset();
        kit::ActionSheet::reset();
        kit::Banner::shared()->dismiss();
        HUDManager::reset();
    }
    // What else a folder's screens leave behind (flags, countdowns), before each row.
    virtual void resetRow() {}

    // A fresh window, the screen shown, its loads answered and the form filled.
    void open(const Screen& screen) {
        clearStage();
        resetRow();
        current = &screen;
        first = transport->count();
        window = kit::make<kit::Window>();
        app->setWindow(window);
        screenShown = screen.make();
        const bool ownsTheWindow = screen.shown == Shown::Root || screen.shown == Shown::MenuContent;
        navigation =
            kit::make<BaseNavigationVC>(ownsTheWindow ? screenShown : kit::make<kit::ViewController>());
        if (screen.shown == Shown::MenuContent) {
            window->setRootViewController(
                kit::make<kit::SideMenuController>(navigation, kit::make<kit::ViewController>()));
        } else {
            window->setRootViewController(navigation);
        }
        window->makeKeyAndVisible();
        if (!ownsTheWindow) {
            drain();
            showOverTheFirstScreen(screen.shown);
        }
        drain();
        if (!screen.loadsLate) answerLoads();
        kit::Banner::shared()->dismiss();
        if (screen.fill) screen.fill(self());
    }
    [[nodiscard]] bool tap(const Go& action) {
        const bool done = action(self());
        drain();
        return done;
    }
    // A go that the screen may keep from a finger while its action is out or
    // it is leaving (a HUD over the control, the control off, no confirmation
    // raised): a refused touch is one way of sending nothing, which the
    // counts check. Answers the refusal for their messages ("" when every
    // touch went through).
    std::string tapWhileShut(const Go& action) {
        if (tap(action)) return "";
        return " (refused: " + driver.lastRefusal() + ")";
    }
    // A tap on the button and, when a confirmation comes up, on its "确定".
    [[nodiscard]] bool tapAndConfirm(const std::string& title) {
        if (!driver.tapButton(title)) return false;
        return !driver.topAlert() || driver.tapAlertButton("确定");
    }
    template <class T>
    std::shared_ptr<T> screenAs() const {
        return std::dynamic_pointer_cast<T>(screenShown);
    }

    std::optional<std::string> operationOf(std::size_t index) const {
        return transport->request(index).parameter("OPT");
    }
    bool isAction(std::size_t index) const {
        if (current->sends) return current->sends(transport->request(index));
        const auto operation = operationOf(index);
        return operation && std::find(current->operations.begin(), current->operations.end(), *operation) !=
                                current->operations.end();
    }
    // The screen's other replies, whenever they come.
    void answerLoads() {
        for (std::size_t i = first; i < transport->count(); ++i) {
            if (!transport->isPending(i)) continue;
            for (const auto& [operation, reply] : current->loads) {
                if (operationOf(i) != operation) continue;
                transport->respond(i, 200, "text/plain", reply.dump());
                drain();
            }
        }
    }
    // The newest request of the action still out gets `reply`.
    void answerAction(const Json& reply) {
        for (std::size_t i = transport->count(); i-- > first;) {
            if (!isAction(i) || !transport->isPending(i)) continue;
            transport->respond(i, 200, current->replyType, reply.dump());
            drain();
            return;
        }
        ADD_FAILURE() << "no request of the action is out";
    }
    // The newest request of the action still out.
    std::optional<std::size_t> newestActionOut() const {
        for (std::size_t i = transport->count(); i-- > first;) {
            if (isAction(i) && transport->isPending(i)) return i;
        }
        return std::nullopt;
    }
    // How many requests of the action went out since the screen opened.
    std::size_t actionsSent() const {
        std::size_t sent = 0;
        for (std::size_t i = first; i < transport->count(); ++i) sent += isAction(i) ? 1 : 0;
        return sent;
    }

    // Tapped twice before the reply, whatever else the screen hears meanwhile:
    // one request. Refused: the action goes again. Accepted on a screen that
    // leaves: nothing more goes out before it has gone.
    void expectOneRequestPerTap(const Screen& screen, const OneRequestPerTapChecks& checks = {}) {
        SCOPED_TRACE(screen.name);
        const Go& again = screen.tapAgain ? screen.tapAgain : screen.tap;

        const bool failedBefore = HasFatalFailure();
        open(screen);
        if (!failedBefore && HasFatalFailure()) return;
        if (checks.firstTapSendsOne && actionsSent() != 0u) {
            ADD_FAILURE() << "opening sent " << actionsSent();
            return;
        }
        EXPECT_TRUE(tap(screen.tap)) << "the first tap: " << driver.lastRefusal();
        if (checks.firstTapSendsOne && actionsSent() != 1u) {
            ADD_FAILURE() << "the first tap sent " << actionsSent() << "; " << driver.lastRefusal();
            return;
        }
        answerLoads();
        advance(screen.between);
        const std::string refused = tapWhileShut(again);
        EXPECT_EQ(actionsSent(), 1u) << "a second tap while the first is out" << refused;
        if (checks.noPromptLeft) expectNoPromptLeft();

        if (screen.staysWhenRefused) {
            if (checks.freshScreenEachCase) reopenAndTap(screen);
            const std::size_t sent = actionsSent();
            answerAction(screen.refused.value_or(refusedReply));
            answerLoads();
            advance(screen.usableAgainAfter);
            EXPECT_TRUE(tap(again)) << "a tap after a refusal: " << driver.lastRefusal();
            EXPECT_EQ(actionsSent(), sent + 1) << "a tap after a refusal";
        }

        if (!screen.leavesAfter) return;
        if (checks.freshScreenEachCase) reopenAndTap(screen);
        const std::size_t sent = actionsSent();
        answerAction(screen.accepted.value_or(acceptedReply));
        answerLoads();
        advance(*screen.leavesAfter / 2);
        const std::string leaving = tapWhileShut(again);
        EXPECT_EQ(actionsSent(), sent) << "a tap while the screen is leaving" << leaving;
        if (checks.noPromptLeft) expectNoPromptLeft();
    }

    // The action's reply lost three ways. The screen covered while it is out
    // (a page over it): the action goes on, and its answer, heard while
    // covered, counts. A time-out, and the connection failing after the server
    // acted: the outcome is unknown, so a second tap sends nothing until the
    // screen has read its state back with `readsBack` (which it asks for by
    // itself), or, without such a load, until it is opened anew.
    void expectLostReplyKeepsTheActionShut(const Screen& screen) {
        SCOPED_TRACE(screen.name);
        const Go& again = screen.tapAgain ? screen.tapAgain : screen.tap;
        {
            SCOPED_TRACE("covered while the action is out");
            open(screen);
            EXPECT_TRUE(tap(screen.tap)) << "the first tap: " << driver.lastRefusal();
            answerLoads();
            const auto out = newestActionOut();
            ASSERT_TRUE(out.has_value()) << "the tap sent nothing; " << driver.lastRefusal();
            const auto cover = kit::make<kit::ViewController>();
            auto container = screenShown->navigationController();
            if (container) {
                container->pushViewController(cover, false);
            } else {
                screenShown->presentViewController(cover, false);
            }
            drain();
            EXPECT_FALSE(transport->wasCancelled(*out)) << "the action was cancelled when covered";
            transport->respond(*out, 200, screen.replyType, screen.refused.value_or(refusedReply).dump());
            drain();
            if (container) {
                container->popViewController(false);
            } else {
                screenShown->dismissViewController(false);
            }
            drain();
            answerLoads();
            advance(screen.usableAgainAfter);
            const std::size_t sent = actionsSent();
            if (screen.staysWhenRefused) {
                EXPECT_TRUE(tap(again))
                    << "a tap after the refusal heard while covered: " << driver.lastRefusal();
                EXPECT_EQ(actionsSent(), sent + 1) << "a tap after the refusal heard while covered";
            }
        }
        for (const auto& [how, error] : lostReplies()) {
            SCOPED_TRACE(how);
            open(screen);
            EXPECT_TRUE(tap(screen.tap)) << "the first tap: " << driver.lastRefusal();
            answerLoads();
            const auto out = newestActionOut();
            ASSERT_TRUE(out.has_value()) << "the tap sent nothing; " << driver.lastRefusal();
            const std::size_t afterAction = transport->count();
            const ChangeKind* kind = carriedChange(transport->request(*out));
            transport->fail(*out, error);
            drain();
            if (kind) expectTold();
            advance(screen.usableAgainAfter);
            const std::size_t sent = actionsSent();
            if (kind) {
                expectTheLedgersAnswer(*kind, again, sent);
                continue;
            }
            const std::string refused = tapWhileShut(again);
            EXPECT_EQ(actionsSent(), sent) << "a tap before the state was read back" << refused;
            if (screen.readsBack.empty()) {
                open(screen);
                EXPECT_TRUE(tap(screen.tap)) << "the screen opened anew: " << driver.lastRefusal();
                EXPECT_EQ(actionsSent(), 1u) << "the screen opened anew";
                continue;
            }
            bool asked = false;
            for (std::size_t i = afterAction; i < transport->count(); ++i) {
                const auto operation = operationOf(i);
                asked = asked || (operation && std::find(screen.readsBack.begin(), screen.readsBack.end(),
                                                         *operation) != screen.readsBack.end());
            }
            EXPECT_TRUE(asked) << "the screen did not read its state back";
            answerLoads();
            advance(screen.usableAgainAfter);
            EXPECT_TRUE(tap(again)) << "a tap once the state was read back: " << driver.lastRefusal();
            EXPECT_EQ(actionsSent(), sent + 1) << "a tap once the state was read back";
        }
    }

    // The change the row's action sent, as the ledger of changes knows it;
    // nullptr for one it does not.
    static const ChangeKind* carriedChange(const Screen& screen) {
        if (screen.sends || screen.operations.empty()) return nullptr;
        return changeKindOf(screen.operations.front());
    }
    static const ChangeKind* carriedChange(const kit::testing::SentRequest& sent) {
        if (const auto operation = sent.parameter("OPT")) return changeKindOf(*operation);
        return changeKindOf(sent.path);
    }
    // After a lost reply the ledger answers the next tap: a harmless change
    // goes again at once, the person having been told; one that a repeat
    // would make twice waits for a confirmation that names the earlier
    // attempt, and goes once confirmed.
    void expectTold() {
        const auto banner = kit::Banner::shared();
        const bool told = (banner->isVisible() && !banner->text().empty()) || driver.topAlert() != nullptr;
        EXPECT_TRUE(told) << "nothing said of the lost reply";
        banner->dismiss();
    }
    void expectTheLedgersAnswer(const ChangeKind& kind, const Go& again, std::size_t sent) {
        if (kind.ending == ChangeKind::Ending::Reopen) {
            kit::AlertView::reset();
            // At once, or, where the screen reads again under its HUD, once that has come.
            // (A screen that builds its next write from the state read back
            // keeps the tap and sends it once the read has come.)
            bool tapped = tap(again);
            if (actionsSent() == sent) {
                answerLoads();
                if (!tapped) tapped = tap(again);
            }
            EXPECT_TRUE(tapped) << "a tap after the lost reply: " << driver.lastRefusal();
            EXPECT_EQ(actionsSent(), sent + 1) << "a harmless change goes again at once";
            return;
        }
        // What the screen reads again after the loss (under its HUD) arrives first.
        answerLoads();
        const std::string refused = tapWhileShut(again);
        EXPECT_EQ(actionsSent(), sent) << "a tap past an unknown outcome" << refused;
        const auto confirmation = driver.topAlert();
        ASSERT_NE(confirmation, nullptr) << "no confirmation names the earlier attempt";
        EXPECT_EQ(confirmation->title, change_words::unknownTitle(kind));
        EXPECT_TRUE(driver.tapAlertButton(change_words::sendAnyway(kind))) << driver.lastRefusal();
        drain();
        EXPECT_EQ(actionsSent(), sent + 1) << "the confirmed send";
    }

    // What the action's requests get where the row says nothing else.
    Json acceptedReply = {{"error", "-1"}, {"msg", "操作成功"}};
    Json refusedReply = {{"error", "1"}, {"msg", "系统繁忙"}};

    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<BaseNavigationVC> navigation;
    std::shared_ptr<kit::ViewController> screenShown;
    // The row whose screen is open, and the first request sent since it opened.
    const Screen* current = nullptr;
    std::size_t first = 0;
    kit::testing::Driver driver;

  private:
    Derived& self() { return static_cast<Derived&>(*this); }

    void showOverTheFirstScreen(Shown how) {
        switch (how) {
            case Shown::PushedOverOpener:
                navigation->pushViewController(kit::make<kit::ViewController>(), false);
                navigation->pushViewController(screenShown, false);
                break;
            case Shown::Presented:
                navigation->presentViewController(kit::make<kit::NavigationController>(screenShown), false);
                break;
            case Shown::PresentedInAppContainer:
                navigation->presentViewController(kit::make<BaseNavigationVC>(screenShown), false);
                break;
            default:
                navigation->pushViewController(screenShown, false);
        }
    }
    void reopenAndTap(const Screen& screen) {
        open(screen);
        EXPECT_TRUE(tap(screen.tap)) << "the first tap on the screen opened anew: " << driver.lastRefusal();
    }
    void expectNoPromptLeft() const {
        EXPECT_EQ(driver.topAlert(), nullptr) << "an alert stays up";
        EXPECT_TRUE(driver.actionSheets().empty()) << "an action sheet stays up";
    }
};

}  // namespace mw::testing
