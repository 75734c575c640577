/*
 * Switches off automatic scroll-view insets once the inherited viewDidLoad has run.
 */
#include "screen/basic_view_controller.h"

namespace mw {

BasicViewController::~BasicViewController() = default;

void BasicViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    automaticallyAdjustsScrollViewInsets = false;
}

}  // namespace mw
