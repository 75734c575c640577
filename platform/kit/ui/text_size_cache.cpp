/*
 * Stores measured text sizes in two hash maps under one mutex. find and keep both take the key
 * that keyOf builds, and a size found in older_ is put into recent_ again. Once recent_ is full,
 * the next insertion first makes it the older map, which drops the sizes held there before.
 */
#include "kit/ui/text_size_cache.h"

#include <cstdint>
#include <cstring>
#include <functional>

namespace kit {

namespace {

// FNV-1a, beside the standard library's hash: two independent hashes and the
// length make a text's stand-in.
std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return hash;
}

template <class Value>
void appendBytes(std::string& key, const Value& value) {
    char bytes[sizeof(Value)];
    std::memcpy(bytes, &value, sizeof(Value));
    key.append(bytes, sizeof(Value));
}

}  // namespace

TextSizeCache& TextSizeCache::shared() {
    // The cache is never deleted, so code that runs during static destruction can still use it.
    static TextSizeCache* cache = new TextSizeCache();
    return *cache;
}

std::string TextSizeCache::keyOf(std::string_view utf8, const Font& font, double maxWidth, int mode,
                                 int maxLines) {
    std::string key;
    key.reserve(font.name.size() + 64 + std::min(utf8.size(), kKeptTextBytes));
    appendBytes(key, font.size);
    appendBytes(key, maxWidth);
    appendBytes(key, mode);
    appendBytes(key, maxLines);
    key += font.name;
    // The zero byte ends the font name, the one part of variable length before the text; the
    // numbers in front have fixed widths and need no separator.
    key.push_back('\0');
    if (utf8.size() <= kKeptTextBytes) {
        key.push_back('t');
        key += utf8;
    } else {
        key.push_back('h');
        appendBytes(key, utf8.size());
        appendBytes(key, std::hash<std::string_view>{}(utf8));
        appendBytes(key, fnv1a(utf8));
    }
    return key;
}

std::optional<Size> TextSizeCache::find(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (const auto found = recent_.find(key); found != recent_.end()) return found->second;
    const auto found = older_.find(key);
    if (found == older_.end()) return std::nullopt;
    // Copied before the move below, which replaces older_ and would leave found dangling.
    const Size size = found->second;
    if (recent_.size() >= kEntries) {
        older_ = std::move(recent_);
        recent_.clear();
    }
    recent_.emplace(key, size);
    return size;
}

void TextSizeCache::keep(std::string key, const Size& size) {
    std::lock_guard lock(mutex_);
    if (recent_.size() >= kEntries) {
        older_ = std::move(recent_);
        recent_.clear();
    }
    recent_.emplace(std::move(key), size);
}

std::size_t TextSizeCache::size() const {
    std::lock_guard lock(mutex_);
    // A key can count twice, since find copies an entry into recent_ without erasing it from
    // older_.
    return recent_.size() + older_.size();
}

}  // namespace kit
