#pragma once

#include <memory>
#include <string>

#include "kit/ui/button.h"
#include "kit/ui/geometry.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/view.h"
#include "kit/ui/view_controller.h"

namespace mw {

// The older look that the second login, the account check and the e-mail
// activation share: a blue bar with a white title, framed fields and a green
// action button.

// The blue bar's colour and the green of the action buttons: the theme's
// link blue and borrowing green.
kit::Color accountBarBlue();
kit::Color accountButtonGreen();

// The title `title`, the page colour behind `screen`'s view and, when it
// shows in a container, that container's bar blue with a white "Arial-BoldMT"
// 18-point title.
void dressAccountScreen(kit::ViewController& screen, const std::string& title);
// The same bar look on `bar` alone.
void dressAccountBar(kit::NavigationBar& bar);

// A white rounded frame with a grey border at `frame`, added to `view`, under
// the field the caller lays on the same rectangle.
std::shared_ptr<kit::Button> addFieldFrame(kit::View& view, const kit::Rect& frame);

// The green "登 录" button at `frame` (white "Arial-BoldMT" 15-point title,
// corner radius 4); the caller wires it.
std::shared_ptr<kit::Button> makeGreenLoginButton(const kit::Rect& frame);

}  // namespace mw
