/*
 * Hands every appearance to the bar look after the base class has handled it.
 */
#include "screen/plain_view_controller.h"

namespace mw {

PlainViewController::~PlainViewController() = default;

void PlainViewController::viewDidAppear(bool animated) {
    kit::ViewController::viewDidAppear(animated);
    barLook_.didAppear(*this);
}

}  // namespace mw
