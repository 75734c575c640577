// The demo lender's safety questions (101, 102, 108, 132; the list 107)
// against the shipped demo data, with the server's clock in the test's hand,
// and the client's question screens against the running stand-in server.

#include "safe_question_operations.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>

#include "app/app_delegate.h"
#include "data_file_operation.h"
#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "kit/foundation/run_loop.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/window.h"
#include "operation_registry.h"
#include "screen/base_navigation_vc.h"
#include "security/set_safe_question_view_controller.h"
#include "security/set_safe_question_view_two_controller.h"
#include "security/verify_safe_question_view_controller.h"
#include "service_reply.h"
#include "stand_in_fixture.h"
#include "user/user_info.h"
#include "wire_cipher.h"

namespace standin {
namespace safe_question_operations_test {
namespace {

using Json = nlohmann::json;
using namespace std::chrono_literals;

constexpr const char* kDemoLender = "10086";

class SafeQuestionOperationsTest : public ::testing::Test {
  protected:
    SafeQuestionOperationsTest()
        : data_(DataFiles::defaultDirectory()),
          cipher_(KeySettings::load(KeySettings::defaultFile()).cipherKey),
          account_(data_.account(), data_.bids(), cipher_) {
        // The list that 107 serves is also handed to the question operations, so a change picks
        // its ids from the same questions a client is shown.
        registry_.add("107", DataFileOperation(data_.operations().at("107")));
        SafeQuestionOperations(kDemoLender, data_.operations().at("107"), cipher_, [this] {
            return now_;
        }).addTo(registry_);
    }

    Json call(const std::map<std::string, std::string>& values) {
        const ServiceQuery query = ServiceQuery::of(values);
        return (*registry_.find(query.value("OPT")))(query, account_);
    }
    Json questions(const std::string& userId = kDemoLender) {
        return call({{"OPT", "101"}, {"body", ""}, {"id", userId}});
    }
    // Sends the answers exactly as given, so callers encipher them first; that also lets a test
    // send clear text on purpose.
    Json check(const std::string& a, const std::string& b, const std::string& c,
               const std::string& userId = kDemoLender) {
        return call(
            {{"OPT", "102"}, {"body", ""}, {"answer1", a}, {"answer2", b}, {"answer3", c}, {"id", userId}});
    }
    // These answers match the shipped data. They pass until a change succeeds; after that the same
    // call is refused.
    Json checkDemo() {
        return check(cipher_.encrypt("beijing"), cipher_.encrypt("wangfang"), cipher_.encrypt("lucky"));
    }
    // Starts from a request that is acceptable after a check and lets the overrides replace values
    // by key, so a test names just what it wants to break. An empty map sends questions 2, 4 and 8
    // with the answers li, zhao and 1024.
    Json change(const std::map<std::string, std::string>& overrides) {
        std::map<std::string, std::string> values{{"OPT", "108"},
                                                  {"body", ""},
                                                  {"question1", "2"},
                                                  {"question2", "4"},
                                                  {"question3", "8"},
                                                  {"answer1", cipher_.encrypt("li")},
                                                  {"answer2", cipher_.encrypt("zhao")},
                                                  {"answer3", cipher_.encrypt("1024")},
                                                  {"id", kDemoLender}};
        for (const auto& [key, value] : overrides) values[key] = value;
        return call(values);
    }
    static void expectRefused(const Json& reply, const std::string& message) {
        EXPECT_EQ(reply["error"], ServiceReply::kRefused) << reply.dump();
        EXPECT_EQ(reply["msg"], message) << reply.dump();
    }

    DataFiles data_;
    WireCipher cipher_;
    DemoAccount account_;
    OperationRegistry registry_;
    std::chrono::system_clock::time_point now_ = std::chrono::system_clock::time_point(1720000000s);
};

TEST_F(SafeQuestionOperationsTest, TheDemoLenderHasThreeQuestionsFromTheList) {
    const Json list = call({{"OPT", "107"}, {"body", ""}});
    EXPECT_EQ(list["error"], "-1");
    EXPECT_EQ(list["questionArr"].size(), 8u);
    const Json reply = questions();
    EXPECT_EQ(reply["error"], "-1");
    EXPECT_EQ(reply["question1"], "您出生的城市是？");
    EXPECT_EQ(reply["question2"], "您母亲的名字是？");
    EXPECT_EQ(reply["question3"], "您第一只宠物的名字是？");
    expectRefused(questions("20001"), "请先登录");
    expectRefused(questions(""), "请先登录");
}

TEST_F(SafeQuestionOperationsTest, TheCheckComparesCipherTextsOfTheAnswers) {
    const std::string a = cipher_.encrypt("beijing"), b = cipher_.encrypt("wangfang"),
                      c = cipher_.encrypt("lucky");
    // The rows show that answers are compared by position and exactly: b, a, c holds three right
    // cipher texts in the wrong order, and "wang fang" with a blank does not encipher to the same
    // text as "wangfang".
    const struct {
        const char* label;
        std::string a, b, c;
    } refusals[] = {
        {"answers in the clear", "beijing", "wangfang", "lucky"},
        {"one wrong", a, cipher_.encrypt("wang fang"), c},
        {"answers swapped", b, a, c},
        {"one missing", a, b, ""},
    };
    for (const auto& r : refusals) expectRefused(check(r.a, r.b, r.c), "安全问题答案错误");
    expectRefused(check(a, b, c, "20001"), "请先登录");
    // Asks the account itself. After five refusals, four from the table and one for the wrong
    // user, the step must still be closed, because an open step is what lets 108 change the
    // questions.
    EXPECT_FALSE(account_.securityChecks().passedLately(SecurityChecks::Step::SafeQuestions, now_));

    // Letter case of the hexadecimal does not matter.
    std::string lower = a;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, and plain char may be signed.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const Json accepted = check(lower, b, c);
    EXPECT_EQ(accepted["error"], "-1");
    EXPECT_TRUE(account_.securityChecks().passedLately(SecurityChecks::Step::SafeQuestions, now_));
}

TEST_F(SafeQuestionOperationsTest, NewQuestionsNeedACheckMinutesBeforeAndUseItUp) {
    expectRefused(change({}), "请先校验安全问题");
    ASSERT_EQ(checkDemo()["error"], "-1");
    now_ += 10min + 1s;
    expectRefused(change({}), "请先校验安全问题");

    ASSERT_EQ(checkDemo()["error"], "-1");
    // Exactly 600 seconds still counts, while the 601 of the first wait did not, so the limit is
    // inclusive. The check was repeated because the first one had expired.
    now_ += 10min;
    const Json reply = change({});
    EXPECT_EQ(reply["error"], "-1");
    EXPECT_FALSE(reply["msg"].get<std::string>().empty());
    // The change sent the ids 2 and 8; the reading gives back their texts from the list, not the
    // ids.
    EXPECT_EQ(questions()["question1"], "您父亲的名字是？");
    EXPECT_EQ(questions()["question3"], "您的学号（或工号）是？");
    // The new answers count; the old ones no longer do.
    expectRefused(checkDemo(), "安全问题答案错误");
    EXPECT_EQ(check(cipher_.encrypt("li"), cipher_.encrypt("zhao"), cipher_.encrypt("1024"))["error"], "-1");
    // Used up by the change; the check above opened a new one.
    EXPECT_EQ(change({})["error"], "-1");
    // The clock has not moved since the last check, so this refusal comes from the check being
    // spent and not from its age.
    expectRefused(change({}), "请先校验安全问题");
}

TEST_F(SafeQuestionOperationsTest, ABadChoiceIsRefusedAndKeepsTheQuestions) {
    const struct {
        const char* label;
        std::map<std::string, std::string> overrides;
        const char* msg;
    } cases[] = {
        {"another user", {{"id", "20001"}}, "请先登录"},
        {"the same question twice", {{"question3", "2"}}, "请选择三个不同的安全问题"},
        {"an id not listed", {{"question2", "0"}}, "请选择三个不同的安全问题"},
        {"no id", {{"question1", ""}}, "请选择三个不同的安全问题"},
        {"an answer in the clear", {{"answer2", "zhao"}}, "请回答安全问题"},
        {"an empty answer", {{"answer3", ""}}, "请回答安全问题"},
    };
    for (const auto& c : cases) {
        // A fresh check in each round makes sure that the refusal comes from the row's own
        // override and not from a missing check. From the second round on it also shows that the
        // old answers survived the refused change before it.
        ASSERT_EQ(checkDemo()["error"], "-1");
        expectRefused(change(c.overrides), c.msg);
        // An accepted change would have put question 2 here, or whatever the row chose, so the old
        // text shows that the refused request stored nothing in this place.
        EXPECT_EQ(questions()["question1"], "您出生的城市是？") << c.label;
    }
}

TEST_F(SafeQuestionOperationsTest, TheResetMailAnswersTheDemoLenderOnly) {
    EXPECT_EQ(call({{"OPT", "132"}, {"body", ""}, {"user_id", kDemoLender}})["error"], "-1");
    expectRefused(call({{"OPT", "132"}, {"body", ""}, {"user_id", ""}}), "请先登录");
}

// ---- The client's screens against the stand-in server

class SafeQuestionScreens : public testing::StandInTestCase {
  protected:
    // The shared application is cleared first so that nothing from an earlier test remains, then
    // given a user who counts as logged in. The destructor clears it again for the next test.
    SafeQuestionScreens() {
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        user->userId = kDemoLender;
        user->userName = "demo";
        app->userInfo = user;
        app->setWindow(window);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    ~SafeQuestionScreens() override { kit::Application::shared().reset(); }

    // Gives null when the top controller is of another type, so the same call serves as the
    // condition of a wait and then fetches the screen.
    template <class T>
    std::shared_ptr<T> top() const {
        return std::dynamic_pointer_cast<T>(navigation->topViewController());
    }

    std::shared_ptr<mw::AppDelegate> app = kit::make<mw::AppDelegate>();
    std::shared_ptr<mw::UserInfo> user = kit::make<mw::UserInfo>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> centre = kit::make<kit::ViewController>();
    std::shared_ptr<mw::BaseNavigationVC> navigation = kit::make<mw::BaseNavigationVC>(centre);
    kit::testing::Driver driver;
};

TEST_F(SafeQuestionScreens, TheDemoAnswersLeadToNewQuestions) {
    auto display = kit::make<mw::SetSafeQuestionViewTwoController>();
    navigation->pushViewController(display, false);
    // The question texts come from the server after the screen is pushed. Waiting for the third
    // label keeps the tap from coming before they have arrived.
    ASSERT_TRUE(waitFor([&] { return display->questionlabel3->text() == "您第一只宠物的名字是？"; }));
    ASSERT_TRUE(driver.tap(display->modifyBtn));
    ASSERT_TRUE(waitFor([&] { return top<mw::VerifySafeQuestionViewController>() != nullptr; }));
    auto verify = top<mw::VerifySafeQuestionViewController>();
    // The answers are typed in the clear, while 102 compares cipher texts, so reaching the next
    // screen also shows that this one enciphers them before sending.
    ASSERT_TRUE(driver.type(verify->answerlabel1, "beijing"));
    ASSERT_TRUE(driver.type(verify->answerlabel2, "wangfang"));
    ASSERT_TRUE(driver.type(verify->answerlabel3, "lucky"));
    ASSERT_TRUE(driver.pressReturn(verify->answerlabel3));  // the keyboard lies over the button
    ASSERT_TRUE(driver.tap(verify->sureBtn)) << driver.lastRefusal();
    ASSERT_TRUE(waitFor([&] { return top<mw::SetSafeQuestionViewController>() != nullptr; }));
    auto setting = top<mw::SetSafeQuestionViewController>();
    // The boxes get their rows from the server's list, so the test waits for all eight before it
    // picks by row number.
    ASSERT_TRUE(waitFor([&] { return setting->questionComboBox1->rows().size() == 8; }));
    ASSERT_TRUE(driver.openComboBox(setting->questionComboBox1));
    ASSERT_TRUE(driver.pickComboRow(setting->questionComboBox1, 1));  // 您父亲的名字是？
    ASSERT_TRUE(driver.openComboBox(setting->questionComboBox2));
    ASSERT_TRUE(driver.pickComboRow(setting->questionComboBox2, 2));  // 您小学班主任的名字是？
    ASSERT_TRUE(driver.openComboBox(setting->questionComboBox3));
    // Row numbers are positions in this box's own rows at this moment, not question ids: row 5
    // here is the question that 108 knows as id 8, and row 1 of the first box is id 2.
    ASSERT_TRUE(driver.pickComboRow(setting->questionComboBox3, 5));  // 您的学号（或工号）是？
    ASSERT_TRUE(driver.type(setting->textfield1, "li"));
    ASSERT_TRUE(driver.type(setting->textfield2, "zhao"));
    ASSERT_TRUE(driver.type(setting->textfield3, "1024"));
    ASSERT_TRUE(driver.pressReturn(setting->textfield3));  // the keyboard lies over the button
    ASSERT_TRUE(driver.tap(setting->sureBtn)) << driver.lastRefusal();
    ASSERT_TRUE(waitFor([&] { return navigation->topViewController() == centre; }));

    // Asks the server directly, since returning to the centre alone does not show which three
    // questions were stored, or in which order.
    const testing::Answer reading = call({{"OPT", "101"}, {"body", ""}, {"id", kDemoLender}});
    EXPECT_EQ(reading.json["question1"], "您父亲的名字是？");
    EXPECT_EQ(reading.json["question2"], "您小学班主任的名字是？");
    EXPECT_EQ(reading.json["question3"], "您的学号（或工号）是？");
}

}  // namespace
}  // namespace safe_question_operations_test
}  // namespace standin
