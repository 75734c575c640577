/*
 * Free functions that forward to whichever Navigator is installed when they are called.
 */
#include "screen/navigator.h"

namespace mw {

void showMainContainer(const kit::ViewController& asker) {
    Navigator::installed().showMainContainer(asker);
}

std::shared_ptr<kit::TabBarController> mainTabs() {
    return Navigator::installed().tabs();
}

}  // namespace mw
