#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/json.h"
#include "kit/net/parameters.h"

namespace mw {

// The repayment types the server lists for the calculators (operation 163
// without a user): names and identifiers in the server's order, position k of
// one matching position k of the other.
class RepaymentTypes {
  public:
    static constexpr const char* kOperation = "163";

    // The request: "OPT" and an empty "body"; no user.
    static kit::Parameters request();
    // The reply's "repayments"; none when it is missing, null or not a list.
    // An entry that is not an object is skipped.
    static RepaymentTypes fromReply(const kit::Value& reply);

    const std::vector<std::string>& names() const { return names_; }
    const std::vector<std::string>& ids() const { return ids_; }
    std::size_t count() const { return names_.size(); }
    bool empty() const { return names_.empty(); }
    // The identifier at `index` (from 0); nothing outside the list.
    std::optional<std::string> idAt(std::size_t index) const;

  private:
    std::vector<std::string> names_;
    std::vector<std::string> ids_;
};

}  // namespace mw
