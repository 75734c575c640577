#include "app/basic_view_controller.h"

namespace mw {

BasicViewController::~BasicViewController() = default;

void BasicViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    automaticallyAdjustsScrollViewInsets = false;
}

}  // namespace mw
