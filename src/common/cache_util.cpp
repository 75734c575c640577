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
    return Corvane::md5(text);
}

bool CacheUtil::writeListCache(const kit::Parameters& parameters, const kit::Json& reply) {
    const auto folder = SandboxFile::CreateList(SandboxFile::GetCachePath(), kListCacheFolder);
    return kit::writeArchive(reply, folder / creatCacheFileName(parameters));
}

std::optional<kit::Json> CacheUtil::readListCache(const kit::Parameters& parameters) {
    return kit::readArchive(SandboxFile::GetPathForCaches(kListCacheFolder) / creatCacheFileName(parameters));
}

}  // namespace mw
