#include "kit/widgets/url_image.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "kit/foundation/bundle.h"
#include "kit/net/error.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/image.h"

namespace kit {
namespace url_image_test {

using testing::ScriptedTransport;

std::string fileBytes(const std::string& relative) {
    std::ifstream in(Bundle::main().resourcePath() / relative, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class UrlImageTest : public testing::TestCase {
  protected:
    testing::ScopedScriptedTransport transport;
};

TEST_F(UrlImageTest, TheAnswerIsReadOnTheCallingThreadAndDecoded) {
    const std::string png = fileBytes("sample_photos/sunset.png");
    ASSERT_FALSE(png.empty());
    const std::string jpeg =
        *Image::withBitmap(Bitmap{3, 2, std::vector<std::uint8_t>(24, 200)})->jpegData(0.9);
    struct Case {
        const char* name;
        std::optional<HttpResult> result;  // none: nothing scripted
        std::optional<Size> size;          // none: no picture
    };
    const Case cases[] = {
        {"png", ScriptedTransport::reply(200, "image/png", png), Size{40, 40}},
        {"jpeg under another type", ScriptedTransport::reply(200, "application/octet-stream", jpeg),
         Size{3, 2}},
        {"error page", ScriptedTransport::reply(404, "text/html", "<html>not found</html>"), std::nullopt},
        {"empty body", ScriptedTransport::reply(200, "image/png", ""), std::nullopt},
        {"cut short", ScriptedTransport::reply(200, "image/png", png.substr(0, 8)), std::nullopt},
        {"refused", HttpResult::failure(Error::net(Error::CannotConnectToHost, "refused")), std::nullopt},
        {"timed out", HttpResult::failure(Error::timedOut()), std::nullopt},
        {"nothing scripted", std::nullopt, std::nullopt},
    };
    const std::string address = "http://127.0.0.1:8080/qrcode/10086.png";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = transport->synchronousRequests().size();
        if (c.result) transport->enqueueSynchronous(*c.result);
        const auto image = UrlImage::withContentsOfURL(address);
        ASSERT_EQ(transport->synchronousRequests().size(), before + 1);
        const auto& sent = transport->synchronousRequests().back();
        EXPECT_EQ(sent.request.method, "GET");
        EXPECT_EQ(sent.request.url, address);
        EXPECT_TRUE(sent.synchronous);
        // Nothing waits on the main loop: the picture is there when the call returns.
        EXPECT_EQ(transport->count(), 0u);
        if (!c.size) {
            EXPECT_EQ(image, nullptr);
            continue;
        }
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->hasPixels());
        EXPECT_EQ(image->size(), *c.size);
        EXPECT_EQ(image->name(), address);
    }
}

}  // namespace url_image_test
}  // namespace kit
