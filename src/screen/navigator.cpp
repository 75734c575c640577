#include "screen/navigator.h"

namespace mw {

void showMainContainer() {
    Navigator::installed().showMainContainer();
}

std::shared_ptr<kit::TabBarController> mainTabs() {
    return Navigator::installed().tabs();
}

}  // namespace mw
