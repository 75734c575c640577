#include "transfer/auction_view_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/app_delegate.h"
#include "common/encrypt_des.h"
#include "funds/recharge_view_controller.h"
#include "invest/borrowing_details_view_controller.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/files.h"
#include "kit/foundation/format.h"
#include "kit/foundation/notification_center.h"
#include "kit/foundation/sandbox.h"
#include "kit/net/error.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/share_kit.h"
#include "kit/widgets/share_sheet.h"
#include "loan_share_expectations.h"
#include "net/change_kind.h"
#include "net/change_ledger.h"
#include "screen/hud_manager.h"
#include "security/accuont_safe_view_controller.h"
#include "security/set_new_deal_pass_word_view_controller.h"
#include "src/common/text_entry.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace auction_view_controller_test {
namespace {

using Params = std::map<std::string, std::string>;

constexpr const char* kUserId = "10086";

// The auction information of transfer 9001 as operation 33 answers it;
// `changes` (a JSON object) replaces or adds members.
std::string information(const std::string& changes = "{}") {
    kit::Json reply = kit::parseJson(R"({"error": "-1", "msg": "", "availableBalance": "123456789.01",
        "principal": "1000.6", "auctionBasePrice": 950.4, "payPassword": "1", "isDealPassword": "1",
        "title": "个人消费周转借款债权转让", "Name": "l***", "creditRating": "/images/credit/A.png"})");
    reply.merge_patch(kit::parseJson(changes));
    return reply.dump();
}

// A bid as the ledger of changes names it.
const ChangeKind& bidKind() {
    return *changeKindOf("34");
}

class AuctionScreenTest : public kit::testing::TestCase {
  protected:
    AuctionScreenTest() {
        kit::Application::shared().reset();
        HUDManager::reset();
        kit::Bundle::main().overrideSetting("serverBaseAddress", "http://server.test");
        kit::Reachability::setNetworkAvailable(true);
        auto delegate = kit::make<AppDelegate>();
        user = kit::make<UserInfo>();
        user->userId = kUserId;
        delegate->userInfo = user;
        kit::Application::shared().setDelegate(delegate);
        // The server's clock at every signature, which the ledger names a bid by.
        transport->setSynchronousResponder([](const kit::testing::SentRequest& request) {
            return request.path == "/getDateTime"
                       ? std::optional(kit::testing::ScriptedTransport::reply(
                             200, "text/plain", R"({"time":"2024-07-01 15:00:00"})"))
                       : std::nullopt;
        });
    }
    ~AuctionScreenTest() override {
        transport->abandonPending();
        kit::Application::shared().reset();
        kit::Reachability::setNetworkAvailable(true);
    }

    // The bidding screen pushed over the market's root and a detail, as the
    // detail opens it.
    void show() {
        root = kit::make<kit::ViewController>();
        navigation = kit::make<kit::NavigationController>(root);
        window = kit::make<kit::Window>();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        detail = kit::make<kit::ViewController>();
        navigation->pushViewController(detail, false);
        drain();
        screen = kit::make<AuctionViewController>();
        screen->creditorId = "9001";
        screen->debtNo = "ZQ9001";
        navigation->pushViewController(screen, true);
        drain();
        advance(1);
    }
    void showWith(const std::string& body) {
        show();
        answer(requestsOf("33").back(), body);
    }

    std::vector<std::size_t> requestsOf(const std::string& opt) const {
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < transport->count(); ++i) {
            if (transport->request(i).parameter("OPT") == opt) found.push_back(i);
        }
        return found;
    }
    void answer(std::size_t index, const std::string& body) {
        transport->respond(index, 200, "text/plain", body);
        drain();
    }
    // What request `index` sent, without the signature.
    Params sent(std::size_t index) const {
        Params params;
        for (const auto& [key, value] : transport->request(index).query) {
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }
    // The amount as a user leaves it: the field emptied, then the text pasted.
    [[nodiscard]] bool enterAmount(const std::string& text) {
        if (!testing::clearText(driver, screen->TendermoneyField)) return false;
        return driver.paste(screen->TendermoneyField, text);
    }
    // A finger on the amount field, a delete for each character it holds, then `keys` one at a time.
    [[nodiscard]] bool retype(const std::string& keys) {
        if (!driver.tap(screen->TendermoneyField)) return false;
        for (std::size_t held = field().size(); held > 0; --held) {
            if (!driver.deleteBackward(screen->TendermoneyField)) return false;
        }
        return keys.empty() || driver.type(screen->TendermoneyField, keys);
    }
    bool inPanel(const std::shared_ptr<kit::View>& view) const {
        return view->superview() == screen->backView2;
    }

    std::string field() const { return screen->TendermoneyField->text(); }
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }

    // The confirmation the ledger asks for past a bid whose outcome is
    // unknown: it names that bid by its time and amount.
    void expectConfirmationNaming(const std::string& amount) const {
        const auto alert = driver.topAlert();
        ASSERT_NE(alert, nullptr) << "no confirmation names the earlier bid";
        EXPECT_EQ(alert->title, change_words::unknownTitle(bidKind()));
        EXPECT_EQ(alert->message,
                  // Named by the phone's clock, which disagrees with the server's here.
                  kit::format("上一笔债权竞拍（%@元，11-15 "
                              "06:13）结果未知，可能已成功，可在竞拍记录中查看。仍要竞拍吗？",
                              amount));
    }
    // Every bid still out refused, so that none stands in the ledger of
    // changes for the case after.
    void refuseBidsOut() {
        for (const std::size_t bid : requestsOf("34")) {
            if (transport->isPending(bid)) answer(bid, R"({"error": "-8", "msg": "可用余额不足"})");
        }
    }
    // No change out or unknown, as in a sandbox never used.
    static void forgetChanges() {
        ChangeLedger::forgetInMemory();
        kit::files::remove(kit::Sandbox::current().library() / ChangeLedger::kFileName);
    }

    kit::testing::ScopedScriptedTransport transport;
    kit::testing::Driver driver;
    std::shared_ptr<UserInfo> user;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<kit::ViewController> root;
    std::shared_ptr<kit::ViewController> detail;
    std::shared_ptr<kit::NavigationController> navigation;
    std::shared_ptr<AuctionViewController> screen;
};

// ---- Loading

TEST_F(AuctionScreenTest, LoadsOnceAndBringsTheRangeToWholeYuanWithinIt) {
    show();
    ASSERT_EQ(requestsOf("33").size(), 1u);
    EXPECT_EQ(sent(requestsOf("33")[0]),
              (Params{{"OPT", "33"}, {"body", ""}, {"creditorId", "9001"}, {"id", kUserId}}));
    EXPECT_FALSE(driver.hud().shown);
    EXPECT_EQ(field(), "");

    answer(requestsOf("33")[0], information());
    // Not cut to single precision.
    EXPECT_EQ(screen->balancelLabel->text(), "123456789.01");
    // A base price of 950.4 and a principal of 1000.6: no whole bid lies outside them.
    EXPECT_EQ(screen->minValue->text(), "951元");
    EXPECT_EQ(screen->needLabel->text(), "1000元");
    EXPECT_EQ(screen->minAmount, 951);
    EXPECT_EQ(screen->maxAmount, 1000);
    EXPECT_EQ(screen->slider->minimumValue(), 951);
    EXPECT_EQ(screen->slider->maximumValue(), 1000);
    EXPECT_EQ(screen->slider->value(), 951);
    EXPECT_EQ(field(), "951");
    EXPECT_TRUE(inPanel(screen->passwordField));
    EXPECT_TRUE(inPanel(screen->passwordLabel));
    EXPECT_FALSE(inPanel(screen->setBtn));
    EXPECT_EQ(screen->passwordField->placeholder, "请输入交易密码");
    EXPECT_FALSE(driver.banner().visible);

    // Coming back from a screen shown over it loads nothing again.
    navigation->pushViewController(kit::make<kit::ViewController>(), false);
    navigation->popViewController(false);
    drain();
    EXPECT_EQ(requestsOf("33").size(), 1u);
}

TEST_F(AuctionScreenTest, TheBarIsHiddenOnlyWhileTheScreenShows) {
    show();
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_EQ(screen->navigationItem()->title(), "竞拍");
    ASSERT_TRUE(driver.tap(driver.findByImage("nav_back")));
    drain();
    EXPECT_EQ(navigation->topViewController(), detail);
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    // Leaving cancels the load still running.
    EXPECT_TRUE(transport->wasCancelled(requestsOf("33")[0]));
    EXPECT_FALSE(driver.banner().visible);
}

// ---- The amount

TEST_F(AuctionScreenTest, ABidIsTypedFreelyAndBroughtIntoTheRangeWhenTheTypingEnds) {
    struct Case {
        const char* keys;  // typed one at a time into the emptied field
        const char* whileTyped;
        double thumb;
        const char* afterTyping;  // once the finger goes to the password field
    };
    const Case cases[] = {
        {"990", "990", 990, "990"},     {"1000", "1000", 1000, "1000"},
        {"5", "5", 951, "951"},          // below: the lowest bid
        {"5000", "5000", 1000, "1000"},  // above: the highest
        {"", "", 951, "951"},            // emptied: the lowest bid again
    };
    showWith(information());
    for (const auto& c : cases) {
        ASSERT_TRUE(retype(c.keys)) << c.keys;
        EXPECT_EQ(field(), c.whileTyped) << c.keys;
        EXPECT_EQ(screen->slider->value(), c.thumb) << c.keys;
        ASSERT_TRUE(driver.tap(screen->passwordField)) << c.keys;
        EXPECT_EQ(field(), c.afterTyping) << c.keys;
        EXPECT_EQ(screen->slider->value(), kit::doubleValue(c.afterTyping)) << c.keys;
    }
    // Every key shows as it is typed, the first digits below the lowest bid included.
    ASSERT_TRUE(retype(""));
    std::vector<std::string> shown;
    for (const char key : std::string("975")) {
        ASSERT_TRUE(driver.type(screen->TendermoneyField, std::string(1, key)));
        shown.push_back(field());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"9", "97", "975"}));
}

TEST_F(AuctionScreenTest, OnlyDigitsAndThePointAreTaken) {
    struct Case {
        const char* pasted;
        const char* shown;  // "" when the paste is refused
    };
    const Case cases[] = {{"980.5", "980.5"}, {"12a", ""}, {"9,80", ""}, {"-960", ""}};
    showWith(information());
    for (const auto& c : cases) {
        ASSERT_TRUE(retype(""));
        EXPECT_EQ(driver.paste(screen->TendermoneyField, c.pasted), *c.shown != '\0')
            << c.pasted << ": " << driver.lastRefusal();
        EXPECT_EQ(field(), c.shown) << c.pasted;
    }
    // Every change is judged on its own: the number pad has no letter, a
    // pasted one is refused, and the key typed after it is taken.
    ASSERT_TRUE(testing::enterText(driver, screen->TendermoneyField, "98"));
    EXPECT_FALSE(driver.paste(screen->TendermoneyField, "x"));
    ASSERT_TRUE(driver.type(screen->TendermoneyField, "0")) << driver.lastRefusal();
    EXPECT_EQ(field(), "980");
}

TEST_F(AuctionScreenTest, ABidTypedOutsideTheRangeIsSentAsTheNearerEndAndShownSo) {
    showWith(information(R"({"principal": 10275.5, "auctionBasePrice": 9800})"));
    EXPECT_EQ(screen->needLabel->text(), "10275元");
    EXPECT_EQ(screen->minValue->text(), "9800元");
    struct Case {
        const char* keys;
        const char* sent;
    };
    const Case cases[] = {{"20000", "10275"}, {"10276", "10275"}, {"98", "9800"}, {"10000", "10000"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(retype(c.keys));
        // Straight from the keyboard to the bid.
        ASSERT_TRUE(driver.tap(screen->tenderBtn)) << c.keys;
        EXPECT_EQ(transport->request(requestsOf("34").back()).parameter("amount"), c.sent) << c.keys;
        EXPECT_EQ(field(), c.sent) << c.keys;
        EXPECT_FALSE(screen->TendermoneyField->isFirstResponder());
        answer(requestsOf("34").back(), R"({"error": "-8", "msg": "交易密码错误"})");
        advance(6);
    }
    // The slider's far end and the plus button stop at the principal's whole yuan.
    ASSERT_TRUE(driver.slide(screen->slider, 1e9));
    EXPECT_EQ(field(), "10275");
    ASSERT_TRUE(driver.tap(screen->addButton));
    EXPECT_EQ(field(), "10275");
    ASSERT_TRUE(driver.tap(screen->cutButton));
    EXPECT_EQ(field(), "10274");
}

TEST_F(AuctionScreenTest, TheStepButtonsShowTheirSigns) {
    showWith(information());
    const std::pair<std::shared_ptr<kit::Button>, std::string> buttons[] = {{screen->cutButton, "icon_cut"},
                                                                            {screen->addButton, "icon_plus"}};
    for (const auto& [button, image] : buttons) {
        ASSERT_NE(button->currentImage(), nullptr) << image;
        EXPECT_EQ(button->currentImage()->name(), image);
        EXPECT_EQ(button->currentImage()->size(), (kit::Size{30, 30}));
        EXPECT_EQ(driver.findByImage(image), button);
    }
}

TEST_F(AuctionScreenTest, SliderAndStepsStopAtTheEnds) {
    showWith(information());
    ASSERT_TRUE(driver.tap(screen->cutButton));
    EXPECT_EQ(field(), "951");
    EXPECT_EQ(screen->slider->value(), 951);
    ASSERT_TRUE(driver.tap(screen->addButton));
    EXPECT_EQ(field(), "952");

    ASSERT_TRUE(driver.slide(screen->slider, 975.6));
    EXPECT_EQ(field(), "975");

    ASSERT_TRUE(driver.slide(screen->slider, 1000));
    ASSERT_TRUE(driver.tap(screen->addButton));
    EXPECT_EQ(field(), "1000");
    EXPECT_EQ(screen->slider->value(), 1000);
    ASSERT_TRUE(driver.tap(screen->cutButton));
    EXPECT_EQ(field(), "999");
}

TEST_F(AuctionScreenTest, ALongPressStepsWhenItBeginsAndWhenItEnds) {
    showWith(information());
    ASSERT_TRUE(driver.pressAndHold(screen->addButton));
    advance(0.7);
    EXPECT_EQ(field(), "951");
    advance(0.1);
    EXPECT_EQ(field(), "952");
    ASSERT_TRUE(driver.releasePress());
    EXPECT_EQ(field(), "953");

    // Held too briefly it is a tap: one step.
    ASSERT_TRUE(driver.pressAndHold(screen->cutButton));
    advance(0.5);
    ASSERT_TRUE(driver.releasePress());
    EXPECT_EQ(field(), "952");
}

// ---- The bid

TEST_F(AuctionScreenTest, TheBidSendsTheAmountAsShownAndTheCipheredPassword) {
    showWith(information());
    ASSERT_TRUE(enterAmount("980.5"));
    ASSERT_TRUE(driver.type(screen->passwordField, "135790"));
    ASSERT_TRUE(driver.tap(screen->tenderBtn));
    ASSERT_EQ(requestsOf("34").size(), 1u);
    const std::size_t bid = requestsOf("34")[0];
    // printf 135790 | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u  (key "hQ3tVn8s")
    const std::string cipher = "C768CF2AE3D0AC65";
    EXPECT_EQ(sent(bid), (Params{{"OPT", "34"},
                                 {"body", ""},
                                 {"creditorId", "9001"},
                                 {"id", kUserId},
                                 {"amount", "980.5"},
                                 {"dealPwd", cipher}}));
    EXPECT_EQ(encryptDES::decrypt3DES(cipher, cipherKey()), "135790");
    // One bid at a time.
    EXPECT_FALSE(screen->tenderBtn->isEnabled());
    EXPECT_FALSE(driver.tap(screen->tenderBtn));
    EXPECT_EQ(requestsOf("34").size(), 1u);

    // Refused: the server's words, and the screen stays as it was.
    answer(bid, R"({"error": "-8", "msg": "可用余额不足"})");
    EXPECT_EQ(bannerText(), "可用余额不足");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_TRUE(screen->tenderBtn->isEnabled());
    EXPECT_EQ(field(), "980.5");
    advance(1);
    EXPECT_EQ(navigation->topViewController(), screen);
}

TEST_F(AuctionScreenTest, AnAcceptedBidTellsTheMarketOnceAndReturnsToTheRoot) {
    showWith(information());
    int refreshes = 0;
    std::any object;
    auto observer = std::make_shared<int>(0);
    kit::NotificationCenter::defaultCenter().addObserver(
        std::weak_ptr<const void>(observer), "AuctionRefresh", [&](const kit::Notification& note) {
            ++refreshes;
            object = note.object;
        });
    ASSERT_TRUE(driver.type(screen->passwordField, "135790"));
    ASSERT_TRUE(driver.tap(screen->tenderBtn));
    // A reply to the bid is not read as information, whatever it carries.
    answer(requestsOf("34")[0], R"({"error": "-1", "msg": "竞拍成功", "availableBalance": "1",
        "principal": "5"})");
    EXPECT_EQ(refreshes, 1);
    auto poster = std::any_cast<std::weak_ptr<AuctionViewController>>(&object);
    ASSERT_NE(poster, nullptr);
    EXPECT_EQ(poster->lock(), screen);
    EXPECT_EQ(bannerText(), "竞拍成功");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Success);
    EXPECT_EQ(screen->balancelLabel->text(), "123456789.01");
    EXPECT_EQ(screen->needLabel->text(), "1000元");

    advance(0.59);
    EXPECT_EQ(navigation->topViewController(), screen);
    advance(0.01);
    drain();
    // The detail under the screen is left too, and the bar comes back.
    EXPECT_EQ(navigation->viewControllers(), std::vector<std::shared_ptr<kit::ViewController>>{root});
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    advance(1);
    EXPECT_EQ(refreshes, 1);
}

// The screen says nothing of a failure itself: a lost bid's outcome is
// unknown, which the ledger of changes says, and the button works again. The
// next bid goes only past a confirmation; without a network, not at all.
TEST_F(AuctionScreenTest, FailuresReEnableTheBidAndALostOneIsSaidToBeUnknown) {
    showWith(information());
    ASSERT_TRUE(driver.tap(screen->tenderBtn));
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_TRUE(screen->tenderBtn->isEnabled());
    EXPECT_EQ(bannerText(), change_words::lost(bidKind()));
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    // The bid may have been taken: the information is read again first.
    ASSERT_EQ(requestsOf("33").size(), 2u);
    answer(requestsOf("33").back(), information());

    // Without a network that is all there is to say; with it back, the
    // next bid asks first.
    kit::Reachability::setNetworkAvailable(false);
    ASSERT_TRUE(driver.tap(screen->tenderBtn));
    EXPECT_EQ(driver.topAlert(), nullptr);
    EXPECT_EQ(bannerText(), "无可用网络");
    EXPECT_TRUE(screen->tenderBtn->isEnabled());
    EXPECT_EQ(requestsOf("34").size(), 1u);
    kit::Reachability::setNetworkAvailable(true);
    ASSERT_TRUE(driver.tap(screen->tenderBtn));
    expectConfirmationNaming("951");
    EXPECT_EQ(requestsOf("34").size(), 1u);
}

// A time-out or a connection lost after the server may have acted: the bid's
// outcome is unknown. The ledger says so, the screen reads the information
// again by itself, and another bid goes only once the person has confirmed
// it past the earlier one, named; the information read again settles nothing.
TEST_F(AuctionScreenTest, ABidWhoseAnswerWasLostGoesAgainOnlyOnceThePersonConfirmsIt) {
    for (const auto& [how, error] : testing::lostReplies()) {
        SCOPED_TRACE(how);
        // The bid gone past in the way before stays unknown: each way starts
        // with none.
        ChangeLedger::forgetInMemory();
        kit::files::remove(kit::Sandbox::current().library() / ChangeLedger::kFileName);
        const std::size_t before = requestsOf("34").size();
        showWith(information());
        ASSERT_TRUE(driver.type(screen->passwordField, "135790"));
        ASSERT_TRUE(driver.tap(screen->tenderBtn));
        ASSERT_EQ(requestsOf("34").size(), before + 1);
        const Params first = sent(requestsOf("34").back());
        transport->fail(requestsOf("34").back(), error);
        drain();
        EXPECT_EQ(bannerText(), change_words::lost(bidKind()));
        EXPECT_TRUE(screen->tenderBtn->isEnabled());
        // The screen asked for the information again by itself.
        ASSERT_EQ(requestsOf("33").back(), transport->count() - 1);
        EXPECT_GT(requestsOf("33").back(), requestsOf("34").back());

        // A tap before the information has come and one after: each names
        // the earlier bid and sends nothing.
        ASSERT_TRUE(driver.tap(screen->tenderBtn)) << driver.lastRefusal();
        expectConfirmationNaming("951");
        ASSERT_TRUE(driver.tapAlertButton(change_words::kCancel)) << driver.lastRefusal();
        answer(requestsOf("33").back(), information(R"({"availableBalance": "122456789.01"})"));
        EXPECT_EQ(screen->balancelLabel->text(), "122456789.01");
        ASSERT_TRUE(driver.tap(screen->tenderBtn)) << driver.lastRefusal();
        expectConfirmationNaming("951");
        EXPECT_EQ(requestsOf("34").size(), before + 1);

        // Confirmed: the bid goes once more, as the screen holds it.
        ASSERT_TRUE(driver.tapAlertButton(change_words::sendAnyway(bidKind()))) << driver.lastRefusal();
        drain();
        ASSERT_EQ(requestsOf("34").size(), before + 2);
        EXPECT_EQ(sent(requestsOf("34").back()), first);
        refuseBidsOut();
    }
}

// Held back by the ledger of changes (another change of the balance still
// out, or the person asked to confirm past an unknown outcome and cancelling),
// a bid sends nothing and leaves the button working for the next tap.
TEST_F(AuctionScreenTest, ABidHeldBackLeavesTheButtonWorking) {
    struct Case {
        const char* how;
        std::function<void()> stage;
        // The banner, or "" where a confirmation is asked and cancelled.
        std::string said;
    };
    const Case cases[] = {
        {"a withdrawal still out",
         [] {
             ChangeLedger::shared().enter(*changeKindOf("144"), {{"amount", "100"}});
         },
         change_words::stillOut(*changeKindOf("144"))},
        {"a bid lost",
         [this] {
             ASSERT_TRUE(driver.tap(screen->tenderBtn));
             transport->fail(requestsOf("34").back(), kit::Error::timedOut());
             drain();
             answer(requestsOf("33").back(), information());
             kit::Banner::shared()->dismiss();
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        forgetChanges();
        showWith(information());
        c.stage();
        const std::size_t bids = requestsOf("34").size();
        for (int tap = 0; tap < 2; ++tap) {
            ASSERT_TRUE(driver.tap(screen->tenderBtn)) << driver.lastRefusal();
            if (c.said.empty()) {
                expectConfirmationNaming("951");
                ASSERT_TRUE(driver.tapAlertButton(change_words::kCancel)) << driver.lastRefusal();
                drain();
            } else {
                EXPECT_EQ(bannerText(), c.said);
                EXPECT_EQ(driver.topAlert(), nullptr);
            }
            EXPECT_TRUE(screen->tenderBtn->isEnabled());
            EXPECT_EQ(requestsOf("34").size(), bids);
        }
    }
}

// A bid whose answer was lost reads the information again: the bid the
// person chose stays in the field, brought into the range only where that
// moved, and the bid confirmed past the unknown outcome sends it. Typing on
// when the information comes is not overwritten either.
TEST_F(AuctionScreenTest, TheBidChosenStaysWhenTheInformationIsReadAgain) {
    struct Case {
        const char* keys;
        const char* readAgain;  // what the information read again changes
        const char* kept;
    };
    const Case cases[] = {
        {"980", "{}", "980"},
        {"990", R"({"principal": 985.2})", "985"},
        {"960", R"({"auctionBasePrice": 970})", "970"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        forgetChanges();
        showWith(information());
        ASSERT_TRUE(retype(c.keys));
        ASSERT_TRUE(driver.tap(screen->tenderBtn));
        ASSERT_EQ(transport->request(requestsOf("34").back()).parameter("amount"), c.keys);
        transport->fail(requestsOf("34").back(), kit::Error::timedOut());
        drain();
        answer(requestsOf("33").back(), information(c.readAgain));
        EXPECT_EQ(field(), c.kept);
        EXPECT_EQ(screen->slider->value(), kit::doubleValue(c.kept));

        ASSERT_TRUE(driver.tap(screen->tenderBtn));
        expectConfirmationNaming(c.keys);
        ASSERT_TRUE(driver.tapAlertButton(change_words::sendAnyway(bidKind()))) << driver.lastRefusal();
        drain();
        EXPECT_EQ(transport->request(requestsOf("34").back()).parameter("amount"), c.kept);
        refuseBidsOut();
    }

    forgetChanges();
    showWith(information());
    ASSERT_TRUE(driver.tap(screen->tenderBtn));
    transport->fail(requestsOf("34").back(), kit::Error::timedOut());
    drain();
    ASSERT_TRUE(retype("97"));
    answer(requestsOf("33").back(), information());
    EXPECT_EQ(field(), "97");
    ASSERT_TRUE(driver.type(screen->TendermoneyField, "5"));
    ASSERT_TRUE(driver.tap(screen->passwordField));
    EXPECT_EQ(field(), "975");
    EXPECT_EQ(screen->slider->value(), 975);
}

// A push for bid 905 as the push service delivers it while the app runs.
kit::Json bidPush() {
    return {{"aps", {{"alert", "您有一条新消息"}, {"badge", 1}}},
            {"type", "3"},
            {"title", "平台公告"},
            {"description", "新标上线，欢迎投资"},
            {"id", "31"},
            {"billId", "B-2024-0007"},
            {"bidId", "905"}};
}

// A bid out when a push arrives and its "确定" opens a bid detail over the
// screen: the bid goes on, its answer is heard under the detail, and once the
// detail is closed "立即竞拍" sends what that answer allows: nothing after an
// accepted bid, a new bid after a refusal, and after a lost one a new bid only
// past the person's confirmation naming the earlier one.
TEST_F(AuctionScreenTest, ABidOutWhenAPushOpensABidDetailOverTheScreenIsAnsweredThere) {
    struct Case {
        const char* how;
        // What becomes of the bid while the detail lies over the screen.
        std::function<void(kit::testing::ScriptedTransport&, std::size_t)> end;
        int refreshes;
        std::string banner;
        // Whether the bid's outcome is unknown: the screen asks for the
        // information again by itself, and the ledger of changes answers the
        // next tap.
        bool unknown;
        // The bids sent once the detail is closed and "立即竞拍" tapped again.
        std::size_t bidsThen;
    };
    const Case cases[] = {
        {"accepted",
         [](auto& scripted, std::size_t bid) {
             scripted.respond(bid, 200, "text/plain", R"({"error": "-1", "msg": "竞拍成功"})");
         },
         1, "竞拍成功", false, 1},
        {"refused",
         [](auto& scripted, std::size_t bid) {
             scripted.respond(bid, 200, "text/plain", R"({"error": "-8", "msg": "可用余额不足"})");
         },
         0, "可用余额不足", false, 2},
        {"timed out", [](auto& scripted, std::size_t bid) { scripted.fail(bid, kit::Error::timedOut()); }, 0,
         change_words::lost(bidKind()), true, 1},
    };
    int refreshes = 0;
    auto observer = std::make_shared<int>(0);
    kit::NotificationCenter::defaultCenter().addObserver(std::weak_ptr<const void>(observer),
                                                         "AuctionRefresh",
                                                         [&](const kit::Notification&) { ++refreshes; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        refreshes = 0;
        kit::Banner::shared()->dismiss();
        const std::size_t first = transport->count();
        auto bidsSent = [&] {
            std::size_t bids = 0;
            for (const std::size_t bid : requestsOf("34")) bids += bid >= first ? 1 : 0;
            return bids;
        };
        showWith(information());
        ASSERT_TRUE(driver.type(screen->passwordField, "135790"));
        ASSERT_TRUE(driver.tap(screen->tenderBtn));
        ASSERT_EQ(bidsSent(), 1u);
        const std::size_t bid = requestsOf("34").back();
        // printf 135790 | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u
        EXPECT_EQ(transport->request(bid).parameter("dealPwd"), "C768CF2AE3D0AC65");

        kit::Application::shared().becomeActive();
        kit::Application::shared().deliverRemoteNotification(bidPush());
        ASSERT_TRUE(driver.tapAlertButton("确定")) << driver.lastRefusal();
        drain();
        auto presented =
            std::dynamic_pointer_cast<kit::NavigationController>(navigation->presentedViewController());
        ASSERT_NE(presented, nullptr);
        auto bidDetail =
            std::dynamic_pointer_cast<BorrowingDetailsViewController>(presented->topViewController());
        ASSERT_NE(bidDetail, nullptr);
        EXPECT_EQ(bidDetail->borrowID, "905");
        EXPECT_FALSE(transport->wasCancelled(bid)) << "the bid was cancelled when covered";

        const std::size_t beforeAnswer = transport->count();
        c.end(*transport, bid);
        drain();
        EXPECT_EQ(refreshes, c.refreshes);
        EXPECT_EQ(bannerText(), c.banner);
        const bool askedAgain = !requestsOf("33").empty() && requestsOf("33").back() >= beforeAnswer;
        EXPECT_EQ(askedAgain, c.unknown);

        // The detail's own back button closes it.
        ASSERT_TRUE(driver.tapButton("返回")) << driver.lastRefusal();
        advance(kit::ViewController::transitionDuration);
        ASSERT_EQ(navigation->presentedViewController(), nullptr);
        ASSERT_EQ(navigation->topViewController(), screen);
        ASSERT_TRUE(driver.tap(screen->tenderBtn)) << driver.lastRefusal();
        if (c.unknown) {
            EXPECT_EQ(bidsSent(), 1u) << "a bid past the unknown outcome";
            expectConfirmationNaming("951");
            answer(requestsOf("33").back(), information());
            ASSERT_TRUE(driver.tapAlertButton(change_words::sendAnyway(bidKind()))) << driver.lastRefusal();
            drain();
            EXPECT_EQ(bidsSent(), 2u) << "a bid once confirmed";
        } else {
            EXPECT_EQ(bidsSent(), c.bidsThen);
        }
        refuseBidsOut();
        transport->abandonPending();
        advance(1);
    }
}

// ---- The deal password's faces

TEST_F(AuctionScreenTest, WithoutADealPasswordTheFieldSendsToItsSetUp) {
    showWith(information(R"({"payPassword": 0})"));
    EXPECT_EQ(screen->passwordField->placeholder, "请先设置交易密码");
    EXPECT_FALSE(driver.type(screen->passwordField, "1"));
    ASSERT_TRUE(inPanel(screen->setBtn));
    EXPECT_EQ(screen->setBtn->titleForState(kit::ControlState::Normal), "设置交易密码");

    struct Case {
        bool phone;
        bool questions;
        bool setUp;  // the deal-password form, else the security centre
    };
    const Case cases[] = {
        {true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}};
    for (const auto& c : cases) {
        user->isTeleStatus = c.phone;
        user->isSecretStatus = c.questions;
        ASSERT_TRUE(driver.tap(screen->setBtn));
        drain();
        auto shown =
            std::dynamic_pointer_cast<kit::NavigationController>(navigation->presentedViewController());
        ASSERT_NE(shown, nullptr) << c.phone << c.questions;
        if (c.setUp) {
            auto form =
                std::dynamic_pointer_cast<SetNewDealPassWordViewController>(shown->topViewController());
            ASSERT_NE(form, nullptr);
            EXPECT_FALSE(form->ispayPasswordStatus);
            EXPECT_EQ(form->statuStr, "竞拍设置");
            EXPECT_FALSE(driver.banner().visible);
        } else {
            auto centre = std::dynamic_pointer_cast<AccuontSafeViewController>(shown->topViewController());
            ASSERT_NE(centre, nullptr) << c.phone << c.questions;
            EXPECT_EQ(centre->backTypeNum, 2);
            EXPECT_EQ(bannerText(), "请先设置相关安全问题!");
            EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
        }
        // Either one's back goes back to the bid.
        shown->topViewController()->view();
        ASSERT_TRUE(driver.tap(shown->navigationBar()->leftItemViews().at(0)));
        drain();
        advance(6);
        EXPECT_EQ(navigation->presentedViewController(), nullptr);
        EXPECT_EQ(navigation->topViewController(), screen);
        EXPECT_TRUE(navigation->isNavigationBarHidden());
    }
    EXPECT_EQ(requestsOf("33").size(), 1u);
}

TEST_F(AuctionScreenTest, ATransferWithoutPasswordHasNoPasswordRowYetSendsTheEmptyCipher) {
    for (const char* changes :
         {R"({"isDealPassword": "0"})", R"({"isDealPassword": 0, "payPassword": "0"})"}) {
        showWith(information(changes));
        EXPECT_EQ(driver.findByTag(AuctionViewController::kPasswordFieldTag), nullptr) << changes;
        EXPECT_EQ(driver.findByTag(AuctionViewController::kPasswordCaptionTag), nullptr) << changes;
        EXPECT_EQ(driver.findByText("设置交易密码"), nullptr) << changes;
        ASSERT_TRUE(driver.tap(screen->tenderBtn));
        const std::string sentPassword =
            transport->request(requestsOf("34").back()).parameter("dealPwd").value_or("");
        // printf '' | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u
        EXPECT_EQ(sentPassword, "F3818D315994F026");
        EXPECT_EQ(sentPassword.size(), 16u);
        navigation->popViewController(false);
        drain();
    }
}

// ---- Refusals and bad replies

TEST_F(AuctionScreenTest, ARefusedLoadLeavesTheRangeEmpty) {
    showWith(R"({"error": "-8", "msg": "该债权已结束竞拍"})");
    EXPECT_EQ(bannerText(), "该债权已结束竞拍");
    EXPECT_EQ(screen->minAmount, 0);
    EXPECT_EQ(screen->maxAmount, 0);
    EXPECT_EQ(screen->minValue->text(), "");
    EXPECT_EQ(screen->balancelLabel->text(), "");
    EXPECT_EQ(field(), "");
    EXPECT_TRUE(inPanel(screen->passwordField));
    // The bid still goes, with what the field holds.
    ASSERT_TRUE(driver.tap(screen->tenderBtn));
    EXPECT_EQ(transport->request(requestsOf("34").back()).parameter("amount"), "");
}

TEST_F(AuctionScreenTest, BadRepliesShowTheEmptyCaseAndNeverCrash) {
    const char* informationReplies[] = {
        R"({"error": "-1"})",
        R"({"error": -1, "availableBalance": null, "principal": null, "auctionBasePrice": null,
            "payPassword": null, "isDealPassword": null})",
        R"({"error": "-1", "availableBalance": [], "principal": {}, "auctionBasePrice": [1],
            "payPassword": [0], "isDealPassword": {"a": 0}})",
        R"({"error": "-1", "availableBalance": "abc", "principal": "", "auctionBasePrice": "x1"})",
    };
    for (const char* body : informationReplies) {
        showWith(body);
        EXPECT_EQ(screen->balancelLabel->text(), "0.00") << body;
        EXPECT_EQ(screen->minValue->text(), "0元") << body;
        EXPECT_EQ(screen->needLabel->text(), "0元") << body;
        EXPECT_EQ(field(), "0") << body;
        EXPECT_TRUE(inPanel(screen->passwordField)) << body;
        EXPECT_FALSE(inPanel(screen->setBtn)) << body;
        navigation->popViewController(false);
        drain();
    }
    // A reply that is no answer of the service's (no object, or one without
    // its "error") is a lost one: the bid's outcome is unknown, the ledger of
    // changes says so, and the next bid goes once the person has confirmed
    // it.
    struct BadBidReply {
        const char* body;
        bool lost;
        std::string banner;
    };
    const BadBidReply bidReplies[] = {
        {"[]", true, change_words::lost(bidKind())},
        {"\"text\"", true, change_words::lost(bidKind())},
        {"null", true, change_words::lost(bidKind())},
        {"42", true, change_words::lost(bidKind())},
        {R"({"error": null})", true, change_words::lost(bidKind())},
        {R"({"msg": "x"})", true, change_words::lost(bidKind())},
    };
    bool unknown = false;
    for (const auto& reply : bidReplies) {
        SCOPED_TRACE(reply.body);
        showWith(reply.body);
        EXPECT_EQ(screen->balancelLabel->text(), "");
        const std::size_t bids = requestsOf("34").size();
        ASSERT_TRUE(driver.tap(screen->tenderBtn));
        if (unknown) {
            ASSERT_NE(driver.topAlert(), nullptr) << "no confirmation past the unknown outcome";
            ASSERT_TRUE(driver.tapAlertButton(change_words::sendAnyway(bidKind()))) << driver.lastRefusal();
            drain();
        }
        ASSERT_EQ(requestsOf("34").size(), bids + 1);
        answer(requestsOf("34").back(), reply.body);
        unknown = unknown || reply.lost;
        EXPECT_EQ(bannerText(), reply.banner);
        EXPECT_TRUE(screen->tenderBtn->isEnabled());
        advance(1);
        EXPECT_EQ(navigation->topViewController(), screen);
        navigation->popViewController(false);
        drain();
        advance(6);
    }
    // Accepted without a message: the market still hears of it.
    showWith(information());
    ASSERT_TRUE(driver.tap(screen->tenderBtn));
    ASSERT_TRUE(driver.tapAlertButton(change_words::sendAnyway(bidKind()))) << driver.lastRefusal();
    drain();
    answer(requestsOf("34").back(), R"({"error": -1})");
    advance(0.6);
    drain();
    EXPECT_EQ(navigation->topViewController(), root);
}

// ---- Recharge and share, which no control of the screen is bound to, so
// they are called directly

TEST_F(AuctionScreenTest, RechargeIsPushedOverTheBidWithTheBarBack) {
    showWith(information());
    screen->RechargeBtnClick();
    EXPECT_TRUE(navigation->lastOperationAnimated());
    advance(1);
    EXPECT_NE(std::dynamic_pointer_cast<RechargeViewController>(navigation->topViewController()), nullptr);
    EXPECT_EQ(navigation->viewControllers().size(), 4u);
    EXPECT_FALSE(navigation->isNavigationBarHidden());
}

TEST_F(AuctionScreenTest, ShareSharesTheLoanPageOrAsksForALogin) {
    auto& kit = kit::ShareKit::shared();
    kit.reset();
    kit.registerApp("key");
    kit.connectMail();
    showWith(information());

    const auto app = std::dynamic_pointer_cast<AppDelegate>(kit::Application::shared().delegate());
    ASSERT_NE(app, nullptr);
    app->userInfo.reset();
    screen->ShareClick();
    drain();
    EXPECT_EQ(kit.lastSheet(), nullptr);
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message, "亲，未登录或登录过期，请重新登录！");
    ASSERT_TRUE(driver.tapAlertButton("取消"));

    app->userInfo = user;
    screen->ShareClick();
    drain();
    ASSERT_NE(kit.lastSheet(), nullptr);
    loan_share_expectations::expectLoanShare(*kit.lastSheet(),
                                             "http://server.test/front/invest/invest?bidId=1111");
    kit.scriptFailure(20003, "授权失败");
    ASSERT_TRUE(driver.tapButton("邮件"));
    drain();
    EXPECT_EQ(bannerText(), "授权失败");
    kit.reset();
}

}  // namespace
}  // namespace auction_view_controller_test
}  // namespace mw
