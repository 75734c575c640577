/*
 * Checks how a raw query string is split into decoded pairs, and that a malformed one is refused
 * as a whole. A parsed query holds either values or a fault, so the tests look at the fault before
 * they trust the values. The expected results are in UTF-8.
 */
#include "service_query.h"

#include <gtest/gtest.h>

namespace standin {
namespace service_query_test {
namespace {

using Fault = ServiceQuery::Fault;
using Values = std::map<std::string, std::string>;

TEST(ServiceQuery, DecodesEscapesAndKeepsPlusAndReservedCharacters) {
    // Pairs are split before escapes are decoded, so %26 and %3D end up as "&" and "=" inside a
    // value without cutting it. Keys are decoded as well: %6Ee%77 becomes "new". A "+" stays a
    // plus and is not turned into a space.
    const ServiceQuery query = ServiceQuery::parse(
        "OPT=10&_t=2024-07-01%2008%3A00%3A00&body=&keywords=%E5%91%A8%E8%BD%AC%20a%26b%3Dc+d&%6Ee%77=1");
    ASSERT_FALSE(query.fault());
    EXPECT_EQ(query.values(), (Values{{"OPT", "10"},
                                      {"_t", "2024-07-01 08:00:00"},
                                      {"body", ""},
                                      {"keywords", "周转 a&b=c+d"},
                                      {"new", "1"}}));
    // has() tells an empty value from a missing one, which value() cannot, as it gives an empty
    // text for both.
    EXPECT_TRUE(query.has("body"));
    EXPECT_EQ(query.value("missing"), "");
    // No query at all is no pairs, not a malformed one.
    EXPECT_FALSE(ServiceQuery::parse("").fault());
    EXPECT_TRUE(ServiceQuery::parse("").values().empty());
}

TEST(ServiceQuery, RefusesMalformedQueriesWhole) {
    struct Case {
        std::string raw;
        Fault fault;
    };
    // The bad escapes cover wrong digits, one digit, no digit, and an escape inside a key. A pair
    // needs a key and an "=", so a trailing "&" counts as a malformed pair too.
    const Case cases[] = {
        {"OPT=1&OPT=2", Fault::DuplicateKey},
        // The same key once plain and once escaped is still the same key.
        {"OPT=1&%4FPT=122", Fault::DuplicateKey},
        {"OPT=1&a=%zz", Fault::BadEscape},
        {"OPT=1&a=%4", Fault::BadEscape},
        {"OPT=1&a=%", Fault::BadEscape},
        {"OPT=1&%=a", Fault::BadEscape},
        {"OPT=1&&a=2", Fault::MalformedPair},
        {"OPT=1&", Fault::MalformedPair},
        {"=1", Fault::MalformedPair},
        {"OPT", Fault::MalformedPair},
        {"OPT=1&a=%FF", Fault::NotUtf8},
        {"OPT=1&a=%C0%AF", Fault::NotUtf8},     // overlong "/"
        {"OPT=1&a=%ED%A0%80", Fault::NotUtf8},  // a lone surrogate
        {"OPT=1&a=" + std::string(ServiceQuery::kMaxBytes, 'x'), Fault::TooLong},
    };
    for (const auto& c : cases) {
        const ServiceQuery query = ServiceQuery::parse(c.raw);
        // The text is cut to 40 characters because the last case is longer than kMaxBytes and
        // would flood the output.
        ASSERT_TRUE(query.fault()) << c.raw.substr(0, 40);
        EXPECT_EQ(*query.fault(), c.fault) << c.raw.substr(0, 40);
        // A fault leaves no values behind, not even the good OPT=1 that comes before it in most of
        // the cases.
        EXPECT_TRUE(query.values().empty());
    }
    // Just under the limit is read.
    const std::string longest = "a=" + std::string(ServiceQuery::kMaxBytes - 2, 'x');
    // The two bytes of "a=" and kMaxBytes - 2 more make exactly kMaxBytes, so a query of that
    // length is still read.
    EXPECT_FALSE(ServiceQuery::parse(longest).fault());
}

}  // namespace
}  // namespace service_query_test
}  // namespace standin
