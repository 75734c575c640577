/*
 * Paints small pictures on in-memory canvases and encodes each one as PNG bytes, keyed by file
 * name. Each kind of picture has its own drawing function. drawnPictures() runs them all on its
 * first call and keeps the result in a static map. A DemoImages copies that map when it is
 * constructed, so find() and names() read the object's own copy and never draw.
 */
#include "demo_images.h"

#include <map>
#include <string>

#include "canvas.h"
#include "png_writer.h"

namespace standin {

namespace {

using Color = Canvas::Color;

constexpr Color kWhite{255, 255, 255, 255};

// Banners are drawn at twice the carousel's 160-point height.
std::string banner(int number, Color top, Color bottom) {
    Canvas canvas(640, 320, top);
    canvas.verticalGradient(top, bottom);
    canvas.fillDisc(520, 80, 150, {255, 255, 255, 40});
    canvas.fillDisc(90, 300, 110, {255, 255, 255, 30});
    const std::string digits = std::to_string(number);
    // Half the canvas width less half the digits' width centres the number, whatever its count of
    // digits.
    canvas.drawDigits(digits, 320 - Canvas::digitsWidth(digits, 24) / 2, 100, 24, kWhite);
    return PngWriter::encode(canvas);
}

std::string bidPicture(int number, Color color) {
    Canvas canvas(140, 140, {0, 0, 0, 0});
    // Centre 70 and radius 69 leave a one-pixel margin inside the 140-pixel square; the corners
    // stay transparent.
    canvas.fillDisc(70, 70, 69, color);
    const std::string digits = std::to_string(number);
    canvas.drawDigits(digits, 70 - Canvas::digitsWidth(digits, 10) / 2, 45, 10, kWhite);
    return PngWriter::encode(canvas);
}

std::string avatar() {
    Canvas canvas(128, 128, {224, 230, 238, 255});
    const Color figure{150, 162, 180, 255};
    canvas.fillDisc(64, 48, 26, figure);
    // The centre lies below the 128-pixel canvas, so only the top of this disc, from y 84 down,
    // falls inside the picture.
    canvas.fillDisc(64, 136, 52, figure);
    return PngWriter::encode(canvas);
}

std::string creditBadge() {
    Canvas canvas(60, 30, {0, 0, 0, 0});
    const Color gold{232, 176, 45, 255};
    canvas.fillRect(8, 0, 44, 30, gold);
    // The end discs reach from x -7 to 67, past the 60-pixel canvas, so their outer edges are cut
    // off.
    canvas.fillDisc(8, 15, 15, gold);
    canvas.fillDisc(52, 15, 15, gold);
    canvas.drawDigits("1", 26, 5, 4, kWhite);
    return PngWriter::encode(canvas);
}

std::string launchAdvert() {
    Canvas canvas(640, 960, kWhite);
    canvas.verticalGradient({215, 0, 41, 255}, {255, 140, 90, 255});
    canvas.fillDisc(320, 420, 200, {255, 255, 255, 50});
    canvas.drawDigits("888", 320 - Canvas::digitsWidth("888", 20) / 2, 370, 20, kWhite);
    return PngWriter::encode(canvas);
}

// Drawn once per process: every server draws the same pictures, and a suite
// starts a server for each of its tests.
const std::map<std::string, std::string>& drawnPictures() {
    // A function-local static is initialised once even when several threads arrive together; the
    // others wait until the lambda has returned.
    static const std::map<std::string, std::string> drawn = [] {
        std::map<std::string, std::string> pictures;
        const Color bannerColors[][2] = {{{215, 0, 41, 255}, {255, 110, 80, 255}},
                                         {{58, 164, 249, 255}, {24, 96, 190, 255}},
                                         {{24, 177, 95, 255}, {12, 120, 70, 255}},
                                         {{245, 166, 35, 255}, {227, 79, 79, 255}},
                                         {{120, 90, 200, 255}, {60, 40, 140, 255}}};
        // The bound must match the rows of bannerColors; row 0 becomes banner1.png with the digit
        // 1.
        for (int i = 0; i < 5; ++i) {
            pictures["banner" + std::to_string(i + 1) + ".png"] =
                banner(i + 1, bannerColors[i][0], bannerColors[i][1]);
        }
        const Color bidColors[] = {{227, 79, 79, 255},  {58, 164, 249, 255}, {24, 177, 95, 255},
                                   {245, 166, 35, 255}, {120, 90, 200, 255}, {67, 110, 238, 255}};
        // The bound must match the length of bidColors, as with the banners.
        for (int i = 0; i < 6; ++i)
            pictures["bid" + std::to_string(i + 1) + ".png"] = bidPicture(i + 1, bidColors[i]);
        pictures["avatar.png"] = avatar();
        pictures["credit_level.png"] = creditBadge();
        pictures["launch_ad.png"] = launchAdvert();
        return pictures;
    }();
    return drawn;
}

}  // namespace

DemoImages::DemoImages() : pictures_(drawnPictures()) {}

// The pointer leads into pictures_, so it is good only while this object lives.
const std::string* DemoImages::find(const std::string& name) const {
    const auto found = pictures_.find(name);
    return found == pictures_.end() ? nullptr : &found->second;
}

// Names come in the map's sorted order, so avatar.png is first.
std::vector<std::string> DemoImages::names() const {
    std::vector<std::string> result;
    for (const auto& [name, bytes] : pictures_) result.push_back(name);
    return result;
}

}  // namespace standin
