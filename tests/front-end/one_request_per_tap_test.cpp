#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "account/account_info_view_controller.h"
#include "account/my_collection_view_controller.h"
#include "account/user_first_cell.h"
#include "authorization_page.h"
#include "borrow/release_borrow_info_view_controller.h"
#include "funds/baofoo_register_vc.h"
#include "invest/tender_robot_view_controller.h"
#include "kit/net/http_headers.h"
#include "kit/net/reachability.h"
#include "kit/testing/aside.h"
#include "kit/testing/driver.h"
#include "kit/testing/image_picker_tester.h"
#include "kit/ui/action_sheet.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/button.h"
#include "kit/ui/control.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/slider.h"
#include "kit/ui/tab_bar.h"
#include "kit/ui/table_view.h"
#include "kit/ui/text_field.h"
#include "kit/ui/text_view.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/check_box.h"
#include "kit/widgets/combo_box.h"
#include "kit/widgets/payment_checkout.h"
#include "messages/message_list_view_controller.h"
#include "messages/send_message_view_controller.h"
#include "net/change_kind.h"
#include "net/change_ledger.h"
#include "net/signing_clock.h"
#include "screen/button_layer.h"
#include "screen/code_countdown.h"
#include "screen/two_tab_container_controller.h"
#include "security/mobile_pass_word_view_controller.h"
#include "security/set_new_deal_pass_word_view_controller.h"
#include "security/set_safe_question_view_controller.h"
#include "src/common/text_entry.h"
#include "stand_in_gallery_fixture.h"
#include "state_changes.h"
#include "transfer/push_alert_view.h"
#include "user/app_default_util.h"

namespace frontend {
namespace one_request_per_tap_test {
namespace {

using kit::testing::SentRequest;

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

// What a load reads, to tell one of the screen's own loads again: its
// operation, or its address.
std::string loadOf(const SentRequest& sent) {
    const auto code = sent.parameter("OPT");
    return code ? "OPT=" + *code : sent.path;
}

// Every state change the stand-in server takes: its operations, then the
// other addresses that write.
std::vector<std::string> allStateChanges() {
    std::vector<std::string> all;
    for (const auto& each : standin::stateChangingOperations()) all.push_back("OPT=" + each.code);
    for (const auto& path : standin::stateChangingPaths()) all.push_back(path);
    return all;
}

// The client's kind of a change as the sweep names it; nullptr for one the
// client's table lacks.
const mw::ChangeKind* kindOf(const std::string& change) {
    return mw::changeKindOf(change.starts_with("OPT=") ? change.substr(4) : change);
}

// The changes a repeat would make twice, as the sweep names them: every kind
// of the client's table whose lost reply leaves it unknown until read back.
std::vector<std::string> readBackChanges() {
    std::vector<std::string> all;
    for (const auto& kind : mw::changeKinds()) {
        if (kind.ending != mw::ChangeKind::Ending::ReadBack) continue;
        all.push_back(kind.operation.starts_with("/") ? kind.operation : "OPT=" + kind.operation);
    }
    return all;
}

// A change as the reports name it: "OPT=144 (withdrawal)".
std::string described(const std::string& change) {
    for (const auto& each : standin::stateChangingOperations()) {
        if (change == "OPT=" + each.code) return change + " (" + each.what + ")";
    }
    return change;
}

// The changes no screen of the gallery can send, each with the reason.
const std::map<std::string, std::string>& exemptions() {
    static const std::map<std::string, std::string> exempt = {
        {standin::AuthorizationPage::kConfirmPath,
         "the escrow authorisation's own page posts it from inside the web view, which fetches nothing: "
         "no request of the client's carries it"},
    };
    return exempt;
}

// The wait before a second go: longer than any code button's countdown, so
// that a button a countdown holds is free again and only the gate can keep
// the action shut.
constexpr double kAgainAfter = mw::CodeCountdown::kSeconds + 1;

// The stand-in server's other addresses (the uploads, the checkout's
// settlement) are served by its HTTP handlers only: it listens on a loopback
// port from the first such request on, and they go to it over the wire.
class Loopback {
  public:
    explicit Loopback(standin::StandInServer& server) : server_(server) {}
    Loopback(const Loopback&) = delete;
    Loopback& operator=(const Loopback&) = delete;
    ~Loopback() {
        if (!thread_.joinable()) return;
        server_.stop();
        thread_.join();
    }

    kit::HttpResult forward(const SentRequest& sent) {
        if (!thread_.joinable()) {
            port_ = server_.bind("127.0.0.1", 0);
            thread_ = std::thread([this] { server_.listen(); });
            while (!server_.isListening()) std::this_thread::yield();
        }
        const std::string& url = sent.request.url;
        const std::size_t scheme = url.find("://");
        const std::size_t start = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
        const std::string target = start == std::string::npos ? "/" : url.substr(start);
        httplib::Client client("127.0.0.1", port_);
        httplib::Headers headers;
        std::string contentType = "application/octet-stream";
        for (const auto& [name, value] : sent.request.headers.fields()) {
            if (kit::equalsIgnoringCase(name, "Content-Type")) {
                contentType = value;
            } else if (!kit::equalsIgnoringCase(name, "Host") &&
                       !kit::equalsIgnoringCase(name, "Content-Length")) {
                headers.emplace(name, value);
            }
        }
        // Beside the main thread, as the application's transport would go
        // over the wire: the wait is the server thread's, which a busy
        // machine may keep off the processors, not the client's.
        std::optional<kit::HttpResult> answered;
        kit::testing::Aside::runAndWait([&] {
            const httplib::Result result = sent.request.method == "POST"
                                               ? client.Post(target, headers, sent.request.body, contentType)
                                               : client.Get(target, headers);
            answered = result ? kit::testing::ScriptedTransport::reply(
                                    result->status, result->get_header_value("Content-Type"), result->body)
                              : kit::HttpResult::failure(kit::Error::net(kit::Error::NetworkConnectionLost,
                                                                         "The network connection was lost."));
        });
        return *answered;
    }

  private:
    standin::StandInServer& server_;
    std::thread thread_;
    int port_ = -1;
};

class OneRequestPerTapTest;

// What a user does on a screen; false when a touch, a key or an answer of
// theirs was refused (the driver's lastRefusal says why).
using Steps = std::function<bool(OneRequestPerTapTest&)>;

// One way to a state change: a screen of the gallery and the user's steps.
struct Reach {
    std::string screen;
    std::string change;
    // Done first, on other screens (what must have happened before).
    Steps before = nullptr;
    // Entered once the screen has opened (null: each field its demo value).
    Steps fill = nullptr;
    // The action itself, which the user may take again.
    Steps act = nullptr;
    // The screen opens in the session the steps before left (what they read
    // into it stays), not after a new login.
    bool sameSession = false;
    // The action's page goes with its reply, whatever it is (the checkout):
    // another go starts with a new order.
    bool pageGoesWithReply = false;
    // How the sweep found it, for the reports.
    std::string how = "its steps";
};

// Where the sweep of every screen's controls met a change first.
struct Finding {
    std::string screen;
    std::size_t control = 0;
    int choice = 0;
};

struct SweepReport {
    std::map<std::string, Finding> found;
    // The changes sent twice, screen and control named.
    std::vector<std::string> problems;
    int visited = 0;
    std::size_t tapped = 0;
};

// What became of a change whose reply was lost one way.
enum class Way { CoveredByAPage, InTheBackground, TimedOut, ConnectionLostAfterTheServerActed };

// What became of a change kept out, unanswered, while its screen went.
enum class WhileOut { OpenedAnew, Relaunched };

const char* nameOf(WhileOut way) {
    return way == WhileOut::OpenedAnew ? "opened anew while out" : "relaunched while out";
}

const char* nameOf(Way way) {
    switch (way) {
        case Way::CoveredByAPage:
            return "covered by a page while out";
        case Way::InTheBackground:
            return "a trip to the background while out";
        case Way::TimedOut:
            return "timed out";
        case Way::ConnectionLostAfterTheServerActed:
            return "connection lost after the server acted";
    }
    return "";
}

// The sweep's own steps over the gallery fixture. Replies come from the
// server `replying` points at (the fixture's own unless a sweep runs on one
// of its own); the change a go is about is never answered by itself.
class OneRequestPerTapTest : public testing::StandInGalleryTest {
  protected:
    OneRequestPerTapTest() {
        transport->setResponder([this](const SentRequest& sent) -> std::optional<kit::HttpResult> {
            if (!answering || (held && stateChange(sent) == held)) return std::nullopt;
            return reply(sent);
        });
    }

    kit::HttpResult reply(const SentRequest& sent) {
        if (sent.path == "/" + std::string(mw::kServicePath) || sent.path == "/app/services") {
            const auto mark = sent.request.url.find('?');
            const std::string raw = mark == std::string::npos ? "" : sent.request.url.substr(mark + 1);
            return kit::testing::ScriptedTransport::reply(200, "text/plain",
                                                          replying->answerService(raw).dump());
        }
        return loopback->forward(sent);
    }

    // Runs `steps` with a server of their own, so that what they change is
    // theirs alone.
    template <class F>
    auto onAServerOfItsOwn(F steps) {
        standin::StandInServer own(config());
        Loopback itsLoopback(own);
        standin::StandInServer* const previous = replying;
        Loopback* const previousLoopback = loopback;
        replying = &own;
        loopback = &itsLoopback;
        struct Restore {
            OneRequestPerTapTest& test;
            standin::StandInServer* server;
            Loopback* loop;
            ~Restore() {
                test.transport->abandonPending();
                test.replying = server;
                test.loopback = loop;
            }
        } restore{*this, previous, previousLoopback};
        return steps();
    }

    // ---- A user's steps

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

    // Whether the alert up asks to confirm a send past an unknown outcome;
    // if so it is declined, and noted.
    bool declineConfirmation() {
        const auto alert = tapper.topAlert();
        if (!alert || !alert->title.ends_with("结果未知")) return false;
        askedToConfirm = true;
        if (leaveConfirmationUp) return true;
        swept(tapper.tapAlertButton(mw::change_words::kCancel));
        advance(0.3);
        return true;
    }

    // Answers what an alert asks, then taps its button `index`; the alerts
    // that come of it are confirmed with their last button.
    void answerAlert(int index) {
        for (int depth = 0; depth < 3 && tapper.topAlert(); ++depth) {
            const auto alert = tapper.topAlert();
            // Past an unknown outcome the sweep never confirms a send by
            // chance: the tests that mean it say so.
            if (declineConfirmation()) break;
            swept(tapper.typeInAlertField(0, "135790"));
            swept(tapper.typeInAlertField(1, "135790"));
            const int count = static_cast<int>(alert->numberOfButtons());
            swept(tapper.tapAlertButton(depth == 0 ? std::min(index, count - 1) : count - 1));
            advance(0.3);
            if (tapper.topAlert() == alert) break;
        }
    }

    // Taps control `index` as a user does, answering what it raises (alert
    // button `choice`, action-sheet button `choice`). Answers how many
    // buttons the alert or sheet it raised has (0 for none); `tapped` tells
    // whether the tap itself went through.
    int tapOnce(std::size_t index, int choice, bool* tapped = nullptr) {
        if (tapped) *tapped = false;
        const auto all = controls();
        if (index >= all.size()) return 0;
        const std::size_t alertsBefore = tapper.alerts().size();
        const std::size_t sheetsBefore = tapper.actionSheets().size();
        if (!tapper.tap(all[index])) return 0;
        if (tapped) *tapped = true;
        advance(0.3);
        if (tapper.alerts().size() > alertsBefore) {
            const int raised = static_cast<int>(tapper.topAlert()->numberOfButtons());
            answerAlert(choice);
            return raised;
        }
        if (tapper.actionSheets().size() > sheetsBefore) {
            const int raised = static_cast<int>(tapper.actionSheets().back()->numberOfButtons());
            swept(tapper.tapActionSheetButton(std::min(choice, raised - 1)));
            advance(0.3);
            answerAlert(0);
            return raised;
        }
        return 0;
    }

    // The alerts up are answered with their first button (the one that
    // only acknowledges), as a user reads a failure and goes on.
    void acknowledgeAlerts() {
        for (int depth = 0; depth < 3 && tapper.topAlert(); ++depth) {
            const auto alert = tapper.topAlert();
            if (declineConfirmation()) break;
            swept(tapper.tapAlertButton(0));
            advance(0.3);
            if (tapper.topAlert() == alert) break;
        }
    }

    // `steps` with the server answering what they send (but the change a go
    // is about), and a moment for the replies.
    bool withReplies(const std::function<bool()>& steps) {
        answering = true;
        const bool done = steps();
        advance(1);
        answering = false;
        return done;
    }
    // `steps` on another screen of the gallery, its requests answered.
    bool on(const std::string& name, const Steps& steps) {
        if (!open(name)) return false;
        const bool done = withReplies([&] { return steps(*this); });
        close();
        return done;
    }

    template <class T>
    std::shared_ptr<T> shownAs() const {
        return std::dynamic_pointer_cast<T>(screen());
    }
    // The first table on the screen that shows rows.
    std::shared_ptr<kit::TableView> firstTable() const {
        const auto shown = screen();
        if (!shown) return nullptr;
        for (const auto& table : kit::testing::Driver(shown->view()).findAll<kit::TableView>()) {
            if (table->isVisibleInTree() && table->numberOfRowsInSection(0) > 0) return table;
        }
        return nullptr;
    }
    // A swipe across the first row of the table, and its delete button.
    [[nodiscard]] bool swipeAwayFirstRow(const std::shared_ptr<kit::TableView>& table) {
        return table && tapper.swipeRow(table, 0, 0) && tapper.confirmDelete(table);
    }
    [[nodiscard]] bool tapBarButton(const std::string& title) {
        const auto shown = screen();
        const auto navigation = shown ? shown->navigationController() : nullptr;
        if (!navigation) return false;
        kit::testing::Driver bar(navigation->navigationBar());
        return bar.tapButton(title);
    }
    [[nodiscard]] bool chooseInCombo(const std::shared_ptr<kit::ComboBox>& box, int row) {
        return box && tapper.openComboBox(box) && tapper.pickComboRow(box, row);
    }
    // A tap on `button`, the album in the sheet it raises, and a picture.
    [[nodiscard]] bool pickPhotoWith(const std::shared_ptr<kit::View>& button, const std::string& album) {
        if (!button || !tapper.tap(button) || !tapper.tapActionSheetButton(album)) return false;
        advance(1);
        const kit::Bitmap bitmap{16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 200)};
        if (!kit::testing::ImagePickerTester::pick(kit::Image::withBitmap(bitmap), kit::Rect(0, 0, 16, 16)))
            return false;
        advance(1);
        return true;
    }

    // ---- The sweep of every screen's controls

    // Each control a user can reach is tapped twice, and each button of the
    // alert or action sheet it raises, before anything is answered; each
    // change that goes out twice is a problem. Then once more after the
    // server accepted it, on a screen on its way out.
    SweepReport sweepTheControls() {
        // Lists repeat one row's buttons; a screen's first controls show its kinds.
        constexpr std::size_t kMostControls = 40;
        SweepReport report;
        held.reset();
        for (const auto& entry : gallery.entries()) {
            if (!open(entry.name)) {
                report.problems.push_back(entry.name + " does not open");
                close();
                continue;
            }
            ++report.visited;
            fillForm();
            const std::size_t count = std::min(controls().size(), kMostControls);
            close();
            for (std::size_t index = 0; index < count; ++index) {
                int choices = 1;
                for (int choice = 0; choice < choices; ++choice) {
                    if (!open(entry.name)) break;
                    fillForm();
                    const auto shown = screen();
                    const std::size_t from = transport->count();
                    // Twice before anything is answered.
                    choices = std::max({1, tapOnce(index, choice), tapOnce(index, choice)});
                    ++report.tapped;
                    std::map<std::string, int> sent;
                    for (std::size_t i = from; i < transport->count(); ++i) {
                        const auto change = stateChange(transport->request(i));
                        if (!change) continue;
                        report.found.emplace(*change, Finding{entry.name, index, choice});
                        if (++sent[requestKey(transport->request(i))] == 2) {
                            report.problems.push_back(entry.name + ", control " + std::to_string(index) +
                                                      ", choice " + std::to_string(choice) +
                                                      ": sent twice: " + requestKey(transport->request(i)));
                        }
                    }
                    sweepAfterTheReply(entry.name, index, choice, shown, from, report);
                    close();
                }
            }
        }
        return report;
    }
    // Once the server accepted the change, a screen that then leaves sends
    // nothing more on its way out.
    void sweepAfterTheReply(const std::string& name, std::size_t index, int choice,
                            const std::shared_ptr<kit::ViewController>& shown, std::size_t from,
                            SweepReport& report) {
        std::optional<std::size_t> waiting;
        for (std::size_t i = from; i < transport->count() && !waiting; ++i) {
            if (transport->isPending(i) && stateChange(transport->request(i))) waiting = i;
        }
        if (!waiting) return;
        const kit::HttpResult answered = reply(transport->request(*waiting));
        const bool accepted =
            kit::Json::parse(answered.response.body, nullptr, false).value("error", std::string()) == "-1";
        transport->answer(*waiting, answered);
        advance(0.3);
        const std::size_t afterReply = transport->count();
        tapOnce(index, choice);
        advance(5);
        if (!accepted || screen() == shown) return;
        const std::string code = transport->request(*waiting).parameter("OPT").value_or("");
        for (std::size_t i = afterReply; i < transport->count(); ++i) {
            if (transport->request(i).parameter("OPT") == code && stateChange(transport->request(i))) {
                report.problems.push_back(name + ", control " + std::to_string(index) + ", choice " +
                                          std::to_string(choice) +
                                          ": sent again after its accepted reply, before the screen left: " +
                                          requestKey(transport->request(i)));
            }
        }
    }

    // What the sweep found, swept once for the whole program on a server of
    // its own (the sweep changes the demo account as it goes).
    static std::optional<SweepReport>& sweptOnce() {
        static std::optional<SweepReport> swept;
        return swept;
    }
    const SweepReport& sweep() {
        if (!sweptOnce()) sweptOnce() = onAServerOfItsOwn([this] { return sweepTheControls(); });
        return *sweptOnce();
    }

    // ---- One go at a change

    // How a change is reached: the screen steps given for it, else the
    // first control the sweep found sending it.
    std::optional<Reach> reachOf(const std::string& change) {
        for (const auto& each : screenSteps()) {
            if (each.change == change) return each;
        }
        const auto found = sweep().found.find(change);
        if (found == sweep().found.end()) return std::nullopt;
        const Finding finding = found->second;
        Reach reach;
        reach.screen = finding.screen;
        reach.change = change;
        reach.act = [finding](OneRequestPerTapTest& t) {
            bool tapped = false;
            t.tapOnce(finding.control, finding.choice, &tapped);
            return tapped;
        };
        reach.how =
            "control " + std::to_string(finding.control) + ", answer " + std::to_string(finding.choice);
        return reach;
    }

    static constexpr const char* kDoesNotOpen = "the screen does not open";
    struct Go {
        std::shared_ptr<kit::ViewController> shown;
        std::size_t out = 0;
        // What the screen read as it opened.
        std::set<std::string> loads;
    };
    // Opens the reach's screen and does the steps before the action: the
    // screen ready for it, or why not.
    std::optional<Go> ready(const Reach& reach, std::string& why) {
        held = reach.change;
        // What must have happened before stays done on the server.
        if (reach.before && prepared.insert(reach.change).second && !reach.before(*this)) {
            why = "the steps before it were refused: " + tapper.lastRefusal();
            return std::nullopt;
        }
        const std::size_t before = transport->count();
        if (!open(reach.screen, !reach.sameSession)) {
            why = kDoesNotOpen;
            return std::nullopt;
        }
        Go go;
        for (std::size_t i = before; i < transport->count(); ++i) {
            if (!stateChange(transport->request(i))) go.loads.insert(loadOf(transport->request(i)));
        }
        if (reach.fill) {
            if (!reach.fill(*this)) {
                why = "its steps were refused before the action: " + tapper.lastRefusal();
                return std::nullopt;
            }
        } else {
            fillForm();
        }
        go.shown = screen();
        return go;
    }
    // The screen ready, the action taken once: the change out and
    // unanswered, or why not.
    std::optional<Go> go(const Reach& reach, std::string& why) {
        auto go = ready(reach, why);
        if (!go) return std::nullopt;
        const std::size_t from = transport->count();
        const bool acted = reach.act(*this);
        const auto out = firstOut(from, reach.change);
        if (!out) {
            why = acted ? "its steps sent nothing" : "the action was refused: " + tapper.lastRefusal();
            if (tapper.banner().visible) why += " (the banner reads \"" + tapper.banner().text + "\")";
            return std::nullopt;
        }
        go->out = *out;
        return go;
    }
    std::optional<std::size_t> firstOut(std::size_t from, const std::string& change) const {
        for (std::size_t i = from; i < transport->count(); ++i) {
            if (transport->isPending(i) && stateChange(transport->request(i)) == change) return i;
        }
        return std::nullopt;
    }
    int sentSince(std::size_t from, const std::string& change) const {
        int sent = 0;
        for (std::size_t i = from; i < transport->count(); ++i)
            sent += stateChange(transport->request(i)) == change;
        return sent;
    }
    // The user takes the action again, once the screen shows: how many
    // requests of the change it sent.
    // `answered`: what the screen asked for meanwhile (a reload on showing
    // again) is answered first, as the server would.
    int again(const Reach& reach, const Go& go, bool answered) {
        acknowledgeAlerts();
        if (answered) answerLoadsSince(go.out);
        advance(kAgainAfter);
        acknowledgeAlerts();
        againRefused = "the screen has gone";
        againFrom = transport->count();
        if (screen() != go.shown) return 0;
        const std::size_t from = transport->count();
        againRefused = reach.act(*this) ? "" : tapper.lastRefusal();
        return sentSince(from, reach.change);
    }

    // The loads out since request `from`, answered by the server.
    void answerLoadsSince(std::size_t from) {
        for (std::size_t i = from; i < transport->count(); ++i) {
            if (transport->isPending(i) && !stateChange(transport->request(i)))
                transport->answer(i, reply(transport->request(i)));
        }
        advance(1);
    }

    // A refusal of the server's, as the change's address answers one.
    static kit::HttpResult refusalOf(const SentRequest& sent) {
        if (sent.path == kit::PaymentCheckout::kSettlePath) {
            return kit::testing::ScriptedTransport::reply(409, "application/json",
                                                          R"({"error": "-8", "msg": "请稍后再试"})");
        }
        if (sent.path.find("upload") != std::string::npos) {
            return kit::testing::ScriptedTransport::reply(200, "text/html",
                                                          R"({"error": -8, "msg": "只支持JPEG图片"})");
        }
        return kit::testing::ScriptedTransport::reply(200, "text/plain",
                                                      R"({"error": "-8", "msg": "请稍后再试"})");
    }

    // A fault of the reach's change lost or kept out `way`: a failure naming
    // the screen, the change and the way, and a mark on the report's line.
    static auto faultsOf(const Reach& reach, const char* way, std::ostringstream& line) {
        return [&reach, way, &line](const std::string& what) {
            ADD_FAILURE() << reach.screen << ", " << described(reach.change) << ", " << way << ": " << what;
            line << " FAULT: " << what << ";";
        };
    }

    // The change's reply lost `way`: what became of it, and a failure naming
    // the screen, the change and the way for each fault.
    std::string loseTheReply(const Reach& reach, Way way) {
        std::ostringstream line;
        const auto fault = faultsOf(reach, nameOf(way), line);
        std::string why;
        const auto out = go(reach, why);
        if (!out) {
            fault(why);
            close();
            return line.str();
        }
        if (way == Way::CoveredByAPage || way == Way::InTheBackground) {
            loseWhileCovered(reach, *out, way, line, fault);
        } else {
            loseOnTheWay(reach, *out, way, line, fault);
        }
        close();
        return line.str();
    }

    template <class Fault>
    void loseWhileCovered(const Reach& reach, const Go& out, Way way, std::ostringstream& line,
                          Fault& fault) {
        const SentRequest sent = transport->request(out.out);
        std::shared_ptr<kit::NavigationController> container;
        if (way == Way::CoveredByAPage) {
            const auto page = kit::make<kit::ViewController>();
            container = out.shown->navigationController();
            if (container) {
                container->pushViewController(page, false);
            } else {
                out.shown->presentViewController(page, false);
            }
        } else {
            // A user without a gesture lock: the trip brings the screen itself back.
            const auto defaults = mw::AppDefaultUtil::sharedInstance();
            defaults->removeGesturesPasswordWithAccount(defaults->getDefaultAccount());
            app.enterBackground();
        }
        advance(1);
        if (transport->wasCancelled(out.out)) {
            fault("the change was cancelled");
            return;
        }
        line << " not cancelled;";
        transport->answer(out.out, refusalOf(sent));
        advance(1);
        if (way == Way::CoveredByAPage) {
            if (container) {
                container->popViewController(false);
            } else {
                out.shown->dismissViewController(false);
            }
        } else {
            app.becomeActive();
        }
        advance(1);
        if (screen() != out.shown) {
            line << " the screen left on the refusal;";
            return;
        }
        const int sentAgain = again(reach, out, true);
        if (sentAgain == 0) {
            fault("after its refusal, heard while away, the action sent nothing (" + tapper.lastRefusal() +
                  ")");
        } else {
            line << " the refusal heard, the action goes again;";
        }
    }

    template <class Fault>
    void loseOnTheWay(const Reach& reach, const Go& out, Way way, std::ostringstream& line, Fault& fault) {
        const SentRequest sent = transport->request(out.out);
        const std::size_t afterAction = transport->count();
        if (way == Way::ConnectionLostAfterTheServerActed) {
            reply(sent);
            transport->fail(out.out, kit::Error::net(kit::Error::NetworkConnectionLost,
                                                     "The network connection was lost."));
        } else {
            transport->fail(out.out, kit::Error::timedOut());
        }
        advance(0.3);
        const std::string told = whatIsSaid();
        if (told.empty()) {
            fault("nothing said of the lost reply");
        } else {
            line << " told \"" << told << "\";";
        }
        const std::string code = sent.parameter("OPT").value_or("");
        const mw::ChangeKind* kind =
            sent.path == "/app/services" ? mw::changeKindOf(code) : mw::changeKindOf(sent.path);
        if (kind && reach.pageGoesWithReply) {
            // The checkout goes with its reply: what is left is what it said.
            return;
        }
        if (kind && kind->ending == mw::ChangeKind::Ending::Reopen) {
            // Harmless when repeated: the action goes again, at once or once
            // what the screen reads again has come.
            int secondTap = again(reach, out, true);
            if (secondTap == 0) secondTap = again(reach, out, true);
            if (secondTap > 0) {
                line << " goes again;";
                return;
            }
            const std::string words = whatIsSaid();
            line << " a second tap sends nothing (" << (words.empty() ? againRefused : words) << ");";
            // Where the server acted, the screen may show the state it made
            // (a card gone, a robot started): the same tap is another action.
            if (way == Way::TimedOut && words.empty())
                fault("inert after the lost reply, with nothing said: " + againRefused);
            return;
        }
        if (kind) {
            // Made twice when repeated: the next tap asks first, naming the
            // earlier attempt, and only the confirmation sends it.
            askedToConfirm = false;
            const int secondTap = again(reach, out, true);
            if (secondTap > 0) {
                fault("a second tap sent it again without a confirmation");
                return;
            }
            if (screen() != out.shown) {
                // The server's state showed it done: the screen did what an
                // accepted reply does.
                line << " found done, the screen left as after an accepted reply;";
                if (way == Way::TimedOut) fault("a change the server never got was taken as done");
                return;
            }
            const std::string words = whatIsSaid();
            if (!askedToConfirm && words.empty()) {
                fault("a second tap sends nothing and says nothing: " + againRefused);
                return;
            }
            line << (askedToConfirm ? " a second tap asks to confirm;"
                                    : " a second tap says \"" + words + "\";");
            return;
        }
        const int secondTap = again(reach, out, false);
        const std::size_t beforeSecondTap = againFrom;
        if (secondTap > 0) {
            fault("a second tap sent it again before the state was read back");
            return;
        }
        line << " a second tap" << (againRefused.empty() ? "" : " (refused: " + againRefused + ")")
             << " sends nothing;";
        std::optional<std::string> readBack;
        for (std::size_t i = afterAction; i < beforeSecondTap && !readBack; ++i) {
            const auto& each = transport->request(i);
            if (!stateChange(each) && out.loads.count(loadOf(each))) readBack = loadOf(each);
        }
        const bool mustGoAgain = way == Way::TimedOut && !reach.pageGoesWithReply;
        if (readBack) {
            // What the user took again while the change was out (a switch
            // flipped) may go by itself once the state has been read back.
            const std::size_t readingBack = transport->count();
            again(reach, out, true);
            const int afterReadBack = sentSince(readingBack, reach.change);
            line << " read back by itself (" << *readBack << "), then "
                 << (afterReadBack > 0 ? "goes again;" : "stays shut;");
            if (mustGoAgain && afterReadBack == 0)
                fault("still shut after the screen read its state back (" + *readBack + ")");
            return;
        }
        line << " no read-back: shut until opened anew;";
        close();
        std::string why;
        const auto reopened = go(reach, why);
        if (reopened) {
            line << " the screen opened anew sends it;";
        } else {
            line << " the screen opened anew does not send it (" << why << ");";
            if (mustGoAgain) fault("the screen opened anew does not send it: " + why);
        }
    }

    // ---- A change kept out while its screen goes

    // The change sent and kept out, unanswered, while its screen goes `way`;
    // then the screen is opened anew and the user's steps done again: what
    // became of it, and a failure naming the screen, the change and the way
    // for each fault.
    std::string keepOut(const Reach& reach, WhileOut way) {
        std::ostringstream line;
        const auto fault = faultsOf(reach, nameOf(way), line);
        const mw::ChangeKind* kind = kindOf(reach.change);
        std::string why = "not in the client's table of changes";
        const auto out = kind ? go(reach, why) : std::nullopt;
        if (!out) {
            fault(why);
        } else if (way == WhileOut::OpenedAnew) {
            openAnewWhileOut(reach, *kind, *out, line, fault);
        } else {
            relaunchWhileOut(reach, *kind, *out, line, fault);
        }
        leaveConfirmationUp = false;
        close();
        return line.str();
    }

    // Left by its back control and opened anew: the steps send nothing of
    // the change's conflict while the first is out, and the screen says why.
    template <class Fault>
    void openAnewWhileOut(const Reach& reach, const mw::ChangeKind& kind, const Go& out,
                          std::ostringstream& line, Fault& fault) {
        if (!leave(out.shown, line, fault)) return;
        if (transport->wasCancelled(out.out)) line << " the change cancelled as it went;";
        kit::Banner::shared()->dismiss();
        std::string refused;
        const auto sent = stepsAgain(reach, kind, refused);
        if (!sent || *sent > 0) {
            fault(sent ? "the steps again sent " + std::to_string(*sent) + " while the first was out"
                       : refused);
            return;
        }
        const std::string words = toldInWords();
        if (words.empty() && !askedToConfirm) {
            fault("the steps again send nothing and nothing is said" + refused);
            return;
        }
        line << " the steps again send nothing" << refused << ", "
             << (askedToConfirm ? "asking to confirm" : "told \"" + words + "\"") << ";";
    }

    // Killed while out and launched again: the steps send nothing before a
    // confirmation that names the earlier attempt; declined, nothing goes;
    // on the screen opened anew and confirmed, one request goes.
    template <class Fault>
    void relaunchWhileOut(const Reach& reach, const mw::ChangeKind& kind, const Go& out,
                          std::ostringstream& line, Fault& fault) {
        const SentRequest first = transport->request(out.out);
        const std::size_t launched = transport->count();
        relaunch();
        // What the launch reads of the server (the evidence of what was out)
        // is answered as the server would: the change never reached it.
        answerLoadsSince(launched);
        line << " relaunched;";
        if (tapper.banner().visible) line << " the launch told \"" << tapper.banner().text << "\";";
        leaveConfirmationUp = true;
        for (const bool confirm : {false, true}) {
            std::string refused;
            const auto sent = stepsAgain(reach, kind, refused);
            if (!sent || *sent > 0) {
                fault(sent ? "the steps sent " + std::to_string(*sent) + " before any confirmation" + refused
                           : refused);
                return;
            }
            if (const std::string wrong = confirmationNaming(kind, first); !wrong.empty()) {
                fault(wrong + refused);
                return;
            }
            const std::string button =
                confirm ? mw::change_words::sendAnyway(kind) : std::string(mw::change_words::kCancel);
            const std::size_t answered = transport->count();
            if (!tapper.tapAlertButton(button)) {
                fault(std::string("the confirmation's \"") + button + "\" refused: " + tapper.lastRefusal());
                return;
            }
            advance(0.3);
            if (const int then = sentOfTheConflict(answered, kind); then != (confirm ? 1 : 0)) {
                fault(std::string("\"") + button + "\" sent " + std::to_string(then));
                return;
            }
            line << (confirm ? " opened anew, asks again; \""
                             : " asks to confirm, naming the earlier attempt; \"")
                 << button << "\" sends " << (confirm ? "one;" : "nothing;");
            if (confirm || !leave(screen(), line, fault)) return;
        }
    }

    // The screen opened anew through the gallery, the user's steps done
    // again and the action taken: how many requests of `kind`'s conflict
    // they sent, or nothing when the screen does not open. `refused` tells
    // what a finger could not do ("" when every touch went through): a
    // screen may keep the steps shut while it holds the change.
    std::optional<int> stepsAgain(const Reach& reach, const mw::ChangeKind& kind, std::string& refused) {
        askedToConfirm = false;
        const std::size_t from = transport->count();
        std::string why;
        const bool readied = ready(reach, why).has_value();
        if (!readied && why == kDoesNotOpen) {
            refused = why;
            return std::nullopt;
        }
        refused = !readied           ? " (" + why + ")"
                  : reach.act(*this) ? ""
                                     : " (the action refused: " + tapper.lastRefusal() + ")";
        return sentOfTheConflict(from, kind);
    }

    // The screen's back control: its bar's left item, else the bar's back
    // button; where the bar is hidden, the button of its own that shows the
    // back arrow. Null when it has none.
    static std::shared_ptr<kit::View> backControlOf(const std::shared_ptr<kit::ViewController>& shown) {
        const auto navigation = shown ? shown->navigationController() : nullptr;
        if (!navigation || navigation->topViewController() != shown) return nullptr;
        if (const auto bar = navigation->navigationBar(); !bar->hidden)
            return bar->leftItemViews().empty() ? bar->backButton() : bar->leftItemViews().front();
        const auto arrow = kit::Image::named("nav_back");
        for (const auto& button : kit::testing::Driver(shown->view()).findAll<kit::Button>()) {
            if (button->isVisibleInTree() && button->imageForState(kit::ControlState::Normal) == arrow)
                return button;
        }
        return nullptr;
    }
    // Leaves the screen as a person does, by its back control, or, where it
    // has none a finger can use, has the gallery take it back; what is out
    // stays out and the ledger as it is. Says how on the line; false, a
    // fault, when the screen would not go.
    template <class Fault>
    bool leave(const std::shared_ptr<kit::ViewController>& shown, std::ostringstream& line, Fault& fault) {
        std::string how;
        if (const auto back = backControlOf(shown); !back) {
            how = "closed by the gallery (no back control)";
        } else if (!tapper.tap(back)) {
            how = "closed by the gallery (its back control refused: " + tapper.lastRefusal() + ")";
        } else {
            advance(1);
            how = "closed by the gallery (its back control left it up)";
            if (screen() != shown) {
                line << " left by its back control;";
                return true;
            }
        }
        const bool closed = gallery.closeLast().value("ok", false);
        advance(1);
        if (!closed || screen() == shown) {
            fault("the screen would not go");
            return false;
        }
        line << " " << how << ";";
        return true;
    }

    // How many requests since `from` carried a change the ledger holds back
    // with `kind`: any of its group, else one of the same operation.
    int sentOfTheConflict(std::size_t from, const mw::ChangeKind& kind) const {
        int sent = 0;
        for (std::size_t i = from; i < transport->count(); ++i) {
            const auto change = stateChange(transport->request(i));
            const mw::ChangeKind* other = change ? kindOf(*change) : nullptr;
            if (other &&
                (kind.group.empty() ? other->operation == kind.operation : other->group == kind.group))
                ++sent;
        }
        return sent;
    }

    // Whether the alert up is the confirmation past `kind`'s unknown outcome
    // that names the earlier attempt `first`: "" when it is, else what shows.
    std::string confirmationNaming(const mw::ChangeKind& kind, const SentRequest& first) {
        const auto alert = tapper.topAlert();
        if (!alert || alert->title != mw::change_words::unknownTitle(kind)) {
            const std::string words = whatIsSaid();
            return "no confirmation" + (words.empty() ? std::string() : " (\"" + words + "\" instead)");
        }
        const auto amount = kind.amountKey.empty() ? std::nullopt : first.parameter(kind.amountKey);
        const std::string attempt =
            "上一笔" + kind.name + "（" + (amount && !amount->empty() ? *amount + "元，" : std::string());
        if (alert->message.find(attempt) == std::string::npos)
            return "the confirmation does not name the earlier attempt (" + attempt + "): " + alert->message;
        return "";
    }

    // What the screen tells in words now: the top alert's title and message,
    // or the banner's text ("" when neither).
    std::string toldInWords() {
        if (const auto alert = tapper.topAlert()) return alert->title + " " + alert->message;
        return tapper.banner().visible ? tapper.banner().text : "";
    }

    // What the screen says now: the banner's text, or the top alert's title
    // and message ("" when nothing).
    std::string whatIsSaid() {
        if (const auto alert = tapper.topAlert()) return alert->title + " " + alert->message;
        if (tapper.banner().visible) return tapper.banner().text;
        if (tapper.hud().shown) return tapper.hud().label;
        return "";
    }

    static const std::vector<Reach>& screenSteps();
    static bool escrowAfterTheRealName(OneRequestPerTapTest& t);
    static bool fillEscrowForm(OneRequestPerTapTest& t);
    static bool nothingToFill(OneRequestPerTapTest&) { return true; }

    // In edit mode, the first message chosen unless one is, the mark button
    // and `mark` on its sheet.
    [[nodiscard]] bool markTheFirstMessage(const std::string& mark) {
        const auto list = shownAs<mw::MessageListViewController>();
        if (!list) return false;
        if (!list->editStatus) {
            if (!tapBarButton("编辑")) return false;
            advance(mw::MessageListViewController::kEditAnimation);
        }
        if (list->listView->indexPathsForSelectedRows().empty() && !tapper.tapRow(list->listView, 0))
            return false;
        return tapper.tap(list->markBtn) && tapper.tapActionSheetButton(mark);
    }

    // Whether a confirmation past an unknown outcome came up (and was declined
    // unless `leaveConfirmationUp`).
    bool askedToConfirm = false;
    // The confirmation is left up for the test to answer.
    bool leaveConfirmationUp = false;
    // Why the user's last go again was refused ("" when every touch went through).
    std::string againRefused;
    // The first request of the user's last go again (what the screen asked
    // for before lies before it).
    std::size_t againFrom = 0;
    // The changes whose steps before have been done, on this fixture's server.
    std::set<std::string> prepared;
    // The change a go is about: never answered by the server by itself.
    std::optional<std::string> held;
    standin::StandInServer* replying = &server;
    Loopback ownLoopback{server};
    Loopback* loopback = &ownLoopback;
};

// ---- What the user does where the demo values do not reach a change

// The screens' own steps, by screen, each for the change it sends.
// The escrow account asks for the real name first; its form fills in two
// goes (the second after what the first brought up).
bool OneRequestPerTapTest::escrowAfterTheRealName(OneRequestPerTapTest& t) {
    return t.on("AuthoriseNameVC", [](OneRequestPerTapTest& u) {
        u.fillForm();
        return u.tapper.tapButton("确定");
    });
}
bool OneRequestPerTapTest::fillEscrowForm(OneRequestPerTapTest& t) {
    t.fillForm();
    t.fillForm();
    return true;
}

const std::vector<Reach>& OneRequestPerTapTest::screenSteps() {
    using T = OneRequestPerTapTest;
    static const std::vector<Reach> steps = {
        // The raise card: a bid above the highest and the deal password.
        {.screen = "AssigneeingDebtViewController",
         .change = "OPT=58",
         .act =
             [](T& t) {
                 if (!t.tapper.tapButton("加价")) return false;
                 t.advance(0.25);
                 const auto card = t.tapper.find<mw::PushAlertView>();
                 if (!card) return false;
                 t.advance(0.25);
                 const bool typed = mw::testing::enterText(t.tapper, card->alertnewPriceTF, "5200") &&
                                    mw::testing::enterText(t.tapper, card->dealpwdTextF, "135790");
                 return typed && mw::testing::putAnyKeyboardAway(t.tapper) && t.tapper.tap(card->leftBtn);
             }},
        // The robot started first: its button then stops it.
        {.screen = "TenderRobotViewController",
         .change = "OPT=64",
         .fill =
             [](T& t) {
                 t.fillForm();
                 const auto robot = t.shownAs<mw::TenderRobotViewController>();
                 if (!robot) return false;
                 if (kit::testing::Driver::textOf(*robot->startBtn) !=
                     mw::TenderRobotViewController::kStartTitle)
                     return true;
                 return t.withReplies([&] { return t.tapper.tap(robot->startBtn); });
             },
         .act = [](T& t) { return t.tapper.tap(t.shownAs<mw::TenderRobotViewController>()->startBtn); }},
        // The keyboard lies over "确认": the reason ends with the return key.
        {.screen = "JoinBlackListViewController",
         .change = "OPT=70",
         .fill =
             [](T& t) {
                 t.fillForm();
                 const auto form = t.tapper.find<kit::TextView>();
                 return !form || !form->isFirstResponder() || t.tapper.pressReturn(form);
             },
         .act = [](T& t) { return t.tapper.tapButton("确认"); }},
        // Edit, the first message chosen (again after a reload has cleared
        // the choice), the mark button and its sheet.
        {.screen = "SystemMessageViewController",
         .change = "OPT=85",
         .fill = nothingToFill,
         .act = [](T& t) { return t.markTheFirstMessage("标记为已读"); }},
        {.screen = "InBoxViewController",
         .change = "OPT=86",
         .fill = nothingToFill,
         .act = [](T& t) { return t.markTheFirstMessage("标记为未读"); }},
        // The letter screen itself (the followed users' mail button opens it).
        {.screen = "SendMessageViewController",
         .change = "OPT=80",
         .act = [](T& t) { return t.tapper.tap(t.shownAs<mw::SendMessageViewController>()->submitButton); }},
        // The material list itself (the publish success page presents it).
        {.screen = "LiteratureAuditViewController",
         .change = "OPT=159",
         .fill = nothingToFill,
         .act = [](T& t) { return t.tapper.tapButton("提交审核"); }},
        // The security centre reads that the demo account has a deal
        // password; in the same session the phone passwords' deal-password row
        // opens its change: the old password and the safe phone's code.
        {.screen = "MobilePassWordViewController",
         .change = "OPT=104",
         .before = [](T& t) { return t.on("AccuontSafeViewController", nothingToFill); },
         .fill =
             [](T& t) {
                 const auto passwords = t.shownAs<mw::MobilePassWordViewController>();
                 if (!passwords || !t.withReplies([&] {
                         return t.tapper.tapRow(passwords->tableView, 0,
                                                mw::MobilePassWordViewController::kDealPasswordSection);
                     }))
                     return false;
                 t.fillForm();
                 return t.shownAs<mw::SetNewDealPassWordViewController>() != nullptr;
             },
         .act = [](T& t) { return t.tapper.tapButton("确 定"); },
         .sameSession = true},
        // Three questions picked and answered.
        {.screen = "SetSafeQuestionViewController",
         .change = "OPT=108",
         .fill =
             [](T& t) {
                 const auto form = t.shownAs<mw::SetSafeQuestionViewController>();
                 if (!form) return false;
                 const bool picked = t.chooseInCombo(form->questionComboBox1, 0) &&
                                     t.chooseInCombo(form->questionComboBox2, 1) &&
                                     t.chooseInCombo(form->questionComboBox3, 2);
                 const bool typed = picked && mw::testing::enterText(t.tapper, form->textfield1, "beijing") &&
                                    mw::testing::enterText(t.tapper, form->textfield2, "wangfang") &&
                                    mw::testing::enterText(t.tapper, form->textfield3, "lucky");
                 return typed && mw::testing::putAnyKeyboardAway(t.tapper);
             },
         .act = [](T& t) { return t.tapper.tap(t.shownAs<mw::SetSafeQuestionViewController>()->sureBtn); }},
        // A swipe across the first row and its delete button.
        {.screen = "BankCardManageViewController",
         .change = "OPT=133",
         .fill = nothingToFill,
         .act = [](T& t) { return t.swipeAwayFirstRow(t.firstTable()); }},
        {.screen = "BlackListViewController",
         .change = "OPT=152",
         .act = [](T& t) { return t.swipeAwayFirstRow(t.firstTable()); }},
        {.screen = "MyCollectionBorrowsViewController",
         .change = "OPT=153",
         .act = [](T& t) { return t.swipeAwayFirstRow(t.firstTable()); }},
        // The transfers' tab first.
        {.screen = "MyCollectionViewController",
         .change = "OPT=154",
         .fill =
             [](T& t) {
                 const auto favourites = t.shownAs<mw::MyCollectionViewController>();
                 if (!favourites || !t.tapper.tap(favourites->obligationsButton)) return false;
                 t.advance(mw::TwoTabContainerController::kSwapDuration + 0.5);
                 return true;
             },
         .act = [](T& t) { return t.swipeAwayFirstRow(t.firstTable()); }},
        // The material's photo from the album, stored by the server: the
        // submit goes straight on.
        {.screen = "ReviewCourseDetailsViewController",
         .change = "OPT=157",
         .act =
             [](T& t) {
                 return t.withReplies(
                     [&] { return t.pickPhotoWith(t.tapper.findButton("上  传"), "从手机相册选择"); });
             }},
        // The escrow account asks for the real name first.
        {.screen = "BaofooRegisterVC",
         .change = "OPT=170",
         .before = escrowAfterTheRealName,
         .fill = fillEscrowForm,
         .act =
             [](T& t) {
                 t.fillForm();
                 // The code row's button, whatever its title reads.
                 const auto form = t.shownAs<mw::BaofooRegisterVC>();
                 if (!form) return false;
                 form->registerTableV->layoutIfNeeded();
                 const auto row = form->registerTableV->cellForRowAtIndexPath({0, 1});
                 const auto button = row ? kit::testing::Driver(row).find<mw::ButtonLayer>() : nullptr;
                 return button && t.tapper.tap(button);
             }},
        {.screen = "BaofooRegisterVC",
         .change = "OPT=169",
         .before = escrowAfterTheRealName,
         .fill = fillEscrowForm,
         .act =
             [](T& t) {
                 t.fillForm();
                 t.fillForm();
                 return t.tapper.tap(t.shownAs<mw::BaofooRegisterVC>()->sureBtn);
             }},
        // The loan form whole: purpose, title, amount, period, repayment,
        // tender time, rate, the picture uploaded, the description, the terms.
        {.screen = "ReleaseBorrowInfoViewController",
         .change = "OPT=21",
         .fill =
             [](T& t) {
                 const auto form = t.shownAs<mw::ReleaseBorrowInfoViewController>();
                 if (!form) return false;
                 const bool chosen =
                     t.chooseInCombo(form->ComboBox, 1) &&
                     mw::testing::enterText(t.tapper, form->titleField, "装修周转") &&
                     mw::testing::enterText(t.tapper, form->moneyField, "10000") &&
                     mw::testing::putAnyKeyboardAway(t.tapper) && t.chooseInCombo(form->unitsComboBox, 1) &&
                     t.chooseInCombo(form->deadlineComboBox, 2) && t.chooseInCombo(form->wayComboBox, 0) &&
                     t.chooseInCombo(form->fullScaleComboBox, 1) &&
                     mw::testing::enterText(t.tapper, form->rateField, "12") &&
                     mw::testing::putAnyKeyboardAway(t.tapper);
                 const bool pictured = chosen && t.withReplies([&] {
                     return t.pickPhotoWith(form->postBtnBtn, "从手机相册选择");
                 });
                 const bool explained =
                     pictured && mw::testing::tapAndType(t.tapper, form->detailstextView, "房屋装修") &&
                     (!form->detailstextView->isFirstResponder() ||
                      t.tapper.pressReturn(form->detailstextView));
                 const bool ticked = explained && (form->check3->isChecked() || t.tapper.tick(form->check3));
                 t.advance(6);
                 return ticked;
             },
         .act =
             [](T& t) { return t.tapper.tap(t.shownAs<mw::ReleaseBorrowInfoViewController>()->SubmitBtn); }},
        {.screen = "ReleaseBorrowInfoViewController",
         .change = "/app/uploadPhoto",
         .act =
             [](T& t) {
                 return t.pickPhotoWith(t.shownAs<mw::ReleaseBorrowInfoViewController>()->postBtnBtn,
                                        "从手机相册选择");
             }},
        // The profile's avatar from the album.
        {.screen = "AccountInfoViewController",
         .change = "/app/uploadUserPhoto",
         .act =
             [](T& t) {
                 const auto profile = t.shownAs<mw::AccountInfoViewController>();
                 if (!profile) return false;
                 profile->accountTableView->layoutIfNeeded();
                 const auto header = std::dynamic_pointer_cast<mw::UserFirstCell>(
                     profile->accountTableView->cellForRowAtIndexPath({0, 0}));
                 if (!header || !t.pickPhotoWith(header->headImageV, "我的相册")) return false;
                 t.advance(mw::AccountInfoViewController::kUploadDelay);
                 return true;
             }},
        // The order placed and answered: the checkout's "paid".
        {.screen = "RechargeViewController",
         .change = kit::PaymentCheckout::kSettlePath,
         .fill =
             [](T& t) {
                 t.fillForm();
                 return t.withReplies([&] {
                     if (!t.tapper.tapButton("确定")) return false;
                     t.advance(0.3);
                     t.answerAlert(1);
                     return true;
                 });
             },
         .act =
             [](T& t) {
                 const auto checkout = t.shownAs<kit::PaymentCheckout>();
                 return checkout && t.tapper.chooseCheckoutResult(checkout, kit::PaymentCheckout::kPaid);
             },
         .pageGoesWithReply = true},
    };
    return steps;
}

// ---- The rule, over the whole gallery

// Every screen of the gallery, opened with its loads answered: each control
// a user can reach is tapped twice, and each button of the alert or action
// sheet it raises, before anything is answered. No operation that changes
// money, the account or the server's records goes out twice.
TEST_F(OneRequestPerTapTest, EveryScreenSendsEachChangeOncePerTapWhateverTheUserTapsAgain) {
    sweptOnce().reset();
    const SweepReport& report = sweep();
    for (const auto& problem : report.problems) ADD_FAILURE() << problem;
    std::cout << "One tap, one request: " << report.visited << " screens visited, " << report.tapped
              << " controls tapped twice, state-changing operations exercised:";
    for (const auto& [change, finding] : report.found) std::cout << " " << change;
    std::cout << "; " << refusedTouchesSummary() << std::endl;
    EXPECT_EQ(report.visited, static_cast<int>(gallery.entries().size()));
}

// Each state change the server takes has a screen of the gallery that sends
// it: the sweep's controls with the demo values, or the screen's own steps
// (each also twice before any reply: one request). A change no screen can
// send stands in the exemptions, with the reason.
TEST_F(OneRequestPerTapTest, EveryStateChangeIsSentBySomeScreenOfTheGallery) {
    std::map<std::string, std::string> sentBy;
    for (const auto& [change, finding] : sweep().found) {
        sentBy[change] = finding.screen + " (control " + std::to_string(finding.control) + ", answer " +
                         std::to_string(finding.choice) + ")";
    }
    for (const auto& reach : screenSteps()) {
        onAServerOfItsOwn([&] {
            std::string why;
            const auto out = go(reach, why);
            if (!out) {
                ADD_FAILURE() << reach.screen << ": its steps do not send " << described(reach.change) << ": "
                              << why;
                close();
                return;
            }
            const std::size_t from = out->out;
            reach.act(*this);
            const int sent = sentSince(from, reach.change);
            if (sent > 1) {
                ADD_FAILURE() << reach.screen
                              << ", its steps twice before the reply: " << described(reach.change) << " sent "
                              << sent << " times";
            }
            sentBy[reach.change] = reach.screen + " (its steps)";
            close();
        });
    }
    std::size_t covered = 0;
    std::ostringstream lines;
    for (const auto& change : allStateChanges()) {
        if (const auto exempt = exemptions().find(change); exempt != exemptions().end()) {
            lines << "  " << described(change) << ": no screen can send it: " << exempt->second << "\n";
            EXPECT_EQ(sentBy.count(change), 0u)
                << described(change) << " is exempt, yet " << sentBy[change] << " sends it";
            continue;
        }
        const auto by = sentBy.find(change);
        if (by == sentBy.end()) {
            ADD_FAILURE() << "no screen of the gallery sends " << described(change);
            lines << "  " << described(change) << ": NOT SENT\n";
            continue;
        }
        ++covered;
        lines << "  " << described(change) << ": " << by->second << "\n";
    }
    std::cout << "State changes sent by the gallery's screens: " << covered << " of "
              << allStateChanges().size() - exemptions().size() << "\n"
              << lines.str() << std::flush;
}

// The reply of each change lost four ways, on the screen that sends it: a
// page over the screen while it is out, and a trip of the application to the
// background and back (not cancelled; its refusal, heard meanwhile, lets the
// action go again); a time-out, and the connection failing after the server
// acted (a second tap sends nothing until the screen has read its state back
// by itself, or has been opened anew).
class OneRequestPerTapLostReplyTest : public OneRequestPerTapTest,
                                      public ::testing::WithParamInterface<std::string> {};

TEST_P(OneRequestPerTapLostReplyTest, ALostReplyKeepsTheChangeShutUntilTheStateIsReadBack) {
    const std::string& change = GetParam();
    if (const auto exempt = exemptions().find(change); exempt != exemptions().end())
        GTEST_SKIP() << described(change) << ": " << exempt->second;
    const auto reach = reachOf(change);
    ASSERT_TRUE(reach.has_value()) << "no screen of the gallery sends " << described(change);
    std::ostringstream report;
    report << described(change) << " on " << reach->screen << " (" << reach->how << "):\n";
    for (const Way way :
         {Way::CoveredByAPage, Way::InTheBackground, Way::TimedOut, Way::ConnectionLostAfterTheServerActed}) {
        report << "  " << nameOf(way) << ":" << loseTheReply(*reach, way) << "\n";
    }
    std::cout << report.str() << std::flush;
}

// A change's test name: its letters and digits, the rest '_'.
std::string testNameOf(const ::testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (const char each : info.param) name += std::isalnum(static_cast<unsigned char>(each)) ? each : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(OneRequestPerTap, OneRequestPerTapLostReplyTest,
                         ::testing::ValuesIn(allStateChanges()), testNameOf);

// Each change a repeat would make twice (every such kind of the client's
// table), sent on the screen of the gallery that sends it and kept out,
// unanswered. The screen left by its back control and opened anew: the
// user's steps send nothing of it, and the screen says why. The application
// killed and launched again: the steps send nothing before a confirmation
// that names the earlier attempt; "取消" sends nothing, "仍要提现" one request.
class OneRequestPerTapChangeOutTest : public OneRequestPerTapTest,
                                      public ::testing::WithParamInterface<std::string> {};

TEST_P(OneRequestPerTapChangeOutTest, AChangeOutHoldsTheNextOnTheScreenOpenedAnewAndAfterARelaunch) {
    const std::string& change = GetParam();
    const auto reach = reachOf(change);
    ASSERT_TRUE(reach.has_value()) << "no screen of the gallery sends " << described(change);
    std::ostringstream report;
    report << described(change) << " on " << reach->screen << " (" << reach->how << "):\n";
    for (const WhileOut way : {WhileOut::OpenedAnew, WhileOut::Relaunched})
        report << "  " << nameOf(way) << ":" << keepOut(*reach, way) << "\n";
    std::cout << report.str() << std::flush;
}

INSTANTIATE_TEST_SUITE_P(OneRequestPerTap, OneRequestPerTapChangeOutTest,
                         ::testing::ValuesIn(readBackChanges()), testNameOf);

// The rule on the withdrawal, through the gallery: after a refusal the
// action works again; after a time-out, a cancellation or a lost connection
// the outcome is unknown: the balance the screen reads back by itself proves
// nothing, so the next tap asks first, naming the earlier attempt, and only
// "仍要提现" sends; after an accepted reply, the screen on its way out, it does not.
TEST_F(OneRequestPerTapTest, AnActionWorksAgainAfterARefusalOrFailureButNotOnceAccepted) {
    // What the next tap does after the withdrawal ended.
    enum class Next { SendsAgain, AsksToConfirm, SendsNothing };
    struct Case {
        const char* how;
        // Ends the withdrawal the first tap sent (its index).
        std::function<void(std::size_t)> end;
        Next next;
    };
    const kit::Error connectionLost =
        kit::Error::net(kit::Error::NetworkConnectionLost, "The network connection was lost.");
    const Case cases[] = {
        {"refused",
         [&](std::size_t sent) {
             transport->respond(sent, 200, "text/plain", R"({"error": "-8", "msg": "提现金额超出限额"})");
         },
         Next::SendsAgain},
        {"timed out", [&](std::size_t sent) { transport->fail(sent, kit::Error::timedOut()); },
         Next::AsksToConfirm},
        {"cancelled", [&](std::size_t sent) { transport->fail(sent, kit::Error::cancelled()); },
         Next::AsksToConfirm},
        {"connection lost", [&](std::size_t sent) { transport->fail(sent, connectionLost); },
         Next::AsksToConfirm},
        {"accepted", [&](std::size_t sent) { transport->answer(sent, reply(transport->request(sent))); },
         Next::SendsNothing},
    };
    auto count = [&](std::size_t from, const char* operation) {
        int sent = 0;
        for (std::size_t i = from; i < transport->count(); ++i)
            sent += transport->request(i).parameter("OPT") == operation;
        return sent;
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.how);
        ASSERT_TRUE(open("WithdrawalViewController"));
        fillForm();
        // The phone's clock agrees with the server's as the withdrawal goes:
        // its records can be read once it is lost.
        clock().set(mw::serverTimeSeconds("2026-12-14 09:30:00").value_or(0));
        const std::size_t from = transport->count();
        ASSERT_TRUE(tapper.tapButton("确定")) << tapper.lastRefusal();
        // The screen may keep the second tap from the finger (its HUD over
        // the button): a refusal is one way of sending nothing.
        const bool second = tapper.tapButton("确定");
        ASSERT_EQ(count(from, "144"), 1) << "the second tap before the reply"
                                         << (second ? "" : " (refused: " + tapper.lastRefusal() + ")");
        std::size_t sent = from;
        while (transport->request(sent).parameter("OPT") != "144") ++sent;
        // The screen's own reload may go out as soon as it hears the failure.
        const std::size_t afterEnd = transport->count();
        each.end(sent);
        advance(0.3);
        if (each.next == Next::AsksToConfirm) {
            // One reading while the records are read, then one outcome.
            EXPECT_EQ(tapper.banner().text, "网络异常，正在确认提现结果…");
            EXPECT_EQ(count(afterEnd, "145"), 1) << "the balance read back by the screen itself";
            EXPECT_EQ(count(afterEnd, "146"), 1) << "the records read by the ledger";
            // The records read page after page, none of them showing it.
            for (int pages = 0; pages != count(afterEnd, "146");) {
                pages = count(afterEnd, "146");
                answerLoadsSince(afterEnd);
                ASSERT_LE(pages, 3) << "more pages of records than the stand-in has";
            }
            EXPECT_EQ(tapper.banner().text, "网络异常，提现结果未知，请勿重复提交，可在提现记录中查看");
            // The failure read; what was typed stays as typed.
            acknowledgeAlerts();
        }
        const bool atOnce = tapper.tapButton("确定");
        EXPECT_TRUE(atOnce || each.next == Next::SendsNothing) << "a tap at once: " << tapper.lastRefusal();
        EXPECT_EQ(count(from, "144"), each.next == Next::SendsAgain ? 2 : 1) << "a tap at once";
        if (each.next == Next::AsksToConfirm) {
            const auto asked = tapper.topAlert();
            ASSERT_NE(asked, nullptr) << "no confirmation";
            EXPECT_EQ(asked->title, "提现结果未知");
            EXPECT_NE(asked->message.find("提现记录"), std::string::npos) << asked->message;
            ASSERT_TRUE(tapper.tapAlertButton(mw::change_words::sendAnyway(*mw::changeKindOf("144"))))
                << tapper.lastRefusal();
            advance(0.3);
            EXPECT_EQ(count(from, "144"), 2) << "confirmed";
        }
        close();
    }

    // No network: nothing goes, and the next tap with the network back does.
    ASSERT_TRUE(open("WithdrawalViewController"));
    fillForm();
    const std::size_t from = transport->count();
    kit::Reachability::setNetworkAvailable(false);
    ASSERT_TRUE(tapper.tapButton("确定")) << tapper.lastRefusal();
    EXPECT_EQ(count(from, "144"), 0);
    EXPECT_EQ(tapper.banner().text, "无可用网络");
    kit::Reachability::setNetworkAvailable(true);
    advance(3);
    ASSERT_TRUE(tapper.tapButton("确定")) << tapper.lastRefusal();
    EXPECT_EQ(count(from, "144"), 1) << "with the network back";
    close();
}

}  // namespace
}  // namespace one_request_per_tap_test
}  // namespace frontend
