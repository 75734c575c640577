/*
 * Checks how imageAddress turns a reply's "img" member into a full address, using a server address
 * fixed by the fixture.
 */
#include "common/image_address.h"

#include <gtest/gtest.h>

#include "kit/foundation/bundle.h"
#include "kit/testing/environment.h"

namespace mw {
namespace image_address_test {
namespace {

class ImageAddressTest : public kit::testing::TestCase {
  protected:
    // Runs before each test body, so the server's address is set by the time imageAddress is
    // called.
    ImageAddressTest() { kit::Bundle::main().overrideSetting("serverBaseAddress", "http://server.test"); }
};

TEST_F(ImageAddressTest, RelativePathsJoinTheServerAndAbsoluteOnesStay) {
    struct Case {
        const char* reply;  // the member "img" of a reply, as JSON
        const char* expected;
    };
    // A path is put straight after the server's address with no slash added; an empty, null,
    // numeric or absent member gives an empty address, not the bare server's.
    const Case cases[] = {
        {R"({"img": "/upload/a.png"})", "http://server.test/upload/a.png"},
        {R"({"img": "http://cdn.test/b.jpg"})", "http://cdn.test/b.jpg"},
        {R"({"img": "https://cdn.test/c.jpg"})", "https://cdn.test/c.jpg"},
        {R"({"img": "upload/d.png"})", "http://server.testupload/d.png"},  // joined as it stands
        {R"({"img": ""})", ""},
        {R"({"img": null})", ""},
        {R"({"img": 12})", ""},
        {R"({})", ""},
    };
    for (const auto& c : cases) {
        const kit::Json reply = kit::parseJson(c.reply);
        EXPECT_EQ(imageAddress(kit::Value(reply)["img"]), c.expected) << c.reply;
    }
}

}  // namespace
}  // namespace image_address_test
}  // namespace mw
