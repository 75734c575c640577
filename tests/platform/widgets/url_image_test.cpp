/*
 * Checks how UrlImage turns an HTTP answer into a picture or into null, both when the call waits
 * for the answer and when it hands the picture to a callback. The fixture's scripted transport
 * supplies the answers and records the requests. The waiting test has to queue an answer before
 * the call that takes it. The other test starts its fetches first, answers them by index, and
 * looks at the pictures only after drain().
 */
#include "kit/widgets/url_image.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "kit/foundation/bundle.h"
#include "kit/net/data_task.h"
#include "kit/net/error.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/image.h"
#include "kit/widgets/image_loader.h"

namespace kit {
namespace url_image_test {
namespace {

using testing::ScriptedTransport;

// A file that can't be opened gives an empty string, not an error, so callers assert that the
// bytes are not empty before using them.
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
    // The bitmap takes four bytes a pixel: 3 * 2 * 4 = 24. JPEG is lossy, so the case below
    // compares the size and not the pixel values.
    const std::string jpeg =
        *Image::withBitmap(Bitmap{3, 2, std::vector<std::uint8_t>(24, 200)})->jpegData(0.9);
    struct Case {
        const char* name;
        std::optional<HttpResult> result;  // none: nothing scripted
        std::optional<Size> size;          // none: no picture
    };
    // The "cut short" case keeps just the eight-byte PNG signature: the data starts like a picture
    // but holds none.
    const Case cases[] = {
        {"png", ScriptedTransport::reply(200, "image/png", png), Size{40, 40}},
        {"jpeg under another type", ScriptedTransport::reply(200, "application/octet-stream", jpeg),
         Size{3, 2}},
        {"error page", ScriptedTransport::reply(404, "text/html", "<html>not found</html>"), std::nullopt},
        {"empty body", ScriptedTransport::reply(200, "image/png", ""), std::nullopt},
        {"cut short", ScriptedTransport::reply(200, "image/png", png.substr(0, 8)), std::nullopt},
        // A whole picture trailed by more than the loader takes: refused, not decoded.
        {"past the picture limit",
         ScriptedTransport::reply(200, "image/png",
                                  png + std::string(ImageLoader::kMaximumPictureBytes, '\0')),
         std::nullopt},
        {"refused", HttpResult::failure(Error::net(Error::CannotConnectToHost, "refused")), std::nullopt},
        {"timed out", HttpResult::failure(Error::timedOut()), std::nullopt},
        {"nothing scripted", std::nullopt, std::nullopt},
    };
    const std::string address = "http://127.0.0.1:8080/qrcode/10086.png";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The transport outlives each pass of the loop and its list of requests grows, so the
        // count is taken relative to this: the third case starts at 2 and must end at 3.
        const std::size_t before = transport->synchronousRequests().size();
        if (c.result) transport->enqueueSynchronous(*c.result);
        const auto image = UrlImage::withContentsOfURL(address);
        // The address is the same in every case, so a picture kept from an earlier case and
        // returned without a request would fail here. Stopping here also keeps back() off an empty
        // list.
        ASSERT_EQ(transport->synchronousRequests().size(), before + 1);
        const auto& sent = transport->synchronousRequests().back();
        EXPECT_EQ(sent.request.method, "GET");
        EXPECT_EQ(sent.request.url, address);
        EXPECT_TRUE(sent.synchronous);
        EXPECT_EQ(sent.request.redirects, Redirects::FollowWithinHttps);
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

// Read without waiting, the picture is decoded on the transport's side and
// handed to the main loop decoded; a fetch cancelled first hands nothing.
TEST_F(UrlImageTest, ThePictureReadWithoutWaitingIsDecodedOffTheMainLoop) {
    const std::string png = fileBytes("sample_photos/sunset.png");
    ASSERT_FALSE(png.empty());
    const std::string address = "http://127.0.0.1:8080/qrcode/10086.png";
    std::vector<std::shared_ptr<const Image>> handed;
    const auto hand = [&handed](std::shared_ptr<const Image> image) { handed.push_back(std::move(image)); };
    UrlImage::withContentsOfURL(address, hand);
    UrlImage::withContentsOfURL(address, hand);
    // Only this fetch's handle is kept, because only this one is cancelled.
    const auto cancelled = UrlImage::withContentsOfURL(address, hand);
    // Requests are numbered in the order they start: these are 0 to 2, and the one started after
    // the cancel is 3.
    ASSERT_EQ(transport->count(), 3u);
    transport->respond(0, 200, "image/png", png);
    transport->respond(1, 404, "text/html", "<html>not found</html>");
    cancelled->cancel();
    UrlImage::withContentsOfURL(address, hand);
    transport->respond(3, 200, "image/png", png + std::string(ImageLoader::kMaximumPictureBytes, '\0'));
    // Checked before drain(), so the reading can't have depended on the main loop running.
    EXPECT_TRUE(transport->wasRead(0));
    EXPECT_TRUE(transport->wasRead(1));
    EXPECT_FALSE(transport->wasRead(2));
    drain();
    // Four fetches started and one was cancelled, which leaves three calls: the picture from
    // request 0, then null for the 404 and null for the oversized body of request 3.
    ASSERT_EQ(handed.size(), 3u);
    ASSERT_NE(handed[0], nullptr);
    EXPECT_TRUE(handed[0]->hasPixels());
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(handed[0]->size(), (Size{40, 40}));
    EXPECT_EQ(handed[0]->name(), address);
    EXPECT_EQ(handed[1], nullptr);
    EXPECT_EQ(handed[2], nullptr);
    EXPECT_EQ(transport->request(3).request.maximumBodySize, ImageLoader::kMaximumPictureBytes);
    EXPECT_EQ(transport->request(3).request.redirects, Redirects::FollowWithinHttps);
}

}  // namespace
}  // namespace url_image_test
}  // namespace kit
