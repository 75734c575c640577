#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "kit/ui/view.h"

namespace kit {

// One button of a composer's top bar: its title, the result it reports (as a
// number) and where it stands from the left.
struct ComposerButton {
    const char* title;
    int result;
    double x;
};

// The white full-screen page of the platform's composers, its buttons along
// the top under the status bar, each `width` wide; a tap on one hands its
// result to `tapped`.
std::shared_ptr<View> makeComposerScreen(double width, const std::vector<ComposerButton>& buttons,
                                         const std::function<void(int result)>& tapped);

}  // namespace kit
