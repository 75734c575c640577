#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit::files {

// Read and write by the owner only (0600): for files that hold the user's data.
inline constexpr std::filesystem::perms kOwnerOnly =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

// None of these throw: a failure answers false, nothing, zero or empty.
bool exists(const std::filesystem::path& path);
bool isDirectory(const std::filesystem::path& path);
bool createDirectories(const std::filesystem::path& path);
// Removes a file or a whole folder; true when nothing is left at path.
bool remove(const std::filesystem::path& path);

// The size of a regular file in bytes; 0 when absent or not a file.
std::uint64_t fileSize(const std::filesystem::path& path);
// What a folder takes on the file system, measured as the file system reports
// it: the folder's own entry, every file in it and every folder below (each
// with its own entry). Symbolic links count as themselves, not their targets.
// A file answers its own size; an absent path 0.
std::uint64_t folderSize(const std::filesystem::path& path);

// The names directly inside a folder, sorted; empty when absent.
std::vector<std::string> list(const std::filesystem::path& folder);

// The whole content of a file; nothing when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& path);
// Replaces the whole content of a file, creating its folder if needed. The new
// content appears at once or not at all (written aside, then renamed), so a
// reader never sees half a file. With `permissions` the file has exactly those
// from the moment it exists; otherwise the process's defaults.
bool writeFile(const std::filesystem::path& path, std::string_view bytes,
               std::optional<std::filesystem::perms> permissions = std::nullopt);

}  // namespace kit::files
