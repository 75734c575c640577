#pragma once

#include <memory>
#include <string>

#include "kit/ui/button.h"
#include "kit/ui/geometry.h"

namespace mw {

// The full-width action button of the security forms: a system button filled
// with "#18b15f", the title white in bold 18 pt, corner radius 3, clipped.
// The caller wires and adds it.
std::shared_ptr<kit::Button> makeGreenActionButton(const kit::Rect& frame, const std::string& title);

}  // namespace mw
