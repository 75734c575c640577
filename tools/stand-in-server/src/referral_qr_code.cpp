/*
 * Draws a picture that looks like a QR code from a link and serves it as a PNG under the user's
 * id. The link's bytes are folded into one number, which seeds a generator that turns each module
 * dark or light; the three finder squares are painted last. The picture is made once, when the
 * route is installed, so later changes to the profile do not show in it.
 */
#include "referral_qr_code.h"

#include <cstdint>

#include "canvas.h"
#include "png_writer.h"

namespace standin {

namespace {

constexpr Canvas::Color kDark{20, 20, 20, 255};
constexpr Canvas::Color kLight{255, 255, 255, 255};
constexpr int kFinder = 7;

// A finder square: a dark ring, a light ring, a dark centre of three.
void finder(Canvas& canvas, int moduleX, int moduleY) {
    // The squares are painted over each other from largest to smallest, 56, 40 and 24 pixels a
    // side, so their order matters.
    const int unit = ReferralQrCode::kModulePixels;
    const int x = (ReferralQrCode::kQuietModules + moduleX) * unit;
    const int y = (ReferralQrCode::kQuietModules + moduleY) * unit;
    canvas.fillRect(x, y, kFinder * unit, kFinder * unit, kDark);
    canvas.fillRect(x + unit, y + unit, 5 * unit, 5 * unit, kLight);
    canvas.fillRect(x + 2 * unit, y + 2 * unit, 3 * unit, 3 * unit, kDark);
}

// Covers each finder plus one light module that separates it from the field. With 25 modules far
// is 17, so columns 0 to 7 and 17 to 24 count as left and right.
bool inFinderArea(int column, int row) {
    const int far = ReferralQrCode::kModules - kFinder - 1;
    const bool left = column <= kFinder;
    const bool top = row <= kFinder;
    return (left && top) || (column >= far && top) || (left && row >= far);
}

}  // namespace

std::string ReferralQrCode::picture(const std::string& link) {
    // 25 modules and a quiet zone of 4 on both sides make 33, at 8 pixels each 264 pixels.
    const int side = (kModules + 2 * kQuietModules) * kModulePixels;
    Canvas canvas(side, side, kLight);
    // The modules come from a simple generator seeded with the link, so each
    // link has its own, stable pattern.
    std::uint32_t state = 2166136261u;
    for (const unsigned char c : link) state = (state ^ c) * 16777619u;
    for (int row = 0; row < kModules; ++row) {
        for (int column = 0; column < kModules; ++column) {
            state = state * 1664525u + 1013904223u;
            // The generator has already stepped, so skipped modules use up a value too. The top
            // four bits range from 0 to 15, and values under 8 leave the module light.
            if (inFinderArea(column, row) || (state >> 28) < 8) continue;
            canvas.fillRect((kQuietModules + column) * kModulePixels, (kQuietModules + row) * kModulePixels,
                            kModulePixels, kModulePixels, kDark);
        }
    }
    finder(canvas, 0, 0);
    finder(canvas, kModules - kFinder, 0);
    finder(canvas, 0, kModules - kFinder);
    return PngWriter::encode(canvas);
}

std::string ReferralQrCode::path(const std::string& userId) {
    return kPathPrefix + userId + ".png";
}

void ReferralQrCode::install(httplib::Server& http, const nlohmann::json& account) {
    const nlohmann::json profile = account.value("profile", nlohmann::json::object());
    const std::string userId = profile.value("id", std::string());
    const std::string name = profile.value("username", account.value("name", std::string()));
    if (userId.empty()) return;
    // The handler keeps its own copy of these bytes, so nothing is drawn per request.
    const std::string png = picture("/reg?recommendName=" + name);
    http.Get(path(userId), [png](const httplib::Request&, httplib::Response& response) {
        response.set_content(png, "image/png");
    });
}

}  // namespace standin
