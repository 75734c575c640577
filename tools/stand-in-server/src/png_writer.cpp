/*
 * Encodes a canvas as a PNG in memory. The rows are copied out with a filter byte before each,
 * deflated as a single zlib stream, and framed as chunks behind the file signature.
 * appendBigEndian supplies the byte order PNG uses and appendChunk the framing, which leaves
 * encode to choose contents and order: IHDR has to come first and IEND last.
 */
#include "png_writer.h"

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace standin {

namespace {

// Each cast keeps the low eight bits of the shifted value, so 258 is written as the bytes 0, 0, 1,
// 2.
void appendBigEndian(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value >> 24);
    out += static_cast<char>(value >> 16);
    out += static_cast<char>(value >> 8);
    out += static_cast<char>(value);
}

// Length, type, data and the CRC of type and data.
void appendChunk(std::string& out, const char (&type)[5], const std::string& data) {
    // The length counts the data alone, without the four type bytes, so IEND carries 0.
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    const auto* bytes = reinterpret_cast<const Bytef*>(typed.data());
    appendBigEndian(
        out, static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), bytes, static_cast<uInt>(typed.size()))));
}

}  // namespace

std::string PngWriter::encode(const Canvas& canvas) {
    // Four bytes per pixel, plus one filter byte per row below: a canvas 2 wide and 3 high has
    // rows of 8 bytes and 27 bytes in `raw`. The pixel buffer must hold its rows without padding.
    const std::size_t rowBytes = static_cast<std::size_t>(canvas.width()) * 4;
    std::string raw;
    raw.reserve((rowBytes + 1) * static_cast<std::size_t>(canvas.height()));
    for (int row = 0; row < canvas.height(); ++row) {
        raw += '\0';  // filter type: none
        raw.append(reinterpret_cast<const char*>(canvas.rgba().data()) + rowBytes * row, rowBytes);
    }
    // `packedSize` goes into compress2 as the buffer's capacity and comes out as the bytes
    // written, so IDAT is cut to it and not to the size of `packed`.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<Bytef> packed(packedSize);
    if (compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("zlib could not compress a picture");
    }

    std::string header;
    appendBigEndian(header, static_cast<std::uint32_t>(canvas.width()));
    appendBigEndian(header, static_cast<std::uint32_t>(canvas.height()));
    header += '\x08';                // bits per channel
    header += '\x06';                // colour type: RGBA
    header += std::string(3, '\0');  // compression, filter, interlace

    // The signature contains no zero byte, so it can be built from a plain literal; the zero bytes
    // in the header need the counted constructor.
    std::string png = "\x89PNG\r\n\x1a\n";
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", std::string(reinterpret_cast<const char*>(packed.data()), packedSize));
    appendChunk(png, "IEND", std::string());
    return png;
}

}  // namespace standin
