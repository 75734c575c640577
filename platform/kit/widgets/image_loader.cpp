#include "kit/widgets/image_loader.h"

#include <algorithm>
#include <cstdint>
#include <list>
#include <map>
#include <utility>

#include "kit/foundation/clock.h"
#include "kit/foundation/url_check.h"
#include "kit/net/http_request.h"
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

// A fetched picture and its place in the order of showing.
struct Cached {
    std::shared_ptr<const Image> image;
    // As the server sent them.
    std::string bytes;
    std::list<std::string>::iterator shown;
};

// A view that asked for an address while its fetch was out.
struct Waiting {
    std::weak_ptr<View> view;
    ImageLoader::Slot slot = ImageLoader::Slot::Image;
    ControlState state = ControlState::Normal;
};

// A fetch that is out, and who waits for it.
struct Fetch {
    // Tells this fetch from one of the same address after a reset.
    std::uint64_t id = 0;
    std::vector<Waiting> waiting;
};

struct State {
    std::map<std::weak_ptr<const Object>, Entry, std::owner_less<>> views;
    std::map<std::string, Cached> cache;
    // The cached addresses, the most recently shown first.
    std::list<std::string> shown;
    std::size_t cachedBytes = 0;
    std::map<std::string, Fetch> fetches;
    std::uint64_t lastFetch = 0;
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

// A picture off the addresses the client may load keeps its placeholder.
bool isFetchable(const std::string& url) {
    return (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) && mayLoadAddress(url);
}

// The cached picture of `url`, now the most recently shown; null when it is not cached.
const Cached* showCached(const std::string& url) {
    auto found = state().cache.find(url);
    if (found == state().cache.end()) return nullptr;
    auto& shown = state().shown;
    shown.splice(shown.begin(), shown, found->second.shown);
    return &found->second;
}

void forgetLeastRecentlyShown() {
    auto& cache = state().cache;
    const auto found = cache.find(state().shown.back());
    state().cachedBytes -= found->second.bytes.size();
    cache.erase(found);
    state().shown.pop_back();
}

// Keeps a fetched picture, making room by letting the least recently shown go.
void keep(const std::string& url, std::shared_ptr<const Image> image, std::string bytes) {
    static_assert(ImageLoader::kMaximumPictureBytes <= ImageLoader::kCacheBytes);
    static_assert(ImageLoader::kMaximumPictureBytes < HttpRequest::kDefaultMaximumBodySize);
    if (bytes.size() > ImageLoader::kCacheBytes || state().cache.contains(url)) return;
    while (!state().shown.empty() && state().cachedBytes + bytes.size() > ImageLoader::kCacheBytes) {
        forgetLeastRecentlyShown();
    }
    state().shown.push_front(url);
    state().cachedBytes += bytes.size();
    state().cache.emplace(url, Cached{std::move(image), std::move(bytes), state().shown.begin()});
}

// The fetched picture goes to every view that still wants its address.
void showFetched(const std::vector<Waiting>& waiting, const std::string& url,
                 const std::shared_ptr<const Image>& image) {
    for (const auto& asked : waiting) {
        auto target = asked.view.lock();
        if (!target) continue;
        auto* current = find(*target, asked.slot, asked.state);
        if (!current || current->url != url) continue;  // the view wants another address now
        current->loaded = true;
        apply(*target, asked.slot, asked.state, image);
    }
}

// Fetches `url` once for every view that asks for it while the fetch is out.
void fetch(View& view, const ImageLoader::Record& record, Size size) {
    const auto url = record.url;
    auto [out, fresh] = state().fetches.try_emplace(url);
    auto& waiting = out->second.waiting;
    std::erase_if(waiting, [&](const Waiting& asked) {
        const auto shown = asked.view.lock();
        return !shown || (shown.get() == &view && asked.slot == record.slot && asked.state == record.state);
    });
    waiting.push_back(Waiting{view.sharedAs<View>(), record.slot, record.state});
    if (!fresh) return;

    const auto id = ++state().lastFetch;
    out->second.id = id;
    auto session = make<HttpSession>();
    session->start(ImageLoader::request(url),
                   [url, id, size](const std::shared_ptr<DataTask>&, const HttpResult& result) {
                       auto found = state().fetches.find(url);
                       if (found == state().fetches.end() || found->second.id != id)
                           return;  // forgotten by a reset
                       const auto waiting = std::move(found->second.waiting);
                       state().fetches.erase(found);
                       if (!result.ok() || result.response.status < 200 || result.response.status >= 300 ||
                           result.response.body.empty()) {
                           return;  // the placeholder stays
                       }
                       // Nothing is decoded here: the picture stands for the address, at the
                       // size the first view planned for. The bytes stay beside it for
                       // whatever shows real pictures (the browser front end).
                       auto image = Image::withSize(size, url);
                       keep(url, image, result.response.body);
                       showFetched(waiting, url, image);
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

    if (const auto* cached = url.empty() ? nullptr : showCached(url)) {
        entry.records[index].loaded = true;
        apply(view, slot, controlState, cached->image);
        return;
    }
    auto placeholderImage = placeholder ? Image::named(*placeholder) : nullptr;
    Size size = placeholderImage ? placeholderImage->size() : view.frame().size;
    apply(view, slot, controlState, std::move(placeholderImage));
    if (ImageLoader::isFetchingEnabled() && isFetchable(url) && !key.expired()) fetch(view, record, size);
}

}  // namespace

HttpRequest ImageLoader::request(const std::string& url) {
    HttpRequest request = HttpRequest::get(url);
    request.maximumBodySize = kMaximumPictureBytes;
    // Pictures move between hosts; one asked for over TLS stays on it.
    request.redirects =
        safeAddressesRequired() ? Redirects::FollowToSafeAddresses : Redirects::FollowWithinHttps;
    return request;
}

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
    auto it = state().cache.find(url);
    if (it == state().cache.end()) return std::nullopt;
    return it->second.bytes;
}

std::size_t ImageLoader::cachedBytes() {
    return state().cachedBytes;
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
    state().shown.clear();
    state().cachedBytes = 0;
    state().fetches.clear();
    state().fetching.reset();
}

}  // namespace kit
