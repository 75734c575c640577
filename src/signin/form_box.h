#pragma once

#include <memory>
#include <string>

#include "kit/ui/geometry.h"
#include "kit/ui/text_field.h"
#include "kit/ui/view.h"

namespace mw {

// The bordered boxes of the sign-up and recovery forms and their 50-pt rows
// (icon, separator, field).

constexpr double kFormRowHeight = 50;
// Where a row's field starts, right of the icon and the separator.
constexpr double kFormFieldLeft = 48;

// A clear box with rounded corners and a grey 1-pt border, added to `parent`.
std::shared_ptr<kit::View> addFormBox(const std::shared_ptr<kit::View>& parent, const kit::Rect& frame);

// One row at `top` in `box`: the 32x32 icon, the separator and the field
// (system font 14, left aligned, the default keyboard with the Done key,
// `delegate` its delegate), `fieldWidth` wide or, with 0, up to the box's
// right edge.
std::shared_ptr<kit::TextField> addFormRow(const std::shared_ptr<kit::View>& box, double top,
                                           const std::string& icon, const std::string& placeholder,
                                           const std::weak_ptr<kit::TextFieldDelegate>& delegate,
                                           double fieldWidth = 0);

}  // namespace mw
