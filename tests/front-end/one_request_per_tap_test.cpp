#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/action_sheet.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/control.h"
#include "kit/ui/slider.h"
#include "kit/ui/tab_bar.h"
#include "kit/ui/text_field.h"
#include "kit/ui/text_view.h"
#include "kit/widgets/check_box.h"
#include "src/common/text_entry.h"
#include "stand_in_gallery_fixture.h"
#include "state_changes.h"

namespace frontend {
namespace one_request_per_tap_test {

using kit::testing::SentRequest;

// The text a user would give a field, by what the field asks for: the first
// row whose hint its placeholder holds, else by its keyboard. The demo
// account's own values, so that the forms pass their checks and send.
struct FieldText {
    const char* hint;
    const char* text;
};
const FieldText kByHint[] = {
    {"交易密码", "135790"},       {"验证码", "246810"},
    {"手机", "13800138000"},      {"身份证", "110101199003071234"},
    {"邮箱", "demo@example.com"}, {"姓名", "张三"},
    {"用户名", "demo"},           {"密码", "demo1234"},
};

std::string textFor(const kit::TextField& field) {
    for (const auto& each : kByHint) {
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

// What identifies one request of the user's: where it goes and what it
// carries, less the time and signature each send adds.
std::string requestKey(const SentRequest& sent) {
    std::string key = sent.request.method + " " + sent.path;
    std::vector<std::pair<std::string, std::string>> query = sent.query;
    std::erase_if(query, [](const auto& pair) { return pair.first == "_t" || pair.first == "_s"; });
    std::sort(query.begin(), query.end());
    for (const auto& [name, value] : query) key += " " + name + "=" + value;
    for (const auto& part : sent.formParts())
        key += " [" + part.name + ":" + part.fileName.value_or("") + "]";
    return key;
}

std::optional<std::string> stateChange(const SentRequest& sent) {
    const auto& paths = standin::stateChangingPaths();
    if (std::find(paths.begin(), paths.end(), sent.path) != paths.end()) return sent.path;
    const std::string code = sent.parameter("OPT").value_or("");
    if (!code.empty() && standin::changesState(code)) return "OPT=" + code;
    return std::nullopt;
}

// The sweep's own steps over the gallery fixture.
class OneRequestPerTapTest : public testing::StandInGalleryTest {
  protected:
    // Every empty text input the user can reach gets the text its hint asks
    // for; what the screen filled in itself (an amount from the server) stays.
    void fillForm() {
        for (const auto& root : roots()) {
            kit::testing::Driver driver(root);
            for (const auto& field : driver.findAll<kit::TextField>()) {
                if (!field->text().empty() || !field->isEnabled() || !driver.canReach(field)) continue;
                mw::testing::enterText(driver, field, textFor(*field));
            }
            // The boxes a form asks to tick (the agreement) are ticked.
            for (const auto& box : driver.findAll<kit::CheckBox>()) {
                if (!box->isChecked() && driver.canReach(box)) driver.tick(box);
            }
            for (const auto& textView : driver.findAll<kit::TextView>()) {
                if (!textView->text().empty() || !textView->editable || !driver.canReach(textView)) continue;
                driver.type(textView, "demo");
            }
        }
        if (!mw::testing::putKeyboardAway(tapper)) {
            if (const auto shown = screen()) tapper.tapFreeSpace(shown->view());
        }
    }

    // The controls on the screen, in the order they lie.
    std::vector<std::shared_ptr<kit::Control>> controls() const {
        std::vector<std::shared_ptr<kit::Control>> result;
        for (const auto& root : roots()) {
            for (const auto& control : kit::testing::Driver(root).findAll<kit::Control>()) {
                if (dynamic_cast<kit::TextField*>(control.get()) || dynamic_cast<kit::Slider*>(control.get()))
                    continue;
                // Disabled ones stay listed, so that a control keeps its place
                // while another is disabled; a tap on one is refused.
                if (testing::insideTabBar(*control)) continue;
                result.push_back(control);
            }
        }
        return result;
    }

    // Answers what an alert asks, then taps its button `index`; the alerts
    // that come of it are confirmed with their last button.
    void answerAlert(int index) {
        for (int depth = 0; depth < 3 && tapper.topAlert(); ++depth) {
            const auto alert = tapper.topAlert();
            tapper.typeInAlertField(0, "135790");
            tapper.typeInAlertField(1, "135790");
            const int count = static_cast<int>(alert->numberOfButtons());
            tapper.tapAlertButton(depth == 0 ? std::min(index, count - 1) : count - 1);
            advance(0.3);
            if (tapper.topAlert() == alert) break;
        }
    }

    // Taps control `index` as a user does, answering what it raises (alert
    // button `choice`, action-sheet button `choice`). Answers how many
    // buttons the alert or sheet it raised has (0 for none).
    int tapOnce(std::size_t index, int choice) {
        const auto all = controls();
        if (index >= all.size()) return 0;
        const std::size_t alertsBefore = tapper.alerts().size();
        const std::size_t sheetsBefore = tapper.actionSheets().size();
        if (!tapper.tap(all[index])) return 0;
        advance(0.3);
        if (tapper.alerts().size() > alertsBefore) {
            const int raised = static_cast<int>(tapper.topAlert()->numberOfButtons());
            answerAlert(choice);
            return raised;
        }
        if (tapper.actionSheets().size() > sheetsBefore) {
            const int raised = static_cast<int>(tapper.actionSheets().back()->numberOfButtons());
            tapper.tapActionSheetButton(std::min(choice, raised - 1));
            advance(0.3);
            answerAlert(0);
            return raised;
        }
        return 0;
    }

    // The first state-changing request sent from `from` on that still waits.
    std::optional<std::size_t> firstWaitingChange(std::size_t from) const {
        for (std::size_t i = from; i < transport->count(); ++i) {
            if (transport->isPending(i) && stateChange(transport->request(i))) return i;
        }
        return std::nullopt;
    }

    // The state-changing requests sent from `from` on that went out more than once.
    std::vector<std::string> repeatedChanges(std::size_t from) {
        std::map<std::string, int> sent;
        std::vector<std::string> repeated;
        for (std::size_t i = from; i < transport->count(); ++i) {
            const auto change = stateChange(transport->request(i));
            if (!change) continue;
            exercised.insert(*change);
            if (++sent[requestKey(transport->request(i))] == 2)
                repeated.push_back(requestKey(transport->request(i)));
        }
        return repeated;
    }

    std::set<std::string> exercised;
};

// Every screen of the gallery, opened with its loads answered: each control
// a user can reach is tapped twice, and each button of the alert or action
// sheet it raises, before anything is answered. No operation that changes
// money, the account or the server's records goes out twice.
TEST_F(OneRequestPerTapTest, EveryScreenSendsEachChangeOncePerTapWhateverTheUserTapsAgain) {
    // Lists repeat one row's buttons; a screen's first controls show its kinds.
    constexpr std::size_t kMostControls = 40;
    int visited = 0;
    std::size_t tapped = 0;
    for (const auto& entry : gallery.entries()) {
        if (!open(entry.name)) {
            ADD_FAILURE() << entry.name << " does not open";
            close();
            continue;
        }
        ++visited;
        fillForm();
        const std::size_t count = std::min(controls().size(), kMostControls);
        close();
        for (std::size_t index = 0; index < count; ++index) {
            int choices = 1;
            for (int choice = 0; choice < choices; ++choice) {
                ASSERT_TRUE(open(entry.name)) << entry.name;
                fillForm();
                const auto shown = screen();
                const std::size_t from = transport->count();
                // Twice before anything is answered.
                choices = std::max({1, tapOnce(index, choice), tapOnce(index, choice)});
                ++tapped;
                for (const auto& key : repeatedChanges(from)) {
                    ADD_FAILURE() << entry.name << ", control " << index << ", choice " << choice
                                  << ": sent twice: " << key;
                }
                // Once more after the server accepted it: a screen that then
                // leaves sends nothing more on its way out.
                const auto waiting = firstWaitingChange(from);
                if (!waiting) {
                    close();
                    continue;
                }
                const kit::HttpResult reply = answer(transport->request(*waiting));
                const bool accepted =
                    kit::Json::parse(reply.response.body, nullptr, false).value("error", std::string()) ==
                    "-1";
                transport->answer(*waiting, reply);
                advance(0.3);
                const std::size_t afterReply = transport->count();
                tapOnce(index, choice);
                advance(5);
                if (accepted && screen() != shown) {
                    const std::string code = transport->request(*waiting).parameter("OPT").value_or("");
                    for (std::size_t i = afterReply; i < transport->count(); ++i) {
                        if (transport->request(i).parameter("OPT") == code &&
                            stateChange(transport->request(i))) {
                            ADD_FAILURE() << entry.name << ", control " << index << ", choice " << choice
                                          << ": sent again after its accepted reply, before the screen left: "
                                          << requestKey(transport->request(i));
                        }
                    }
                }
                close();
            }
        }
    }
    std::cout << "One tap, one request: " << visited << " screens visited, " << tapped
              << " controls tapped twice, state-changing operations exercised:";
    for (const auto& each : exercised) std::cout << " " << each;
    std::cout << std::endl;
    EXPECT_EQ(visited, static_cast<int>(gallery.entries().size()));
}

// The rule on the withdrawal, through the gallery: after a refusal, a
// transport failure and no network the action works again; after an
// accepted reply, the screen on its way out, it does not.
TEST_F(OneRequestPerTapTest, AnActionWorksAgainAfterARefusalOrFailureButNotOnceAccepted) {
    struct Case {
        const char* how;
        // Ends the withdrawal the first tap sent (its index), if it sent one.
        std::function<void(std::size_t)> end;
        bool sendsAgain;
    };
    const Case cases[] = {
        {"refused",
         [&](std::size_t sent) {
             transport->respond(sent, 200, "text/plain", R"({"error": "-8", "msg": "提现金额超出限额"})");
         },
         true},
        {"failed", [&](std::size_t sent) { transport->fail(sent, kit::Error::timedOut()); }, true},
        {"cancelled", [&](std::size_t sent) { transport->fail(sent, kit::Error::cancelled()); }, true},
        {"accepted", [&](std::size_t sent) { transport->answer(sent, answer(transport->request(sent))); },
         false},
    };
    auto withdrawals = [&](std::size_t from) {
        int count = 0;
        for (std::size_t i = from; i < transport->count(); ++i) {
            count += transport->request(i).parameter("OPT") == "144";
        }
        return count;
    };
    for (const auto& each : cases) {
        ASSERT_TRUE(open("WithdrawalViewController")) << each.how;
        fillForm();
        const std::size_t from = transport->count();
        ASSERT_TRUE(tapper.tapButton("确定")) << each.how << ": " << tapper.lastRefusal();
        tapper.tapButton("确定");
        ASSERT_EQ(withdrawals(from), 1) << each.how << ": the second tap before the reply";
        each.end(from);
        advance(0.3);
        tapper.tapButton("确定");
        EXPECT_EQ(withdrawals(from), each.sendsAgain ? 2 : 1) << each.how;
        close();
    }

    // No network: nothing goes, and the next tap with the network back does.
    ASSERT_TRUE(open("WithdrawalViewController"));
    fillForm();
    const std::size_t from = transport->count();
    kit::Reachability::setNetworkAvailable(false);
    ASSERT_TRUE(tapper.tapButton("确定")) << tapper.lastRefusal();
    EXPECT_EQ(withdrawals(from), 0);
    EXPECT_EQ(tapper.banner().text, "无可用网络");
    kit::Reachability::setNetworkAvailable(true);
    advance(3);
    ASSERT_TRUE(tapper.tapButton("确定")) << tapper.lastRefusal();
    EXPECT_EQ(withdrawals(from), 1) << "with the network back";
    close();
}

}  // namespace one_request_per_tap_test
}  // namespace frontend
