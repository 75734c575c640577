/*
 * Makes and hands out pictures from manifest names, from encoded bytes and from bitmaps built in
 * code. Manifest pictures are cached by name and put off reading their file until their pixels or
 * scale are asked for. Decoding, scaling and cropping of pixels all end in withBitmap, which lists
 * the new picture in a registry under a random key, so that it can be found again while it lives.
 * The name cache and the registry each have their own mutex, and a once flag in each manifest
 * picture covers its delayed read.
 */
#include "kit/ui/image.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "kit/foundation/bundle.h"
#include "kit/foundation/digest.h"
#include "kit/foundation/encoding.h"
#include "kit/foundation/files.h"

namespace kit {

namespace {

// What was read from one resource folder, guarded by the mutex in Image::named(). The pictures are
// held strongly, so they live at least until the next load.
struct Manifest {
    std::filesystem::path root;
    bool loaded = false;
    std::map<std::string, Size> sizes;
    // Made on the first call for each name, so that one stays the same object.
    std::map<std::string, std::shared_ptr<const Image>> images;
};

std::string canonicalName(std::string name) {
    for (const char* extension : {".png", ".PNG", ".jpg", ".jpeg", ".gif"}) {
        const std::string ext(extension);
        if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0) {
            name.resize(name.size() - ext.size());
            break;
        }
    }
    for (const char* scale : {"@2x", "@3x"}) {
        const std::string suffix(scale);
        if (name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            name.resize(name.size() - suffix.size());
            break;
        }
    }
    return name;
}

void load(Manifest& manifest) {
    manifest.sizes.clear();
    manifest.images.clear();
    manifest.root = Bundle::main().resourcePath();
    // Set before the list is read, so a missing or malformed list gives a manifest without names
    // that is not read again until the resource path changes.
    manifest.loaded = true;
    const auto list = Bundle::main().propertyList("images");
    if (!list || !list->is_object()) return;
    for (const auto& [name, size] : list->items()) {
        // A malformed entry is skipped without losing the others: [24, 24] is kept, [24] is not.
        if (!size.is_array() || size.size() != 2 || !size[0].is_number() || !size[1].is_number()) continue;
        manifest.sizes[name] = Size{size[0].get<double>(), size[1].get<double>()};
    }
}

// A manifest name as a path under the pictures' folder: relative, and never
// leading out of it.
bool staysInside(const std::filesystem::path& relative) {
    if (relative.empty() || relative.has_root_path()) return false;
    // Compares whole components, so "icons/star" and "a..b" pass while "icons/../star" does not.
    for (const auto& part : relative) {
        if (part == ".." || part == ".") return false;
    }
    return true;
}

}  // namespace

// Both paths stay empty for a name that staysInside() refuses, and resourceFile() then finds
// nothing.
struct Image::ResourcePixels {
    std::filesystem::path single;
    std::filesystem::path twice;
    std::once_flag read;
};

std::shared_ptr<const Image> Image::named(const std::string& name) {
    static std::mutex mutex;
    static Manifest manifest;
    if (name.empty()) return nullptr;
    std::lock_guard lock(mutex);
    // A changed resource path drops the cache; pictures already handed out live on through their
    // own pointers.
    if (!manifest.loaded || manifest.root != Bundle::main().resourcePath()) load(manifest);
    const std::string key = canonicalName(name);
    if (const auto made = manifest.images.find(key); made != manifest.images.end()) return made->second;
    const auto size = manifest.sizes.find(key);
    if (size == manifest.sizes.end()) return nullptr;
    auto image = resource(key, size->second, manifest.root / "images");
    manifest.images[key] = image;
    return image;
}

std::shared_ptr<const Image> Image::resource(std::string name, Size size, std::filesystem::path folder) {
    auto image = make<Image>(name, size);
    image->resource_ = std::make_shared<ResourcePixels>();
    const std::filesystem::path relative(name);
    if (staysInside(relative)) {
        image->resource_->single = folder / (name + ".png");
        image->resource_->twice = folder / (name + "@2x.png");
    }
    return image;
}

std::optional<std::filesystem::path> Image::resourceFile() const {
    if (!resource_) return std::nullopt;
    for (const auto* file : {&resource_->twice, &resource_->single}) {
        // With an error code, a path that cannot be examined counts as absent instead of throwing.
        std::error_code error;
        if (!file->empty() && std::filesystem::is_regular_file(*file, error)) return *file;
    }
    return std::nullopt;
}

// A resource's bitmap_, scale_ and fileData_ hold defaults until this has run. The methods that
// use those members directly therefore call hasPixels() or pixels() first.
const Bitmap& Image::pixels() const {
    if (!resource_) return bitmap_;
    // Read on first use, not as the manifest loads: most of the pictures of
    // a run are never drawn, and a screen that only lays out needs none.
    std::call_once(resource_->read, [this] {
        // An early return still uses up the one read, so a missing or undecodable file leaves the
        // picture without pixels for good.
        const auto file = resourceFile();
        if (!file) return;
        auto bytes = files::readFile(*file);
        if (!bytes) return;
        auto bitmap = decodePng(*bytes);
        if (!bitmap || !bitmap->isValid()) return;
        // The size stays the manifest's, which the screens lay out by, even
        // when the file's pixels do not match it.
        scale_ = *file == resource_->twice ? 2 : 1;
        bitmap_ = std::move(*bitmap);
        fileData_ = std::move(*bytes);
    });
    return bitmap_;
}

double Image::scale() const {
    // The read decides the scale; without it a resource with an @2x file would report 1 until its
    // pixels were used.
    pixels();
    return scale_;
}

std::shared_ptr<const Image> Image::withSize(Size size, std::string name) {
    return make<Image>(std::move(name), size);
}

// Turns pixels into points: a 200 by 100 bitmap at scale 2 measures 100 by 50.
Image::Image(Checked, std::string name, Bitmap bitmap, double scale)
    : name_(std::move(name)),
      size_{bitmap.width / scale, bitmap.height / scale},
      bitmap_(std::move(bitmap)),
      scale_(scale) {}

namespace {

// The living pictures with pixels, by key.
struct PictureRegistry {
    std::mutex lock;
    // Weak, so that being listed does not keep a picture alive. Dead entries stay until
    // withBitmap() next sweeps them out.
    std::map<std::string, std::weak_ptr<const Image>> pictures;
};

PictureRegistry& pictureRegistry() {
    static PictureRegistry registry;
    return registry;
}

}  // namespace

std::shared_ptr<const Image> Image::withData(std::string_view data, double scale, std::string name) {
    // Anything without the PNG signature goes to decodeJpeg(), which turns away bytes that do not
    // start like a JPEG.
    std::optional<Bitmap> bitmap = looksLikePng(data) ? decodePng(data) : decodeJpeg(data);
    if (!bitmap) return nullptr;
    auto image = withBitmap(std::move(*bitmap), scale, std::move(name));
    // Only this factory has the image to itself yet.
    if (image) const_cast<Image&>(*image).fileData_ = std::string(data);
    return image;
}

std::shared_ptr<const Image> Image::findPicture(const std::string& key) {
    auto& registry = pictureRegistry();
    std::lock_guard guard(registry.lock);
    const auto found = registry.pictures.find(key);
    // A picture that has died but is still listed gives null here, just as an unknown key does.
    return found == registry.pictures.end() ? nullptr : found->second.lock();
}

std::optional<std::string> Image::fileData() const {
    // This comes first because, for a resource, it triggers the read that fills fileData_.
    if (!hasPixels()) return std::nullopt;
    if (!fileData_.empty()) return fileData_;
    // Reached by pictures with no original bytes, such as scaled or cropped ones. JPEG has no
    // alpha, so transparency is lost.
    return encodeJpeg(bitmap_, 0.9);
}

std::shared_ptr<const Image> Image::withContentsOfFile(const std::filesystem::path& path) {
    const auto bytes = files::readFile(path);
    if (!bytes) return nullptr;
    return withData(*bytes, 1, path.filename().string());
}

std::shared_ptr<const Image> Image::withBitmap(Bitmap bitmap, double scale, std::string name) {
    // Written as !(scale > 0) so that NaN is refused too; the constructor divides by the scale.
    if (!bitmap.isValid() || !(scale > 0)) return nullptr;
    auto image = make<Image>(Checked{}, std::move(name), std::move(bitmap), scale);
    auto& registry = pictureRegistry();
    // Held until the picture is entered, so no other thread can take the same key between the
    // check and the insertion.
    std::lock_guard guard(registry.lock);
    std::erase_if(registry.pictures, [](const auto& entry) { return entry.second.expired(); });
    // Whoever can reach the front end asks for a picture by its key alone: a
    // count would let them walk through every picture held (a photo picked
    // from the album among them), so the key is a token no one can guess.
    do {
        image->pictureKey_ = "picture:" + hexLower(randomBytes(16));
    } while (registry.pictures.contains(image->pictureKey_));
    registry.pictures[image->pictureKey_] = image;
    return image;
}

Image::Pixel Image::pixelAt(int x, int y) const {
    if (!hasPixels() || x < 0 || y < 0 || x >= bitmap_.width || y >= bitmap_.height) return {};
    // Four bytes a pixel, rows without padding: in a picture 10 wide, (3, 2) starts at byte (2 *
    // 10 + 3) * 4 = 92.
    const std::uint8_t* p =
        bitmap_.rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap_.width) +
                               static_cast<std::size_t>(x)) *
                                  4;
    return {p[0], p[1], p[2], p[3]};
}

std::optional<std::string> Image::jpegData(double quality) const {
    if (!hasPixels()) return std::nullopt;
    return encodeJpeg(bitmap_, quality);
}

namespace {

// How much of each source pixel along one axis falls into each target pixel.
struct Span {
    // The source index that weights[0] belongs to; the other weights follow for consecutive source
    // pixels.
    int first = 0;
    std::vector<double> weights;
};

// Each target pixel covers `step` source pixels, and a weight is the length of its overlap with
// one of them. From 5 to 2 the step is 2.5: target 0 gets weights 1, 1, 0.5 from source 0, and
// target 1 gets 0.5, 1, 1 from source 2. `to` must be at least 1.
std::vector<Span> spans(int from, int to) {
    std::vector<Span> out(static_cast<std::size_t>(to));
    const double step = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        const double start = i * step;
        // Rounding could carry the last end slightly past the source, so it is held to the
        // source's length.
        const double end = std::min(static_cast<double>(from), (i + 1) * step);
        Span& span = out[static_cast<std::size_t>(i)];
        span.first = static_cast<int>(std::floor(start));
        for (int s = span.first; s < from && s < end; ++s) {
            span.weights.push_back(std::min(end, s + 1.0) - std::max(start, static_cast<double>(s)));
        }
    }
    return out;
}

}  // namespace

std::shared_ptr<const Image> Image::scaledToSize(Size size) const {
    const long width = std::lround(size.width);
    const long height = std::lround(size.height);
    // Tested after rounding, so a side of 0.5 still gives one pixel while 0.4 gives null.
    if (width < 1 || height < 1) return nullptr;
    if (!hasPixels()) return withSize({static_cast<double>(width), static_cast<double>(height)}, name_);
    Bitmap out;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // The overlaps are worked out once per axis; a source pixel's weight is then its row weight
    // times its column weight.
    const auto columns = spans(bitmap_.width, out.width);
    const auto rows = spans(bitmap_.height, out.height);
    for (int y = 0; y < out.height; ++y) {
        const Span& row = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < out.width; ++x) {
            const Span& column = columns[static_cast<std::size_t>(x)];
            double sum[4] = {0, 0, 0, 0};
            double total = 0;
            for (std::size_t j = 0; j < row.weights.size(); ++j) {
                for (std::size_t i = 0; i < column.weights.size(); ++i) {
                    const double weight = row.weights[j] * column.weights[i];
                    const Pixel p =
                        pixelAt(column.first + static_cast<int>(i), row.first + static_cast<int>(j));
                    sum[0] += p.red * weight;
                    sum[1] += p.green * weight;
                    sum[2] += p.blue * weight;
                    sum[3] += p.alpha * weight;
                    total += weight;
                }
            }
            std::uint8_t* target =
                out.rgba.data() + (static_cast<std::size_t>(y) * out.width + static_cast<std::size_t>(x)) * 4;
            for (int c = 0; c < 4; ++c) {
                // The weights add up to the area covered, not to 1, so the sum is divided by them:
                // halving both sides gives a total of 4.
                target[c] = static_cast<std::uint8_t>(std::clamp(std::lround(sum[c] / total), 0L, 255L));
            }
        }
    }
    return withBitmap(std::move(out), 1, name_);
}

std::shared_ptr<const Image> Image::cropped(const Rect& rect) const {
    const double limitX = hasPixels() ? bitmap_.width : size_.width;
    const double limitY = hasPixels() ? bitmap_.height : size_.height;
    // Each edge is clamped and rounded by itself, so two crops that share an edge meet without gap
    // or overlap. In a picture 100 wide, x from -5 to 30.6 becomes 0 to 31, which is 31 columns.
    const long left = std::lround(std::clamp(rect.minX(), 0.0, limitX));
    const long top = std::lround(std::clamp(rect.minY(), 0.0, limitY));
    const long right = std::lround(std::clamp(rect.maxX(), 0.0, limitX));
    const long bottom = std::lround(std::clamp(rect.maxY(), 0.0, limitY));
    if (right <= left || bottom <= top) return nullptr;
    if (!hasPixels())
        return withSize({static_cast<double>(right - left), static_cast<double>(bottom - top)}, name_);
    Bitmap out;
    out.width = static_cast<int>(right - left);
    out.height = static_cast<int>(bottom - top);
    const std::size_t sourceStride = static_cast<std::size_t>(bitmap_.width) * 4;
    const std::size_t stride = static_cast<std::size_t>(out.width) * 4;
    out.rgba.reserve(stride * static_cast<std::size_t>(out.height));
    for (long y = top; y < bottom; ++y) {
        const auto begin =
            bitmap_.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * sourceStride +
                                                               static_cast<std::size_t>(left) * 4);
        // The start moves on by the source's stride, but only the result's stride is copied, which
        // skips the pixels beside the crop.
        out.rgba.insert(out.rgba.end(), begin, begin + static_cast<std::ptrdiff_t>(stride));
    }
    // The scale is kept, so 100 pixels cut from a picture at scale 2 measure 50 points.
    return withBitmap(std::move(out), scale_, name_);
}

}  // namespace kit
