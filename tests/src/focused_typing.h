#pragma once

#include <memory>
#include <string>

#include "kit/testing/driver.h"
#include "kit/ui/text_field.h"
#include "kit/ui/text_view.h"
#include "kit/ui/view.h"

namespace mw::testing {

// The keyboard's keys: they go to whatever text input has the focus, as a
// person's typing does. False when nothing has the keyboard.
inline bool typeIntoFocus(kit::testing::Driver& driver, const std::string& text) {
    const auto focus = kit::View::currentFirstResponder();
    if (auto textView = std::dynamic_pointer_cast<kit::TextView>(focus)) return driver.type(textView, text);
    if (auto field = std::dynamic_pointer_cast<kit::TextField>(focus)) return driver.type(field, text);
    return false;
}

// A finger on the input, then the keys: false unless the tap gave that input
// the keyboard and it took the text.
inline bool tapAndType(kit::testing::Driver& driver, const std::shared_ptr<kit::View>& input,
                       const std::string& text) {
    driver.tap(input);
    if (!input || kit::View::currentFirstResponder() != input) return false;
    return typeIntoFocus(driver, text);
}

}  // namespace mw::testing
