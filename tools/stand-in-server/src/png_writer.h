#pragma once

#include <string>

#include "canvas.h"

namespace standin {

// Writes a canvas as a PNG file's bytes: 8-bit RGBA, no interlacing, every
// row unfiltered, the pixels deflated by zlib.
class PngWriter {
  public:
    static std::string encode(const Canvas& canvas);
};

}  // namespace standin
