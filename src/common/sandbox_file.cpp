/*
 * Builds paths inside the sandbox and the bundle and hands them to kit::files for the actual work.
 * Folder getters and the two-argument Documents and Caches getters pass through ensured(), so
 * asking for such a path also creates its folder; the one-argument getters only join names. Writes
 * go through writePropertyList() after a check of the JSON kind. No state is kept: the sandbox is
 * asked for its folders on each call.
 */
#include "common/sandbox_file.h"

#include "kit/foundation/bundle.h"
#include "kit/foundation/files.h"
#include "kit/foundation/sandbox.h"

namespace mw {

namespace files = kit::files;
using Path = SandboxFile::Path;

namespace {
// Returns the path whatever came of the creation, so a caller learns of a missing folder only when
// it uses the path.
Path ensured(const Path& folder) {
    files::createDirectories(folder);
    return folder;
}

// Creating the folder first means a missing one ends up present and empty. Only the entries are
// removed, each name joined to the folder again because list() gives names.
void removeContents(const Path& folder) {
    ensured(folder);
    for (const auto& name : files::list(folder)) files::remove(folder / name);
}

// The text is complete before writeFile() is called, so a value that dump() rejects returns false
// and leaves an existing file as it was.
bool writePropertyList(const kit::Json& value, const Path& path) {
    try {
        return files::writeFile(path, value.dump(2));
    } catch (const kit::Json::exception&) {  // text that is not UTF-8
        return false;
    }
}
}  // namespace

Path SandboxFile::GetHomeDirectoryPath() {
    return kit::Sandbox::current().home();
}
Path SandboxFile::GetDocumentPath() {
    return kit::Sandbox::current().documents();
}
Path SandboxFile::GetCachePath() {
    return kit::Sandbox::current().caches();
}
Path SandboxFile::GetLibraryPath() {
    return kit::Sandbox::current().library();
}
Path SandboxFile::GetTmpPath() {
    return kit::Sandbox::current().tmp();
}

Path SandboxFile::GetDirectoryForDocuments(const std::string& name) {
    return ensured(GetDocumentPath() / name);
}
Path SandboxFile::GetDirectoryForCaches(const std::string& name) {
    return ensured(GetCachePath() / name);
}
Path SandboxFile::CreateList(const Path& parent, const std::string& name) {
    return ensured(parent / name);
}

// A value of the wrong kind returns false before the path is touched.
bool SandboxFile::WriteFileArray(const kit::Json& list, const Path& path) {
    return list.is_array() && writePropertyList(list, path);
}

bool SandboxFile::WriteFileDictionary(const kit::Json& dictionary, const Path& path) {
    return dictionary.is_object() && writePropertyList(dictionary, path);
}

bool SandboxFile::IsFileExists(const Path& path) {
    return files::exists(path);
}
void SandboxFile::DeleteFile(const Path& path) {
    files::remove(path);
}
std::vector<Path> SandboxFile::GetSubpathsAtPath(const Path& path) {
    return files::subpaths(path);
}
void SandboxFile::deleteAllForDocumentsDir(const std::string& name) {
    removeContents(GetDocumentPath() / name);
}
void SandboxFile::deleteAllForCachesDir(const std::string& name) {
    removeContents(GetCachePath() / name);
}
// Takes the folder itself away, unlike deleteAllForCachesDir(); a later GetDirectoryForCaches()
// with the same name makes it again.
void SandboxFile::deleteDirForCaches(const std::string& name) {
    files::remove(GetCachePath() / name);
}

bool SandboxFile::renameForPath(const Path& path, const std::string& newName) {
    const Path name(newName);
    // A name with a separator differs from its own filename(): "a/b" gives "b". Empty text, "."
    // and ".." equal theirs, so they need tests of their own.
    if (newName.empty() || name != name.filename() || newName == "." || newName == "..") return false;
    const Path target = path.parent_path() / name;
    // Like the platform's move: an item already there is never replaced.
    if (!files::exists(path) || files::exists(target)) return false;
    // POSIX rename() replaces an existing file without asking, so the test for the target has to
    // come first. That test also makes renaming an item to its present name return false.
    return files::systemCalls().rename(path.c_str(), target.c_str()) == 0;
}

std::optional<std::string> SandboxFile::GetDataForPath(const Path& path) {
    return files::readFile(path);
}
std::optional<std::string> SandboxFile::GetDataForResource(const std::string& name,
                                                           const std::string& folder) {
    return files::readFile(GetPathForResource(name, folder));
}
std::optional<std::string> SandboxFile::GetDataForDocuments(const std::string& name,
                                                            const std::string& folder) {
    // Even a read creates the folder here, as GetPathForDocuments() with a folder ensures it.
    return files::readFile(GetPathForDocuments(name, folder));
}

Path SandboxFile::GetPathForResource(const std::string& name) {
    return kit::Bundle::main().resourcePath() / name;
}
Path SandboxFile::GetPathForResource(const std::string& name, const std::string& folder) {
    return kit::Bundle::main().resourcePath() / folder / name;
}
Path SandboxFile::GetPathForDocuments(const std::string& name) {
    return GetDocumentPath() / name;
}
Path SandboxFile::GetPathForDocuments(const std::string& name, const std::string& folder) {
    return ensured(GetDocumentPath() / folder) / name;
}
Path SandboxFile::GetPathForCaches(const std::string& name) {
    return GetCachePath() / name;
}
Path SandboxFile::GetPathForCaches(const std::string& name, const std::string& folder) {
    return ensured(GetCachePath() / folder) / name;
}

std::int64_t SandboxFile::fileSizeAtPath(const Path& path) {
    return static_cast<std::int64_t>(files::itemSize(path));
}

double SandboxFile::folderSizeAtPath(const Path& path) {
    // The cast comes before the division to keep the fraction: 1572864 bytes give 1.5.
    return static_cast<double>(files::folderSize(path)) / (1024.0 * 1024.0);
}

double SandboxFile::folderKbSizeAtPath(const Path& path) {
    return static_cast<double>(files::folderSize(path)) / 1024.0;
}

}  // namespace mw
