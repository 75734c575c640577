#pragma once

#include <memory>
#include <string>

#include "kit/ui/button.h"
#include "kit/ui/geometry.h"
#include "kit/ui/view_controller.h"

namespace mw {

// The account button at the left of every tab root's bar. Its picture tells
// whether somebody is logged in; a tap opens the side menu for a logged-in
// user and otherwise the login screen.
namespace AccountButton {

inline constexpr const char* kLoggedInImage = "ic_account_hight";
inline constexpr const char* kLoggedOutImage = "ic_account_normal";

// The picture a newly built button starts with: whether somebody is logged
// in when the bar is built, since a login may well precede the tab roots.
std::string currentImageName();
// A 32 × 32 custom button showing the named picture.
std::shared_ptr<kit::Button> make(const std::string& imageName);
void setImage(kit::Button* button, const std::string& imageName);
// The tap: the side menu of the container `root` sits in when a user is
// logged in; otherwise a login screen that hides its left button, presented
// from `root` inside a navigation container without animation.
void open(kit::ViewController& root);
// The swipe on a tab root: with a logged-in user editing ends as for open(),
// and a swipe to the right with no vertical movement at all shows the menu;
// without one it does nothing.
void swipe(kit::ViewController& root, const kit::Point& velocity);

}  // namespace AccountButton
}  // namespace mw
