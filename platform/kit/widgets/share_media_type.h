#pragma once

namespace kit {

// The kind of a share; the numbers are the ones screens pass (2 is a link
// with its title, text and picture, as a news item).
enum class ShareMediaType { Text = 0, Image = 1, News = 2 };

inline const char* toString(ShareMediaType type) {
    switch (type) {
        case ShareMediaType::Text:
            return "text";
        case ShareMediaType::Image:
            return "image";
        case ShareMediaType::News:
            return "news";
    }
    return "text";
}

}  // namespace kit
