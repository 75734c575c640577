/*
 * Plays a user and a scripted server against the screen where three safety questions are chosen
 * and answered. Pushing the screen sends the list request, OPT 107; its reply fills three pickers
 * that share one list, and a question shown in one picker is missing from the other two. Tapping
 * the confirm button checks the input in a fixed order and then sends OPT 108 with the question
 * ids and the enciphered answers. The tests read traffic back through sent(), so a count still at
 * one means that nothing followed the list request.
 */
#include "security/set_safe_question_view_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>

#include "kit/foundation/notification_center.h"
#include "kit/ui/text_field.h"
#include "src/common/text_entry.h"
#include "src/security/security_fixture.h"

namespace mw {
namespace set_safe_question_view_controller_test {
namespace {

// printf beijing | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u  (key "hQ3tVn8s")
constexpr const char* kBeijingCipher = "F62C4B0AE571629E";
// printf wangfang | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u
constexpr const char* kWangfangCipher = "4ECCBC29F496C778F3818D315994F026";
// printf lucky | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u
constexpr const char* kLuckyCipher = "C6D3BAC3B4429B4C";

// The first three ids are strings and the last is a bare number, so the list also covers both
// spellings: picking D must still send "4".
constexpr const char* kList = R"({"error":"-1","msg":"","questionArr":[
    {"id":"1","name":"A"},{"id":"2","name":"B"},{"id":"3","name":"C"},{"id":4,"name":"D"}]})";

using Rows = std::vector<std::string>;

class SafeQuestionSettingTest : public testing::SecurityScreenTest {
  protected:
    // The push has to come first, because it sends the 107 request that answerLast then answers.
    void openWithList(const char* list = kList) {
        push(screen);
        answerLast("107", list);
    }
    // A number other than 1 or 2 falls through to the third picker, so callers keep to 1 to 3.
    std::shared_ptr<kit::ComboBox> box(int n) const {
        return n == 1   ? screen->questionComboBox1
               : n == 2 ? screen->questionComboBox2
                        : screen->questionComboBox3;
    }
    // Picks the row showing `text` in picker `n`, as a user would.
    void choose(int n, const std::string& text) {
        // The row is looked up by its text at the time of the call, because positions shift as the
        // other pickers change: D is row 3 of the full list, but row 1 once picker 3 is down to A
        // and D.
        const Rows& rows = box(n)->rows();
        const auto at = std::find(rows.begin(), rows.end(), text);
        // A failed ASSERT leaves this helper but not the test that called it; the test carries on
        // with its next statement.
        ASSERT_NE(at, rows.end()) << text;
        ASSERT_TRUE(driver.openComboBox(box(n)));
        ASSERT_TRUE(driver.pickComboRow(box(n), static_cast<int>(at - rows.begin())));
    }
    void fill(const std::string& a, const std::string& b, const std::string& c) {
        ASSERT_TRUE(testing::enterText(driver, screen->textfield1, a));
        ASSERT_TRUE(testing::enterText(driver, screen->textfield2, b));
        ASSERT_TRUE(testing::enterText(driver, screen->textfield3, c));
        // The confirm button lies under the keyboard: its return key puts it away.
        ASSERT_TRUE(testing::putAnyKeyboardAway(driver)) << driver.lastRefusal();
    }

    // Made but not yet pushed, so a test can log out or put another controller underneath first.
    // The helpers read this member at each call and therefore follow a test that replaces it.
    std::shared_ptr<SetSafeQuestionViewController> screen = kit::make<SetSafeQuestionViewController>();
};

TEST_F(SafeQuestionSettingTest, TheListGoesToAllThreePickersWithoutAUserId) {
    push(screen);
    EXPECT_EQ(screen->title(), "安全问题设置");
    ASSERT_EQ(sent().size(), 1u);
    // The whole parameter map is compared, so an added "id" would fail here; that is how the
    // missing user id is checked.
    EXPECT_EQ(sent()[0], (Params{{"OPT", "107"}, {"body", ""}}));
    EXPECT_TRUE(box(1)->rows().empty());
    EXPECT_EQ(box(1)->text(), "- 请选择 -");
    answerLast("107", kList);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(box(n)->rows(), (Rows{"A", "B", "C", "D"})) << n;
        EXPECT_EQ(box(n)->tag, 999 + n);
        // Four rows of 30 give the height of 120 expected below.
        const kit::Rect frame = box(n)->frame();
        // The open list: under the picker, 30 per row.
        EXPECT_EQ(box(n)->listFrame(), kit::Rect(frame.x(), frame.maxY(), frame.width(), 120)) << n;
    }
    EXPECT_EQ(box(1)->frame(), kit::Rect(101, 90, 200, 30));
    // The first picker ends at 90 + 30 = 120, which leaves a gap of 8 above its answer field.
    EXPECT_EQ(screen->textfield1->frame(), kit::Rect(101, 128, 200, 30));
    EXPECT_EQ(box(3)->frame().y(), 270);
}

TEST_F(SafeQuestionSettingTest, EachPickerOffersWhatTheOtherTwoDoNotShow) {
    openWithList();
    choose(1, "A");
    EXPECT_EQ(box(1)->text(), "A");
    // A picker keeps its own choice in its list; A disappears from the other two.
    EXPECT_EQ(box(1)->rows(), (Rows{"A", "B", "C", "D"}));
    EXPECT_EQ(box(2)->rows(), (Rows{"B", "C", "D"}));
    EXPECT_EQ(box(3)->rows(), (Rows{"B", "C", "D"}));
    EXPECT_EQ(box(3)->listFrame()->height(), 90);

    choose(2, "B");
    // A list is the full four less what the other two pickers show: picker 1 loses B, picker 3
    // loses A and B and shrinks to 2 * 30 = 60.
    EXPECT_EQ(box(1)->rows(), (Rows{"A", "C", "D"}));
    EXPECT_EQ(box(2)->rows(), (Rows{"B", "C", "D"}));
    EXPECT_EQ(box(3)->rows(), (Rows{"C", "D"}));
    EXPECT_EQ(box(3)->listFrame()->height(), 60);

    // Choosing again gives the old question back to the others.
    choose(1, "C");
    EXPECT_EQ(box(1)->rows(), (Rows{"A", "C", "D"}));
    // A comes back in its old place before B, not at the end, so the order of the server's list
    // has to survive the filtering.
    EXPECT_EQ(box(2)->rows(), (Rows{"A", "B", "D"}));
    EXPECT_EQ(box(3)->rows(), (Rows{"A", "D"}));
    // The ids are held as numbers, although C's id arrived as the string "3"; a picker without a
    // choice stays at 0.
    EXPECT_EQ(screen->questionId1, 3);
    EXPECT_EQ(screen->questionId2, 2);
    EXPECT_EQ(screen->questionId3, 0);
}

TEST_F(SafeQuestionSettingTest, TheChecksRunInOrder) {
    openWithList();
    // The cases share one screen and build on each other. A pick stays for the later rows, so the
    // third case already has A in picker 1 and gets as far as the empty picker 2. For a given
    // number the question is checked before its answer.
    const struct {
        std::vector<std::pair<int, const char*>> picks;
        const char *a, *b, *c, *banner;
    } cases[] = {
        {{}, "x", "y", "z", "请选择安全问题一"}, {{{1, "A"}}, "", "y", "z", "请回答问题一"},
        {{}, "x", "y", "z", "请选择安全问题二"}, {{{2, "B"}}, "x", "", "z", "请回答问题二"},
        {{}, "x", "y", "z", "请选择安全问题三"}, {{{3, "D"}}, "x", "y", "", "请回答问题三"},
    };
    for (const auto& c : cases) {
        // The first name in the pair is the picker's number, the second the question to pick; an
        // empty list leaves the pickers as the previous case left them.
        for (const auto& [n, text] : c.picks) choose(n, text);
        fill(c.a, c.b, c.c);
        ASSERT_TRUE(driver.tap(screen->sureBtn));
        EXPECT_EQ(bannerText(), c.banner);
        EXPECT_EQ(bannerKind(), kit::BannerKind::Error) << c.banner;
        // Time moves on between the cases so that the banner read next belongs to the next tap.
        driver.advance(6);
    }
    // The one request is the list; six refused taps must not have added another.
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(SafeQuestionSettingTest, SavingSendsIdsAndCipherAnswersThenAnnouncesAndReturnsToTheRoot) {
    // An extra controller between the root and the screen makes the stack three deep. Without it,
    // going back one step and going back to the root would look the same.
    push(kit::make<kit::ViewController>());
    openWithList();
    // The picks do not follow the order of the list, so ids 2, 4 and 1 would show up a mix-up
    // between row position, picker number and id.
    choose(1, "B");
    choose(2, "D");
    choose(3, "A");
    fill("beijing", "wangfang", "lucky");
    ASSERT_TRUE(driver.tap(screen->sureBtn));
    EXPECT_EQ(sent().back(), (Params{{"OPT", "108"},
                                     {"body", ""},
                                     {"question1", "2"},
                                     {"question2", "4"},
                                     {"question3", "1"},
                                     {"answer1", kBeijingCipher},
                                     {"answer2", kWangfangCipher},
                                     {"answer3", kLuckyCipher},
                                     {"id", "10086"}}));

    // Taken inside the notification callback, because the order of events is the point: once
    // answerLast has returned, the banner is up and its state at the time of the notification can
    // no longer be read.
    struct Seen {
        std::string object;
        bool bannerShown;
        std::size_t depth;
    };
    // Serves as the owner of the registration. The centre is handed a weak pointer to it, so it
    // has to stay alive until the reply has been answered.
    auto observer = std::make_shared<int>();
    std::vector<Seen> seen;
    kit::NotificationCenter::defaultCenter().addObserver(
        std::weak_ptr<const void>(observer), "updatelist", [&](const kit::Notification& n) {
            // any_cast throws unless the object really is a std::string, so this checks the type
            // of the payload as well as its value.
            seen.push_back({std::any_cast<std::string>(n.object), driver.banner().visible,
                            navigation->viewControllers().size()});
        });
    answerLast("108", R"({"error":"-1","msg":"安全问题设置成功"})");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].object, "0");
    EXPECT_FALSE(seen[0].bannerShown);
    // Root, the extra controller and this screen: nothing may have been popped yet when observers
    // hear of the change.
    EXPECT_EQ(seen[0].depth, 3u);
    EXPECT_EQ(bannerText(), "安全问题设置成功");
    EXPECT_EQ(bannerKind(), kit::BannerKind::Success);
    driver.advance(1);
    EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(SafeQuestionSettingTest, ARefusalKeepsTheChoicesAndAnswers) {
    openWithList();
    choose(1, "A");
    choose(2, "B");
    choose(3, "C");
    fill("x", "y", "z");
    ASSERT_TRUE(driver.tap(screen->sureBtn));
    // The refusal carries a code other than "-1", and its own message is what the banner must
    // show.
    answerLast("108", R"({"error":"-8","msg":"请先校验安全问题"})");
    EXPECT_EQ(bannerText(), "请先校验安全问题");
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(box(2)->text(), "B");
    EXPECT_EQ(screen->textfield3->text(), "z");
}

TEST_F(SafeQuestionSettingTest, BadListsLeaveThePickersEmptyOrSkipTheUnreadableRows) {
    // In the last case the name alone decides whether a row is kept: B stays although it has no
    // id, while a null name, a number as name and a bare string are dropped.
    const struct {
        const char* reply;
        Rows rows;
    } cases[] = {
        {R"({"error":"-1","questionArr":[]})", {}},
        {R"({"error":"-1"})", {}},
        {R"({"error":"-1","questionArr":null})", {}},
        {R"({"error":"-1","questionArr":[{"id":"1","name":null},{"name":"B"},{"id":"3","name":7},"x"]})",
         {"B"}},
    };
    for (const auto& c : cases) {
        screen = kit::make<SetSafeQuestionViewController>();
        openWithList(c.reply);
        EXPECT_EQ(box(1)->rows(), c.rows) << c.reply;
        // An empty list must still have a frame, of height 30 * 0 = 0, since the frame is
        // dereferenced for each case.
        EXPECT_EQ(box(1)->listFrame()->height(), 30.0 * c.rows.size()) << c.reply;
        navigation->popToRootViewController(false);
        drain();
    }
}

TEST_F(SafeQuestionSettingTest, WithoutAUserNothingIsSent) {
    // Logging out must come before the push, because the push is what would send the list request.
    logOut();
    push(screen);
    EXPECT_TRUE(reLoginShown());
    EXPECT_TRUE(sent().empty());
}

}  // namespace
}  // namespace set_safe_question_view_controller_test
}  // namespace mw
