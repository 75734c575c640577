#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/json.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/color.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/view_controller.h"

namespace mw {

// The look the company, help, partner and event pages share: a grey page
// under a blue bar with a white bold title and a white "nav_back" item.

inline constexpr double kInfoTitleSize = 16;

// The title, the grey page behind `screen`'s view and, when it shows in a
// container, that container's blue bar with a white "Arial-BoldMT" title of
// `titleSize` points.
void dressInfoPage(kit::ViewController& screen, const std::string& title, double titleSize = kInfoTitleSize);

// Installs the white "nav_back" item (done style, `tag`) calling `action` on `screen`.
template <class T, class M>
std::shared_ptr<kit::BarButtonItem> installInfoBackItem(const std::shared_ptr<T>& screen, M action,
                                                        int tag = 0) {
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->tag = tag;
    back->setTargetAction(screen, action);
    screen->navigationItem()->setLeftBarButtonItem(back);
    return back;
}

// The member `key` of every element of `list`, each as displayText reads
// it; nothing when `list` is not an array.
std::vector<std::string> listMembers(const kit::Value& list, const std::string& key);

}  // namespace mw
