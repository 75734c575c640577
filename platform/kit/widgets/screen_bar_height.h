#pragma once

#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"

namespace kit {

// The top bar of a widget shown full screen: the status bar and a navigation bar.
inline constexpr double kScreenBarHeight = Application::statusBarHeight + NavigationBar::barHeight;

}  // namespace kit
