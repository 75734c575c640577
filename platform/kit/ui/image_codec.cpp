#include "kit/ui/image_codec.h"

// libjpeg's header needs FILE and size_t declared first.
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

namespace kit {

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return:
// it jumps back to the call that set up the decoder or encoder. Only C objects
// live between that call and the jump, so no destructor is skipped.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// Warnings (a truncated file, say) would go to standard error.
void silence(j_common_ptr) {}

void useErrors(jpeg_error_mgr& manager) {
    jpeg_std_error(&manager);
    manager.error_exit = jumpBack;
    manager.output_message = silence;
}

// Whether a picture of this declared size may be given its pixels; the
// product is not formed, so no size can overflow it.
bool withinPixelLimit(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width <= kMaxPicturePixels / height;
}

// Reads the header, then the rows into `out`. Each RGB row is read into the
// front of its RGBA row and spread out from the back, so no second buffer
// is needed (4x never falls below 3x).
bool readJpeg(std::string_view data, Bitmap* out) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = &errors.manager;
    useErrors(errors.manager);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.data()),
                 static_cast<unsigned long>(data.size()));
    // The size is checked before the decoder sets up its buffers, which grow with the width.
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK ||
        !withinPixelLimit(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 3 || !withinPixelLimit(info.output_width, info.output_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    out->width = static_cast<int>(info.output_width);
    out->height = static_cast<int>(info.output_height);
    const std::size_t stride = static_cast<std::size_t>(out->width) * 4;
    out->rgba.assign(stride * static_cast<std::size_t>(out->height), 255);
    while (info.output_scanline < info.output_height) {
        unsigned char* row = out->rgba.data() + stride * info.output_scanline;
        if (jpeg_read_scanlines(&info, &row, 1) != 1) break;
        for (int x = out->width - 1; x >= 0; --x) {
            row[x * 4 + 3] = 255;
            row[x * 4 + 2] = row[x * 3 + 2];
            row[x * 4 + 1] = row[x * 3 + 1];
            row[x * 4] = row[x * 3];
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// `row` holds one RGB row (width * 3 bytes); `buffer` gets libjpeg's output,
// allocated with malloc, for the caller to free.
bool writeJpeg(const Bitmap& bitmap, int quality, unsigned char* row, unsigned char** buffer,
               unsigned long* size) {
    jpeg_compress_struct info;
    JpegErrors errors;
    info.err = &errors.manager;
    useErrors(errors.manager);
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(bitmap.width);
    info.image_height = static_cast<JDIMENSION>(bitmap.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = static_cast<std::size_t>(bitmap.width) * 4;
    while (info.next_scanline < info.image_height) {
        const std::uint8_t* source = bitmap.rgba.data() + stride * info.next_scanline;
        for (int x = 0; x < bitmap.width; ++x) {
            row[x * 3] = source[x * 4];
            row[x * 3 + 1] = source[x * 4 + 1];
            row[x * 3 + 2] = source[x * 4 + 2];
        }
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

bool looksLikePng(std::string_view data) {
    return data.size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(data.data()), 0, 8) == 0;
}

bool looksLikeJpeg(std::string_view data) {
    return data.size() >= 3 && static_cast<unsigned char>(data[0]) == 0xFF &&
           static_cast<unsigned char>(data[1]) == 0xD8 && static_cast<unsigned char>(data[2]) == 0xFF;
}

std::optional<Bitmap> decodePng(std::string_view data) {
    if (!looksLikePng(data)) return std::nullopt;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) return std::nullopt;
    // libpng's own size (PNG_IMAGE_SIZE) is 32-bit and wraps for a large picture.
    if (!withinPixelLimit(image.width, image.height)) {
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    Bitmap bitmap;
    bitmap.width = static_cast<int>(image.width);
    bitmap.height = static_cast<int>(image.height);
    bitmap.rgba.resize(PNG_IMAGE_SIZE(image));
    const bool read = png_image_finish_read(&image, nullptr, bitmap.rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    if (!read || !bitmap.isValid()) return std::nullopt;
    return bitmap;
}

std::optional<Bitmap> decodeJpeg(std::string_view data) {
    if (!looksLikeJpeg(data)) return std::nullopt;
    Bitmap bitmap;
    if (!readJpeg(data, &bitmap) || !bitmap.isValid()) return std::nullopt;
    return bitmap;
}

std::optional<std::string> encodeJpeg(const Bitmap& bitmap, double quality) {
    if (!bitmap.isValid()) return std::nullopt;
    const int percent = static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
    std::vector<unsigned char> row(static_cast<std::size_t>(bitmap.width) * 3);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool written = writeJpeg(bitmap, std::max(percent, 1), row.data(), &buffer, &size);
    std::optional<std::string> out;
    if (written && buffer != nullptr) out = std::string(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return out;
}

}  // namespace kit
