/*
 * Runs one table of texts through isAddressText, those it must accept first and those it must
 * refuse after; a percent sign passes only in the case where two hex digits follow it, as in %20.
 */
#include "kit/foundation/url_check.h"

#include <gtest/gtest.h>

namespace kit {
namespace url_check_test {
namespace {

TEST(UrlCheckTest, OnlyTextsAnAddressMayCarryFormAnAddress) {
    struct Case {
        const char* text;
        bool forms;
    };
    const Case cases[] = {
        {"https://partner.example.com/about?id=3&from=app#top", true},
        {"http://example.com/a%20b", true},
        {"http://[::1]:8080/x;y,z!$'()*+~", true},
        {"www.example.com", true},  // no scheme: an address, only a web view will not load it
        {"", false},
        {" http://example.com", false},
        {"http://example.com/a b", false},
        {"http://example.com/\t", false},
        {"http://例子.com/", false},
        {"http://example.com/中", false},
        {"http://example.com/\"q\"", false},
        {"http://example.com/{x}", false},
        {"http://example.com/a|b", false},
        {"http://example.com/%", false},
        {"http://example.com/%4", false},
        {"http://example.com/%zz", false},
    };
    // The quotes put round the text in a failure message make an empty text, a leading space or a
    // tab visible.
    for (const auto& c : cases) EXPECT_EQ(isAddressText(c.text), c.forms) << '"' << c.text << '"';
}

}  // namespace
}  // namespace url_check_test
}  // namespace kit
