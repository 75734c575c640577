#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/picker_view.h"
#include "kit/ui/view.h"

// One-column pickers of texts that report the text picked to a block.
//
// The pickers share process-wide state: one stored block and one list of
// texts, the latter kept in the user defaults under "UIPickerViewKey" (so it
// outlives a restart). Every picker made here answers from that state, so
// the latest call decides what all of them show (at their next reload) and
// whom they report to.
namespace mw::PickerViewBlock {

inline constexpr const char* kContentKey = "UIPickerViewKey";

using SelectionBlock = std::function<void(const std::string& text)>;

// A new picker over `content`, with its selection indicator, that calls
// `onShouldDismiss` with the text of each row the user picks (nothing
// happens for a null block). `view` is not used: the caller places the
// picker.
std::shared_ptr<kit::PickerView> pickerViewWithContent(const std::vector<std::string>& content,
                                                       const std::shared_ptr<kit::View>& view,
                                                       SelectionBlock onShouldDismiss);

// The stored texts, or nothing when none are stored.
std::optional<std::vector<std::string>> content();

}  // namespace mw::PickerViewBlock
