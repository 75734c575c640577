/*
 * Maps a request's parameters to a cache file and stores or loads a reply there. Writing and
 * reading both go through listCachePath, so a reply is found again only with the same parameters
 * in the same order.
 */
#include "common/cache_util.h"

#include "common/corvane.h"
#include "common/sandbox_file.h"
#include "kit/foundation/archive.h"

namespace mw {

std::string CacheUtil::creatCacheFileName(const kit::Parameters& parameters) {
    std::string text;
    bool first = true;
    for (const auto& [key, value] : parameters) {
        if (!first) text += '&';
        first = false;
        text += key;
        text += '=';
        text += value;
    }
    // The text, such as "page=1&size=10", is hashed so that a value's length or slashes cannot
    // affect the path.
    return Corvane::md5(text);
}

std::filesystem::path CacheUtil::listCachePath(const kit::Parameters& parameters) {
    return SandboxFile::GetPathForCaches(kListCacheFolder) / creatCacheFileName(parameters);
}

bool CacheUtil::writeListCache(const kit::Parameters& parameters, const kit::Json& reply) {
    // The folder is made as the file is written.
    return kit::writeArchive(reply, listCachePath(parameters));
}

std::optional<kit::Json> CacheUtil::readListCache(const kit::Parameters& parameters) {
    return kit::readArchive(listCachePath(parameters));
}

}  // namespace mw
