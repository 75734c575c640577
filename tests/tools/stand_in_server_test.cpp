#include "stand_in_server.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <vector>

#include "common/encrypt_des.h"
#include "kit/foundation/encoding.h"
#include "kit/foundation/run_loop.h"
#include "kit/ui/image_codec.h"
#include "net/net_work_client.h"
#include "service_reply.h"
#include "stand_in_fixture.h"

namespace standin {
namespace stand_in_server_test {
namespace {

using Json = nlohmann::json;
using testing::Answer;

// Replies are JSON but labelled as plain text, so the tests compare this exact string and parse
// the body regardless of the label.
constexpr const char* kJsonType = "text/plain; charset=utf-8";

// Adds request builders and reply checks to the base fixture, which starts a new server for each
// test and stops it afterwards.
class StandInServerTest : public testing::StandInTestCase {
  protected:
    // The client's demo login request, password through the client's cipher.
    kit::Parameters login(const std::string& name, const std::string& password) {
        // The cipher key comes from the same settings the fixture gave the server, so both sides
        // agree on the ciphered password. Name and password are free, which lets tests build wrong
        // logins that are still correctly signed.
        return {{"OPT", "1"},       {"body", ""},
                {"name", name},     {"pwd", mw::encryptDES::encrypt3DES(password, keys().cipherKey)},
                {"userId", ""},     {"channelId", ""},
                {"deviceType", "2"}};
    }

    // Starts from the full parameter set of operation 10 with neutral filters and page 1, so a
    // test names just what it changes. For example {"currPage", "3"} asks for the third page of
    // the unfiltered list.
    static kit::Parameters list(std::map<std::string, std::string> overrides) {
        kit::Parameters parameters{{"OPT", "10"},         {"body", ""},          {"apr", "0"},
                                   {"amount", "0"},       {"loanSchedule", "0"}, {"startDate", ""},
                                   {"endDate", ""},       {"loanType", "-1"},    {"minLevelStr", "-1"},
                                   {"maxLevelStr", "-1"}, {"orderType", "0"},    {"keywords", ""},
                                   {"currPage", "1"}};
        // Indexing replaces a default of the same key instead of adding a second pair, so no key
        // is sent twice.
        for (auto& [key, value] : overrides) parameters[key] = value;
        return parameters;
    }

    // Checks a refusal: a normal HTTP reply whose JSON holds the expected code and a message that
    // is not empty. A failed ASSERT leaves just this helper, so a calling loop goes on to its next
    // case; `context` tells which case failed.
    static void expectFailure(const Answer& answer, const char* code, const std::string& context) {
        EXPECT_EQ(answer.status, 200) << context;
        EXPECT_EQ(answer.contentType, kJsonType) << context;
        // Must come before the lookups below: indexing a const JSON value by key throws when it is
        // not an object, as with a body that did not parse.
        ASSERT_TRUE(answer.json.is_object()) << context << ": " << answer.body;
        EXPECT_EQ(answer.json["error"], code) << context << ": " << answer.body;
        EXPECT_FALSE(answer.json["msg"].get<std::string>().empty()) << context;
    }

    // The service still answers a good request.
    void expectStillServing() {
        // Each call opens a connection of its own, so this shows that the server accepts new work,
        // not just that an earlier connection survived.
        const Answer answer = call({{"OPT", "127"}, {"body", ""}, {"deviceType", "2"}});
        EXPECT_EQ(answer.json["error"], "-1") << answer.body;
    }
};

TEST_F(StandInServerTest, TellsItsTimeInGmtPlusEight) {
    // The two clock readings enclose the request, so the server's time must fall between them
    // however long the request takes.
    const auto before = std::chrono::system_clock::now();
    const Answer answer = get("/getDateTime");
    const auto after = std::chrono::system_clock::now();
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.contentType, kJsonType);
    const std::string time = answer.json["time"];
    ASSERT_TRUE(std::regex_match(time, std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})"))) << time;

    // Zeroed first because strptime fills in just the fields its format names.
    std::tm fields{};
    ASSERT_NE(strptime(time.c_str(), "%Y-%m-%d %H:%M:%S", &fields), nullptr);
    // timegm reads the fields as UTC, but they show a clock eight hours ahead. A shown 20:00:00
    // becomes 12:00:00 UTC once 8 * 3600 seconds are taken off.
    const auto shown = std::chrono::system_clock::from_time_t(timegm(&fields) - 8 * 3600);
    // The reply has whole seconds, so the lower bound is cut to whole seconds too. With `before`
    // at 12:00:00.7, a correct answer of 12:00:00 would otherwise count as too early.
    EXPECT_GE(shown, std::chrono::time_point_cast<std::chrono::seconds>(before));
    EXPECT_LE(shown, after);
}

TEST_F(StandInServerTest, EveryOperationAnswersARequestSignedByTheClient) {
    // The client's gateway signs with "_t" from this server's clock.
    const std::string target = signedTarget({{"OPT", "127"}, {"body", ""}, {"deviceType", "2"}});
    // Matches the escaped form, with %20 for the space and %3A for the colons. The closing "&"
    // requires another pair after the time.
    EXPECT_TRUE(std::regex_search(target, std::regex(R"(&_t=\d{4}-\d\d-\d\d%20\d\d%3A\d\d%3A\d\d&)")))
        << target;

    // The sign-up and recovery steps need what earlier steps handed out, a
    // recharge order and a withdrawal an amount and the tender operations a bid (their own
    // tests go through them); a bare request is refused in the envelope.
    const std::set<std::string> needEarlierSteps{"2",   "4",   "5",   "6",   "15",  "16",
                                                 "144", "168", "169", "179", "175", "171"};
    // A bid's (a transfer's) detail and its tender records need its id, a question
    // and a report the bid and the user too; the auction of one's own transfer
    // and its close need the transfer; a loan product's terms the product; a
    // help article its id.
    const std::set<std::string> needABid{"11", "12", "14", "19", "31", "47", "55", "69", "76", "158"};
    // Binding needs the code, deleting the card's id.
    const std::set<std::string> needTheCard{"99", "133"};
    // Operations on the demo lender's own records need the lender.
    const std::set<std::string> needTheUser{
        "3",   "7",   "21",  "24",  "26",  "33",  "34",  "35",  "36",  "37",  "38",  "39",  "40",
        "41",  "42",  "43",  "44",  "45",  "46",  "48",  "49",  "50",  "53",  "54",  "56",  "57",
        "58",  "61",  "62",  "64",  "65",  "66",  "67",  "68",  "70",  "71",  "72",  "73",  "80",
        "81",  "82",  "83",  "84",  "85",  "86",  "87",  "88",  "89",  "90",  "91",  "92",  "93",
        "94",  "95",  "96",  "97",  "101", "102", "103", "104", "105", "108", "109", "110", "111",
        "112", "115", "116", "117", "118", "119", "120", "121", "132", "134", "135", "136", "137",
        "138", "140", "141", "143", "148", "150", "152", "153", "154", "155", "156", "157", "159",
        "160", "161", "165", "170", "172", "173", "177", "181", "182"};
    // A news article is asked for by its id.
    const std::set<std::string> needAnArticle{"129"};
    // The calculators compute from the figures they are sent.
    const std::set<std::string> needFigures{"9", "22", "139"};
    // The answers to a right offered directly name the transfer they answer.
    const std::set<std::string> needAnOffer{"51", "59", "60"};
    // The loan publishing form's choices are those of one loan product.
    const std::set<std::string> needAProduct{"20"};
    // The codes come from the server itself, so a newly added operation is tried without being
    // listed here. It must then succeed with a bare request, or be entered in one of the sets
    // above.
    for (const std::string& code : server().operations().codes()) {
        kit::Parameters parameters{{"OPT", code}, {"body", ""}};
        // Login is the one operation given real parameters, since a bare request has no name or
        // password to accept.
        if (code == "1") parameters = login("demo", "demo1234");
        const Answer answer = call(parameters);
        EXPECT_EQ(answer.status, 200) << code;
        EXPECT_EQ(answer.contentType, kJsonType) << code;
        if (needEarlierSteps.contains(code) || needABid.contains(code) || needTheCard.contains(code) ||
            needTheUser.contains(code) || needAnOffer.contains(code) || needAProduct.contains(code) ||
            needAnArticle.contains(code) || needFigures.contains(code)) {
            // The sets only explain why a bare request falls short; belonging to any of them leads
            // to the same expected code.
            expectFailure(answer, ServiceReply::kRefused, code);
        } else {
            EXPECT_EQ(answer.json["error"], "-1") << code << ": " << answer.body;
        }
    }
    for (const char* agreement : {"8", "27"}) {
        const Json reply = call({{"OPT", agreement}, {"body", ""}}).json;
        EXPECT_NE(reply["content"].get<std::string>().find("Marrowell"), std::string::npos) << agreement;
    }

    const Json home = call({{"OPT", "122"}, {"body", ""}, {"id", ""}, {"deviceType", "ios"}}).json;
    ASSERT_EQ(home["homeAds"].size(), 5u);
    for (const auto& banner : home["homeAds"]) {
        EXPECT_TRUE(banner["title"].is_string() && banner["image_filename"].is_string() &&
                    banner["url"].is_string());
    }
    // An empty list would let the loop below pass without checking a single bid.
    ASSERT_FALSE(home["qualityBids"].empty());
    for (const auto& bid : home["qualityBids"]) EXPECT_EQ(bid["is_quality"], true);

    const Json version = call({{"OPT", "127"}, {"body", ""}, {"deviceType", "2"}}).json;
    EXPECT_TRUE(version["version"].is_string());
    EXPECT_TRUE(version["code"].is_number_integer());

    const Json advert = call({{"OPT", "888"}, {"body", ""}}).json;
    EXPECT_EQ(advert["fileNames"][0], "/images/launch_ad.png");

    // The captcha goes without "body"; its picture is Base64 of a PNG.
    const Json captcha = call({{"OPT", "180"}, {"id", ""}}).json;
    ASSERT_EQ(captcha["error"], "-1");
    // Decoded in two steps, Base64 to bytes and then bytes to a picture. Each result is tested
    // before it is dereferenced in the next step.
    const auto png = kit::base64Decode(captcha["img"].get<std::string>());
    ASSERT_TRUE(png);
    const auto picture = kit::decodePng(*png);
    ASSERT_TRUE(picture && picture->isValid());
    EXPECT_FALSE(captcha["randomId"].get<std::string>().empty());
    // A second request must hand out another id, so a constant one would fail here.
    EXPECT_NE(call({{"OPT", "180"}, {"id", ""}}).json["randomId"], captcha["randomId"]);
}

TEST_F(StandInServerTest, RefusesATamperedOrIncompleteSignature) {
    const std::string good = signedTarget({{"OPT", "122"}, {"body", ""}, {"id", ""}, {"deviceType", "ios"}});
    // The untouched request has to succeed first; otherwise the refusals below could have a cause
    // other than the single change made in each copy.
    ASSERT_EQ(get(good).json["error"], "-1");

    // Skips the four characters of "&_s=" to reach the first character of the signature.
    const std::size_t signature = good.find("&_s=") + 4;
    std::string flipped = good;
    // Picks a replacement that differs from what is there: '0' becomes '1', and any other
    // character becomes '0'.
    flipped[signature] = flipped[signature] == '0' ? '1' : '0';
    std::string otherValue = good;
    // The new text has the same 14 characters' length, so only the value differs from what was
    // signed. The operation swap below works the same way with 7 characters, and 127 is an
    // operation the server knows, so the refusal comes from the signature.
    otherValue.replace(otherValue.find("deviceType=ios"), 14, "deviceType=and");
    std::string otherOperation = good;
    otherOperation.replace(otherOperation.find("OPT=122"), 7, "OPT=127");
    std::string upperCase = good;
    for (std::size_t i = signature; i < upperCase.size(); ++i)
        upperCase[i] = static_cast<char>(std::toupper(upperCase[i]));
    const std::string noSignature = good.substr(0, good.find("&_s="));
    // [^&]* stops at the next "&", so the time pair goes and the signature after it stays.
    std::string noTime = std::regex_replace(good, std::regex("&_t=[^&]*"), "");
    std::string addedPair = good + "&extra=1";

    struct Case {
        const char* name;
        std::string target;
    };
    const Case cases[] = {{"flipped signature", flipped},
                          {"changed value", otherValue},
                          {"changed operation", otherOperation},
                          {"upper-case signature", upperCase},
                          {"no signature", noSignature},
                          {"no time", noTime},
                          {"added pair", addedPair}};
    for (const auto& c : cases) expectFailure(get(c.target), ServiceReply::kBadSignature, c.name);

    // A properly signed request still needs an operation the server knows.
    expectFailure(call({{"body", ""}}), ServiceReply::kUnknownOperation, "no OPT");
    // call() signs these as they are, so they pass the signature check and fail on the operation
    // instead. An empty OPT and an absent one get the same code.
    expectFailure(call({{"OPT", ""}, {"body", ""}}), ServiceReply::kUnknownOperation, "empty OPT");
    expectFailure(call({{"OPT", "9999"}, {"body", ""}}), ServiceReply::kUnknownOperation, "unknown OPT");
}

TEST_F(StandInServerTest, MalformedQueriesGetAnErrorReplyAndTheServerKeepsServing) {
    const std::string good = signedTarget({{"OPT", "10"}, {"body", ""}, {"keywords", "a"}});
    // Keeps the signed pairs without the path, so a case can add text before or after them.
    const std::string query = good.substr(good.find('?') + 1);
    struct Case {
        const char* name;
        std::string target;
        const char* code;
    };
    const char* malformed = ServiceReply::kMalformedQuery;
    // The malformed cases also break the signature, yet must get the malformed code, so the form
    // of the query is judged first. "%4FPT" decodes to "OPT" (%4F is "O"), so duplicates have to
    // be found after decoding. "%G1" has a digit that is not hexadecimal, "%4" lacks its second
    // digit, and the bytes FF and FE cannot occur in UTF-8.
    const Case cases[] = {
        {"duplicate key", "/app/services?" + query + "&keywords=b", malformed},
        {"duplicate escaped key", "/app/services?%4FPT=1&" + query, malformed},
        {"bad escape", "/app/services?" + query + "&x=%G1", malformed},
        {"cut escape", "/app/services?" + query + "&x=%4", malformed},
        {"not UTF-8", "/app/services?" + query + "&x=%FF%FE", malformed},
        {"empty pair", "/app/services?" + query + "&&x=1", malformed},
        {"pair without value", "/app/services?" + query + "&x", malformed},
        // Well-formed, but not what was signed.
        {"no query", "/app/services", ServiceReply::kBadSignature},
        {"long value", "/app/services?" + query + "&x=" + std::string(7000, 'a'),
         ServiceReply::kBadSignature},
    };
    for (const auto& c : cases) {
        expectFailure(get(c.target), c.code, c.name);
        // Asked after each case, not once at the end, so a failure points at the query that caused
        // it.
        expectStillServing();
    }

    // Past what is accepted, the reply is still the envelope, not a crash.
    for (const std::size_t length : {std::size_t{9000}, std::size_t{70 * 1024}, std::size_t{1024 * 1024}}) {
        // The 7000-character value above still reached the signature check, while 9000 must
        // already be refused as malformed, so the limit lies between them. The HTTP status is only
        // printed on failure here, not checked.
        const Answer answer = get("/app/services?" + query + "&x=" + std::string(length, 'a'));
        ASSERT_TRUE(answer.json.is_object()) << length << ": " << answer.status;
        EXPECT_EQ(answer.contentType, kJsonType);
        EXPECT_EQ(answer.json["error"], ServiceReply::kMalformedQuery) << length;
        expectStillServing();
    }
}

TEST_F(StandInServerTest, ValuesWithSpacesChineseAndReservedCharactersAreSignedRaw) {
    // "+" stays a plus: a server that read it as a space would refuse the signature.
    for (const char* keyword : {"周转", "周转 借款", "a&b=c+d?e/f", "100%"}) {
        // Unescaped, "&" and "=" would split the value into other pairs and "%" would start an
        // escape. Success shows that the server decodes back to the very text the client signed.
        const Answer answer = call(list({{"keywords", keyword}}));
        EXPECT_EQ(answer.json["error"], "-1") << keyword << ": " << answer.body;
    }
    const Json found = call(list({{"keywords", "周转"}})).json;
    ASSERT_FALSE(found["list"].empty());
    for (const auto& bid : found["list"]) {
        // The keyword may be in either field, so both are joined before the search.
        EXPECT_NE((bid["title"].get<std::string>() + bid["repay_name"].get<std::string>()).find("周转"),
                  std::string::npos);
    }
    // A keyword that matches nothing gives an empty list, not an error.
    EXPECT_TRUE(call(list({{"keywords", "a&b=c+d?e/f"}})).json["list"].empty());
}

TEST_F(StandInServerTest, TheBidListPagesSearchesAndFilters) {
    std::set<std::string> seen;
    std::vector<std::size_t> sizes;
    for (const char* page : {"1", "2", "3", "4"}) {
        const Json reply = call(list({{"currPage", page}})).json;
        sizes.push_back(reply["list"].size());
        EXPECT_EQ(reply["totalNum"], 24);
        // Collecting ids in a set exposes a bid shown on two pages: the pages would still add up
        // to 24, but the set would hold fewer.
        for (const auto& bid : reply["list"]) seen.insert(bid["id"].get<std::string>());
    }
    // Ten bids a page: 24 fill two pages and leave 4 for the third. Page 4 is past the end and
    // comes back empty, with the total unchanged.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{10, 10, 4, 0}));
    EXPECT_EQ(seen.size(), 24u);

    struct Case {
        std::map<std::string, std::string> filter;
        std::function<bool(const Json&)> holds;
    };
    // The replies carry figures as strings, so they are converted before comparing; as text, "9"
    // would sort after "10".
    const auto number = [](const Json& text) { return std::stod(text.get<std::string>()); };
    // Each case pairs filter codes with the range they must select. Ranges include their lower end
    // and leave out the upper: a schedule of 80 belongs to code 3, one of 100 to code 4. The last
    // case sets two filters, which must both hold for the same bid, and sends an empty loanType in
    // place of "-1".
    const Case cases[] = {
        {{{"apr", "4"}}, [&](const Json& bid) { return number(bid["apr"]) >= 20; }},
        {{{"apr", "1"}}, [&](const Json& bid) { return number(bid["apr"]) < 10; }},
        {{{"amount", "1"}}, [&](const Json& bid) { return number(bid["amount"]) <= 1000; }},
        {{{"amount", "5"}}, [&](const Json& bid) { return number(bid["amount"]) > 30000; }},
        {{{"loanSchedule", "4"}}, [&](const Json& bid) { return number(bid["loan_schedule"]) >= 100; }},
        {{{"loanSchedule", "3"}},
         [&](const Json& bid) {
             return number(bid["loan_schedule"]) >= 80 && number(bid["loan_schedule"]) < 100;
         }},
        {{{"loanType", "17"}}, [](const Json& bid) { return bid["loan_type_id"] == "17"; }},
        {{{"apr", "2"}, {"loanSchedule", "2"}, {"loanType", ""}},
         [&](const Json& bid) {
             return number(bid["apr"]) >= 10 && number(bid["apr"]) < 15 &&
                    number(bid["loan_schedule"]) >= 50 && number(bid["loan_schedule"]) < 80;
         }},
    };
    for (const auto& c : cases) {
        const Json reply = call(list(c.filter)).json;
        ASSERT_EQ(reply["error"], "-1");
        // Without a match the loop below would prove nothing, so the shipped data must keep at
        // least one bid for each case.
        ASSERT_FALSE(reply["list"].empty()) << c.filter.begin()->first << "=" << c.filter.begin()->second;
        for (const auto& bid : reply["list"]) EXPECT_TRUE(c.holds(bid)) << bid.dump();
    }
}

TEST_F(StandInServerTest, TheDemoAccountLogsInWithItsCipheredPasswordOnly) {
    const Json accepted = call(login("demo", "demo1234")).json;
    ASSERT_EQ(accepted["error"], "-1") << accepted.dump();
    EXPECT_EQ(accepted["username"], "demo");
    EXPECT_EQ(accepted["id"], "10086");
    EXPECT_EQ(accepted["accountAmount"], "128650.50");
    EXPECT_EQ(accepted["availableBalance"], "36520.75");
    EXPECT_EQ(accepted["headImg"], "/images/avatar.png");

    struct Case {
        const char* name;
        const char* password;
    };
    // The name must match exactly: a capital letter or a leading space is enough to be refused. A
    // wrong name and a wrong password get the same code and message.
    const Case refused[] = {{"demo", "demo12345"}, {"demo", ""},     {"Demo", "demo1234"},
                            {" demo", "demo1234"}, {"", "demo1234"}, {"someone", "demo1234"}};
    for (const auto& c : refused) {
        const Json reply = call(login(c.name, c.password)).json;
        EXPECT_EQ(reply["error"], ServiceReply::kWrongLogin) << c.name << "/" << c.password;
        EXPECT_EQ(reply["msg"], "用户名或密码错误");
    }
    // The password in the clear is not the password.
    kit::Parameters clear = login("demo", "demo1234");
    // Replaced before signing, so the signature is right and the refusal comes from the password
    // comparison.
    clear["pwd"] = "demo1234";
    EXPECT_EQ(call(clear).json["error"], ServiceReply::kWrongLogin);
}

// A screen's request client, whole: signing, the server's time, the send over
// real sockets and the reading of a "text/plain" JSON reply.
class Recorder : public mw::HTTPClientDelegate {
  public:
    // Holds refusals as well: a wrong login is an ordinary HTTP reply, so it arrives here with its
    // code in "error".
    std::vector<kit::Json> replies;
    // Kept apart from the replies so a test can tell a request that failed from one that was
    // answered with a refusal.
    std::vector<kit::Error> failures;
    void httpResponseSuccess(mw::NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                             const kit::Json& reply) override {
        replies.push_back(reply);
    }
    void httpResponseFailure(mw::NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                             const kit::Error& error) override {
        failures.push_back(error);
    }
};

TEST_F(StandInServerTest, TheClientsRequestClientGetsItsLoginAnswered) {
    auto recorder = std::make_shared<Recorder>();
    auto client = kit::make<mw::NetWorkClient>();
    client->delegate = recorder;
    // Both requests are started before either is awaited, so two are under way on one client.
    client->requestGet(mw::kServicePath, login("demo", "demo1234"));
    client->requestGet(mw::kServicePath, login("demo", "wrong"));
    // Replies arrive on the main loop, so it has to run for the recorder to be called. Counting
    // failures too ends the wait as soon as both requests are settled, instead of after the full
    // ten seconds.
    ASSERT_TRUE(kit::RunLoop::main().runUntil(
        [&] { return recorder->replies.size() + recorder->failures.size() == 2; }, 10.0));
    ASSERT_TRUE(recorder->failures.empty()) << recorder->failures[0].message;
    // The replies may come in either order, which a multiset ignores. It still counts repeats, so
    // two successes would not pass for one success and one refusal.
    std::multiset<std::string> codes;
    for (const auto& reply : recorder->replies) codes.insert(reply["error"].get<std::string>());
    EXPECT_EQ(codes, (std::multiset<std::string>{"-1", ServiceReply::kWrongLogin}));
}

TEST_F(StandInServerTest, ServesThePicturesTheRepliesName) {
    const Json home = call({{"OPT", "122"}, {"body", ""}, {"id", ""}, {"deviceType", "ios"}}).json;
    const Json user = call(login("demo", "demo1234")).json;
    // The paths are taken from the replies themselves, so a picture named there but not served is
    // found.
    std::vector<std::string> paths{user["headImg"], user["creditRating"]};
    for (const auto& banner : home["homeAds"]) paths.push_back(banner["image_filename"]);
    for (const auto& bid : home["qualityBids"]) paths.push_back(bid["image_filename"]);
    for (const auto& path : paths) {
        const Answer answer = get(path);
        EXPECT_EQ(answer.status, 200) << path;
        EXPECT_EQ(answer.contentType, "image/png") << path;
        // Decoding catches a body that carries the right label but is not a picture.
        EXPECT_TRUE(kit::decodePng(answer.body)) << path;
    }
    // "..%2Fdata%2Faccount.json" decodes to "../data/account.json", a path that leads out of the
    // pictures. It is answered like an unknown name: status 404, with the JSON error body.
    for (const char* missing : {"/images/none.png", "/images/..%2Fdata%2Faccount.json", "/images/.hidden"}) {
        const Answer answer = get(missing);
        EXPECT_EQ(answer.status, 404) << missing;
        EXPECT_EQ(answer.json["error"], ServiceReply::kMalformedQuery) << missing;
    }
}

// The client loads a screen's pictures at once, a connection each, and keeps
// them open: connections left idle must not keep the next request waiting.
TEST_F(StandInServerTest, IdleKeptAliveConnectionsLeaveANewRequestServedAtOnce) {
    constexpr int kOpenConnections = 24;
    const auto connect = [&] {
        auto client = std::make_unique<httplib::Client>(address());
        client->set_keep_alive(true);
        // One second and no microseconds: a request left waiting behind idle connections fails the
        // test quickly.
        client->set_read_timeout(1, 0);
        return client;
    };
    std::vector<std::unique_ptr<httplib::Client>> idle;
    for (int i = 0; i < kOpenConnections; ++i) {
        // The vector keeps each client alive, and with it the open connection. Clients destroyed
        // inside the loop would close theirs and leave nothing idle.
        idle.push_back(connect());
        const httplib::Result result = idle.back()->Get("/images/bid1.png");
        ASSERT_TRUE(result) << "connection " << i << ": " << httplib::to_string(result.error());
        EXPECT_EQ(result->status, 200);
    }
    // The 25th connection, opened while the other 24 are still held.
    const httplib::Result fresh = connect()->Get("/getDateTime");
    ASSERT_TRUE(fresh) << httplib::to_string(fresh.error());
    EXPECT_EQ(fresh->status, 200);
}

TEST(StandInServerPictures, AFolderOfPicturesComesBeforeTheDrawnOnes) {
    // The process id in the name keeps runs side by side out of each other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("stand-in-pictures-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // Deliberately not a PNG, so an equal body shows the file's own bytes were sent. The temporary
    // stream closes at the end of the statement, which writes the text out before the server can
    // read it.
    std::ofstream(folder / "banner1.png", std::ios::binary) << "own banner";
    std::ofstream(folder / "photo.jpg", std::ios::binary) << "own photo";

    StandInConfig config;
    config.keys = KeySettings::load(KeySettings::defaultFile());
    config.imagesDirectory = folder;
    StandInServer server(config);
    // Port 0 lets the system choose a free port, and bind returns the one chosen. Binding comes
    // before the thread starts, so the port is known by then.
    const int port = server.bind("127.0.0.1", 0);
    // listen() occupies its thread until stop() is called, hence a thread of its own and the wait
    // below for it to be ready.
    std::thread thread([&] { server.listen(); });
    while (!server.isListening()) std::this_thread::yield();

    httplib::Client client("127.0.0.1", port);
    const auto own = client.Get("/images/banner1.png");
    const auto photo = client.Get("/images/photo.jpg");
    const auto drawn = client.Get("/images/banner2.png");
    // Stopping and joining come before the assertions: a failed ASSERT returns at once, and
    // destroying a thread not yet joined ends the whole process. The results already hold their
    // replies, so they can be checked afterwards.
    server.stop();
    thread.join();
    std::filesystem::remove_all(folder);

    ASSERT_TRUE(own && photo && drawn);
    EXPECT_EQ(own->body, "own banner");
    EXPECT_EQ(photo->get_header_value("Content-Type"), "image/jpeg");
    // No such file was put in the folder, so this one must be the drawn picture, a real PNG.
    EXPECT_TRUE(kit::decodePng(drawn->body));
}

TEST(StandInServerAddress, ListensOnLoopbackAddressesOnly) {
    StandInConfig config;
    config.keys = KeySettings::load(KeySettings::defaultFile());
    StandInServer server(config);
    // Covers the wildcard addresses, private network addresses, a host name and an empty host;
    // bind must throw for each instead of returning a port.
    for (const char* host : {"0.0.0.0", "192.168.1.10", "10.0.0.1", "::", "example.com", ""}) {
        EXPECT_THROW(server.bind(host, 0), std::invalid_argument) << host;
    }
    for (const char* host : {"127.0.0.1", "127.1.2.3", "::1", "localhost"}) {
        EXPECT_TRUE(StandInServer::isLoopbackHost(host)) << host;
    }
}

}  // namespace
}  // namespace stand_in_server_test
}  // namespace standin
