#include "kit/widgets/image_loader.h"

#include <algorithm>
#include <map>
#include <utility>

#include "kit/foundation/clock.h"
#include "kit/net/http_session.h"
#include "kit/ui/button.h"
#include "kit/ui/image.h"
#include "kit/ui/image_view.h"

namespace kit {

namespace {

struct Entry {
    std::vector<ImageLoader::Record> records;
    // The last one set, for record().
    std::size_t last = 0;
};

struct State {
    std::map<std::weak_ptr<const Object>, Entry, std::owner_less<>> views;
    std::map<std::string, std::shared_ptr<const Image>> cache;
    // The fetched bytes of each cached address.
    std::map<std::string, std::string> data;
    std::optional<bool> fetching;
    // How many views were left after the last purge.
    std::size_t keptAtPurge = 0;
};

State& state() {
    static State instance;
    return instance;
}

// The views gone are dropped once the records have doubled since the last
// purge: a purge on every set would make a screen that sets thousands of
// pictures take the square of their number.
void purge() {
    constexpr std::size_t kFewest = 64;
    auto& views = state().views;
    if (views.size() < std::max(kFewest, 2 * state().keptAtPurge)) return;
    std::erase_if(views, [](const auto& item) { return item.first.expired(); });
    state().keptAtPurge = views.size();
}

bool sameSlot(const ImageLoader::Record& a, ImageLoader::Slot slot, ControlState controlState) {
    return a.slot == slot && a.state == controlState;
}

ImageLoader::Record* find(const View& view, ImageLoader::Slot slot, ControlState controlState) {
    auto it = state().views.find(view.weak_from_this());
    if (it == state().views.end()) return nullptr;
    for (auto& record : it->second.records) {
        if (sameSlot(record, slot, controlState)) return &record;
    }
    return nullptr;
}

void apply(View& view, ImageLoader::Slot slot, ControlState controlState,
           std::shared_ptr<const Image> image) {
    switch (slot) {
        case ImageLoader::Slot::Image:
            if (auto* imageView = dynamic_cast<ImageView*>(&view)) imageView->image = std::move(image);
            break;
        case ImageLoader::Slot::ButtonImage:
            if (auto* button = dynamic_cast<Button*>(&view)) button->setImage(std::move(image), controlState);
            break;
        case ImageLoader::Slot::ButtonBackground:
            if (auto* button = dynamic_cast<Button*>(&view)) {
                button->setBackgroundImage(std::move(image), controlState);
            }
            break;
    }
}

bool isFetchable(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

void fetch(View& view, const ImageLoader::Record& record, Size size) {
    std::weak_ptr<View> weak = view.sharedAs<View>();
    auto session = make<HttpSession>();
    const auto url = record.url;
    const auto slot = record.slot;
    const auto controlState = record.state;
    session->get(url, [weak, url, slot, controlState, size](const std::shared_ptr<DataTask>&,
                                                            const HttpResult& result) {
        if (!result.ok() || result.response.status < 200 || result.response.status >= 300 ||
            result.response.body.empty()) {
            return;  // the placeholder stays
        }
        // Nothing is decoded here: the picture stands for the address, at the
        // size the view planned for. The bytes stay beside it for whatever
        // shows real pictures (the browser front end).
        auto image = Image::withSize(size, url);
        state().cache[url] = image;
        state().data[url] = result.response.body;
        auto target = weak.lock();
        if (!target) return;
        auto* current = find(*target, slot, controlState);
        if (!current || current->url != url) return;  // the view wants another address now
        current->loaded = true;
        apply(*target, slot, controlState, image);
    });
}

void set(View& view, ImageLoader::Slot slot, ControlState controlState, const std::string& url,
         const std::optional<std::string>& placeholder) {
    purge();
    auto key = view.weak_from_this();
    auto& entry = state().views[key];
    ImageLoader::Record record{url, placeholder, slot, controlState, false};
    std::size_t index = entry.records.size();
    for (std::size_t i = 0; i < entry.records.size(); ++i) {
        if (sameSlot(entry.records[i], slot, controlState)) index = i;
    }
    if (index == entry.records.size()) {
        entry.records.push_back(record);
    } else {
        entry.records[index] = record;
    }
    entry.last = index;

    if (auto cached = state().cache.find(url); cached != state().cache.end() && !url.empty()) {
        entry.records[index].loaded = true;
        apply(view, slot, controlState, cached->second);
        return;
    }
    auto placeholderImage = placeholder ? Image::named(*placeholder) : nullptr;
    Size size = placeholderImage ? placeholderImage->size() : view.frame().size;
    apply(view, slot, controlState, std::move(placeholderImage));
    if (ImageLoader::isFetchingEnabled() && isFetchable(url) && !key.expired()) fetch(view, record, size);
}

}  // namespace

void ImageLoader::setImage(ImageView& view, const std::string& url,
                           const std::optional<std::string>& placeholder) {
    set(view, Slot::Image, ControlState::Normal, url, placeholder);
}

void ImageLoader::setImage(Button& button, const std::string& url,
                           const std::optional<std::string>& placeholder, ControlState controlState) {
    set(button, Slot::ButtonImage, controlState, url, placeholder);
}

void ImageLoader::setBackgroundImage(Button& button, const std::string& url,
                                     const std::optional<std::string>& placeholder,
                                     ControlState controlState) {
    set(button, Slot::ButtonBackground, controlState, url, placeholder);
}

std::optional<ImageLoader::Record> ImageLoader::record(const View& view) {
    auto it = state().views.find(view.weak_from_this());
    if (it == state().views.end() || it->first.expired() || it->second.records.empty()) return std::nullopt;
    return it->second.records[it->second.last];
}

std::vector<ImageLoader::Record> ImageLoader::records(const View& view) {
    auto it = state().views.find(view.weak_from_this());
    if (it == state().views.end() || it->first.expired()) return {};
    return it->second.records;
}

std::optional<std::string> ImageLoader::imageData(const std::string& url) {
    auto it = state().data.find(url);
    if (it == state().data.end()) return std::nullopt;
    return it->second;
}

bool ImageLoader::isFetchingEnabled() {
    if (state().fetching) return *state().fetching;
    return !Clock::current().isManual();
}

void ImageLoader::setFetchingEnabled(std::optional<bool> enabled) {
    state().fetching = enabled;
}

void ImageLoader::reset() {
    state().views.clear();
    state().keptAtPurge = 0;
    state().cache.clear();
    state().data.clear();
    state().fetching.reset();
}

}  // namespace kit
