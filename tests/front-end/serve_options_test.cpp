/*
 * Runs ServeOptions::parse on short argument lists and checks which alternative the returned
 * variant holds: the options, or a message string that must not be empty.
 */
#include "serve_options.h"

#include <gtest/gtest.h>

namespace frontend {
namespace serve_options_test {
namespace {

using Arguments = std::vector<std::string>;

TEST(ServeOptions, ReadsTheCommandLine) {
    const auto plain = ServeOptions::parse({});
    ASSERT_TRUE(std::holds_alternative<ServeOptions>(plain));
    EXPECT_FALSE(std::get<ServeOptions>(plain).servePort);
    EXPECT_FALSE(std::get<ServeOptions>(plain).serverAddress);

    const auto given = ServeOptions::parse({"--serve", "0", "--server", "http://127.0.0.1:8780/"});
    ASSERT_TRUE(std::holds_alternative<ServeOptions>(given));
    const auto& options = std::get<ServeOptions>(given);
    // A given 0 has to arrive as a set option holding 0, distinct from the unset servePort of an
    // empty command line.
    EXPECT_EQ(options.servePort, 0);
    // Without the trailing "/", as the setting holds the address.
    EXPECT_EQ(options.serverAddress, "http://127.0.0.1:8780");
    EXPECT_TRUE(std::get<ServeOptions>(ServeOptions::parse({"--help"})).help);
}

TEST(ServeOptions, RefusesWhatItCannotServeWith) {
    // The values sit at the edges: 65536 is one past the highest port, and "80x" starts as a
    // number but does not end as one.
    const Arguments refused[] = {
        {"--serve"},
        {"--serve", "65536"},
        {"--serve", "-1"},
        {"--serve", "80x"},
        {"--server", "127.0.0.1:8780"},
        {"--server", "http://"},
        {"--server", "ftp://host"},
        {"--port", "8080"},
    };
    for (const auto& arguments : refused) {
        const auto parsed = ServeOptions::parse(arguments);
        // No list in the table is empty, so back() is valid and names the failing case.
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << arguments.back();
        EXPECT_FALSE(std::get<std::string>(parsed).empty());
    }
}

}  // namespace
}  // namespace serve_options_test
}  // namespace frontend
