#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// Decoded pixels: rows top to bottom, four bytes a pixel (red, green, blue,
// alpha, straight, not premultiplied).
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool isValid() const {
        return width > 0 && height > 0 &&
               rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    }
};

// By the first bytes of the data.
bool looksLikePng(std::string_view data);
bool looksLikeJpeg(std::string_view data);

// The most pixels a decoded picture may have (128 MiB of RGBA), far beyond
// what a screen shows. A picture's header may declare any size; one declaring
// more is refused before its pixels are given memory.
constexpr std::uint64_t kMaxPicturePixels = 32ull * 1024 * 1024;

// nullopt for data the decoder cannot read or a picture over the limit; never
// throws on bad data, and a grey or palette picture comes back as RGBA all
// the same.
std::optional<Bitmap> decodePng(std::string_view data);
std::optional<Bitmap> decodeJpeg(std::string_view data);

// Baseline JPEG at `quality` (0 worst … 1 best, clamped); alpha is dropped.
// nullopt for a bitmap that is not valid.
std::optional<std::string> encodeJpeg(const Bitmap& bitmap, double quality);

}  // namespace kit
