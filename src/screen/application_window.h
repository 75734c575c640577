#pragma once

#include <memory>

#include "kit/ui/application.h"
#include "kit/ui/window.h"

namespace mw {

// The application delegate's window, else the key window.
inline std::shared_ptr<kit::Window> applicationWindow() {
    auto& app = kit::Application::shared();
    if (const auto& delegate = app.delegate()) {
        if (auto window = delegate->window()) return window;
    }
    return app.keyWindow();
}

}  // namespace mw
