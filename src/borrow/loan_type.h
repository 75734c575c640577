#pragma once

#include <memory>
#include <string>

#include "kit/foundation/json.h"
#include "kit/foundation/object.h"

namespace mw {

// One loan product as the product list shows it and hands it on. Every
// member is text, as the server rendered it: the amounts are shown, never
// computed with.
class LoanType : public kit::Object {
  public:
    // One element of the product list's "list". A member that is missing,
    // null or of another kind reads as the empty text; a number as its text.
    static std::shared_ptr<LoanType> fromListItem(const kit::Value& item);

    std::string name;
    std::string ID;
    // The people the product suits.
    std::string des;
    std::string minAmount;
    std::string maxAmount;
    // The product's small picture, as an absolute address.
    std::string imageurl;
    std::string applicantCondition;
};

}  // namespace mw
