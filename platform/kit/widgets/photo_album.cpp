/*
 * Keeps one process-wide album state that the static methods share: samples read from the resource
 * folder, pictures saved at run time and the access switch. Reading the photos loads the samples
 * on demand and puts the saved pictures after them. Writing appends to the in-memory saved list at
 * once, but its result arrives later through the main run loop.
 */
#include "kit/widgets/photo_album.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "kit/foundation/bundle.h"
#include "kit/foundation/run_loop.h"
#include "kit/ui/image.h"

namespace kit {

namespace {

struct AlbumState {
    // The samples, read once for each resource folder.
    std::filesystem::path samplesRoot;
    bool samplesLoaded = false;
    std::vector<std::shared_ptr<const Image>> samples;
    std::vector<std::shared_ptr<const Image>> saved;
    bool accessDenied = false;
};

AlbumState& albumState() {
    static AlbumState instance;
    return instance;
}

bool isPicture(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // Lets "A.JPG" match ".jpg"; the unsigned char parameter matters because std::tolower is
    // undefined for negative values other than EOF.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".jpg" || extension == ".jpeg" || extension == ".png";
}

void loadSamples(AlbumState& s) {
    const auto root = Bundle::main().resourcePath();
    // An empty or unreadable folder also counts as loaded, so it is not listed again until the
    // resource path changes.
    if (s.samplesLoaded && s.samplesRoot == root) return;
    s.samplesRoot = root;
    s.samplesLoaded = true;
    s.samples.clear();
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // With an error code, a missing folder gives an end iterator instead of throwing, and the
    // album simply has no samples.
    for (const auto& entry : std::filesystem::directory_iterator(root / "sample_photos", error)) {
        if (entry.is_regular_file(error) && isPicture(entry.path())) files.push_back(entry.path());
    }
    // Directory iteration has no specified order, so sorting keeps the album's order stable.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        if (auto image = Image::withContentsOfFile(file)) s.samples.push_back(std::move(image));
    }
}

}  // namespace

std::vector<std::shared_ptr<const Image>> PhotoAlbum::samplePhotos() {
    loadSamples(albumState());
    return albumState().samples;
}

std::vector<std::shared_ptr<const Image>> PhotoAlbum::photos() {
    auto all = samplePhotos();
    all.insert(all.end(), albumState().saved.begin(), albumState().saved.end());
    return all;
}

const std::vector<std::shared_ptr<const Image>>& PhotoAlbum::savedImages() {
    return albumState().saved;
}

void PhotoAlbum::writeImage(std::shared_ptr<const Image> image, Completion completion) {
    std::optional<Error> error;
    if (!image) {
        error = Error{kErrorDomain, NoImage, "There is no picture to save."};
    } else if (albumState().accessDenied) {
        error = Error{kErrorDomain, AccessDenied, "The user denied access to the photo album."};
    } else {
        albumState().saved.push_back(image);
    }
    if (!completion) return;
    // Failures are posted too, so the completion does not run inside writeImage(); by then a
    // successful save is already in the list.
    RunLoop::main().post([image = std::move(image), error = std::move(error),
                          completion = std::move(completion)] { completion(image, error); });
}

bool PhotoAlbum::isAccessDenied() {
    return albumState().accessDenied;
}

void PhotoAlbum::setAccessDenied(bool denied) {
    albumState().accessDenied = denied;
}

void PhotoAlbum::reset() {
    // The samples stay cached; they depend on the resource folder, not on what was saved.
    albumState().saved.clear();
    albumState().accessDenied = false;
}

}  // namespace kit
