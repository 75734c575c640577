#include "common/abbreviated_count.h"

#include <gtest/gtest.h>

namespace mw {
namespace abbreviated_count_test {
namespace {

TEST(AbbreviatedCountTest, CountsFromTenThousandShowInTenThousands) {
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"0", "0"},
        {"9999", "9999"},
        {"10000", "1.0万"},
        {"12345", "1.2万"},
        {"15500", "1.6万"},
        {"99999", "10.0万"},
        {"1234567", "123.5万"},
        // Only the whole number counts; below ten thousand the text stays as given.
        {"12345.9", "1.2万"},
        {"9999.9", "9999.9"},
        {"-20000", "-20000"},
        {"", ""},
        {"很多", "很多"},
        // Past the 32-bit range the count is still read whole.
        {"3000000000", "300000.0万"},
    };
    for (const auto& c : cases) EXPECT_EQ(abbreviatedCount(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace abbreviated_count_test
}  // namespace mw
