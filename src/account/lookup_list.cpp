/*
 * Turns a reply's array into a map for lookup by id and two vectors for display. Each add feeds
 * all three, so names[i] and ids[i] belong to the same entry.
 */
#include "account/lookup_list.h"

#include "net/reply.h"

namespace mw {

LookupList LookupList::fromReply(const kit::Value& list) {
    LookupList lookup;
    for (const kit::Value& entry : list.items()) {
        if (entry.isObject()) lookup.add(itemOf(entry));
    }
    return lookup;
}

AccountItem LookupList::itemOf(const kit::Value& entry) {
    AccountItem item;
    item.rowId = replyInteger(entry["id"]);
    item.provinceId = replyInteger(entry["province_id"]);
    item.name = displayText(entry["name"]);
    return item;
}

void LookupList::add(const AccountItem& item) {
    const std::string id = std::to_string(item.rowId);
    // A repeated id replaces the map's entry, yet both vectors still grow, so find answers the
    // later one.
    dics[id] = item;
    names.push_back(item.name);
    ids.push_back(id);
}

const AccountItem* LookupList::find(std::int64_t id) const {
    const auto found = dics.find(std::to_string(id));
    return found == dics.end() ? nullptr : &found->second;
}

}  // namespace mw
