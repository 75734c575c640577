/*
 * Paints shapes and digits into a row-major RGBA byte buffer. The drawing methods all come down to
 * set(), which drops pixels outside the canvas and blends the rest, so later calls lie on top of
 * earlier ones. The constructor lays the background the same way, over a transparent buffer.
 */
#include "canvas.h"

#include <algorithm>
#include <cstddef>

namespace standin {

namespace {

// Rows of the 3×5 digits, the left cell in the highest of three bits.
constexpr std::uint8_t kDigitRows[10][5] = {
    {07, 05, 05, 05, 07}, {02, 06, 02, 02, 07}, {07, 01, 07, 04, 07}, {07, 01, 07, 01, 07},
    {05, 05, 07, 01, 01}, {07, 04, 07, 01, 07}, {07, 04, 07, 05, 07}, {07, 01, 01, 01, 01},
    {07, 05, 07, 05, 07}, {07, 05, 07, 01, 07},
};

// Adding 0.5 before the cast rounds to the nearest value; with `share` between 0 and 1 the result
// stays within a byte. From 200 to 100 at 0.25 gives 175.
std::uint8_t mix(std::uint8_t from, std::uint8_t to, double share) {
    return static_cast<std::uint8_t>(from + (to - from) * share + 0.5);
}

}  // namespace

Canvas::Canvas(int width, int height, Color background)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    rgba_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    fillRect(0, 0, width_, height_, background);
}

// Does no clipping, unlike set(): x and y must lie within the canvas.
Canvas::Color Canvas::pixel(int x, int y) const {
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x) * 4;
    return {rgba_[at], rgba_[at + 1], rgba_[at + 2], rgba_[at + 3]};
}

void Canvas::set(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x) * 4;
    // Painted over what is there, so a translucent shape tints the picture.
    const double source = color.alpha / 255.0;
    // What is there counts only for the share the new colour leaves. A channel of 180 with alpha
    // 120 over an opaque 240: source 0.47, below 0.53, result 212.
    const double below = rgba_[at + 3] / 255.0 * (1.0 - source);
    const double alpha = source + below;
    // Two fully transparent layers would make the division below one by zero.
    if (alpha <= 0.0) return;
    const std::uint8_t channels[3] = {color.red, color.green, color.blue};
    for (int i = 0; i < 3; ++i) {
        rgba_[at + i] =
            static_cast<std::uint8_t>((channels[i] * source + rgba_[at + i] * below) / alpha + 0.5);
    }
    rgba_[at + 3] = static_cast<std::uint8_t>(alpha * 255.0 + 0.5);
}

void Canvas::fillRect(int x, int y, int width, int height, Color color) {
    for (int row = std::max(y, 0); row < std::min(y + height, height_); ++row) {
        for (int column = std::max(x, 0); column < std::min(x + width, width_); ++column) {
            set(column, row, color);
        }
    }
}

void Canvas::verticalGradient(Color top, Color bottom) {
    for (int row = 0; row < height_; ++row) {
        // Dividing by height - 1 gives the last row exactly the bottom colour; a single row takes
        // the top one.
        const double share = height_ > 1 ? static_cast<double>(row) / (height_ - 1) : 0.0;
        fillRect(0, row, width_, 1,
                 {mix(top.red, bottom.red, share), mix(top.green, bottom.green, share),
                  mix(top.blue, bottom.blue, share), mix(top.alpha, bottom.alpha, share)});
    }
}

void Canvas::fillDisc(int centreX, int centreY, int radius, Color color) {
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            // With radius 6 the offset (4, 4) is inside, 32 against 36, and (5, 4) is outside, 41.
            if (dx * dx + dy * dy <= radius * radius) set(centreX + dx, centreY + dy, color);
        }
    }
}

void Canvas::drawDigits(std::string_view digits, int x, int y, int scale, Color color) {
    for (const char digit : digits) {
        if (digit >= '0' && digit <= '9') {
            const auto& rows = kDigitRows[digit - '0'];
            for (int row = 0; row < 5; ++row) {
                for (int column = 0; column < 3; ++column) {
                    // Column 0 tests the highest bit: row 06 is binary 110, so the left and middle
                    // cells are filled.
                    if ((rows[row] >> (2 - column)) & 1) {
                        fillRect(x + column * scale, y + row * scale, scale, scale, color);
                    }
                }
            }
        }
        x += 4 * scale;
    }
}

int Canvas::digitsWidth(std::string_view digits, int scale) {
    // Three cells and a gap for each digit, less the gap after the last: four digits at scale 5
    // take 80 - 5 = 75.
    return digits.empty() ? 0 : static_cast<int>(digits.size()) * 4 * scale - scale;
}

}  // namespace standin
