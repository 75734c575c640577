#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace standin {

// An RGBA picture to draw the demo images on: flat fills, gradients, discs
// and digits, which is all the demo needs and needs no font.
class Canvas {
  public:
    struct Color {
        std::uint8_t red = 0;
        std::uint8_t green = 0;
        std::uint8_t blue = 0;
        std::uint8_t alpha = 255;
    };

    Canvas(int width, int height, Color background);

    int width() const { return width_; }
    int height() const { return height_; }
    // Rows top to bottom, four bytes a pixel.
    const std::vector<std::uint8_t>& rgba() const { return rgba_; }
    Color pixel(int x, int y) const;

    // Everything clips to the canvas and is painted over what is there.
    void fillRect(int x, int y, int width, int height, Color color);
    void verticalGradient(Color top, Color bottom);
    void fillDisc(int centreX, int centreY, int radius, Color color);
    // Digits 0-9 in a 3×5 block font, each cell `scale` pixels wide, one
    // empty cell between digits. Other characters leave a gap.
    void drawDigits(std::string_view digits, int x, int y, int scale, Color color);
    // The width drawDigits takes.
    static int digitsWidth(std::string_view digits, int scale);

  private:
    void set(int x, int y, Color color);

    int width_;
    int height_;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace standin
