/*
 * Forwards the view's life-cycle events to barLook_, each after the base class has handled it. A
 * subclass override that skips the inherited call cuts barLook_ off from that step, and in
 * viewDidLoad() also loses the inset setting.
 */
#include "app/basic_view_controller.h"

namespace mw {

BasicViewController::~BasicViewController() = default;

void BasicViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    barLook_.setUp(*this);
    automaticallyAdjustsScrollViewInsets = false;
}

void BasicViewController::viewWillAppear(bool animated) {
    kit::ViewController::viewWillAppear(animated);
    barLook_.willAppear(*this);
}

void BasicViewController::viewDidAppear(bool animated) {
    kit::ViewController::viewDidAppear(animated);
    barLook_.didAppear(*this);
}

void BasicViewController::viewWillDisappear(bool animated) {
    kit::ViewController::viewWillDisappear(animated);
    barLook_.willDisappear(*this);
}

}  // namespace mw
