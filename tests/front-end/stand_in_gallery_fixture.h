#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tab_view_controller.h"
#include "client_screens.h"
#include "front_end_fixture.h"
#include "key_settings.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/files.h"
#include "kit/foundation/sandbox.h"
#include "kit/testing/driver.h"
#include "kit/testing/image_picker_tester.h"
#include "kit/testing/not_the_clients.h"
#include "kit/ui/action_sheet.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/control.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/slider.h"
#include "kit/ui/tab_bar.h"
#include "kit/ui/tab_bar_controller.h"
#include "kit/ui/table_view.h"
#include "kit/ui/text_field.h"
#include "kit/ui/text_view.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/check_box.h"
#include "kit/widgets/share_kit.h"
#include "kit/widgets/share_sheet.h"
#include "kit/widgets/side_menu_controller.h"
#include "net/change_ledger.h"
#include "net/corvane_general_rest_gateway.h"
#include "net/server_settings.h"
#include "screen/hud_manager.h"
#include "screen_gallery.h"
#include "signin/gesture_lock_view.h"
#include "signin/login_reply.h"
#include "src/common/text_entry.h"
#include "src/signin/gesture_strokes.h"
#include "stand_in_server.h"

namespace frontend::testing {

using kit::testing::SentRequest;

// The text a user would give a field, by what the field asks for: the first
// row whose hint its placeholder holds, else by its keyboard. The demo
// account's own values, so that the forms pass their checks and send.
struct DemoFieldText {
    const char* hint;
    const char* text;
};
inline constexpr DemoFieldText kDemoTextByHint[] = {
    {"交易密码", "135790"},       {"验证码", "246810"},
    {"手机", "13800138000"},      {"身份证", "110101199003071234"},
    {"邮箱", "demo@example.com"}, {"姓名", "张三"},
    {"用户名", "demo"},           {"密码", "demo1234"},
};

inline std::string demoTextFor(const kit::TextField& field) {
    for (const auto& each : kDemoTextByHint) {
        if (field.placeholder.find(each.hint) != std::string::npos) return each.text;
    }
    if (field.secureTextEntry) return "135790";
    switch (field.keyboardType) {
        case kit::KeyboardType::PhonePad:
            return "13800138000";
        case kit::KeyboardType::EmailAddress:
            return "demo@example.com";
        default:
            return "100";
    }
}

// The tab bar's buttons belong to no screen: a sweep leaves them out.
inline bool insideTabBar(const kit::View& view) {
    for (auto parent = view.superview(); parent; parent = parent->superview()) {
        if (dynamic_cast<const kit::TabBar*>(parent.get())) return true;
    }
    return false;
}

// The client in the window, logged in as the demo lender, with the screen
// gallery and the stand-in server answering in-process while the test lets
// it (`answering`); what it does not answer waits.
class StandInGalleryTest : public FrontEndTest {
  protected:
    StandInGalleryTest() : server(config()) {
        transport->setResponder([this](const SentRequest& sent) -> std::optional<kit::HttpResult> {
            if (!answering) return std::nullopt;
            return answer(sent);
        });
        transport->setSynchronousResponder([](const SentRequest&) -> std::optional<kit::HttpResult> {
            return kit::testing::ScriptedTransport::reply(200, "application/json",
                                                          R"({"time": "2026-12-14 09:30:00"})");
        });
        logIn();
        registerClientScreens(gallery);
        noteLaunchViews();
    }

    static standin::StandInConfig config() {
        standin::StandInConfig result;
        result.keys = standin::KeySettings::load(standin::KeySettings::defaultFile());
        result.ownAddress = mw::serverBaseAddress();
        return result;
    }

    kit::HttpResult answer(const SentRequest& sent) {
        if (sent.path != "/" + std::string(mw::kServicePath) && sent.path != "/app/services") {
            return kit::testing::ScriptedTransport::reply(404, "text/plain", "");
        }
        const auto mark = sent.request.url.find('?');
        const std::string raw = mark == std::string::npos ? "" : sent.request.url.substr(mark + 1);
        return kit::testing::ScriptedTransport::reply(200, "text/plain", server.answerService(raw).dump());
    }

    void logIn() {
        kit::Parameters parameters = mw::loginRequestParameters("demo", mw::loginCipherText("demo1234"));
        const auto address = mw::CorvaneGeneralRestGateway::buildUrl(
            "app/services", kit::Bundle::main().setting("signingKey"), parameters);
        ASSERT_TRUE(address.has_value());
        const std::string raw = address->substr(address->find('?') + 1);
        const kit::Json reply = kit::Json::parse(server.answerService(raw).dump());
        ASSERT_EQ(reply.value("error", std::string()), "-1") << reply.dump();
        delegate->userInfo = mw::userInfoFromLoginReply(kit::Value(reply));
    }

    std::shared_ptr<kit::ViewController> screen() const {
        return visibleScreen(window()->rootViewController());
    }

    // Opens the screen with its loading requests answered.
    // The user is logged in again first: a control swept before may have logged out.
    // `logInFirst` false keeps the session as it is (what screens read into it before).
    bool open(const std::string& name, bool logInFirst = true) {
        if (logInFirst) logIn();
        answering = true;
        const kit::Json result = gallery.open(name);
        advance(1);
        answering = false;
        return result.value("ok", false);
    }
    // Takes it back with whatever it raised, and drops the requests left unanswered.
    void close() {
        kit::AlertView::reset();
        kit::ActionSheet::reset();
        // The album a screen opened is put away as its user would.
        for (int pickers = 0; pickers < 3 && kit::testing::ImagePickerTester::cancel(); ++pickers) advance(1);
        gallery.closeLast();
        advance(1);
        kit::AlertView::reset();
        kit::ActionSheet::reset();
        // Where the controls swept took the user besides (the side menu, a
        // login presented, another tab), so the next screen opens over Home.
        const auto root = window()->rootViewController();
        if (root->presentedViewController()) root->dismissViewController(false);
        if (auto menu = std::dynamic_pointer_cast<kit::SideMenuController>(root);
            menu && menu->isMenuVisible()) {
            menu->hideMenuViewController();
        }
        if (auto tabs = mw::TabViewController::shareTableView()) {
            tabs->setSelectedIndex(0);
            if (auto navigation =
                    std::dynamic_pointer_cast<kit::NavigationController>(tabs->selectedViewController())) {
                navigation->popToRootViewController(false);
            }
        }
        advance(1);
        takeAwayWhatScreensLaidOver(*root);
        transport->abandonPending();
        // The next screen starts with no change out or unknown.
        mw::ChangeLedger::forgetInMemory();
        kit::testing::NotTheClients::run(
            [] { kit::files::remove(kit::Sandbox::current().library() / mw::ChangeLedger::kFileName); });
    }

    // The application killed and launched again: what was out goes
    // unanswered, the ledger of changes is read anew from its file, and the
    // client starts over as at the fixture's start, logged in again.
    void relaunch() {
        transport->abandonPending();
        mw::ChangeLedger::forgetInMemory();
        mw::HUDManager::reset();
        kit::Banner::shared()->dismiss();
        mw::TabViewController::resetShared();
        kit::Application::shared().reset();
        delegate = kit::make<mw::AppDelegate>();
        app.setDelegate(delegate);
        {
            const kit::testing::StepWatch::Step step("the launch after a kill");
            app.launch();
        }
        drain();
        logIn();
        noteLaunchViews();
    }

    // The views a user works on the screen: its own and its bar's.
    std::vector<std::shared_ptr<kit::View>> roots() const {
        std::vector<std::shared_ptr<kit::View>> result;
        const auto shown = screen();
        if (!shown) return result;
        result.push_back(shown->view());
        if (auto navigation = shown->navigationController();
            navigation && !navigation->navigationBar()->hidden) {
            result.push_back(navigation->navigationBar());
        }
        return result;
    }

    // The first `most` controls a user can press on the screen, in the order
    // they lie: text inputs and sliders aside, and what is hidden.
    std::vector<std::shared_ptr<kit::Control>> pressableControls(std::size_t most) const {
        std::vector<std::shared_ptr<kit::Control>> result;
        for (const auto& root : roots()) {
            for (const auto& control : kit::testing::Driver(root).findAll<kit::Control>()) {
                if (result.size() == most) return result;
                if (dynamic_cast<kit::TextField*>(control.get()) ||
                    dynamic_cast<kit::Slider*>(control.get()) || insideTabBar(*control) ||
                    !control->isVisibleInTree()) {
                    continue;
                }
                result.push_back(control);
            }
        }
        return result;
    }

    // Every empty text input the user can reach gets the text its hint asks
    // for; what the screen filled in itself (an amount from the server) stays.
    // Answers whether every input and box reached took what it was given.
    bool fillForm() {
        bool took = true;
        for (const auto& root : roots()) {
            kit::testing::Driver driver(root);
            for (const auto& field : driver.findAll<kit::TextField>()) {
                if (!field->text().empty() || !field->isEnabled() || !driver.canReach(field)) continue;
                took = mw::testing::enterText(driver, field, demoTextFor(*field)) && took;
            }
            // The boxes a form asks to tick (the agreement) are ticked.
            for (const auto& box : driver.findAll<kit::CheckBox>()) {
                if (!box->isChecked() && driver.canReach(box)) took = driver.tick(box) && took;
            }
            for (const auto& textView : driver.findAll<kit::TextView>()) {
                if (!textView->text().empty() || !textView->editable || !driver.canReach(textView)) continue;
                took = driver.type(textView, "demo") && took;
            }
        }
        if (!mw::testing::putKeyboardAway(tapper)) {
            // A text view keeps the keyboard until a touch beside it.
            const bool typing = kit::View::currentFirstResponder() != nullptr;
            if (const auto shown = screen(); shown && !tapper.tapFreeSpace(shown->view()) && typing)
                took = false;
        }
        return took;
    }

    // The lists of the screen showing, in the order they lie.
    std::vector<std::shared_ptr<kit::ScrollView>> lists() const {
        std::vector<std::shared_ptr<kit::ScrollView>> result;
        const auto shown = screen();
        if (!shown) return result;
        for (const auto& list : kit::testing::Driver(shown->view()).findAll<kit::ScrollView>()) {
            if (list->isVisibleInTree()) result.push_back(list);
        }
        return result;
    }

    // One of a user's first taps on a screen: what it touches, and the tap
    // itself (false when the driver refused it).
    struct FirstTap {
        std::string what;
        std::function<bool()> tap;
    };
    // The first rows of each list (the first two of the first section that
    // has rows), then the first `controls` in the order they lie, text inputs
    // aside.
    std::vector<FirstTap> firstTaps(std::size_t controls) {
        constexpr int kFirstRows = 2;
        std::vector<FirstTap> result;
        std::size_t listIndex = 0;
        for (const auto& list : lists()) {
            auto table = std::dynamic_pointer_cast<kit::TableView>(list);
            if (!table) continue;
            for (int section = 0; section < table->numberOfSections(); ++section) {
                const int rows = table->numberOfRowsInSection(section);
                if (rows == 0) continue;
                for (int row = 0; row < std::min(rows, kFirstRows); ++row) {
                    result.push_back(
                        {"row " + std::to_string(row) + " of list " + std::to_string(listIndex),
                         [this, table, section, row] { return tapper.tapRow(table, row, section); }});
                }
                break;
            }
            ++listIndex;
        }
        std::size_t index = 0;
        for (const auto& control : pressableControls(controls)) {
            result.push_back(
                {"control " + std::to_string(index++), [this, control] { return tapper.tap(control); }});
        }
        return result;
    }

    // What a user sends a form with: every input given its demo value, and
    // the demo gesture (a Z) drawn on a gesture pad, twice, as a setup asks
    // for it again. Moves the clock on by kFillSeconds at most (a screen has
    // one pad at most). Answers what
    // was refused ("" when nothing was).
    static constexpr double kFillSeconds = 1.5;
    std::string fillAsAUserSends() {
        std::string refused;
        if (!fillForm()) refused = "its form refused the demo values: " + tapper.lastRefusal();
        advance(0.5);
        const auto shown = screen();
        if (!shown) return refused;
        for (const auto& pad : kit::testing::Driver(shown->view()).findAll<mw::GestureLockView>()) {
            for (int go = 0; go < 2 && screen() == shown; ++go) {
                if (!mw::testing::drawGesture(tapper, pad, {0, 1, 2, 4, 6, 7, 8})) {
                    return "its gesture pad refused the demo gesture: " + tapper.lastRefusal();
                }
                advance(0.5);
            }
        }
        return refused;
    }

    // The alert or sheet a tap raised is answered, and what that raises in
    // turn: an alert's two fields get what `fillField` enters and its last
    // button (the one that goes on) is pressed; a sheet's first button.
    void answerRaised(const std::function<void(int field)>& fillField) {
        for (int depth = 0; depth < 3; ++depth) {
            if (const auto alert = tapper.topAlert()) {
                for (int field = 0; field < 2; ++field) fillField(field);
                swept(tapper.tapAlertButton(static_cast<int>(alert->numberOfButtons()) - 1));
            } else if (!tapper.actionSheets().empty()) {
                swept(tapper.tapActionSheetButton(0));
            } else {
                return;
            }
            advance(0.5);
        }
    }

    // A touch of a sweep. A sweep goes through every control, input, list
    // and prompt of every screen whether a finger can make the touch there or
    // not (a control switched off or lying behind another, a list with no
    // more to load, an alert without that field): a refused one is skipped,
    // and counted by its reason for the sweep's summary.
    bool swept(bool taken, const kit::testing::Driver& by) {
        if (!taken) ++refusedTouches[by.lastRefusal()];
        return taken;
    }
    bool swept(bool taken) { return swept(taken, tapper); }
    // The touches the sweeps skipped, by reason.
    std::string refusedTouchesSummary() const {
        int all = 0;
        std::string reasons;
        for (const auto& [reason, times] : refusedTouches) {
            all += times;
            reasons += (reasons.empty() ? "" : ", ") + std::to_string(times) + " " +
                       (reason.empty() ? "(no reason)" : reason);
        }
        return std::to_string(all) + " touches refused" + (reasons.empty() ? "" : ": " + reasons);
    }

    standin::StandInServer server;
    ScreenGallery gallery;
    kit::testing::Driver tapper;
    bool answering = false;
    std::map<std::string, int> refusedTouches;

  private:
    void noteLaunchViews() {
        launchViews_.clear();
        for (const auto& view : window()->subviews()) launchViews_.push_back(view);
        for (const auto& view : window()->rootViewController()->view()->subviews())
            launchViews_.push_back(view);
    }
    // What a screen laid over everything itself (a card on the window or on
    // the root's view, its backdrop) goes with the screen, or it would cover
    // the next: what was not there at launch and belongs to no controller.
    void takeAwayWhatScreensLaidOver(const kit::ViewController& root) {
        const auto ownedByAController = [&](const kit::View& view) {
            if (&view == root.viewIfLoaded().get()) return true;
            const auto& children = root.childViewControllers();
            return std::any_of(children.begin(), children.end(),
                               [&](const auto& child) { return child->viewIfLoaded().get() == &view; });
        };
        for (const auto& host : {std::shared_ptr<kit::View>(window()), root.viewIfLoaded()}) {
            if (!host) continue;
            for (const auto& view : std::vector<std::shared_ptr<kit::View>>(host->subviews())) {
                if (!launchedWith(*view) && !ownedByAController(*view)) view->removeFromSuperview();
            }
        }
        // A share sheet lies over the container it was shown in, shown or not.
        if (const auto& sheet = kit::ShareKit::shared().lastSheet()) sheet->removeFromSuperview();
    }
    bool launchedWith(const kit::View& view) const {
        return std::any_of(launchViews_.begin(), launchViews_.end(),
                           [&](const std::weak_ptr<kit::View>& each) { return each.lock().get() == &view; });
    }
    // The window's own views once the client had launched.
    std::vector<std::weak_ptr<kit::View>> launchViews_;
};

}  // namespace frontend::testing
