/*
 * Checks how a login reply turns into a user, how the login request is built and how a login is
 * remembered. Most tests run tables of small JSON replies through userInfoFromLoginReply and
 * compare the resulting properties, covering whole, odd and damaged input. The later tests take
 * loginCipherText, loginRequestParameters, rememberLoginName and rememberLogin in turn, the steps
 * a login passes through. Request parameters depend on the push ids of the installed session, and
 * remembered values are read back through the shared AppDefaultUtil, so both count as state of a
 * test.
 */
#include "signin/login_reply.h"

#include <gtest/gtest.h>

#include "kit/foundation/bundle.h"
#include "kit/foundation/user_defaults.h"
#include "kit/testing/environment.h"
#include "src/test_roles.h"
#include "user/app_default_util.h"

namespace mw {
namespace login_reply_test {
namespace {

using Text = std::optional<std::string>;
using Names = std::vector<std::string>;

// Each test gets a fresh fixture, and the session member is initialised before the constructor
// body runs. A test that needs push ids sets them on this session, since the request builder is
// not handed any ids itself.
class LoginReplyTest : public kit::testing::TestCase {
  protected:
    // Nobody signed in, and no push ids until a test gives the session some.
    const std::shared_ptr<testing::TestSession> session = testing::installTestSession();
    LoginReplyTest() { kit::Bundle::main().overrideSetting("serverBaseAddress", "http://server.test"); }

    // Parses the text first and maps it second, so a test can state a reply exactly as the server
    // would write it, with its nulls and its mix of numbers and quoted numbers.
    static std::shared_ptr<UserInfo> map(const char* json) {
        const kit::Json reply = kit::parseJson(json);
        return userInfoFromLoginReply(reply);
    }

    std::shared_ptr<AppDefaultUtil> settings = AppDefaultUtil::sharedInstance();
};

// The reply mixes kinds on purpose: availableBalance is a number, hasEmail a text and hasMobile a
// boolean. isLogin "1" and deviceType "2" have no member in the reply, so the mapping itself must
// supply them.
TEST_F(LoginReplyTest, AWholeReplyFillsEveryPropertyOfTheNewUser) {
    const auto user = map(R"({
        "error": "-1", "msg": "登录成功",
        "username": "alice", "headImg": "/upload/head/7.png",
        "creditRating": "https://cdn.test/rating/AA.png", "creditLimit": "50000.00",
        "vipStatus": "1", "id": "1024", "accountAmount": "12345678.91",
        "availableBalance": 12.5, "hasEmail": "1", "hasMobile": true,
        "mobile": "13800138000", "realName": "王小明", "idcard": "110101199003074514"})");
    EXPECT_EQ(user->userName, Text("alice"));
    EXPECT_EQ(user->userImg, Text("http://server.test/upload/head/7.png"));
    EXPECT_EQ(user->userCreditRating, Text("https://cdn.test/rating/AA.png"));
    EXPECT_EQ(user->userLimit, Text("50000.00"));
    EXPECT_EQ(user->isVipStatus, Text("1"));
    EXPECT_EQ(user->userId, Text("1024"));
    EXPECT_EQ(user->isLogin, Text("1"));
    EXPECT_EQ(user->deviceType, Text("2"));
    EXPECT_EQ(user->accountAmount, Text("12345678.91"));
    EXPECT_EQ(user->availableBalance, Text("12.50"));
    EXPECT_TRUE(user->isEmailStatus);
    EXPECT_TRUE(user->isMobileStatus);
    EXPECT_EQ(user->mobile, Text("13800138000"));
    EXPECT_EQ(user->realName, Text("王小明"));
    EXPECT_EQ(user->identityId, Text("110101199003074514"));
    // What the login does not know stays as a new record has it.
    EXPECT_EQ(user->userPwd, std::nullopt);
    EXPECT_FALSE(user->isTeleStatus);
    EXPECT_FALSE(user->isPayPasswordStatus);
    EXPECT_FALSE(user->isSecretStatus);
}

// Only a path without a scheme gets the server address in front; http and https addresses pass
// through unchanged. The same path goes into headImg and creditRating, because both follow this
// rule.
TEST_F(LoginReplyTest, PicturePathsBecomeAbsoluteAddresses) {
    struct Case {
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"/upload/a.png", "http://server.test/upload/a.png"},
        {"http://cdn.test/a.png", "http://cdn.test/a.png"},
        {"https://cdn.test/a.png", "https://cdn.test/a.png"},
    };
    for (const auto& c : cases) {
        kit::Json reply = {{"headImg", c.path}, {"creditRating", c.path}};
        const auto user = userInfoFromLoginReply(reply);
        EXPECT_EQ(user->userImg, Text(c.expected)) << c.path;
        EXPECT_EQ(user->userCreditRating, Text(c.expected)) << c.path;
    }
}

// Amounts are read in double precision: eight significant digits and more
// keep their cents, and halves round as the double they are.
TEST_F(LoginReplyTest, AmountsHaveTwoDecimalsOfTheDoubleValue) {
    struct Case {
        kit::Json value;
        const char* expected;
    };
    // Numbers and their quoted forms must agree, as 12.5 and "12.5" both give "12.50". Integers
    // gain decimals too (-3 gives "-3.00"), and a leading blank in a text is skipped.
    const Case cases[] = {
        {12.5, "12.50"},
        {"12.5", "12.50"},
        {0.125, "0.12"},  // exactly 0.125: the tie goes to the even digit
        {"0.125", "0.12"},
        {2.675, "2.67"},  // the nearest double lies just below 2.675
        {12345678.91, "12345678.91"},
        {"12345678.91", "12345678.91"},
        {"98765432109.99", "98765432109.99"},
        {-3, "-3.00"},
        {0, "0.00"},
        {" 7.1", "7.10"},
    };
    for (const auto& c : cases) {
        kit::Json reply = {{"accountAmount", c.value}, {"availableBalance", c.value}};
        const auto user = userInfoFromLoginReply(reply);
        EXPECT_EQ(user->accountAmount, Text(c.expected)) << c.value.dump();
        EXPECT_EQ(user->availableBalance, Text(c.expected)) << c.value.dump();
    }
}

TEST_F(LoginReplyTest, EmailAndMobileFlagsReadAsYesOrNo) {
    struct Case {
        const char* reply;
        bool expected;
    };
    // Reading a flag as "any non-empty text is yes" would fail here: "0" and "false" are texts
    // that mean no. Null and an absent member also mean no.
    const Case cases[] = {
        {R"({"hasEmail": 1, "hasMobile": 1})", true},
        {R"({"hasEmail": true, "hasMobile": true})", true},
        {R"({"hasEmail": "1", "hasMobile": "1"})", true},
        {R"({"hasEmail": "true", "hasMobile": "true"})", true},
        {R"({"hasEmail": "0", "hasMobile": "0"})", false},
        {R"({"hasEmail": 0, "hasMobile": 0})", false},
        {R"({"hasEmail": false, "hasMobile": false})", false},
        {R"({"hasEmail": "false", "hasMobile": "false"})", false},
        {R"({"hasEmail": null, "hasMobile": null})", false},
        {R"({})", false},
    };
    for (const auto& c : cases) {
        const auto user = map(c.reply);
        EXPECT_EQ(user->isEmailStatus, c.expected) << c.reply;
        EXPECT_EQ(user->isMobileStatus, c.expected) << c.reply;
    }
}

// Damaged replies: whatever is missing, null or of another kind reads as the
// empty case, and the user is still made.
TEST_F(LoginReplyTest, MissingNullOrMistypedMembersReadAsTheEmptyCase) {
    // The four replies stand for absent members, explicit nulls, wrong scalars with some
    // containers, and mostly containers. A member that a reply leaves out is simply tested as
    // absent again, so one set of expectations fits them all.
    const char* const replies[] = {
        R"({"error": "-1"})",
        R"({"error": -1, "username": null, "headImg": null, "creditRating": null, "creditLimit": null,
            "vipStatus": null, "id": null, "accountAmount": null, "availableBalance": null,
            "mobile": null, "realName": null, "idcard": null})",
        R"({"username": false, "headImg": 12, "creditRating": false, "creditLimit": true, "vipStatus": [1],
            "id": {"v": 1024}, "accountAmount": "abc", "availableBalance": {"v": 1},
            "mobile": true, "realName": [], "idcard": {}})",
        R"({"username": ["a"], "headImg": {"url": "/a.png"}, "creditRating": ["/b.png"],
            "accountAmount": [12.5], "availableBalance": "", "hasEmail": [], "hasMobile": {}})",
    };
    for (const char* json : replies) {
        const auto user = map(json);
        // Stops the test before the user is dereferenced if the mapping gave none.
        ASSERT_NE(user, nullptr) << json;
        EXPECT_EQ(user->userName, std::nullopt) << json;
        // The empty case differs by property: pictures become a present but empty text and amounts
        // become "0.00", while the plain texts stay without a value. Even the number 12 as headImg
        // gives "", although numbers are accepted in plain texts.
        EXPECT_EQ(user->userImg, Text("")) << json;
        EXPECT_EQ(user->userCreditRating, Text("")) << json;
        EXPECT_EQ(user->userLimit, std::nullopt) << json;
        EXPECT_EQ(user->isVipStatus, std::nullopt) << json;
        EXPECT_EQ(user->userId, std::nullopt) << json;
        EXPECT_EQ(user->accountAmount, Text("0.00")) << json;
        EXPECT_EQ(user->availableBalance, Text("0.00")) << json;
        EXPECT_FALSE(user->isEmailStatus) << json;
        EXPECT_FALSE(user->isMobileStatus) << json;
        EXPECT_EQ(user->mobile, std::nullopt) << json;
        EXPECT_EQ(user->realName, std::nullopt) << json;
        EXPECT_EQ(user->identityId, std::nullopt) << json;
        EXPECT_EQ(user->isLogin, Text("1")) << json;
        EXPECT_EQ(user->deviceType, Text("2")) << json;
    }
}

// A server that sends numbers where texts belong still identifies the user:
// every later request renders the id with "%@" anyway.
TEST_F(LoginReplyTest, NumbersInTextMembersReadAsTheirText) {
    // The idcard number has eighteen digits, beyond the 2^53 up to which a double holds every
    // integer, so it must be rendered as an integer to keep its last digits. creditLimit shows
    // that a plain text is not formatted like an amount: 5000.5 stays "5000.5".
    const auto user = map(R"({"error": -1, "username": 7, "id": 1024, "creditLimit": 5000.5, "vipStatus": 1,
        "mobile": 13800138000, "idcard": 110101199001011234})");
    EXPECT_EQ(user->userId, Text("1024"));
    EXPECT_EQ(user->userName, Text("7"));
    EXPECT_EQ(user->userLimit, Text("5000.5"));
    EXPECT_EQ(user->isVipStatus, Text("1"));
    EXPECT_EQ(user->mobile, Text("13800138000"));
    EXPECT_EQ(user->identityId, Text("110101199001011234"));
}

TEST_F(LoginReplyTest, TheRequestCarriesTheNameAsGivenAndOnlyTheCipherText) {
    const std::string cipher = loginCipherText("s3cret!");
    // printf 's3cret!' | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u  (key "hQ3tVn8s")
    EXPECT_EQ(cipher, "8ED68855B1852871");
    // Seven characters are padded to one eight-byte block, which makes sixteen hex digits.
    EXPECT_EQ(cipher.size(), 16u);
    EXPECT_EQ(cipher.find_first_not_of("0123456789ABCDEF"), std::string::npos);

    const kit::Parameters expected{{"OPT", "1"},   {"body", ""},      {"name", " alice "}, {"pwd", cipher},
                                   {"userId", ""}, {"channelId", ""}, {"deviceType", "2"}};
    // Blanks around the name are kept, and without push ids both keys are still sent, with empty
    // values.
    EXPECT_EQ(loginRequestParameters(" alice ", cipher), expected);

    // The session's push ids go along when it knows both.
    session->ids = Session::PushIds{"push-user", "push-channel"};
    const auto withIds = loginRequestParameters(" alice ", cipher);
    // Only the session changed between the two calls, so the ids must be looked up on each call.
    EXPECT_EQ(withIds.at("userId"), "push-user");
    EXPECT_EQ(withIds.at("channelId"), "push-channel");
}

// Names are compared as typed, without trimming or folding case, and a new one goes to the end so
// that the existing order stays.
TEST_F(LoginReplyTest, TheNameListGrowsByNamesNotYetInItExactly) {
    struct Case {
        Names stored;
        const char* typed;
        Names expected;
    };
    const Case cases[] = {
        {{}, "alice", {"alice"}},
        {{"alice"}, "alice", {"alice"}},
        {{"alice"}, "Alice", {"alice", "Alice"}},  // letter case makes another name
        {{"alice", "bob"}, "bob", {"alice", "bob"}},
        {{"alice", "bob"}, " bob", {"alice", "bob", " bob"}},
    };
    for (const auto& c : cases) {
        // The list is returned and stored as well. It grows from the argument, not from the
        // settings: the fourth case starts while the settings still hold {"alice", "Alice"} from
        // the third, and must end with {"alice", "bob"}.
        EXPECT_EQ(rememberLoginName(c.stored, c.typed), c.expected) << c.typed;
        EXPECT_EQ(settings->getDefaultNameList(), c.expected) << c.typed;
    }
}

TEST_F(LoginReplyTest, RememberingStoresFiveSettingsInOrderAndThePasswordApart) {
    auto& defaults = kit::UserDefaults::standard();
    // Storing a list beforehand shows that rememberLogin extends it, and puts NameList first among
    // the keys.
    settings->setDefaultNameList(Names{"bob"});

    kit::Json reply = {{"username", "alice_server"}, {"headImg", "/h.png"}};
    const auto user = userInfoFromLoginReply(reply);
    const std::string cipher = loginCipherText("pa55word");
    rememberLogin("alice", cipher, *user);

    const kit::Json stored = defaults.dictionary();
    const std::vector<std::string> keys = kit::Value(stored).keys();
    // The key order is part of the check. The password has no key here, yet getDefaultUserPassword
    // below returns its cipher text.
    EXPECT_EQ(keys, (Names{"NameList", "UserName", "Account", "HeardImage", "deviceType"}));
    EXPECT_EQ(settings->getDefaultNameList(), (Names{"bob", "alice"}));
    // Two names are kept: UserName is the one in the reply, Account the one that was typed.
    EXPECT_EQ(settings->getDefaultUserName(), Text("alice_server"));
    EXPECT_EQ(settings->getDefaultAccount(), Text("alice"));
    EXPECT_EQ(settings->getDefaultUserPassword(), Text(cipher));
    EXPECT_EQ(settings->getDefaultHeaderImageUrl(), Text("http://server.test/h.png"));
    EXPECT_EQ(settings->getdeviceType(), Text("2"));
    EXPECT_EQ(defaults.dictionary().dump().find("pa55word"), std::string::npos);
}

}  // namespace
}  // namespace login_reply_test
}  // namespace mw
