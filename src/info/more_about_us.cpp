/*
 * Builds staff entries from a property list in the app's bundle, with displayText turning each
 * member read into text.
 */
#include "info/more_about_us.h"

#include "kit/foundation/bundle.h"
#include "net/reply.h"

namespace mw {

std::vector<MoreAboutUs> MoreAboutUs::collectionFromResources() {
    std::vector<MoreAboutUs> entries;
    const auto list = kit::Bundle::main().propertyList("aboutus_list");
    if (!list) return entries;
    const kit::Value items(*list);
    for (std::size_t i = 0; i < items.size(); ++i) {
        MoreAboutUs entry;
        entry.name = displayText(items[i]["name"]);
        entry.des = displayText(items[i]["des"]);
        // `url` stays empty, since nothing is read into it for these entries.
        entry.icon = displayText(items[i]["icon"]);
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace mw
