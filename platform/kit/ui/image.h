#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/foundation/object.h"
#include "kit/ui/geometry.h"
#include "kit/ui/image_codec.h"

namespace kit {

// A picture. There are three kinds:
// - Resources: the pictures the screens draw with are named in the manifest
//   resources/images.json (name → [width, height] in points); a name the
//   manifest does not know gives no image, as a missing resource does on the
//   phone platform. Their pixels come from resources/images/<name>@2x.png
//   (scale 2), else <name>.png (scale 1), read on first use of the pixels;
//   without either file a resource has a size and no pixels. The size is
//   always the manifest's, even when a file's pixels disagree with it.
// - Named and sized only: made in code, with no pixels.
// - Decoded: PNG or JPEG bytes (a photo the user picked, one read from a
//   file), or pixels made in code. These have a size in pixels and a scale;
//   their size in points is the pixel size divided by the scale.
class Image : public Object {
    // Only Image's own factories can name it, so only they reach the
    // constructor that trusts them to have checked the bitmap and the scale.
    struct Checked {
        explicit Checked() = default;
    };

  public:
    // One pixel, 0 … 255 a channel, alpha not premultiplied.
    struct Pixel {
        std::uint8_t red = 0;
        std::uint8_t green = 0;
        std::uint8_t blue = 0;
        std::uint8_t alpha = 0;
        friend bool operator==(const Pixel&, const Pixel&) = default;
    };

    Image(std::string name, Size size) : name_(std::move(name)), size_(size) {}
    // A valid bitmap and a positive scale (the factories check).
    Image(Checked, std::string name, Bitmap bitmap, double scale);

    // The named image, or nullptr when the manifest has no such name. A file
    // extension (".png", ".jpg") and a scale suffix ("@2x") are ignored. The
    // same name gives the same object while the resources stay the same.
    static std::shared_ptr<const Image> named(const std::string& name);
    // An image that is not a resource (downloaded, drawn); `name` is what tests
    // and the tree dump show for it (an address, say).
    static std::shared_ptr<const Image> withSize(Size size, std::string name = {});
    // PNG or JPEG bytes decoded; nullptr for anything else (empty, truncated
    // past the header, another format). `scale` is pixels per point.
    static std::shared_ptr<const Image> withData(std::string_view data, double scale = 1,
                                                 std::string name = {});
    // A PNG or JPEG file, named after the file ("harbour.jpg"); nullptr when
    // it cannot be read or decoded.
    static std::shared_ptr<const Image> withContentsOfFile(const std::filesystem::path& path);
    // Pixels made in code; nullptr unless the bitmap is valid and scale > 0.
    static std::shared_ptr<const Image> withBitmap(Bitmap bitmap, double scale = 1, std::string name = {});

    const std::string& name() const { return name_; }
    // In points.
    Size size() const { return size_; }

    bool hasPixels() const { return pixels().isValid(); }
    // Pixels per point: 1 for an image without pixels.
    double scale() const;
    // Zero without pixels.
    int pixelWidth() const { return pixels().width; }
    int pixelHeight() const { return pixels().height; }
    // The pixel at (x, y) from the top left; transparent black outside the
    // picture or without pixels.
    Pixel pixelAt(int x, int y) const;
    const Bitmap& bitmap() const { return pixels(); }

    // ---- Resources.
    // Whether this is a picture of the manifest (Image::named).
    bool isResource() const { return resource_ != nullptr; }
    // The bundle's file for a resource, the @2x one where there is one;
    // nullopt for other images and for a resource without a file.
    std::optional<std::filesystem::path> resourceFile() const;

    // The picture as JPEG at `quality` (0 … 1); nullopt without pixels.
    std::optional<std::string> jpegData(double quality) const;

    // ---- Showing a picture with pixels elsewhere (the browser front end).
    // A key naming this picture while it lives ("picture:" and 32 random
    // hexadecimal digits, unique among the living pictures); empty for an
    // image without pixels.
    const std::string& pictureKey() const { return pictureKey_; }
    // The living picture with that key, or null.
    static std::shared_ptr<const Image> findPicture(const std::string& key);
    // Its bytes as a file: those it was decoded from, else JPEG. nullopt
    // without pixels.
    std::optional<std::string> fileData() const;

    // The picture redrawn at `size` points, one pixel a point (each new pixel
    // the average of the area it covers). An image without pixels gives one of
    // the new size under the same name. nullptr for a size under one pixel.
    std::shared_ptr<const Image> scaledToSize(Size size) const;
    // The part inside `rect`, in pixels from the top left (in points for an
    // image without pixels), cut to the picture; nullptr when nothing is left.
    std::shared_ptr<const Image> cropped(const Rect& rect) const;

  private:
    // Where a resource's pixels come from, and whether they have been read.
    struct ResourcePixels;

    // A resource of the manifest whose files lie in `folder`.
    static std::shared_ptr<const Image> resource(std::string name, Size size, std::filesystem::path folder);
    // The pixels, a resource's read from its file on the first call.
    const Bitmap& pixels() const;
    std::string name_;
    Size size_;
    // A resource's are set once, on the first use of its pixels.
    mutable Bitmap bitmap_;
    mutable double scale_ = 1;
    std::shared_ptr<ResourcePixels> resource_;
    std::string pictureKey_;
    // The PNG or JPEG bytes a decoded picture came from.
    mutable std::string fileData_;
};

}  // namespace kit
