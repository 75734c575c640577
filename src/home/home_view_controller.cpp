#include "home/home_view_controller.h"

#include "net/server_settings.h"

namespace mw {

HomeViewController::~HomeViewController() = default;

void HomeViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    initData();
    requestData();
}

void HomeViewController::initData() {
    requestClient = kit::make<NetWorkClient>();
    requestClient->delegate = std::static_pointer_cast<HTTPClientDelegate>(sharedAs<HomeViewController>());
}

void HomeViewController::requestData() {
    // The list is the same for everyone: no user id even when someone is logged in.
    kit::Parameters parameters{{"OPT", "122"}, {"body", ""}, {"id", ""}, {"deviceType", "ios"}};
    requestClient->requestGet(kServicePath, parameters, kRequestHomeList);
}

}  // namespace mw
