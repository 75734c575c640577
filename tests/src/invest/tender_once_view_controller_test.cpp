#include "invest/tender_once_view_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/app_delegate.h"
#include "app/tab_view_controller.h"
#include "common/encrypt_des.h"
#include "funds/recharge_view_controller.h"
#include "home/home_view_controller.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/date_format.h"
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
#include "kit/ui/keyboard.h"
#include "kit/ui/label.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/table_view.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "net/change_kind.h"
#include "net/change_ledger.h"
#include "screen/bar_look.h"
#include "screen/framed_form_look.h"
#include "screen/hud_manager.h"
#include "screen/main_screen.h"
#include "src/common/text_entry.h"
#include "src/net/net_fixture.h"

namespace mw {
namespace tender_once_view_controller_test {
namespace {

using Params = std::map<std::string, std::string>;

constexpr const char* kUserId = "10086";

// The terms of a bid sold in yuan, as operation 15 answers them; `changes`
// (a JSON object) replaces or adds members.
std::string terms(const std::string& changes = "{}") {
    kit::Json reply = kit::parseJson(R"({"error": "-1", "msg": "", "availableBalance": "36520.75",
        "accountAmount": "128650.50", "title": "个人消费周转借款", "deadline": "3月", "annualRate": "12",
        "paymentMode": "按月付息，到期还本", "hasUserUseRate": false, "lstUserRateIncreaseRecord": [],
        "needAmount": "27250.00", "isDealPassword": 0, "minTenderedSum": "100", "unit": "0",
        "schedules": [], "borrowAmount": "50000.00", "paymentTime": "2024-07-01", "InvestmentAmount": "22750.00",
        "investNum": 12, "views": 340, "payPassword": "", "period": "3"})");
    reply.merge_patch(kit::parseJson(changes));
    return reply.dump();
}

// A coupon as the terms list it.
std::string coupon(const std::string& id, const std::string& endTime) {
    return kit::format(
        R"({"id": %@, "user_id": "10086", "active_no": "A%@", "start_time": "2024-06-01 00:00:00",
        "end_time": "%@", "status": 0, "type": 1})",
        id, id, endTime);
}

std::string coupons(int count) {
    std::string list;
    for (int i = 1; i <= count; ++i) {
        list += (i > 1 ? "," : "") +
                coupon("7" + std::to_string(i), "2024-12-3" + std::to_string(i % 2) + " 23:59:59");
    }
    return "[" + list + "]";
}

// A tender as the ledger of changes names it.
const ChangeKind& tenderKind() {
    return *changeKindOf("16");
}

bool holds(const kit::Rect& outer, const kit::Rect& inner) {
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY() &&
           inner.maxY() <= outer.maxY();
}

class TenderScreenTest : public kit::testing::TestCase {
  protected:
    TenderScreenTest() {
        kit::Application::shared().reset();
        HUDManager::reset();
        kit::Bundle::main().overrideSetting("serverBaseAddress", "http://server.test");
        kit::Reachability::setNetworkAvailable(true);
        auto delegate = kit::make<AppDelegate>();
        delegate->userInfo = kit::make<UserInfo>();
        delegate->userInfo->userId = kUserId;
        kit::Application::shared().setDelegate(delegate);
    }
    ~TenderScreenTest() override {
        transport->abandonPending();
        kit::Application::shared().reset();
        kit::Reachability::setNetworkAvailable(true);
        TabViewController::resetShared();
    }

    // The tender screen pushed over a plain root, as a list pushes it; the
    // root leaves the bar as `styleBelow` dresses it.
    void show(const std::string& borrowId = "2001",
              const std::function<void(kit::NavigationBar&)>& styleBelow = nullptr) {
        root = kit::make<kit::ViewController>();
        navigation = kit::make<kit::NavigationController>(root);
        window = kit::make<kit::Window>();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        if (styleBelow) styleBelow(*navigation->navigationBar());
        drain();
        screen = kit::make<TenderOnceViewController>();
        screen->borrowId = borrowId;
        navigation->pushViewController(screen, false);
        drain();
    }
    // Shown, with the load answered by `body`.
    void showWith(const std::string& body) {
        show();
        answerTerms(body);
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
    void answerTerms(const std::string& body) { answer(requestsOf("15").back(), body); }
    void answerTender(const std::string& body) { answer(requestsOf("16").back(), body); }

    // What request `index` sent, without the signature.
    Params sent(std::size_t index) const {
        Params params;
        for (const auto& [key, value] : transport->request(index).query) {
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }
    std::string sentValue(std::size_t index, const std::string& key) const {
        return transport->request(index).parameter(key).value_or("(absent)");
    }

    // The amount as a user leaves it: the field emptied, then the text pasted.
    void enterAmount(const std::string& text) {
        ASSERT_TRUE(testing::clearText(driver, screen->TendermoneyField));
        ASSERT_TRUE(driver.paste(screen->TendermoneyField, text));
    }
    // The number pad has no return key, and the keyboard lies over "确认投标":
    // a touch on the balance at the top ends the typing first.
    void tapTender() {
        if (kit::Keyboard::isVisible()) {
            ASSERT_TRUE(driver.tap(screen->balancelLabel)) << driver.lastRefusal();
        }
        ASSERT_TRUE(driver.tap(screen->tenderBtn)) << driver.lastRefusal();
    }
    // "确认投标" and, when the confirmation shows, "确定".
    void tender() {
        tapTender();
        auto alert = driver.topAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title, "");
        EXPECT_EQ(alert->message, "确认投标");
        ASSERT_TRUE(driver.tapAlertButton("确定"));
        drain();
    }

    // The amount typed key by key into the emptied field, as a finger does.
    void typeAmount(const std::string& keys) {
        ASSERT_TRUE(driver.tap(screen->TendermoneyField));
        for (std::size_t held = field().size(); held > 0; --held) {
            ASSERT_TRUE(driver.deleteBackward(screen->TendermoneyField));
        }
        ASSERT_TRUE(driver.type(screen->TendermoneyField, keys));
    }
    // What the window finds under a finger on the view's centre.
    std::shared_ptr<kit::View> viewUnderCentreOf(const kit::View& view) const {
        const kit::Rect bounds = view.bounds();
        return window->hitTest(view.convertPoint({bounds.midX(), bounds.midY()}, window.get()));
    }

    std::string income() const { return screen->interestLabel->text(); }
    std::string field() const { return screen->TendermoneyField->text(); }
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }

    // The confirmation the ledger asks for past a tender whose outcome is
    // unknown: it names that tender, sent at `sentAt` on the test's clock.
    void expectConfirmationNaming(const std::string& amount, double sentAt) const {
        const auto alert = driver.topAlert();
        ASSERT_NE(alert, nullptr) << "no confirmation names the earlier tender";
        EXPECT_EQ(alert->title, change_words::unknownTitle(tenderKind()));
        EXPECT_EQ(alert->message,
                  kit::format("上一笔投标（%@元，%@）结果未知，可在我的投资中查看。仍要投标吗？", amount,
                              kit::formatDate(sentAt, "MM-dd HH:mm", kit::TimeZone::gmt8())));
    }
    // No change out or unknown, as in a sandbox never used.
    static void forgetChanges() {
        ChangeLedger::forgetInMemory();
        kit::files::remove(kit::Sandbox::current().library() / ChangeLedger::kFileName);
    }

    kit::testing::ScopedScriptedTransport transport;
    kit::testing::Driver driver;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<kit::ViewController> root;
    std::shared_ptr<kit::NavigationController> navigation;
    std::shared_ptr<TenderOnceViewController> screen;
};

// ---- Loading

TEST_F(TenderScreenTest, LoadsTheTermsAndStartsAtTheMinimumInYuan) {
    show();
    ASSERT_EQ(requestsOf("15").size(), 1u);
    EXPECT_EQ(sent(requestsOf("15")[0]),
              (Params{{"OPT", "15"}, {"body", ""}, {"borrowId", "2001"}, {"id", kUserId}}));
    EXPECT_EQ(screen->navigationItem()->title(), "投标");
    EXPECT_TRUE(driver.hud().shown);
    EXPECT_EQ(driver.hud().label, "加载中...");
    EXPECT_EQ(income(), "总收益  0  元");

    answerTerms(terms());
    advance(1);
    EXPECT_FALSE(driver.hud().shown);
    EXPECT_EQ(screen->balancelLabel->text(), "36520.75");
    EXPECT_EQ(screen->bidNameL->text(), "借款标题:个人消费周转借款");
    EXPECT_EQ(screen->deadlineL->text(), "借款期限:3月");
    EXPECT_EQ(screen->yearRateL->text(), "年利率:12%");
    EXPECT_EQ(screen->repaymentL->text(), "还款方式:按月付息，到期还本");
    EXPECT_EQ(screen->minValue->text(), "100元");
    EXPECT_EQ(screen->needLabel->text(), "27250元");
    EXPECT_EQ(screen->textLabel->text(), "元");
    EXPECT_EQ(field(), "100");
    EXPECT_EQ(screen->slider->minimumValue(), 100);
    EXPECT_EQ(screen->slider->maximumValue(), 27250);
    EXPECT_EQ(screen->minAmount, 100);
    EXPECT_EQ(screen->maxAmount, 27250);
    // 3 months at 12 % a year, simple interest, on 100 yuan.
    EXPECT_EQ(income(), "总收益  3.00 元");
    EXPECT_TRUE(screen->comboBox->hidden);
    EXPECT_EQ(screen->passwordField, nullptr);
    EXPECT_FALSE(driver.banner().visible);
}

TEST_F(TenderScreenTest, ABidSoldInSharesCountsSharesAndKeepsThePriceOfAShare) {
    showWith(terms(R"({"minTenderedSum": 0, "needAccount": "50", "averageInvestAmount": "100",
        "needAmount": "5000"})"));
    EXPECT_EQ(screen->textLabel->text(), "份");
    EXPECT_EQ(screen->minValue->text(), "1份");
    EXPECT_EQ(screen->needLabel->text(), "50份");
    EXPECT_EQ(field(), "1");
    EXPECT_EQ(screen->minAmount, 1);
    EXPECT_EQ(screen->maxAmount, 50);
    EXPECT_EQ(income(), "每份金额为: 100 元");

    // Whatever moves the amount, the price of a share stays.
    ASSERT_TRUE(driver.slide(screen->slider, 20));
    EXPECT_EQ(field(), "20");
    ASSERT_TRUE(driver.tap(screen->addButton));
    EXPECT_EQ(field(), "21");
    enterAmount("7");
    EXPECT_EQ(screen->slider->value(), 7);
    EXPECT_EQ(income(), "每份金额为: 100 元");

    enterAmount("51");
    tapTender();
    EXPECT_EQ(bannerText(), "超过最大投资额");
    enterAmount("50");
    tender();
    EXPECT_EQ(sentValue(requestsOf("16").back(), "amount"), "50");
}

// ---- The estimate

TEST_F(TenderScreenTest, TheEstimateFollowsTermUnitAndRepayment) {
    struct Case {
        const char* deadline;
        const char* unit;
        const char* rate;
        const char* repayment;
        const char* amount;
        const char* shown;
    };
    const Case cases[] = {
        {"3月", "0", "12", "按月付息，到期还本", "10000", "总收益  300.00 元"},
        {"12月", "0", "12", "等额本息", "1000", "总收益  66.19 元"},
        {"30天", "0", "12", "一次性还本付息", "10000", "总收益  100.00 元"},
        {"1年", "0", "12", "按月付息，到期还本", "10000", "总收益  1200.00 元"},
        // A term in days earns the days' interest with equal instalments too.
        {"7天", "0", "12", "等额本息", "10000", "总收益  23.33 元"},
        {"90天", "0", "12", "等额本息", "10000", "总收益  300.00 元"},
        {"1天", "0", "36", "等额本息", "3600", "总收益  3.60 元"},
        // No unit in the term: the reply's "unit" says it.
        {"6", "-1", "10", "按月付息，到期还本", "1000", "总收益  600.00 元"},
        // Equal instalments without a month or without a rate have no value.
        {"6期", "7", "12", "等额本息", "10000", "总收益  0.00 元"},
        {"12月", "0", "0", "等额本息", "10000", "总收益  0.00 元"},
        // Not cut to single precision.
        {"3月", "0", "12", "按月付息，到期还本", "99999999", "总收益  2999999.97 元"},
    };
    for (const auto& c : cases) {
        showWith(
            terms(kit::format(R"({"deadline": "%@", "unit": "%@", "annualRate": "%@", "paymentMode": "%@",
            "needAmount": "99999999"})",
                              c.deadline, c.unit, c.rate, c.repayment)));
        enterAmount(c.amount);
        EXPECT_EQ(income(), c.shown) << c.deadline << " " << c.rate << " " << c.repayment;
        navigation->popViewController(false);
        drain();
    }
}

// ---- The amount controls

TEST_F(TenderScreenTest, SliderStepsAndFieldStayInStep) {
    showWith(terms());
    ASSERT_TRUE(driver.slide(screen->slider, 5000));
    EXPECT_EQ(field(), "5000");
    EXPECT_EQ(income(), "总收益  150.00 元");

    ASSERT_TRUE(driver.tap(screen->addButton));
    EXPECT_EQ(field(), "5001");
    EXPECT_EQ(screen->slider->value(), 5001);
    EXPECT_EQ(income(), "总收益  150.03 元");
    ASSERT_TRUE(driver.tap(screen->cutButton));
    ASSERT_TRUE(driver.tap(screen->cutButton));
    EXPECT_EQ(field(), "4999");
    EXPECT_EQ(screen->slider->value(), 4999);

    // A thumb between whole amounts shows the whole part, and estimates it.
    ASSERT_TRUE(driver.slide(screen->slider, 1234.7));
    EXPECT_EQ(field(), "1234");
    EXPECT_EQ(income(), "总收益  37.02 元");

    enterAmount("2500");
    EXPECT_EQ(screen->slider->value(), 2500);
    EXPECT_EQ(income(), "总收益  75.00 元");
    // Typed past the range: the thumb stops at the end, the estimate is for what was typed.
    enterAmount("30000");
    EXPECT_EQ(screen->slider->value(), 27250);
    EXPECT_EQ(income(), "总收益  900.00 元");
    ASSERT_TRUE(driver.tap(screen->addButton));
    EXPECT_EQ(field(), "27250");
}

TEST_F(TenderScreenTest, TheStepButtonsShowTheirSigns) {
    showWith(terms());
    const std::pair<std::shared_ptr<kit::Button>, std::string> buttons[] = {{screen->cutButton, "icon_cut"},
                                                                            {screen->addButton, "icon_plus"}};
    for (const auto& [button, image] : buttons) {
        ASSERT_NE(button->currentImage(), nullptr) << image;
        EXPECT_EQ(button->currentImage()->name(), image);
        EXPECT_EQ(button->currentImage()->size(), (kit::Size{30, 30}));
        EXPECT_EQ(driver.findByImage(image), button);
    }
}

TEST_F(TenderScreenTest, MinusAtTheMinimumStaysThere) {
    showWith(terms());
    ASSERT_TRUE(driver.tap(screen->cutButton));
    EXPECT_EQ(field(), "100");
    EXPECT_EQ(screen->slider->value(), 100);
    EXPECT_EQ(income(), "总收益  3.00 元");
}

TEST_F(TenderScreenTest, ALongPressStepsWhenItBeginsAndWhenItEnds) {
    showWith(terms());
    ASSERT_TRUE(driver.pressAndHold(screen->addButton));
    advance(0.9);
    EXPECT_EQ(field(), "100");
    advance(0.1);
    EXPECT_EQ(field(), "101");
    ASSERT_TRUE(driver.releasePress());
    EXPECT_EQ(field(), "102");
    EXPECT_EQ(screen->slider->value(), 102);

    // Held too briefly it is a tap: one step.
    ASSERT_TRUE(driver.pressAndHold(screen->cutButton));
    advance(0.5);
    ASSERT_TRUE(driver.releasePress());
    EXPECT_EQ(field(), "101");
}

// ---- The tender

TEST_F(TenderScreenTest, TheAmountMustLieWithinTheBounds) {
    struct Case {
        const char* amount;
        const char* banner;  // "" when the confirmation shows
    };
    const Case cases[] = {
        {"27250", ""},
        {"100", ""},
        {"27251", "超过最大投资额"},
        {"99", "低于最小投资额"},
        {"", "低于最小投资额"},
        {"abc", "低于最小投资额"},
        // Digits followed by something else are no amount either, not their leading number.
        {"100abc", "低于最小投资额"},
        {"27250x", "低于最小投资额"},
        {"1,000", "低于最小投资额"},
        // A fraction is tendered in whole yuan.
        {"150.9", ""},
    };
    showWith(terms());
    for (const auto& c : cases) {
        enterAmount(c.amount);
        tapTender();
        if (std::string(c.banner).empty()) {
            ASSERT_NE(driver.topAlert(), nullptr) << c.amount;
            EXPECT_EQ(driver.topAlert()->message, "确认投标");
            ASSERT_TRUE(driver.tapAlertButton("取消"));
        } else {
            EXPECT_EQ(driver.topAlert(), nullptr) << c.amount;
            EXPECT_EQ(bannerText(), c.banner) << c.amount;
            EXPECT_EQ(driver.banner().kind, kit::BannerKind::Text);
        }
        advance(6);
    }
    // "取消" sends nothing.
    EXPECT_TRUE(requestsOf("16").empty());
}

TEST_F(TenderScreenTest, WithoutTermsAnEmptyOrNonNumericAmountIsStillRefused) {
    // A refused load leaves both bounds at 0, where "no digits" would read as a tender of 0.
    showWith(R"({"error": "2", "msg": "借款标不存在"})");
    advance(6);
    for (const char* keys : {"", "abc"}) {
        enterAmount(keys);
        tapTender();
        EXPECT_EQ(driver.topAlert(), nullptr) << keys;
        EXPECT_EQ(bannerText(), "低于最小投资额") << keys;
        advance(6);
    }
    EXPECT_TRUE(requestsOf("16").empty());
}

TEST_F(TenderScreenTest, TheHighestAmountIsTheOpenAmountInWholeYuanNeverRoundedUp) {
    struct Case {
        const char* needAmount;
        const char* minimum;
        const char* needShown;
        const char* minimumShown;
        double highest;
        double lowest;
    };
    const Case cases[] = {
        {"27250.60", "100", "27250元", "100元", 27250, 100},
        {"27250.40", "100.2", "27250元", "101元", 27250, 101},
        {"27250", "100", "27250元", "100元", 27250, 100},
    };
    for (const auto& c : cases) {
        showWith(
            terms(kit::format(R"({"needAmount": "%@", "minTenderedSum": "%@"})", c.needAmount, c.minimum)));
        EXPECT_EQ(screen->needLabel->text(), c.needShown) << c.needAmount;
        EXPECT_EQ(screen->minValue->text(), c.minimumShown) << c.minimum;
        EXPECT_EQ(screen->maxAmount, c.highest) << c.needAmount;
        EXPECT_EQ(screen->minAmount, c.lowest) << c.minimum;
        ASSERT_TRUE(driver.slide(screen->slider, 1e9));
        EXPECT_EQ(field(), kit::format("%.0f", c.highest)) << c.needAmount;
        ASSERT_TRUE(driver.tap(screen->addButton));
        EXPECT_EQ(field(), kit::format("%.0f", c.highest)) << c.needAmount;
        typeAmount(kit::format("%.0f", c.highest + 1));
        tapTender();
        EXPECT_EQ(bannerText(), "超过最大投资额") << c.needAmount;
        advance(6);
        navigation->popViewController(false);
        drain();
    }
}

TEST_F(TenderScreenTest, TheAmountIsTypedKeyByKey) {
    showWith(terms());
    typeAmount("2500");
    EXPECT_EQ(field(), "2500");
    EXPECT_EQ(screen->slider->value(), 2500);
    EXPECT_EQ(income(), "总收益  75.00 元");
    tender();
    EXPECT_EQ(sentValue(requestsOf("16").back(), "amount"), "2500");
}

TEST_F(TenderScreenTest, TheDealPasswordFieldTakesAFingerOnEveryScreen) {
    for (const kit::Size size : {kit::Size{375, 667}, kit::Size{320, 568}, kit::Size{414, 736}}) {
        kit::Application::shared().setMainScreenSize(size);
        showWith(terms(R"({"isDealPassword": 1})"));
        const auto& password = screen->passwordField;
        ASSERT_NE(password, nullptr);
        // The panel holds the field and the estimate under it.
        EXPECT_TRUE(holds(screen->backView2->bounds(), password->frame())) << size.width;
        EXPECT_TRUE(holds(screen->backView2->bounds(), screen->interestLabel->frame())) << size.width;
        EXPECT_EQ(viewUnderCentreOf(*password), password) << size.width;
        EXPECT_EQ(viewUnderCentreOf(*screen->TendermoneyField), screen->TendermoneyField) << size.width;
        // The rest of the layout stays where it was.
        EXPECT_EQ(screen->backView2->frame().y(), 80);
        EXPECT_EQ(password->frame(), kit::Rect(size.width / 2 - 65, 242, 130, 25));
        EXPECT_EQ(screen->tenderBtn->frame(), kit::Rect(38, size.height - 128, size.width - 76, 44));

        ASSERT_TRUE(driver.tap(password)) << size.width;
        EXPECT_TRUE(password->isFirstResponder()) << size.width;
        ASSERT_TRUE(driver.type(password, "135790"));
        tender();
        // printf 135790 | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u  (key "hQ3tVn8s")
        EXPECT_EQ(sentValue(requestsOf("16").back(), "dealPwd"), "C768CF2AE3D0AC65") << size.width;
        answerTender(R"({"error": "-1", "msg": "投标成功"})");
        EXPECT_EQ(bannerText(), "投标成功") << size.width;
        advance(6);
        navigation->popToRootViewController(false);
        drain();
    }
}

// As drawn: each line about the bid holds its text whole in its frame, the
// repayment's longest names too, on every screen size.
TEST_F(TenderScreenTest, TheBidsLinesShowWholeOnEveryScreen) {
    for (const kit::Size size : {kit::Size{320, 568}, kit::Size{375, 667}, kit::Size{414, 736}}) {
        for (const char* payment :
             {"按月付息，到期还本", "按季付息，到期还本", "一次性还本付息", "按月等额本息"}) {
            kit::Application::shared().setMainScreenSize(size);
            showWith(terms(std::string(R"({"paymentMode": ")") + payment + R"("})"));
            EXPECT_EQ(screen->repaymentL->text(), std::string("还款方式:") + payment);
            for (const auto& line : {screen->deadlineL, screen->yearRateL, screen->repaymentL}) {
                const kit::Rect frame = line->frame();
                EXPECT_LE(line->sizeThatFits({}).width, frame.width()) << size.width << " " << line->text();
                EXPECT_LE(frame.maxX(), screen->backView2->bounds().width())
                    << size.width << " " << line->text();
            }
            // The repayment keeps its place under the rate.
            EXPECT_EQ(screen->repaymentL->frame().x(), 15);
            EXPECT_EQ(screen->repaymentL->frame().y(), screen->yearRateL->frame().maxY());
            navigation->popToRootViewController(false);
            drain();
        }
    }
}

TEST_F(TenderScreenTest, TheTenderSendsAmountCouponAndNoPasswordWhenNoneIsAsked) {
    showWith(terms(R"({"lstUserRateIncreaseRecord": )" + coupons(3) + "}"));
    enterAmount("5000");
    tender();
    ASSERT_EQ(requestsOf("16").size(), 1u);
    EXPECT_EQ(sent(requestsOf("16")[0]), (Params{{"OPT", "16"},
                                                 {"body", ""},
                                                 {"amount", "5000"},
                                                 {"borrowId", "2001"},
                                                 {"rateIncrease", ""},
                                                 {"dealPwd", ""},
                                                 {"userId", kUserId}}));
    EXPECT_TRUE(driver.hud().shown);
}

TEST_F(TenderScreenTest, TheDealPasswordTravelsEncipheredAndEmptyWhenNotTyped) {
    showWith(terms(R"({"isDealPassword": 1})"));
    ASSERT_NE(screen->passwordField, nullptr);
    EXPECT_EQ(screen->passwordField->placeholder, "请输入交易密码");
    EXPECT_TRUE(screen->passwordField->secureTextEntry);
    EXPECT_EQ(screen->passwordField->tag, 102);
    EXPECT_EQ(screen->passwordLabel->text(), "交易密码");
    const double width = mainScreenSize().width;
    EXPECT_EQ(screen->interestLabel->frame(),
              kit::Rect(width / 2 - 100, screen->passwordField->frame().maxY() + 10, 200, 25));

    ASSERT_TRUE(driver.type(screen->passwordField, "135790"));
    tender();
    const std::string sentPassword = sentValue(requestsOf("16").back(), "dealPwd");
    // printf 135790 | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u
    EXPECT_EQ(sentPassword, "C768CF2AE3D0AC65");
    EXPECT_EQ(sentPassword.size(), 16u);
    EXPECT_EQ(sentPassword.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(encryptDES::decrypt3DES(sentPassword, cipherKey()), "135790");
    answerTender(R"({"error": "2", "msg": "交易密码错误"})");

    // Shown again, the terms read again keep the one field and what was typed
    // in it; emptied, it is sent as it is.
    navigation->popViewController(false);
    navigation->pushViewController(screen, false);
    drain();
    answerTerms(terms(R"({"isDealPassword": 1})"));
    EXPECT_EQ(driver.findAll([](const kit::View& v) { return v.tag == 102; }).size(), 1u);
    EXPECT_EQ(screen->passwordField->text(), "135790");
    ASSERT_TRUE(testing::clearText(driver, screen->passwordField));
    tender();
    // printf '' | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u
    EXPECT_EQ(sentValue(requestsOf("16").back(), "dealPwd"), "F3818D315994F026");
}

// ---- Coupons

TEST_F(TenderScreenTest, TheChooserListsTheCouponsWithAtMostFourRowsShown) {
    struct Case {
        std::string list;
        bool hasUserUseRate;
        bool shown;
        std::size_t rows;
        double listHeight;
    };
    const Case cases[] = {
        {"[]", false, false, 4, 120},      {coupons(1), false, true, 2, 60},
        {coupons(3), false, true, 4, 120}, {coupons(5), false, true, 6, 120},
        {coupons(3), true, false, 4, 120},
    };
    for (const auto& c : cases) {
        showWith(terms(kit::format(R"({"lstUserRateIncreaseRecord": %@, "hasUserUseRate": %@})", c.list,
                                   c.hasUserUseRate ? "true" : "false")));
        const auto& box = screen->comboBox;
        EXPECT_EQ(!box->hidden, c.shown) << c.list;
        ASSERT_EQ(box->rows().size(), c.rows) << c.list;
        EXPECT_EQ(box->rows()[0], "选择加息劵");
        EXPECT_EQ(box->rows(), screen->interestArr);
        if (c.shown) {
            EXPECT_EQ(box->rows()[1], "年化2.4% 2024-12-31 结束");
            EXPECT_EQ(screen->interestModelArr.size(), c.rows);
        } else {
            EXPECT_EQ(box->rows()[1], "年化2.4% 2016-06-30 结束");
        }
        const kit::Rect frame = box->frame();
        EXPECT_EQ(box->listFrame(), kit::Rect(frame.x(), frame.maxY() + 145, frame.width(), c.listHeight));
        navigation->popViewController(false);
        drain();
    }
}

TEST_F(TenderScreenTest, EachRowChoosesItsOwnCouponAndACouponWithoutAnEndIsNotOffered) {
    showWith(terms(R"({"lstUserRateIncreaseRecord": [)" + coupon("71", "2024-10-01 00:00:00") + "," +
                   coupon("72", "") + "," + R"({"id": "73", "end_time": null},)" +
                   coupon("74", "2025-01-15") + "]}"));
    const auto& box = screen->comboBox;
    ASSERT_EQ(box->rows(), (std::vector<std::string>{"选择加息劵", "年化2.4% 2024-10-01 结束",
                                                     "年化2.4% 2025-01-15 结束"}));
    ASSERT_TRUE(driver.openComboBox(box));
    ASSERT_TRUE(driver.pickComboRow(box, 2));
    EXPECT_EQ(box->text(), "年化2.4%加息劵");
    EXPECT_EQ(screen->rateIncreaseId, "74");
    tender();
    EXPECT_EQ(sentValue(requestsOf("16").back(), "rateIncrease"), "74");
    answerTender(R"({"error": "2", "msg": "加息券已过期"})");

    ASSERT_TRUE(driver.openComboBox(box));
    ASSERT_TRUE(driver.pickComboRow(box, 1));
    EXPECT_EQ(screen->rateIncreaseId, "71");
    ASSERT_TRUE(driver.openComboBox(box));
    ASSERT_TRUE(driver.pickComboRow(box, 0));
    EXPECT_EQ(box->text(), "选择加息劵");
    tender();
    EXPECT_EQ(sentValue(requestsOf("16").back(), "rateIncrease"), "");
    answerTender(R"({"error": "2", "msg": "系统繁忙"})");

    // An open list goes with the screen when another covers it.
    ASSERT_TRUE(driver.openComboBox(box));
    navigation->pushViewController(kit::make<kit::ViewController>(), false);
    drain();
    EXPECT_FALSE(box->isListShown());
}

// ---- Replies to the tender

TEST_F(TenderScreenTest, AnAcceptedTenderTellsTheListsOnceAndReturnsToTheRoot) {
    // The app's tabs, so the lists that hear "investRefresh" are there.
    TabViewController::resetShared();
    HomeViewController::resetVersionCheck();
    auto tabs = TabViewController::shareTableView();
    window = kit::make<kit::Window>();
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    drain();
    tabs->setSelectedIndex(1);
    drain();
    tabs->setSelectedIndex(0);
    drain();
    navigation = std::dynamic_pointer_cast<kit::NavigationController>(tabs->viewControllers().at(0));
    ASSERT_NE(navigation, nullptr);
    screen = kit::make<TenderOnceViewController>();
    screen->borrowId = "2001";
    screen->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(screen, false);
    drain();
    answerTerms(terms(R"({"lstUserRateIncreaseRecord": )" + coupons(3) + "}"));
    ASSERT_TRUE(driver.openComboBox(screen->comboBox));
    ASSERT_TRUE(driver.pickComboRow(screen->comboBox, 1));

    int heard = 0;
    auto listener = std::make_shared<int>(0);
    kit::NotificationCenter::defaultCenter().addObserver(std::weak_ptr<const void>(listener), "investRefresh",
                                                         [&heard](const kit::Notification&) { ++heard; });
    const std::size_t homeLoads = requestsOf("122").size();
    const std::size_t listLoads = requestsOf("10").size();
    ASSERT_GE(listLoads, 1u);
    tender();
    answerTender(R"({"error": "-1", "msg": "投标成功"})");

    EXPECT_EQ(heard, 1);
    EXPECT_EQ(bannerText(), "投标成功");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Success);
    EXPECT_EQ(requestsOf("122").size(), homeLoads + 1);
    EXPECT_GT(requestsOf("10").size(), listLoads);
    EXPECT_TRUE(screen->comboBox->hidden);
    EXPECT_EQ(screen->rateIncreaseId, "");
    // The terms load again; the coupons are listed once, not added to.
    ASSERT_EQ(requestsOf("15").size(), 2u);
    answerTerms(terms(R"({"lstUserRateIncreaseRecord": )" + coupons(3) + "}"));
    EXPECT_EQ(screen->comboBox->rows().size(), 4u);

    advance(0.29);
    EXPECT_EQ(navigation->topViewController(), screen);
    advance(0.01);
    drain();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_FALSE(navigation->isNavigationBarHidden());
}

// No alert of the screen reports to it (so the delegate operation is called
// directly): the confirmation's "取消", button 0 too, keeps the screen.
TEST_F(TenderScreenTest, ButtonZeroOfAnAlertReportingToTheScreenReturnsToTheRootWithTheBar) {
    show();
    answerTerms(terms());
    auto middle = kit::make<kit::ViewController>();
    navigation->setViewControllers({root, middle, screen}, false);
    navigation->setNavigationBarHidden(true, false);
    drain();

    tapTender();
    ASSERT_NE(driver.topAlert(), nullptr);
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    advance(1);
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(requestsOf("16").size(), 0u);

    auto alert = kit::make<kit::AlertView>("", "", std::weak_ptr<kit::AlertViewDelegate>(screen), "取消",
                                           std::vector<std::string>{"确定"});
    screen->alertViewClickedButtonAtIndex(*alert, 1);
    advance(1);
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_TRUE(navigation->isNavigationBarHidden());

    screen->alertViewClickedButtonAtIndex(*alert, 0);
    advance(1);
    EXPECT_EQ(navigation->viewControllers(), (std::vector<std::shared_ptr<kit::ViewController>>{root}));
    EXPECT_FALSE(navigation->isNavigationBarHidden());
}

// The tender sets its red title on the bar it finds; closing it leaves the
// bar as it was while the tender showed, for the screen below, which set its
// blue look once, when it loaded.
TEST_F(TenderScreenTest, ClosingLeavesItsLookOnTheBarForTheScreenBelow) {
    show("2001", [](kit::NavigationBar& bar) { dressAccountBar(bar); });
    answerTerms(terms());
    const auto& bar = navigation->navigationBar();
    const BarLook tenderLook = BarLook::of(*bar);
    ASSERT_TRUE(tenderLook.titleTextAttributes.has_value());
    EXPECT_EQ(tenderLook.titleTextAttributes->foregroundColor, kit::Color::rgb(215, 0, 41));

    ASSERT_TRUE(driver.tap(driver.findByImage("nav_back"))) << driver.lastRefusal();
    advance(1);
    ASSERT_EQ(navigation->topViewController(), root);
    EXPECT_EQ(BarLook::of(*bar), tenderLook);
    const auto title = std::dynamic_pointer_cast<kit::Label>(bar->titleView());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->textColor, kit::Color::rgb(215, 0, 41));
}

TEST_F(TenderScreenTest, ShortBalanceOpensTheRechargeAndTheReturnLoadsAgain) {
    showWith(terms());
    enterAmount("20000");
    tender();
    answerTender(R"({"error": "2", "msg": "可用余额不足，请先充值"})");
    EXPECT_EQ(bannerText(), "可用余额不足，请先充值");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Text);
    advance(1);
    auto recharge = std::dynamic_pointer_cast<RechargeViewController>(navigation->topViewController());
    ASSERT_NE(recharge, nullptr);
    EXPECT_EQ(recharge->allMoney, "0");
    EXPECT_EQ(recharge->usableMoney, "0");
    EXPECT_TRUE(recharge->isRequestNet);

    const std::size_t loads = requestsOf("15").size();
    navigation->popViewController(false);
    drain();
    EXPECT_EQ(navigation->topViewController(), screen);
    ASSERT_EQ(requestsOf("15").size(), loads + 1);
    answerTerms(terms(R"({"availableBalance": 60000})"));
    EXPECT_EQ(screen->balancelLabel->text(), "60000.00");
}

TEST_F(TenderScreenTest, OtherRefusalsShowTheirMessageAndKeepWhatWasEntered) {
    showWith(terms(R"({"isDealPassword": 1, "lstUserRateIncreaseRecord": )" + coupons(3) + "}"));
    ASSERT_TRUE(driver.openComboBox(screen->comboBox));
    ASSERT_TRUE(driver.pickComboRow(screen->comboBox, 2));
    ASSERT_TRUE(driver.type(screen->passwordField, "111111"));
    enterAmount("3000");

    struct Case {
        const char* reply;
        const char* banner;
    };
    const Case cases[] = {
        {R"({"error": "2", "msg": "交易密码错误"})", "交易密码错误"},
        {R"({"error": "-3", "msg": 12})", "12"},
        {R"({"error": "2", "msg": ""})", ""},
        {R"({"error": "2", "msg": null})", ""},
        {R"({"error": "2"})", ""},
    };
    for (const auto& c : cases) {
        tender();
        answerTender(c.reply);
        EXPECT_EQ(bannerText(), c.banner) << c.reply;
        EXPECT_EQ(navigation->topViewController(), screen) << c.reply;
        EXPECT_FALSE(driver.hud().shown) << c.reply;
        advance(6);
    }
    EXPECT_EQ(field(), "3000");
    EXPECT_EQ(screen->passwordField->text(), "111111");
    EXPECT_EQ(screen->rateIncreaseId, "72");
    EXPECT_EQ(requestsOf("15").size(), 1u);
}

// A tender lost on its way has an unknown outcome, which the ledger of
// changes says over the screen's words; a failed load of the terms says the
// server is down; a cancelled one says nothing; without a network nothing goes.
TEST_F(TenderScreenTest, ALostTenderIsOfUnknownOutcomeAndAFailedLoadSaysTheServerIsDown) {
    showWith(terms());
    tender();
    transport->fail(requestsOf("16").back(), kit::Error::timedOut());
    drain();
    EXPECT_EQ(bannerText(), change_words::confirming(tenderKind()));
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    // The tender may have been taken: the terms load again, under the HUD as
    // every load.
    ASSERT_EQ(requestsOf("15").size(), 2u);
    EXPECT_TRUE(driver.hud().shown);
    answerTerms(terms());
    EXPECT_FALSE(driver.hud().shown);
    advance(6);

    // A load that fails: the server is down, and the HUD goes.
    navigation->popViewController(false);
    navigation->pushViewController(screen, false);
    drain();
    transport->fail(requestsOf("15").back(), kit::Error::timedOut());
    drain();
    EXPECT_EQ(bannerText(), "服务器维护中");
    EXPECT_FALSE(driver.hud().shown);
    advance(6);

    // Leaving while the terms load cancels them: nothing shows.
    navigation->popViewController(false);
    navigation->pushViewController(screen, false);
    drain();
    const std::size_t pending = requestsOf("15").back();
    navigation->popViewController(false);
    drain();
    EXPECT_TRUE(transport->wasCancelled(pending));
    EXPECT_FALSE(driver.banner().visible);

    // Without a network nothing is sent.
    kit::Reachability::setNetworkAvailable(false);
    const std::size_t sentBefore = transport->count();
    navigation->pushViewController(screen, false);
    drain();
    EXPECT_EQ(transport->count(), sentBefore);
    EXPECT_EQ(bannerText(), "无可用网络");
}

// A tender whose answer was lost may have been taken: the ledger says so,
// the screen reads the terms again under its HUD, and another tender goes
// only once the person has confirmed it past the earlier one, named. Neither
// terms asked before the loss (the screen shown again while the tender was
// out) nor those read after it settle anything.
TEST_F(TenderScreenTest, ATenderWhoseAnswerWasLostGoesAgainOnlyOnceThePersonConfirmsIt) {
    for (const auto& [how, error] : testing::lostReplies()) {
        SCOPED_TRACE(how);
        // The tender gone past in the way before stays unknown: each way
        // starts with none.
        forgetChanges();
        kit::Banner::shared()->dismiss();
        const std::size_t tenders = requestsOf("16").size();
        showWith(terms());
        const double sentAt = clock().now();
        tender();
        ASSERT_EQ(requestsOf("16").size(), tenders + 1);
        const std::size_t sent = requestsOf("16").back();

        // A page over the screen and gone again: the terms load anew while
        // the tender is out, and come before its loss.
        navigation->pushViewController(kit::make<kit::ViewController>(), false);
        drain();
        navigation->popViewController(false);
        drain();
        EXPECT_FALSE(transport->wasCancelled(sent));
        ASSERT_GT(requestsOf("15").back(), sent);
        answerTerms(terms());

        transport->fail(sent, error);
        drain();
        EXPECT_EQ(bannerText(), change_words::confirming(tenderKind()));
        ASSERT_GT(requestsOf("15").back(), sent);
        const std::size_t readAgain = requestsOf("15").back();
        EXPECT_TRUE(transport->isPending(readAgain)) << "the terms were not asked for again";
        // Whatever a finger reaches meanwhile, no confirmation and no tender.
        EXPECT_FALSE(driver.tap(screen->tenderBtn));
        EXPECT_EQ(driver.lastRefusal(), "covered by a ProgressHUD");
        drain();
        EXPECT_EQ(driver.topAlert(), nullptr);
        EXPECT_EQ(requestsOf("16").size(), tenders + 1);

        answer(readAgain, terms(R"({"availableBalance": 31520.75})"));
        EXPECT_EQ(screen->balancelLabel->text(), "31520.75");
        // "确定" on the screen's confirmation: the ledger's names the tender.
        tender();
        expectConfirmationNaming("100", sentAt);
        ASSERT_TRUE(driver.tapAlertButton(change_words::kCancel)) << driver.lastRefusal();
        drain();
        EXPECT_FALSE(driver.hud().shown);
        EXPECT_EQ(requestsOf("16").size(), tenders + 1);
        tender();
        expectConfirmationNaming("100", sentAt);
        ASSERT_TRUE(driver.tapAlertButton(change_words::sendAnyway(tenderKind()))) << driver.lastRefusal();
        drain();
        ASSERT_EQ(requestsOf("16").size(), tenders + 2);
        EXPECT_EQ(transport->request(requestsOf("16").back()).query, transport->request(sent).query);
        EXPECT_TRUE(driver.hud().shown);
        answerTender(R"({"error": "2", "msg": "系统繁忙"})");
        EXPECT_FALSE(driver.hud().shown);
        kit::AlertView::reset();
    }
}

// The terms read again (after a tender whose answer was lost, or the screen
// shown again) leave what the person chose: the amount, the deal password
// and a coupon still offered, which the tender then sends; a coupon the
// terms no longer offer is let go.
TEST_F(TenderScreenTest, WhatThePersonChoseStaysWhenTheTermsAreReadAgain) {
    struct Case {
        const char* how;
        bool lost;        // a tender lost, else the screen covered and shown again
        int couponsThen;  // the coupons the terms read again list: 71, 72 …
        const char* couponSent;
    };
    const Case cases[] = {
        {"a tender lost", true, 3, "72"},
        {"shown again", false, 3, "72"},
        {"a tender lost, its coupon used", true, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        forgetChanges();
        showWith(terms(R"({"isDealPassword": 1, "lstUserRateIncreaseRecord": )" + coupons(3) + "}"));
        ASSERT_TRUE(driver.openComboBox(screen->comboBox));
        ASSERT_TRUE(driver.pickComboRow(screen->comboBox, 2));
        ASSERT_TRUE(driver.type(screen->passwordField, "135790"));
        enterAmount("5000");
        if (c.lost) {
            tender();
            transport->fail(requestsOf("16").back(), kit::Error::timedOut());
            drain();
        } else {
            tapTender();
            ASSERT_TRUE(driver.tapAlertButton("取消"));
            navigation->pushViewController(kit::make<kit::ViewController>(), false);
            drain();
            navigation->popViewController(false);
            drain();
        }
        answerTerms(
            terms(R"({"isDealPassword": 1, "lstUserRateIncreaseRecord": )" + coupons(c.couponsThen) + "}"));
        EXPECT_EQ(field(), "5000");
        EXPECT_EQ(screen->slider->value(), 5000);
        EXPECT_EQ(income(), "总收益  150.00 元");
        EXPECT_EQ(driver.findAll([](const kit::View& v) { return v.tag == 102; }).size(), 1u);
        EXPECT_EQ(screen->passwordField->text(), "135790");
        EXPECT_EQ(screen->rateIncreaseId, c.couponSent);
        EXPECT_EQ(screen->comboBox->text(), *c.couponSent ? "年化2.4%加息劵" : "选择加息劵");

        tender();
        if (c.lost) {
            ASSERT_TRUE(driver.tapAlertButton(change_words::sendAnyway(tenderKind())))
                << driver.lastRefusal();
            drain();
        }
        const std::size_t sent = requestsOf("16").back();
        EXPECT_EQ(sentValue(sent, "amount"), "5000");
        // printf 135790 | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u
        EXPECT_EQ(sentValue(sent, "dealPwd"), "C768CF2AE3D0AC65");
        EXPECT_EQ(sentValue(sent, "rateIncrease"), c.couponSent);
        answerTender(R"({"error": "2", "msg": "系统繁忙"})");
        advance(6);
    }
}

// ---- Small screens

TEST_F(TenderScreenTest, ASmallScreenLiftsThePageWhileTheAmountIsTyped) {
    kit::Application::shared().setMainScreenSize({320, 568});
    showWith(terms(R"({"isDealPassword": 1})"));
    EXPECT_EQ(screen->tenderBtn->frame(), kit::Rect(38, 568 - 128, 320 - 76, 44));
    ASSERT_TRUE(screen->TendermoneyField->becomeFirstResponder());
    advance(0.35);
    EXPECT_EQ(screen->view()->frame(), kit::Rect(0, -130, 320, 568));
    screen->TendermoneyField->resignFirstResponder();
    advance(0.25);
    EXPECT_EQ(screen->view()->frame(), kit::Rect(0, 64, 320, 568));

    // The deal-password field does not lift it.
    ASSERT_TRUE(screen->passwordField->becomeFirstResponder());
    advance(0.35);
    EXPECT_EQ(screen->view()->frame(), kit::Rect(0, 64, 320, 568));
}

TEST_F(TenderScreenTest, ALargerScreenDoesNotMoveThePage) {
    kit::Application::shared().setMainScreenSize({375, 667});
    showWith(terms());
    const kit::Rect before = screen->view()->frame();
    ASSERT_TRUE(screen->TendermoneyField->becomeFirstResponder());
    advance(0.35);
    screen->TendermoneyField->resignFirstResponder();
    advance(0.25);
    EXPECT_EQ(screen->view()->frame(), before);
}

// ---- Bad replies

TEST_F(TenderScreenTest, BadMembersOfTheTermsReadAsTheirEmptyCase) {
    const char* const keys[] = {"lstUserRateIncreaseRecord",
                                "minTenderedSum",
                                "availableBalance",
                                "needAmount",
                                "deadline",
                                "annualRate",
                                "paymentMode",
                                "title",
                                "isDealPassword",
                                "hasUserUseRate",
                                "needAccount",
                                "averageInvestAmount",
                                "unit",
                                "schedules"};
    const char* const badValues[] = {"null", R"("abc")", "[1, 2]", R"({"a": 1})"};
    for (const char* key : keys) {
        for (const char* bad : badValues) {
            showWith(
                terms(kit::format(R"({"lstUserRateIncreaseRecord": %@, "%@": %@})", coupons(2), key, bad)));
            EXPECT_EQ(screen->navigationItem()->title(), "投标") << key << " " << bad;
            navigation->popViewController(false);
            drain();
        }
        // Missing altogether.
        kit::Json reply = kit::parseJson(terms());
        reply.erase(key);
        showWith(reply.dump());
        navigation->popViewController(false);
        drain();
    }

    // What the empty cases show.
    showWith(terms(R"({"availableBalance": null, "title": null, "needAmount": "abc",
        "lstUserRateIncreaseRecord": {"id": 1}})"));
    EXPECT_EQ(screen->balancelLabel->text(), "0.00");
    EXPECT_EQ(screen->bidNameL->text(), "借款标题:");
    EXPECT_EQ(screen->needLabel->text(), "0元");
    EXPECT_TRUE(screen->comboBox->hidden);
    navigation->popViewController(false);
    drain();

    // Elements that are no coupons are none; text for numbers still reads.
    showWith(
        terms(R"({"lstUserRateIncreaseRecord": [null, 5, [], {"id": "80", "end_time": "2025-02-01 10:00:00"}],
        "minTenderedSum": "200.00", "needAmount": 3000})"));
    EXPECT_EQ(screen->comboBox->rows().size(), 2u);
    EXPECT_EQ(screen->minValue->text(), "200元");
    EXPECT_EQ(screen->needLabel->text(), "3000元");
    navigation->popViewController(false);
    drain();

    // A missing minimum is below 1: shares.
    kit::Json noMinimum = kit::parseJson(terms(R"({"needAccount": 30, "averageInvestAmount": 50})"));
    noMinimum.erase("minTenderedSum");
    showWith(noMinimum.dump());
    EXPECT_EQ(screen->needLabel->text(), "30份");
    EXPECT_EQ(income(), "每份金额为: 50 元");
}

TEST_F(TenderScreenTest, TheScreenIsFreedWithARequestInFlight) {
    show();
    std::weak_ptr<TenderOnceViewController> weak = screen;
    navigation->popViewController(false);
    drain();
    screen.reset();
    drain();
    EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace tender_once_view_controller_test
}  // namespace mw
