#include "net/server_settings.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "kit/foundation/bundle.h"
#include "kit/foundation/url_check.h"
#include "kit/testing/environment.h"

namespace mw {
namespace server_settings_test {
namespace {

class ServerSettingsTest : public kit::testing::TestCase {};

// Plain http is taken only to this machine; anything a parser could read as
// another host is not.
TEST_F(ServerSettingsTest, OnlyHttpsOrLoopbackAddressesAreSafe) {
    const struct {
        const char* address;
        bool safe;
    } cases[] = {
        {"https://server.example", true},
        {"HTTPS://server.example:8443/base", true},
        {"http://127.0.0.1:8780", true},
        {"http://127.8.9.10", true},
        {"http://localhost:8780/", true},
        {"http://LocalHost", true},
        {"http://[::1]:8780", true},
        {"http://[0:0:0:0:0:0:0:1]", true},
        {"http://server.example", false},
        {"http://128.0.0.1", false},
        {"http://127.0.0.1.server.example", false},
        {"http://localhost.server.example", false},
        {"http://127.0.0.1@server.example", false},
        {"http://server.example@127.0.0.1", false},
        {"http://127.0.0.1\\@server.example", false},
        {"http://127.0.0.1:80x", false},
        {"http://127.0.0.1:", false},
        {"http://[::1]server.example", false},
        {"http://[::ffff:127.0.0.1]", false},
        {"http://127.1", false},
        {"http://0x7f.0.0.1", false},
        {"http://server.example/127.0.0.1", false},
        {"http://server.example?localhost", false},
        {"http://", false},
        {"https://", false},
        {"ftp://127.0.0.1", false},
        {"127.0.0.1:8780", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(kit::isSafeAddress(c.address), c.safe) << c.address;
}

// The client refuses to start over an address that would carry its traffic
// in the clear, naming the setting, as it does for a missing key.
TEST_F(ServerSettingsTest, StartUpRefusesAnAddressOffTls) {
    struct Case {
        const char* name;
        const char* service;
        const char* payment;
        const char* news;
        const char* namedSetting;  // nullptr: starts
    };
    const Case cases[] = {
        {"the stand-in on loopback http", "http://127.0.0.1:8780", "http://127.0.0.1:8780",
         "http://localhost:8780", nullptr},
        {"all https", "https://server.example", "https://pay.example", "https://news.example", nullptr},
        {"http service", "http://server.example", "https://pay.example", "https://news.example",
         "serverBaseAddress"},
        {"http payment", "https://server.example", "http://pay.example", "https://news.example",
         "paymentGatewayAddress"},
        {"https payment, http news", "https://server.example", "https://pay.example", "http://news.example",
         "newsPortalAddress"},
        {"no news address", "https://server.example", "https://pay.example", "", "newsPortalAddress"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kit::Bundle::main().overrideSetting("serverBaseAddress", c.service);
        kit::Bundle::main().overrideSetting("paymentGatewayAddress", c.payment);
        kit::Bundle::main().overrideSetting("newsPortalAddress", c.news);
        if (c.namedSetting == nullptr) {
            EXPECT_NO_THROW(requireKeySettings());
            continue;
        }
        try {
            requireKeySettings();
            ADD_FAILURE() << "started over plain http";
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(std::string("\"") + c.namedSetting + "\""), std::string::npos) << message;
            EXPECT_NE(message.find("https"), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace server_settings_test
}  // namespace mw
