#include "kit/ui/image.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kit/foundation/bundle.h"
#include "kit/testing/environment.h"
#include "kit/ui/image_codec.h"

namespace kit {
namespace image_test {
namespace {

template <std::size_t N>
std::string bytes(const char (&literal)[N]) {
    return std::string(literal, N - 1);
}

// 2 x 2, 8-bit RGBA: red, green / blue, a transparent pixel.
const std::string kRgbaPng = bytes(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02\x08\x06"
    "\x00\x00\x00\x72\xb6\x0d\x24\x00\x00\x00\x15\x49\x44\x41\x54\x78\xda\x63\xf8\xcf\xc0\xf0\x1f\x0c\x81\xf4"
    "\x7f\x2e\x11\x39\x06\x00\x40\x72\x06\x37\x2e\xc4\x5a\xd2\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60"
    "\x82");
// 3 x 1, 8-bit grey: 0, 128, 255.
const std::string kGreyPng = bytes(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x03\x00\x00\x00\x01\x08\x00"
    "\x00\x00\x00\x3e\x8b\x4b\x68\x00\x00\x00\x0c\x49\x44\x41\x54\x78\xda\x63\x60\x68\xf8\x0f\x00\x02\x03\x01"
    "\x80\x1a\x9c\x26\x3b\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82");

// A smooth picture (JPEG's best case): red across, green down, blue fixed.
Bitmap gradient(int width, int height) {
    Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bitmap.rgba.push_back(static_cast<std::uint8_t>(x * 255 / (width - 1)));
            bitmap.rgba.push_back(static_cast<std::uint8_t>(y * 255 / (height - 1)));
            bitmap.rgba.push_back(96);
            bitmap.rgba.push_back(255);
        }
    }
    return bitmap;
}

// Four flat quadrants of `half` x `half` pixels: red, green / blue, white.
std::shared_ptr<const Image> quadrants(int half) {
    const Image::Pixel colours[4] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    Bitmap bitmap;
    bitmap.width = bitmap.height = half * 2;
    for (int y = 0; y < half * 2; ++y) {
        for (int x = 0; x < half * 2; ++x) {
            const auto& c = colours[(y / half) * 2 + x / half];
            bitmap.rgba.insert(bitmap.rgba.end(), {c.red, c.green, c.blue, c.alpha});
        }
    }
    return Image::withBitmap(std::move(bitmap), 1, "quadrants");
}

int largestDifference(const Image& a, const Image& b) {
    int largest = 0;
    for (int y = 0; y < a.pixelHeight(); ++y) {
        for (int x = 0; x < a.pixelWidth(); ++x) {
            const auto p = a.pixelAt(x, y);
            const auto q = b.pixelAt(x, y);
            largest = std::max({largest, std::abs(p.red - q.red), std::abs(p.green - q.green),
                                std::abs(p.blue - q.blue), std::abs(p.alpha - q.alpha)});
        }
    }
    return largest;
}

TEST(ImagePixelsTest, JpegRoundTripKeepsSizeAndPixelsWithinTheCodecsLoss) {
    const auto original = Image::withBitmap(gradient(48, 32), 2);
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(original->size(), (Size{24, 16}));

    const auto data = original->jpegData(0.9);
    ASSERT_TRUE(data);
    const auto decoded = Image::withData(*data);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->pixelWidth(), 48);
    EXPECT_EQ(decoded->pixelHeight(), 32);
    EXPECT_EQ(decoded->size(), (Size{48, 32}));
    EXPECT_LE(largestDifference(*original, *decoded), 12);
    // Opposite corners stay apart: rows and channels are not mixed up.
    EXPECT_LT(decoded->pixelAt(0, 0).red, 20);
    EXPECT_GT(decoded->pixelAt(47, 0).red, 235);
    EXPECT_GT(decoded->pixelAt(0, 31).green, 235);

    // The same bytes read at a scale of 2 are half as large in points.
    EXPECT_EQ(Image::withData(*data, 2)->size(), (Size{24, 16}));
}

TEST(ImagePixelsTest, JpegQualityChangesTheEncoding) {
    // Noise-like content, where quality decides how much is kept.
    Bitmap busy = gradient(64, 64);
    for (std::size_t i = 0; i < busy.rgba.size(); i += 4)
        busy.rgba[i + 2] = static_cast<std::uint8_t>((i * 37) % 251);
    const auto image = Image::withBitmap(std::move(busy));
    const auto low = image->jpegData(0.1);
    const auto half = image->jpegData(0.5);
    const auto best = image->jpegData(1.0);
    ASSERT_TRUE(low && half && best);
    EXPECT_LT(low->size(), half->size());
    EXPECT_LT(half->size(), best->size());
    EXPECT_LT(largestDifference(*image, *Image::withData(*best)),
              largestDifference(*image, *Image::withData(*low)));
}

TEST(ImagePixelsTest, DecodesPngWithAlphaAndGrey) {
    const auto rgba = Image::withData(kRgbaPng);
    ASSERT_NE(rgba, nullptr);
    EXPECT_TRUE(rgba->hasPixels());
    EXPECT_EQ(rgba->size(), (Size{2, 2}));
    EXPECT_EQ(rgba->pixelAt(0, 0), (Image::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(rgba->pixelAt(1, 0), (Image::Pixel{0, 255, 0, 255}));
    EXPECT_EQ(rgba->pixelAt(0, 1), (Image::Pixel{0, 0, 255, 255}));
    EXPECT_EQ(rgba->pixelAt(1, 1).alpha, 0);
    // Outside the picture: transparent black.
    EXPECT_EQ(rgba->pixelAt(2, 0), Image::Pixel{});

    const auto grey = Image::withData(kGreyPng);
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->pixelWidth(), 3);
    EXPECT_EQ(grey->pixelAt(1, 0), (Image::Pixel{128, 128, 128, 255}));
    EXPECT_EQ(grey->pixelAt(2, 0), (Image::Pixel{255, 255, 255, 255}));
}

TEST(ImagePixelsTest, DataThatIsNoPictureGivesNoImage) {
    const std::string jpeg = *Image::withBitmap(gradient(16, 16))->jpegData(0.8);
    std::string badCrc = kRgbaPng;
    badCrc[30] = static_cast<char>(badCrc[30] ^ 0x55);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"text", "not a picture at all"},
        {"PNG signature only", kRgbaPng.substr(0, 8)},
        {"PNG cut inside its data", kRgbaPng.substr(0, 45)},
        {"PNG header with a wrong checksum", badCrc},
        {"JPEG start of image only", jpeg.substr(0, 3)},
        {"JPEG cut inside its header", jpeg.substr(0, 40)},
        {"JPEG marker then noise", "\xFF\xD8\xFF" + std::string(200, '\x11')},
    };
    for (const auto& [what, data] : cases) {
        EXPECT_EQ(Image::withData(data), nullptr) << what;
    }
    EXPECT_EQ(Image::withContentsOfFile("/no/such/file.jpg"), nullptr);
    // A bitmap whose buffer does not match its size, or a scale that is not positive.
    Bitmap short_ = gradient(4, 4);
    short_.rgba.pop_back();
    EXPECT_EQ(Image::withBitmap(short_), nullptr);
    EXPECT_EQ(Image::withBitmap(gradient(4, 4), 0), nullptr);
}

// The CRC-32 that ends a PNG chunk.
std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBigEndian(std::string& bytes, std::size_t at, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * (width - 1 - i))) & 0xFF);
}

// The 2 x 2 PNG with a header that declares another size (and a right checksum).
std::string pngDeclaring(std::uint32_t width, std::uint32_t height) {
    std::string png = kRgbaPng;
    putBigEndian(png, 16, width, 4);
    putBigEndian(png, 20, height, 4);
    putBigEndian(png, 29, crc32(std::string_view(png).substr(12, 17)), 4);
    return png;
}

// A 16 x 16 JPEG whose frame header declares another size.
std::string jpegDeclaring(std::uint16_t width, std::uint16_t height) {
    std::string jpeg = *encodeJpeg(gradient(16, 16), 0.8);
    // Start of frame: marker, length, precision, then height and width.
    const std::size_t frame = jpeg.find(std::string("\xFF\xC0", 2));
    if (frame == std::string::npos) return {};
    putBigEndian(jpeg, frame + 5, height, 2);
    putBigEndian(jpeg, frame + 7, width, 2);
    return jpeg;
}

// The most memory the process has held at once, in kilobytes.
long peakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(ImagePixelsTest, APictureDeclaringTooManyPixelsFailsBeforeItsPixelsAreGivenMemory) {
    struct Case {
        const char* what;
        std::string data;
        bool decodes;
    };
    const Case cases[] = {
        {"a small PNG", kRgbaPng, true},
        {"a small JPEG", jpegDeclaring(16, 16), true},
        {"PNG of a huge width", pngDeclaring(1000000, 64), false},
        {"PNG of a huge height", pngDeclaring(64, 1000000), false},
        // libpng's user limit per side; width x height x 4 wraps libpng's 32-bit size.
        {"PNG whose byte count overflows 32 bits", pngDeclaring(1000000, 1000000), false},
        {"PNG of 16000 x 16000", pngDeclaring(16000, 16000), false},
        {"JPEG of a huge width", jpegDeclaring(65500, 1000), false},
        {"JPEG of a huge height", jpegDeclaring(1000, 65500), false},
        {"JPEG of 65500 x 65500", jpegDeclaring(65500, 65500), false},
    };
    const long before = peakResidentKilobytes();
    for (const auto& c : cases) {
        ASSERT_FALSE(c.data.empty()) << c.what;
        EXPECT_EQ(Image::withData(c.data) != nullptr, c.decodes) << c.what;
    }
    // The smallest refused picture would have taken 256 MB.
    EXPECT_LT(peakResidentKilobytes() - before, 64 * 1024);
}

TEST(ImagePixelsTest, ScalingAveragesTheAreaEachNewPixelCovers) {
    const auto image = quadrants(4);

    const auto half = image->scaledToSize({4, 4});
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->pixelWidth(), 4);
    EXPECT_EQ(half->name(), "quadrants");
    EXPECT_EQ(half->pixelAt(0, 0), (Image::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(half->pixelAt(3, 0), (Image::Pixel{0, 255, 0, 255}));
    EXPECT_EQ(half->pixelAt(0, 3), (Image::Pixel{0, 0, 255, 255}));
    EXPECT_EQ(half->pixelAt(3, 3), (Image::Pixel{255, 255, 255, 255}));

    // One pixel covers all four colours; 3 x 3 has a middle column and row
    // that straddle the quadrants.
    EXPECT_EQ(image->scaledToSize({1, 1})->pixelAt(0, 0), (Image::Pixel{128, 128, 128, 255}));
    const auto odd = image->scaledToSize({3, 3});
    EXPECT_EQ(odd->pixelAt(0, 0), (Image::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(odd->pixelAt(1, 0), (Image::Pixel{128, 128, 0, 255}));

    // Growing repeats pixels; the size is in points at one pixel each.
    const auto grown = Image::withBitmap(quadrants(1)->bitmap(), 2)->scaledToSize({6, 4});
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown->scale(), 1);
    EXPECT_EQ(grown->size(), (Size{6, 4}));
    EXPECT_EQ(grown->pixelAt(2, 1), (Image::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(grown->pixelAt(3, 2), (Image::Pixel{255, 255, 255, 255}));

    EXPECT_EQ(image->scaledToSize({0, 10}), nullptr);
    EXPECT_EQ(image->scaledToSize({0.4, 0.4}), nullptr);
}

TEST(ImagePixelsTest, CroppingCutsToThePicture) {
    const auto image = quadrants(4);
    const auto corner = image->cropped(Rect(3, 3, 3, 2));
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->size(), (Size{3, 2}));
    EXPECT_EQ(corner->pixelAt(0, 0), (Image::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(corner->pixelAt(1, 0), (Image::Pixel{0, 255, 0, 255}));
    EXPECT_EQ(corner->pixelAt(0, 1), (Image::Pixel{0, 0, 255, 255}));
    EXPECT_EQ(corner->pixelAt(2, 1), (Image::Pixel{255, 255, 255, 255}));

    // Partly outside: only the part inside; wholly outside: nothing.
    EXPECT_EQ(image->cropped(Rect(6, -5, 10, 10))->size(), (Size{2, 5}));
    EXPECT_EQ(image->cropped(Rect(8, 0, 4, 4)), nullptr);
}

// A flat picture of `width` × `height` pixels as PNG bytes.
std::string flatPng(int width, int height, Image::Pixel colour) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < width * height; ++i)
        rgba.insert(rgba.end(), {colour.red, colour.green, colour.blue, colour.alpha});
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr));
    std::string out(size, '\0');
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr));
    out.resize(size);
    return out;
}

constexpr Image::Pixel kRed{255, 0, 0, 255};
constexpr Image::Pixel kBlue{0, 0, 255, 255};

// A bundle of its own for each test (the manifest is read again only when the
// bundle's folder changes): a manifest and the picture files a test writes.
class ResourceImageTest : public testing::TestCase {
  protected:
    ResourceImageTest() : saved_(Bundle::main().resourcePath()) {
        static int made = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("image_test-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        std::filesystem::create_directories(root_ / "images");
        std::ofstream(root_ / "images.json")
            << R"({"hud_error": [37, 37], "plain": [4, 3], "twice": [2, 1],)"
            << R"( "Folder.bundle/icon": [2, 2], "wrongSize": [5, 5], "late": [1, 1], "broken": [1, 1]})";
        Bundle::main().setResourcePath(root_);
    }
    ~ResourceImageTest() override {
        Bundle::main().setResourcePath(saved_);
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    void writePicture(const std::string& file, const std::string& bytes) {
        const auto path = root_ / "images" / file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

  private:
    std::filesystem::path saved_;
    std::filesystem::path root_;
};

TEST_F(ResourceImageTest, ResourceImagesHaveASizeAndNoPixels) {
    const auto named = Image::named("hud_error");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->size(), (Size{37, 37}));
    EXPECT_FALSE(named->hasPixels());
    EXPECT_EQ(named->scale(), 1);
    EXPECT_EQ(named->pixelAt(0, 0), Image::Pixel{});
    EXPECT_FALSE(named->jpegData(1.0));

    const auto scaled = named->scaledToSize({20, 10});
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->name(), "hud_error");
    EXPECT_EQ(scaled->size(), (Size{20, 10}));
    EXPECT_FALSE(scaled->hasPixels());
    EXPECT_EQ(named->cropped(Rect(30, 0, 20, 20))->size(), (Size{7, 20}));
    EXPECT_TRUE(named->isResource());
    EXPECT_FALSE(named->resourceFile());
}

TEST_F(ResourceImageTest, AResourceWithItsFileHasThePixelsAtTheManifestsSize) {
    writePicture("plain.png", flatPng(4, 3, kRed));
    writePicture("twice.png", flatPng(2, 1, kRed));
    writePicture("twice@2x.png", flatPng(4, 2, kBlue));
    writePicture("Folder.bundle/icon@2x.png", flatPng(4, 4, kBlue));

    struct Case {
        const char* name;
        Size size;
        double scale;
        int pixelWidth;
        int pixelHeight;
        Image::Pixel colour;
        const char* file;
    };
    for (const Case& c : {Case{"plain", {4, 3}, 1, 4, 3, kRed, "plain.png"},
                          // The sharper file wins where both are there.
                          Case{"twice.png", {2, 1}, 2, 4, 2, kBlue, "twice@2x.png"},
                          Case{"Folder.bundle/icon", {2, 2}, 2, 4, 4, kBlue, "Folder.bundle/icon@2x.png"}}) {
        SCOPED_TRACE(c.name);
        const auto image = Image::named(c.name);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->size(), c.size);
        EXPECT_TRUE(image->hasPixels());
        EXPECT_EQ(image->scale(), c.scale);
        EXPECT_EQ(image->pixelWidth(), c.pixelWidth);
        EXPECT_EQ(image->pixelHeight(), c.pixelHeight);
        EXPECT_EQ(image->pixelAt(c.pixelWidth - 1, c.pixelHeight - 1), c.colour);
        ASSERT_TRUE(image->resourceFile());
        EXPECT_EQ(image->resourceFile()->filename(), std::filesystem::path(c.file).filename());
        // Shown elsewhere by its name, with the file's own bytes.
        EXPECT_TRUE(image->pictureKey().empty());
        ASSERT_TRUE(image->fileData());
        EXPECT_TRUE(image->fileData()->starts_with("\x89PNG"));
        // Still the one object for the name.
        EXPECT_EQ(Image::named(c.name), image);
    }
}

TEST_F(ResourceImageTest, AFileThatDisagreesWithTheManifestKeepsTheManifestsSize) {
    writePicture("wrongSize.png", flatPng(3, 3, kRed));
    writePicture("broken.png", "\x89PNG not really");
    const auto wrong = Image::named("wrongSize");
    ASSERT_NE(wrong, nullptr);
    EXPECT_EQ(wrong->size(), (Size{5, 5}));
    EXPECT_TRUE(wrong->hasPixels());
    EXPECT_EQ(wrong->pixelWidth(), 3);
    EXPECT_EQ(wrong->scale(), 1);

    // A file that is no picture leaves the resource as it is without one.
    const auto broken = Image::named("broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->size(), (Size{1, 1}));
    EXPECT_FALSE(broken->hasPixels());
    EXPECT_EQ(broken->scale(), 1);
}

TEST_F(ResourceImageTest, TheFileIsReadOnTheFirstUseOfThePixelsNotWhenTheImageIsNamed) {
    const auto late = Image::named("late");
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->size(), (Size{1, 1}));
    // Only there after the name was looked up: read when the pixels are asked for.
    writePicture("late.png", flatPng(1, 1, kBlue));
    EXPECT_TRUE(late->hasPixels());
    EXPECT_EQ(late->pixelAt(0, 0), kBlue);
}

TEST(ImagePictures, APictureWithPixelsIsFoundByItsKeyWhileItLives) {
    Bitmap bitmap;
    bitmap.width = 3;
    bitmap.height = 3;
    bitmap.rgba.assign(3 * 3 * 4, 128);
    const std::string jpeg = *encodeJpeg(bitmap, 0.9);
    auto decoded = Image::withData(jpeg, 1, "captcha");
    auto drawn = Image::withBitmap(bitmap);
    ASSERT_TRUE(decoded && drawn);
    EXPECT_NE(decoded->pictureKey(), drawn->pictureKey());
    EXPECT_EQ(Image::findPicture(decoded->pictureKey()), decoded);
    // The bytes it came from, or JPEG for one drawn in code.
    EXPECT_EQ(decoded->fileData(), jpeg);
    ASSERT_TRUE(drawn->fileData());
    EXPECT_TRUE(looksLikeJpeg(*drawn->fileData()));

    const std::string key = drawn->pictureKey();
    drawn.reset();
    EXPECT_EQ(Image::findPicture(key), nullptr);
    // A resource has no pixels, no key and no file.
    const auto sized = Image::withSize({10, 10}, "icon");
    EXPECT_TRUE(sized->pictureKey().empty());
    EXPECT_FALSE(sized->fileData());
}

// Whoever reaches the front end asks for a picture by its key alone, so the
// key of the next picture must not follow from the last one's.
TEST(ImagePictures, AKeyIsAnUnguessableTokenNotACount) {
    Bitmap bitmap;
    bitmap.width = 1;
    bitmap.height = 1;
    bitmap.rgba.assign(4, 200);
    std::vector<std::shared_ptr<const Image>> held;
    for (int i = 0; i < 64; ++i) held.push_back(Image::withBitmap(bitmap));
    std::set<std::string> tokens;
    for (const auto& image : held) {
        ASSERT_TRUE(image);
        const std::string& key = image->pictureKey();
        ASSERT_TRUE(key.starts_with("picture:")) << key;
        const std::string token = key.substr(8);
        EXPECT_EQ(token.size(), 32u) << key;
        EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << key;
        tokens.insert(token);
        EXPECT_EQ(Image::findPicture(key), image);
    }
    EXPECT_EQ(tokens.size(), held.size());
    // Made one after the other, two keys differ from their first half on,
    // not in their last digits as counts do.
    EXPECT_NE(held[0]->pictureKey().substr(0, 24), held[1]->pictureKey().substr(0, 24));
}

}  // namespace
}  // namespace image_test
}  // namespace kit
