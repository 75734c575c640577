/*
 * Checks how an image address from a server reply becomes a full one: absolute addresses pass
 * unchanged, relative paths are joined to the configured server base, and a value that is not a
 * usable string gives an empty result.
 */
#include "screen/image_address.h"

#include <gtest/gtest.h>

#include "kit/foundation/bundle.h"
#include "kit/testing/environment.h"

namespace mw {
namespace image_address_test {
namespace {

class ImageAddressTest : public kit::testing::TestCase {
  protected:
    // Gives each test a base address before its body runs; the table below then sets its own for
    // each case.
    ImageAddressTest() { kit::Bundle::main().overrideSetting("serverBaseAddress", "http://server.test"); }
};

TEST_F(ImageAddressTest, RelativePathsJoinTheServerWithOneSlashAndAbsoluteOnesStay) {
    struct Case {
        const char* base;   // the server base address
        const char* reply;  // the member "img" of a reply, as JSON
        const char* expected;
    };
    const Case cases[] = {
        {"http://server.test", R"({"img": "/upload/a.png"})", "http://server.test/upload/a.png"},
        {"http://server.test", R"({"img": "http://cdn.test/b.jpg"})", "http://cdn.test/b.jpg"},
        {"http://server.test", R"({"img": "https://cdn.test/c.jpg"})", "https://cdn.test/c.jpg"},
        // One slash between the two, whichever side brings it, or neither.
        {"http://server.test", R"({"img": "upload/d.png"})", "http://server.test/upload/d.png"},
        {"http://server.test/", R"({"img": "upload/d.png"})", "http://server.test/upload/d.png"},
        {"http://server.test/", R"({"img": "/upload/d.png"})", "http://server.test/upload/d.png"},
        {"http://127.0.0.1:8780", R"({"img": "images/banner2.png"})",
         "http://127.0.0.1:8780/images/banner2.png"},
        {"http://server.test", R"({"img": "/"})", "http://server.test/"},
        {"http://server.test", R"({"img": ""})", ""},
        {"http://server.test", R"({"img": null})", ""},
        {"http://server.test", R"({"img": 12})", ""},
        {"http://server.test", R"({})", ""},
    };
    for (const auto& c : cases) {
        // The base changes between cases, so the address has to be read at each call and not
        // remembered from the first.
        kit::Bundle::main().overrideSetting("serverBaseAddress", c.base);
        const kit::Json reply = kit::parseJson(c.reply);
        EXPECT_EQ(imageAddress(kit::Value(reply)["img"]), c.expected) << c.base << " " << c.reply;
    }
}

}  // namespace
}  // namespace image_address_test
}  // namespace mw
