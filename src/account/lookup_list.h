#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "account/account_item.h"
#include "kit/foundation/json.h"

namespace mw {

// One of the profile's lists of choices as operation 3 sends it (an array of
// {"id", "name"}): the entries by id text, and the names and id texts in the
// reply's order, as the picker shows them.
class LookupList {
  public:
    // The entries of `list`; anything that is not an array gives none, and
    // an entry that is not an object is skipped.
    static LookupList fromReply(const kit::Value& list);
    // An entry as the reply writes it ("province_id" read for cities).
    static AccountItem itemOf(const kit::Value& entry);

    void add(const AccountItem& item);
    // The entry with this id, or nullptr.
    const AccountItem* find(std::int64_t id) const;
    bool empty() const { return names.empty(); }

    std::map<std::string, AccountItem> dics;
    std::vector<std::string> names;
    std::vector<std::string> ids;
};

}  // namespace mw
