#pragma once

#include "kit/ui/application.h"

namespace mw {

// The screens lay themselves out, and slide their panels, against the whole
// screen rather than their own view.
inline kit::Size mainScreenSize() {
    return kit::Application::shared().mainScreenSize();
}

}  // namespace mw
