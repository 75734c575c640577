/*
 * Passes four lifecycle events of a screen on to its ScreenBarLook. In each, the inherited
 * override runs first and the bar step second, so a subclass that calls up first styles the bar
 * after that step.
 */
#include "common/plain_view_controller.h"

namespace mw {

PlainViewController::~PlainViewController() = default;

void PlainViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    barLook_.setUp(*this);
}

void PlainViewController::viewWillAppear(bool animated) {
    kit::ViewController::viewWillAppear(animated);
    barLook_.willAppear(*this);
}

void PlainViewController::viewDidAppear(bool animated) {
    kit::ViewController::viewDidAppear(animated);
    barLook_.didAppear(*this);
}

void PlainViewController::viewWillDisappear(bool animated) {
    kit::ViewController::viewWillDisappear(animated);
    barLook_.willDisappear(*this);
}

}  // namespace mw
