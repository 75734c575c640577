#pragma once

#include <string>
#include <vector>

namespace mw {

// One about-us entry: a staff member of the "aboutus_list" resource (its
// picture a resource name) or a partner from the server (its picture an
// address, its page `url`).
struct MoreAboutUs {
    std::string name;
    std::string des;
    std::string icon;
    std::string url;

    // The entries of the "aboutus_list" resource ("name", "des", "icon" of
    // each), in order; none when the list is missing.
    static std::vector<MoreAboutUs> collectionFromResources();
};

}  // namespace mw
