/*
 * Checks that a command line becomes either a full set of options or a message telling why it was
 * refused. The parser returns a variant, so each test first asserts which of the two it holds and
 * only then takes it out, as std::get throws on the wrong one. One test covers the defaults and
 * every option given at once, the other the refusals.
 */
#include "server_options.h"

#include <gtest/gtest.h>

#include "data_files.h"
#include "key_settings.h"

namespace standin {
namespace server_options_test {
namespace {

using Arguments = std::vector<std::string>;

TEST(ServerOptions, ReadsTheCommandLine) {
    const auto defaults = ServerOptions::parse({});
    ASSERT_TRUE(std::holds_alternative<ServerOptions>(defaults));
    const auto& plain = std::get<ServerOptions>(defaults);
    EXPECT_EQ(plain.host, "127.0.0.1");
    EXPECT_EQ(plain.port, 8780);
    EXPECT_EQ(plain.dataDirectory, DataFiles::defaultDirectory());
    EXPECT_EQ(plain.settingsFile, KeySettings::defaultFile());
    EXPECT_FALSE(plain.imagesDirectory);
    EXPECT_FALSE(plain.captchaSeed);
    EXPECT_FALSE(plain.recordsOldestFirst);

    // Port 0 is accepted, although 8780 is the default. The seed is the largest unsigned 64-bit
    // number, 2^64 - 1, which a signed type of that size could not hold.
    const auto given = ServerOptions::parse({"--host", "::1", "--port", "0", "--data", "/d", "--settings",
                                             "/s.json", "--images", "/i", "--captcha-seed",
                                             "18446744073709551615", "--records-oldest-first"});
    ASSERT_TRUE(std::holds_alternative<ServerOptions>(given));
    const auto& options = std::get<ServerOptions>(given);
    EXPECT_EQ(options.host, "::1");
    EXPECT_EQ(options.port, 0);
    EXPECT_EQ(options.dataDirectory, "/d");
    EXPECT_EQ(options.settingsFile, "/s.json");
    EXPECT_EQ(options.imagesDirectory, "/i");
    EXPECT_EQ(options.captchaSeed, 18446744073709551615ULL);
    EXPECT_TRUE(options.recordsOldestFirst);
}

TEST(ServerOptions, RefusesWhatItCannotServeWith) {
    // Hosts beyond the local machine are refused, by address or by name. 65536 is one more than
    // the highest port, 65535. "80x" and "7x" begin with a good number, so the whole text must be
    // read, and an option that needs a value may not come last without one.
    const Arguments refused[] = {
        {"--host", "0.0.0.0"},
        {"--host", "192.168.0.2"},
        {"--host", "example.com"},
        {"--port", "65536"},
        {"--port", "-1"},
        {"--port", "80x"},
        {"--port"},
        {"--verbose"},
        {"--data"},
        {"--captcha-seed", "-1"},
        {"--captcha-seed", "7x"},
        {"--captcha-seed"},
    };
    for (const auto& arguments : refused) {
        const auto parsed = ServerOptions::parse(arguments);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << arguments[0];
        EXPECT_FALSE(std::get<std::string>(parsed).empty());
    }
}

}  // namespace
}  // namespace server_options_test
}  // namespace standin
