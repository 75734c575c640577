/*
 * Checks the helper that sends a borrower's photo to the server and reports to its delegate.
 * Saving a picture tells the delegate of the pick and posts the JPEG; the stored file's name
 * follows once the reply has been handled on the main loop. The tests hold replies back through a
 * scripted transport, which lets them drop the helper or start a second upload while the first is
 * still out. Only the newest upload of a living helper may report a name.
 */
#include "borrow/material_photo_upload.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/bundle.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"

namespace mw {
namespace material_photo_upload_test {
namespace {

// Keeps every call in order, a null picture included, so tests can count picks and names
// separately.
class Listener : public MaterialPhotoUploadDelegate {
  public:
    void photoPicked(const std::shared_ptr<const kit::Image>& image) override { picks.push_back(image); }
    void photoUploaded(const std::string& fileName) override { names.push_back(fileName); }
    std::vector<std::shared_ptr<const kit::Image>> picks;
    std::vector<std::string> names;
};

class MaterialPhotoUploadTest : public kit::testing::TestCase {
  protected:
    MaterialPhotoUploadTest() {
        kit::Application::shared().reset();
        kit::Bundle::main().overrideSetting("serverBaseAddress", "http://server.test");
    }
    ~MaterialPhotoUploadTest() override {
        transport->abandonPending();
        kit::Application::shared().reset();
    }

    // Red and green change from pixel to pixel, so the JPEG bytes depend on the quality. Pixel 0
    // gets 0 and 0, pixel 1 (i = 4) gets 28 and 52, and at i = 36 red wraps: 252 % 251 = 1. Blue
    // and alpha stay 255.
    static std::shared_ptr<const kit::Image> gradient() {
        kit::Bitmap bitmap{32, 32, std::vector<std::uint8_t>(32 * 32 * 4, 255)};
        for (std::size_t i = 0; i < bitmap.rgba.size(); i += 4) {
            bitmap.rgba[i] = static_cast<std::uint8_t>(i * 7 % 251);
            bitmap.rgba[i + 1] = static_cast<std::uint8_t>(i * 13 % 241);
        }
        return kit::Image::withBitmap(bitmap);
    }

    kit::testing::ScopedScriptedTransport transport;
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

// The screens that share the upload differ in the JPEG quality they send.
TEST_F(MaterialPhotoUploadTest, SendsThePictureAtTheScreensQuality) {
    const auto image = gradient();
    std::vector<std::string> sent;
    for (const double quality : {1.0, 0.6}) {
        SCOPED_TRACE(quality);
        auto upload = kit::make<MaterialPhotoUpload>(quality);
        upload->delegate = listener;
        upload->saveImage(image);
        ASSERT_EQ(transport->last().request.url, "http://server.test/app/uploadPhoto");
        // It stores a file: it goes out on a connection of its own, never twice.
        EXPECT_TRUE(transport->last().request.ownConnection);
        const auto file = transport->last().formPart("imgFile");
        ASSERT_TRUE(file.has_value());
        EXPECT_EQ(file->bytes, *image->jpegData(quality));
        sent.push_back(file->bytes);
        transport->respondLast(200, "text/html", R"({"error": -1, "filename": "/upload/x.jpg"})");
        // Asked before drain(), so the main loop has had no turn yet: the reply must already have
        // been read elsewhere.
        EXPECT_TRUE(transport->wasRead(transport->count() - 1))
            << "the answer was not parsed off the main loop";
        drain();
    }
    // Without this difference the byte comparison above could pass even if the helper ignored its
    // quality.
    EXPECT_NE(sent[0], sent[1]);
    EXPECT_EQ(listener->picks.size(), 2u);
    EXPECT_EQ(listener->names, (std::vector<std::string>{"/upload/x.jpg", "/upload/x.jpg"}));
}

TEST_F(MaterialPhotoUploadTest, NoPictureTellsTheScreenAndSendsNothing) {
    auto upload = kit::make<MaterialPhotoUpload>(1.0);
    upload->delegate = listener;
    upload->saveImage(nullptr);
    EXPECT_EQ(transport->count(), 0u);
    ASSERT_EQ(listener->picks.size(), 1u);
    // The pick is reported even when there is no picture, so the screen hears of it although no
    // request follows.
    EXPECT_EQ(listener->picks[0], nullptr);

    // A helper gone before its reply leaves nothing behind.
    upload->saveImage(gradient());
    ASSERT_EQ(transport->count(), 1u);
    // Drops the test's reference while the request is out; the late reply must then reach no
    // listener.
    upload.reset();
    transport->respondLast(200, "text/html", R"({"error": -1, "filename": "/upload/y.jpg"})");
    drain();
    EXPECT_TRUE(listener->names.empty());
}

// A picture saved while the one before is still on its way takes its
// place: the upload overtaken is not cut off (the server may be storing it),
// but names nothing, whenever its answer comes.
TEST_F(MaterialPhotoUploadTest, ANewerPictureOvertakesAnUploadUnderWay) {
    // Both orders of reply are tried, because the older answer may come before or after the newer
    // one.
    for (const bool overtakenAnswersFirst : {true, false}) {
        SCOPED_TRACE(overtakenAnswersFirst);
        // Listener and transport are shared by both rounds: the names are cleared, and request
        // indexes are taken from the running count.
        listener->names.clear();
        auto upload = kit::make<MaterialPhotoUpload>(1.0);
        upload->delegate = listener;
        upload->saveImage(gradient());
        const std::size_t first = transport->count() - 1;
        EXPECT_FALSE(upload->isReady());
        upload->saveImage(gradient());
        const std::size_t second = transport->count() - 1;
        ASSERT_NE(first, second);
        EXPECT_FALSE(transport->wasCancelled(first));
        const auto answerFirst = [&] {
            transport->respond(first, 200, "text/html", R"({"error": -1, "filename": "/upload/first.jpg"})");
            drain();
        };
        if (overtakenAnswersFirst) answerFirst();
        // Still not ready, even if the overtaken upload has been answered: readiness waits for the
        // newest one.
        EXPECT_FALSE(upload->isReady());
        transport->respond(second, 200, "text/html", R"({"error": -1, "filename": "/upload/second.jpg"})");
        drain();
        if (!overtakenAnswersFirst) answerFirst();
        // Exactly one name in either order; a late first answer neither adds its own nor replaces
        // the second.
        EXPECT_EQ(listener->names, (std::vector<std::string>{"/upload/second.jpg"}));
        EXPECT_TRUE(upload->isReady());
    }
}

}  // namespace
}  // namespace material_photo_upload_test
}  // namespace mw
