#include "kit/widgets/image_loader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/button.h"
#include "kit/ui/image.h"
#include "kit/ui/image_view.h"

namespace kit {
namespace image_loader_test {
namespace {

class ImageLoaderTest : public testing::TestCase {
  protected:
    void SetUp() override { ImageLoader::reset(); }
    void TearDown() override { ImageLoader::reset(); }
};

TEST_F(ImageLoaderTest, RecordsAddressAndShowsThePlaceholderWithoutFetching) {
    auto view = make<ImageView>(Rect(0, 0, 70, 70));
    ImageLoader::setImage(*view, "http://example.invalid/a.png", "hud_error");
    auto record = ImageLoader::record(*view);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->url, "http://example.invalid/a.png");
    EXPECT_EQ(record->placeholder, "hud_error");
    EXPECT_FALSE(record->loaded);
    ASSERT_NE(view->image, nullptr);
    EXPECT_EQ(view->image->name(), "hud_error");
    EXPECT_FALSE(ImageLoader::isFetchingEnabled());
    advance(10);
    EXPECT_EQ(view->image->name(), "hud_error");

    // A later address replaces the record; a missing placeholder shows nothing.
    ImageLoader::setImage(*view, "", "no_such_image");
    EXPECT_EQ(ImageLoader::record(*view)->url, "");
    EXPECT_EQ(view->image, nullptr);
}

TEST_F(ImageLoaderTest, ButtonSlotsAreRecordedApart) {
    auto button = make<Button>(Rect(52, 50, 56, 56));
    ImageLoader::setBackgroundImage(*button, "http://example.invalid/head.jpg", "hud_success");
    ImageLoader::setImage(*button, "http://example.invalid/icon.jpg", std::nullopt,
                          ControlState::Highlighted);
    const auto records = ImageLoader::records(*button);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].slot, ImageLoader::Slot::ButtonBackground);
    EXPECT_EQ(records[1].state, ControlState::Highlighted);
    EXPECT_EQ(ImageLoader::record(*button)->url, "http://example.invalid/icon.jpg");
    ASSERT_NE(button->backgroundImageForState(ControlState::Normal), nullptr);
    EXPECT_EQ(button->backgroundImageForState(ControlState::Normal)->name(), "hud_success");
}

TEST_F(ImageLoaderTest, AViewThatIsGoneHasNoRecord) {
    auto view = make<ImageView>();
    ImageLoader::setImage(*view, "http://example.invalid/a.png");
    const View* raw = view.get();
    view.reset();
    auto other = make<ImageView>();
    EXPECT_FALSE(ImageLoader::record(*other));
    (void)raw;
}

// With fetching on, the picture at the address replaces the placeholder and
// its bytes stay in the cache for whatever shows real pictures; a failed
// fetch keeps the placeholder and leaves no bytes behind.
TEST_F(ImageLoaderTest, AFetchedPictureShowsAndKeepsItsBytes) {
    testing::ScopedScriptedTransport transport;
    ImageLoader::setFetchingEnabled(true);
    auto view = make<ImageView>(Rect(0, 0, 70, 70));
    ImageLoader::setImage(*view, "http://127.0.0.1:1/banner1.png", "hud_error");
    ImageLoader::setImage(*make<ImageView>(), "http://127.0.0.1:1/missing.png", "hud_error");
    ASSERT_EQ(transport->count(), 2u);
    EXPECT_EQ(transport->request(0).address, "http://127.0.0.1:1/banner1.png");
    EXPECT_FALSE(ImageLoader::imageData("http://127.0.0.1:1/banner1.png"));

    const std::string png("\x89PNG\r\n\x1a\n-bytes", 14);
    transport->respond(0, 200, "image/png", png);
    transport->respond(1, 404, "text/plain", "no such picture");
    drain();
    EXPECT_EQ(view->image->name(), "http://127.0.0.1:1/banner1.png");
    EXPECT_TRUE(ImageLoader::record(*view)->loaded);
    EXPECT_EQ(ImageLoader::imageData("http://127.0.0.1:1/banner1.png"), png);
    EXPECT_FALSE(ImageLoader::imageData("http://127.0.0.1:1/missing.png"));

    ImageLoader::reset();
    EXPECT_FALSE(ImageLoader::imageData("http://127.0.0.1:1/banner1.png"));
}

// Pictures answered on arrival, `bytes` long, and one view per address.
class ImageLoaderCacheTest : public ImageLoaderTest {
  protected:
    // Sixteen fill the cache.
    static constexpr std::size_t kPictureBytes = ImageLoader::kCacheBytes / 16;

    void SetUp() override {
        ImageLoaderTest::SetUp();
        ImageLoader::setFetchingEnabled(true);
        transport->setResponder([](const testing::SentRequest&) -> std::optional<HttpResult> {
            return testing::ScriptedTransport::reply(200, "image/png", std::string(kPictureBytes, 'p'));
        });
    }

    static std::string address(int n) { return "http://cdn.test/pictures/" + std::to_string(n) + ".png"; }

    // Shows picture `n` on a view of its own; true when it showed from the cache.
    bool show(int n) {
        const auto sent = transport->count();
        auto view = make<ImageView>(Rect(0, 0, 70, 70));
        ImageLoader::setImage(*view, address(n), "hud_error");
        drain();
        EXPECT_TRUE(ImageLoader::record(*view)->loaded) << address(n);
        return transport->count() == sent;
    }

    testing::ScopedScriptedTransport transport;
};

// 200 addresses, each fetched once, never hold more than the bound; the
// picture shown again and again stays while those shown once go, oldest first.
TEST_F(ImageLoaderCacheTest, TheCacheStaysWithinItsBoundLettingTheLeastRecentlyShownGo) {
    constexpr int kAddresses = 200;
    EXPECT_FALSE(show(0));
    for (int n = 1; n < kAddresses; ++n) {
        EXPECT_FALSE(show(n)) << n;
        if (n % 8 == 0) {
            EXPECT_TRUE(show(0)) << "shown again after " << n;
        }
        ASSERT_LE(ImageLoader::cachedBytes(), ImageLoader::kCacheBytes) << n;
    }
    EXPECT_EQ(transport->count(), static_cast<std::size_t>(kAddresses));
    // Full, not emptied: the room left is less than one picture.
    EXPECT_GT(ImageLoader::cachedBytes() + kPictureBytes, ImageLoader::kCacheBytes);
    EXPECT_TRUE(ImageLoader::imageData(address(0)));
    EXPECT_TRUE(ImageLoader::imageData(address(kAddresses - 1)));
    EXPECT_FALSE(ImageLoader::imageData(address(1)));
    EXPECT_FALSE(ImageLoader::imageData(address(kAddresses - 16)));
    // A picture that went is fetched again when shown again.
    EXPECT_FALSE(show(1));
}

// The body is limited while it arrives (the transport refuses the rest): a
// picture over the limit leaves the placeholder and nothing in the cache.
TEST_F(ImageLoaderTest, APictureOverTheLimitShowsOnlyThePlaceholder) {
    testing::ScopedScriptedTransport transport;
    ImageLoader::setFetchingEnabled(true);
    const struct {
        std::size_t bytes;
        bool shows;
    } cases[] = {{ImageLoader::kMaximumPictureBytes, true}, {ImageLoader::kMaximumPictureBytes + 1, false}};
    for (const auto& c : cases) {
        const std::string url = "http://cdn.test/" + std::to_string(c.bytes) + ".png";
        auto view = make<ImageView>(Rect(0, 0, 70, 70));
        ImageLoader::setImage(*view, url, "hud_error");
        ASSERT_EQ(transport->last().request.maximumBodySize, ImageLoader::kMaximumPictureBytes);
        ASSERT_EQ(transport->last().request.redirects, Redirects::FollowWithinHttps);
        transport->respondLast(200, "image/png", std::string(c.bytes, 'p'));
        drain();
        EXPECT_EQ(ImageLoader::record(*view)->loaded, c.shows) << c.bytes;
        EXPECT_EQ(view->image->name(), c.shows ? url : "hud_error") << c.bytes;
        EXPECT_EQ(ImageLoader::imageData(url).has_value(), c.shows) << c.bytes;
    }
    EXPECT_EQ(ImageLoader::cachedBytes(), ImageLoader::kMaximumPictureBytes);
}

// Views that ask for an address while it is being fetched share the fetch and
// all get the picture, but for a view that has moved on to another address.
// A failed fetch is not left out: the next ask fetches again.
TEST_F(ImageLoaderTest, AnAddressIsFetchedOnceWhileItsFetchIsOut) {
    testing::ScopedScriptedTransport transport;
    ImageLoader::setFetchingEnabled(true);
    const std::string url = "http://cdn.test/banner.png";
    auto first = make<ImageView>(Rect(0, 0, 70, 70));
    auto second = make<ImageView>(Rect(0, 0, 30, 30));
    auto button = make<Button>(Rect(0, 0, 56, 56));
    auto movedOn = make<ImageView>(Rect(0, 0, 70, 70));
    ImageLoader::setImage(*first, url, "hud_error");
    ImageLoader::setImage(*first, url, "hud_error");  // a cell filled again
    ImageLoader::setImage(*second, url, "hud_error");
    ImageLoader::setBackgroundImage(*button, url, "hud_success");
    ImageLoader::setImage(*movedOn, url, "hud_error");
    ImageLoader::setImage(*movedOn, "http://cdn.test/other.png", "hud_error");
    ASSERT_EQ(transport->count(), 2u);
    EXPECT_EQ(transport->request(0).address, url);

    transport->respond(0, 200, "image/png", "\x89PNG-bytes");
    drain();
    for (const auto& view : {std::static_pointer_cast<View>(first), std::static_pointer_cast<View>(second),
                             std::static_pointer_cast<View>(button)}) {
        EXPECT_TRUE(ImageLoader::record(*view)->loaded) << view->frame().width();
    }
    EXPECT_EQ(first->image->name(), url);
    EXPECT_EQ(second->image->name(), url);
    ASSERT_NE(button->backgroundImageForState(ControlState::Normal), nullptr);
    EXPECT_EQ(button->backgroundImageForState(ControlState::Normal)->name(), url);
    EXPECT_EQ(movedOn->image->name(), "hud_error");

    const std::string failing = "http://cdn.test/failing.png";
    ImageLoader::setImage(*first, failing, "hud_error");
    ImageLoader::setImage(*second, failing, "hud_error");
    ASSERT_EQ(transport->count(), 3u);
    transport->failLast(Error::net(Error::NetworkConnectionLost, "lost"));
    drain();
    EXPECT_EQ(first->image->name(), "hud_error");
    EXPECT_EQ(second->image->name(), "hud_error");
    ImageLoader::setImage(*first, failing, "hud_error");
    EXPECT_EQ(transport->count(), 4u);
}

}  // namespace
}  // namespace image_loader_test
}  // namespace kit
