#include "kit/ui/system_words.h"

#include <algorithm>
#include <cctype>

namespace kit {

namespace {

// "zh_Hant_TW" and "zh-hant-tw" alike: lower case, parts joined by "-".
std::string canonicalLocalization(std::string_view localization) {
    std::string out(localization);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return c == '_' ? '-' : static_cast<char>(std::tolower(c)); });
    return out;
}

bool isTraditionalChinese(const std::string& localization) {
    // The script decides when it is named; else the regions that write it.
    if (localization.find("-hant") != std::string::npos) return true;
    if (localization.find("-hans") != std::string::npos) return false;
    for (const char* region : {"-tw", "-hk", "-mo"}) {
        if (localization.ends_with(region)) return true;
    }
    return false;
}

}  // namespace

std::string systemDeleteTitle(std::string_view localization) {
    const std::string canonical = canonicalLocalization(localization);
    if (canonical == "zh" || canonical.starts_with("zh-")) {
        return isTraditionalChinese(canonical) ? "刪除" : "删除";
    }
    return "Delete";
}

}  // namespace kit
