#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "kit/foundation/json.h"
#include "kit/net/parameters.h"

namespace mw {

// List caches: the whole reply of a list request, kept in a file named after
// the request's parameters, so a list can show its last reply while a fresh
// one is on its way.
class CacheUtil {
  public:
    // The MD5 (32 lower-case hexadecimal digits) of "k1=v1&k2=v2..." over the
    // parameters in their order. Pass the parameters before they are signed,
    // so the name never depends on the time.
    static std::string creatCacheFileName(const kit::Parameters& parameters);

    // The folder inside the caches folder that the home page and the
    // investment list keep their caches in; the More page clears it.
    static constexpr const char* kListCacheFolder = "dir";

    // The file of the list cache of the request with these parameters.
    static std::filesystem::path listCachePath(const kit::Parameters& parameters);
    // Writes a reply as the cache of the request with these parameters,
    // replacing an earlier one; false when it could not be written (the list
    // then simply has no cache).
    static bool writeListCache(const kit::Parameters& parameters, const kit::Json& reply);
    // The cached reply of the request with these parameters, exactly as it was
    // written; nothing when there is none or it cannot be read.
    static std::optional<kit::Json> readListCache(const kit::Parameters& parameters);
};

}  // namespace mw
