#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/foundation/json.h"

namespace mw {

// One option chosen in a list filter. A filter remembers its selection as the
// archive of an array of these, so a later filter shows it again; the filters
// of the investment list and of the transfer market share the form.
class ScreenModel {
  public:
    // The option's tag: its group's section × 100 + its number in the group.
    std::int64_t Tag = 0;
    // 1 when the record was made by ticking the option.
    std::int64_t Checked = 0;
    // The option's label, filled when a remembered selection is shown again.
    std::optional<std::string> name;

    // Keyed form: "ScreenName" (null without a name), "Tag", "checked".
    kit::Json archive() const;
    // Reads the keyed form back; a missing number reads 0, a name that is
    // not text reads as none.
    static ScreenModel fromArchive(const kit::Value& archived);

    // The archive text of a whole selection.
    static std::string archiveList(const std::vector<ScreenModel>& models);
    // A selection from its archive text; empty when the text is no archive of
    // an array.
    static std::vector<ScreenModel> unarchiveList(std::string_view text);
};

}  // namespace mw
