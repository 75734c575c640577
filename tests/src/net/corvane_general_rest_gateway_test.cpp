/*
 * Checks how CorvaneGeneralRestGateway signs requests, with a scripted transport and a manual
 * clock in place of a real server and real time. A successful call first fetches the server's
 * time, falling back to the local clock in GMT+8, and writes it into the caller's map as "_t". It
 * then signs the sorted, unescaped pairs followed by the key. buildUrl returns the address with
 * "_s" at its end, while photoCodeUrl returns a parameter map. Because the caller's map is
 * changed, a map can be used for one successful call only, so the tests build a new one for each.
 */
#include "net/corvane_general_rest_gateway.h"

#include <gtest/gtest.h>

#include "net_fixture.h"

namespace mw {
namespace corvane_general_rest_gateway_test {
namespace {

using kit::testing::ScriptedTransport;

// The MD5 literals below were computed with this key appended to the signed text, so changing it
// means recomputing all of them.
constexpr const char* kKey = "pW7nXc3vTq9mRb2s";
// The manual clock starts at 2023-11-14 22:13:20 UTC.
constexpr const char* kLocalTime = "2023-11-15 06:13:20";

class GatewayTest : public testing::NetTestCase {};

// The query of a signed address, without its path.
std::string queryOf(const std::string& address) {
    // Without a '?', find gives npos, and npos + 1 wraps to 0, so the whole address comes back.
    return address.substr(address.find('?') + 1);
}

TEST_F(GatewayTest, SignsTheHomePageRequestAsTheServerExpects) {
    // Parameters with empty values still count: "body=" and "id=" appear both in the signed text
    // and in the address.
    kit::Parameters parameters{{"OPT", "122"}, {"deviceType", "ios"}, {"body", ""}, {"id", ""}};
    const auto address = CorvaneGeneralRestGateway::buildUrl("app/services", kKey, parameters);

    // MD5 of "OPT=122&_t=2023-11-15 06:13:20&body=&deviceType=ios&id=" followed by the key.
    ASSERT_TRUE(address);
    // Only the address is escaped, so the space and colons of the time become %20 and %3A here but
    // are signed as they are. "_s" is appended after sorting; sorted in, it would stand before
    // "body".
    EXPECT_EQ(*address,
              "app/services?OPT=122&_t=2023-11-15%2006%3A13%3A20&body=&deviceType=ios&id="
              "&_s=7a8bd43561afe1c42d0d1ec90ce356b0");
    // No reply was scripted, so this is the local clock: 22:13:20 UTC plus eight hours is 06:13:20
    // the next day. The map keeps the unescaped form.
    EXPECT_EQ(parameters.at("_t"), kLocalTime);

    // The server's time was asked for first, synchronously, bypassing caches, within 10 s.
    ASSERT_EQ(transport->synchronousRequests().size(), 1u);
    const auto& fetch = transport->synchronousRequests()[0].request;
    EXPECT_EQ(fetch.url, "http://server.test/getDateTime");
    EXPECT_EQ(fetch.method, "GET");
    EXPECT_EQ(fetch.timeout, 10.0);
    EXPECT_EQ(fetch.cachePolicy, kit::CachePolicy::ReloadIgnoringLocalCacheData);
}

TEST_F(GatewayTest, OrdersKeysByCodeUnitsWithTimeAmongThem) {
    // "_t" is not given here, yet it must come out between "Zeta" and "_x", which shows that it is
    // added before the sort and not appended.
    kit::Parameters parameters{{"userId", "7"},    {"pageSize", "20"},     {"id", "3"},
                               {"currPage", "1"},  {"body", ""},           {"OPT", "10"},
                               {"Zeta", "z"},      {"9lives", "9"},        {"_x", "x"},
                               {"\uFF21", "wide"}, {"\U0001F600", "smile"}};
    const auto address = CorvaneGeneralRestGateway::buildUrl("app/services", kKey, parameters);
    ASSERT_TRUE(address);
    std::vector<std::string> keys;
    std::string query = queryOf(*address);
    for (std::size_t start = 0; start < query.size();) {
        const auto end = query.find('&', start);
        // For the last pair end is npos, and substr clamps the oversized length to the rest of the
        // query.
        const std::string pair = query.substr(start, end - start);
        // Values are escaped, so the first '=' in a pair is always the separator.
        keys.push_back(pair.substr(0, pair.find('=')));
        // Leaving here is required: npos + 1 would wrap start to 0 and the loop would never end.
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // Digits, upper case, "_", lower case; a character outside the basic plane
    // (a surrogate pair) sorts before U+FF21, as the server compares them.
    const std::vector<std::string> expected{"9lives",     "OPT",      "Zeta", "_t",       "_x",
                                            "body",       "currPage", "id",   "pageSize", "userId",
                                            "\U0001F600", "\uFF21",   "_s"};
    // U+1F600 begins with the UTF-16 unit D83D, which is below FF21. Comparing UTF-8 bytes would
    // reverse the two, as F0 is above EF. The keys also match without decoding, so they stand
    // unescaped in the address.
    EXPECT_EQ(keys, expected);
}

TEST_F(GatewayTest, EscapesValuesInTheAddressAndSignsThemRaw) {
    struct Case {
        const char* value;
        const char* escaped;
        const char* signature;
    };
    // signature: printf '%s' 'OPT=1&_t=2023-11-15 06:13:20&v=VALUEpW7nXc3vTq9mRb2s' | md5sum
    const Case cases[] = {
        {"", "", "0e50928dd9250977766524720348079d"},
        {"a b", "a%20b", "07d05ca608d3361304727d313412f5cf"},
        {"中文", "%E4%B8%AD%E6%96%87", "f9288902d982d552e43b5fa172bb246a"},
        {"a&b=c+d?e/f", "a%26b%3Dc%2Bd%3Fe%2Ff", "142ca53a0121b9dd21e6e98527e05ae9"},
        {"1&OPT=999", "1%26OPT%3D999", "aada97e4ea12be62474febe4127d4b34"},
        {"-._~AZaz09", "-._~AZaz09", "2b0056cbf546fb84f581aadfbca40cf2"},
        {"%\"#<>", "%25%22%23%3C%3E", "2c3cb5e6b0e4e113e036a0bca5e593ff"},
    };
    for (const auto& c : cases) {
        kit::Parameters parameters{{"OPT", "1"}, {"v", c.value}};
        const auto address = CorvaneGeneralRestGateway::buildUrl("app/services", kKey, parameters);
        ASSERT_TRUE(address) << c.value;
        EXPECT_EQ(*address, std::string("app/services?OPT=1&_t=2023-11-15%2006%3A13%3A20&v=") + c.escaped +
                                "&_s=" + c.signature)
            << c.value;
    }
}

TEST_F(GatewayTest, JoinsThePathWithWhatItAlreadyHolds) {
    struct Case {
        const char* path;
        const char* start;
    };
    // A path ending in '?' or '&' gets no joiner. Otherwise the joiner is '&' if the path already
    // holds a '?', as in "a?x=1", and '?' if it does not.
    const Case cases[] = {{"app/services", "app/services?OPT=1&"},
                          {"app/services?", "app/services?OPT=1&"},
                          {"app/services&", "app/services&OPT=1&"},
                          {"a?x=1", "a?x=1&OPT=1&"},
                          {"a?x=1&", "a?x=1&OPT=1&"}};
    for (const auto& c : cases) {
        kit::Parameters parameters{{"OPT", "1"}};
        const auto address = CorvaneGeneralRestGateway::buildUrl(c.path, kKey, parameters);
        ASSERT_TRUE(address);
        EXPECT_TRUE(address->starts_with(c.start)) << c.path << " gave " << *address;
    }
}

TEST_F(GatewayTest, TakesTheServerTimeOrFallsBackToLocalTimeInGmt8) {
    struct Case {
        const char* name;
        // Empty means that nothing is queued for the fetch.
        std::optional<kit::HttpResult> reply;
        const char* expected;
    };
    // The status code plays no part: a well-formed time is taken even from a 500 reply. The padded
    // case holds a valid time but must still fall back, because the body as a whole is too long.
    const Case cases[] = {
        {"time", ScriptedTransport::reply(200, "text/plain", R"({"time":"2024-01-02 03:04:05"})"),
         "2024-01-02 03:04:05"},
        {"time with an error status",
         ScriptedTransport::reply(500, "text/html", R"({"time":"2024-01-02 03:04:06"})"),
         "2024-01-02 03:04:06"},
        // The server's clock is taken in its one shape only; any other text
        // (a million digits once held every signature for seconds) is none.
        {"time in another shape", ScriptedTransport::reply(200, "text/plain", R"({"time":"T1"})"),
         kLocalTime},
        {"time without its seconds",
         ScriptedTransport::reply(200, "text/plain", R"({"time":"2024-01-02 03:04"})"), kLocalTime},
        {"time with a letter for a digit",
         ScriptedTransport::reply(200, "text/plain", R"({"time":"2024-01-02 03:04:0x"})"), kLocalTime},
        {"a million digits",
         ScriptedTransport::reply(200, "text/plain", R"({"time":")" + std::string(1000000, '7') + "\"}"),
         kLocalTime},
        {"a time padded past the fetch's bound",
         ScriptedTransport::reply(200, "text/plain",
                                  R"({"time":"2024-01-02 03:04:05","pad":")" + std::string(600, ' ') + "\"}"),
         kLocalTime},
        {"null time", ScriptedTransport::reply(200, "text/plain", R"({"time":null})"), kLocalTime},
        {"missing time", ScriptedTransport::reply(200, "text/plain", R"({"date":"x"})"), kLocalTime},
        {"empty time", ScriptedTransport::reply(200, "text/plain", R"({"time":""})"), kLocalTime},
        {"number time", ScriptedTransport::reply(200, "text/plain", R"({"time":1700000000})"), kLocalTime},
        {"array reply", ScriptedTransport::reply(200, "text/plain", R"(["time"])"), kLocalTime},
        {"empty body", ScriptedTransport::reply(200, "text/plain", ""), kLocalTime},
        {"not JSON", ScriptedTransport::reply(200, "text/plain", "<html>"), kLocalTime},
        {"refused", kit::HttpResult::failure(kit::Error::net(kit::Error::CannotConnectToHost, "down")),
         kLocalTime},
        {"no reply scripted", std::nullopt, kLocalTime},
    };
    for (const auto& c : cases) {
        if (c.reply) transport->enqueueSynchronous(*c.reply);
        kit::Parameters parameters{{"OPT", "1"}};
        // A failed or unusable time fetch never fails the call; an address is still built, with
        // local time.
        ASSERT_TRUE(CorvaneGeneralRestGateway::buildUrl("app/services", kKey, parameters)) << c.name;
        EXPECT_EQ(parameters.at("_t"), c.expected) << c.name;
    }
}

TEST_F(GatewayTest, ATimedOutServerTimeCostsItsTenSecondsBeforeTheLocalTime) {
    transport->enqueueSynchronous(kit::HttpResult::failure(kit::Error::timedOut()));
    kit::Parameters parameters{{"OPT", "1"}};
    ASSERT_TRUE(CorvaneGeneralRestGateway::buildUrl("app/services", kKey, parameters));
    // The timeout moves the manual clock from 06:13:20 to 06:13:30, so this value shows that local
    // time is read after the fetch fails, not before it starts.
    EXPECT_EQ(parameters.at("_t"), "2023-11-15 06:13:30");
}

TEST_F(GatewayTest, RefusesWithoutTouchingTheParametersOrTheServer) {
    struct Case {
        kit::Parameters parameters;
        const char* key;
        int refusal;
    };
    // The third case sets both reserved keys and expects SignatureAlreadySet, which fixes the
    // order of checks: "_s" before "_t".
    const Case cases[] = {
        {{{"OPT", "1"}, {"_s", "x"}}, kKey, CorvaneGeneralRestGateway::SignatureAlreadySet},
        {{{"OPT", "1"}, {"_t", "earlier"}}, kKey, CorvaneGeneralRestGateway::TimeAlreadySet},
        {{{"OPT", "1"}, {"_s", "x"}, {"_t", "earlier"}},
         kKey,
         CorvaneGeneralRestGateway::SignatureAlreadySet},
        {{{"OPT", "1"}}, "", CorvaneGeneralRestGateway::EmptyKey},
    };
    for (const auto& c : cases) {
        // Both calls take the map by reference, so they work on a copy that can be compared with
        // the untouched case afterwards.
        kit::Parameters parameters = c.parameters;
        EXPECT_FALSE(CorvaneGeneralRestGateway::buildUrl("app/services", c.key, parameters));
        EXPECT_FALSE(CorvaneGeneralRestGateway::photoCodeUrl("app/services", c.key, parameters));
        EXPECT_EQ(parameters, c.parameters);
        // The builders only return an empty result; the reason has to be asked for separately,
        // with the same map and key.
        const auto refusal = CorvaneGeneralRestGateway::refusal(parameters, c.key);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->domain, CorvaneGeneralRestGateway::kErrorDomain);
        EXPECT_EQ(refusal->code, c.refusal);
    }
    // Refusal is decided before the time is fetched, so a refused call costs no synchronous
    // request.
    EXPECT_TRUE(transport->synchronousRequests().empty());
}

TEST_F(GatewayTest, ASecondSendingOfTheSameParametersIsRefused) {
    kit::Parameters parameters{{"OPT", "1"}};
    ASSERT_TRUE(CorvaneGeneralRestGateway::buildUrl("app/services", kKey, parameters));
    // The "_t" left in the map by the first call is enough to cause this refusal.
    EXPECT_FALSE(CorvaneGeneralRestGateway::buildUrl("app/services", kKey, parameters));
}

TEST_F(GatewayTest, SignedDictionaryCarriesTheSignatureButNotTheTime) {
    serveTime(R"({"time":"2024-01-02 03:04:05"})");
    kit::Parameters parameters{{"OPT", "180"}, {"id", ""}};
    // The path leaves no trace in the result, which is a map of parameters and not an address.
    const auto signedCopy = CorvaneGeneralRestGateway::photoCodeUrl("ignored", kKey, parameters);
    ASSERT_TRUE(signedCopy);
    const kit::Parameters expected{{"OPT", "180"},
                                   {"id", ""},
                                   // printf 'OPT=180&_t=2024-01-02 03:04:05&id=pW7nXc3vTq9mRb2s' | md5sum
                                   {"_s", "07c46850c298a3e26c12ac451e5f7fcc"}};
    // Comparing the whole map also proves that "_t" is absent from the copy.
    EXPECT_EQ(*signedCopy, expected);
    // The signature covers the time, yet the time reaches the caller only through the map passed
    // in, so that map must be kept if the time is needed.
    EXPECT_EQ(parameters.at("_t"), "2024-01-02 03:04:05");
}

}  // namespace
}  // namespace corvane_general_rest_gateway_test
}  // namespace mw
