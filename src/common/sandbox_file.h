#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/json.h"

namespace mw {

// Paths in the application's folders and the file operations the list caches
// need. "Documents" and "Caches" are the sandbox's folders, "Resources" the
// bundle's read-only resource folder. Every operation swallows its errors: a
// folder that cannot be made or a file that cannot be written simply is not
// there afterwards.
class SandboxFile {
  public:
    using Path = std::filesystem::path;

    static Path GetHomeDirectoryPath();
    static Path GetDocumentPath();
    static Path GetCachePath();
    static Path GetLibraryPath();
    static Path GetTmpPath();

    // Documents/name and Caches/name, created (with parents) when missing.
    static Path GetDirectoryForDocuments(const std::string& name);
    static Path GetDirectoryForCaches(const std::string& name);
    // parent/name, created (with parents) when missing.
    static Path CreateList(const Path& parent, const std::string& name);

    // Write a list or a dictionary as a property list (JSON text), replacing
    // the file at once; true on success.
    static bool WriteFileArray(const kit::Json& list, const Path& path);
    static bool WriteFileDictionary(const kit::Json& dictionary, const Path& path);

    static bool IsFileExists(const Path& path);
    // Removes the file or the folder with everything in it.
    static void DeleteFile(const Path& path);
    // Every path below path, at any depth, relative to it.
    static std::vector<Path> GetSubpathsAtPath(const Path& path);
    // Empty Documents/name or Caches/name, keeping (or creating) the folder.
    static void deleteAllForDocumentsDir(const std::string& name);
    static void deleteAllForCachesDir(const std::string& name);
    // Removes Caches/name with everything in it.
    static void deleteDirForCaches(const std::string& name);
    // Moves the item within its folder to newName; false when newName is not a
    // plain name (it would leave the folder) or is taken, or the move fails.
    static bool renameForPath(const Path& path, const std::string& newName);

    static std::optional<std::string> GetDataForPath(const Path& path);
    static std::optional<std::string> GetDataForResource(const std::string& name, const std::string& folder);
    static std::optional<std::string> GetDataForDocuments(const std::string& name, const std::string& folder);

    static Path GetPathForResource(const std::string& name);
    static Path GetPathForResource(const std::string& name, const std::string& folder);
    static Path GetPathForDocuments(const std::string& name);
    static Path GetPathForDocuments(const std::string& name, const std::string& folder);
    static Path GetPathForCaches(const std::string& name);
    static Path GetPathForCaches(const std::string& name, const std::string& folder);

    // The item's size in bytes as the file system reports it; 0 when absent.
    static std::int64_t fileSizeAtPath(const Path& path);
    // The sizes of every item below a folder (files and sub-folders alike, as
    // fileSizeAtPath reports them) in megabytes (2^20 bytes) and kilobytes
    // (2^10 bytes); 0 when nothing is there.
    static double folderSizeAtPath(const Path& path);
    static double folderKbSizeAtPath(const Path& path);
};

}  // namespace mw
