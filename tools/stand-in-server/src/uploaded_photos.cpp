/*
 * Keeps each upload in a map under a name made from a counter, so the same bytes sent twice get
 * two addresses.
 */
#include "uploaded_photos.h"

#include <utility>

namespace standin {

std::string UploadedPhotos::add(std::string bytes) {
    const std::string name = "loan-" + std::to_string(next_++) + ".jpg";
    photos_[name] = std::move(bytes);
    return kServedPrefix + name;
}

const std::string* UploadedPhotos::find(const std::string& name) const {
    const auto found = photos_.find(name);
    return found == photos_.end() ? nullptr : &found->second;
}

bool UploadedPhotos::contains(const std::string& address) const {
    // The prefix is cut off before the lookup: "/photos/loan-1.jpg" is sought as "loan-1.jpg", and
    // a bare name is not accepted.
    const std::string prefix = kServedPrefix;
    return address.starts_with(prefix) && find(address.substr(prefix.size())) != nullptr;
}

}  // namespace standin
