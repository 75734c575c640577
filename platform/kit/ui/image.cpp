#include "kit/ui/image.h"

#include <map>
#include <mutex>

#include "kit/foundation/bundle.h"

namespace kit {

namespace {

struct Manifest {
    std::filesystem::path root;
    bool loaded = false;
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
    manifest.images.clear();
    manifest.root = Bundle::main().resourcePath();
    manifest.loaded = true;
    const auto list = Bundle::main().propertyList("images");
    if (!list || !list->is_object()) return;
    for (const auto& [name, size] : list->items()) {
        if (!size.is_array() || size.size() != 2 || !size[0].is_number() || !size[1].is_number()) continue;
        manifest.images[name] =
            std::make_shared<Image>(name, Size{size[0].get<double>(), size[1].get<double>()});
    }
}

}  // namespace

std::shared_ptr<const Image> Image::named(const std::string& name) {
    static std::mutex mutex;
    static Manifest manifest;
    if (name.empty()) return nullptr;
    std::lock_guard lock(mutex);
    if (!manifest.loaded || manifest.root != Bundle::main().resourcePath()) load(manifest);
    const auto it = manifest.images.find(canonicalName(name));
    return it == manifest.images.end() ? nullptr : it->second;
}

std::shared_ptr<const Image> Image::withSize(Size size, std::string name) {
    return std::make_shared<Image>(std::move(name), size);
}

}  // namespace kit
