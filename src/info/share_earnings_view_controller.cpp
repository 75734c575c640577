#include "info/share_earnings_view_controller.h"

#include "app/app_delegate.h"
#include "common/ui_init_method.h"
#include "kit/foundation/format.h"
#include "kit/ui/application.h"
#include "user/user_info.h"

namespace mw {

ShareEarningsViewController::~ShareEarningsViewController() = default;

void ShareEarningsViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    setTitle("晒收益");
    const double width = kit::Application::shared().mainScreenSize().width;
    const auto user = currentUser();
    const std::string name = user && user->userName ? *user->userName : std::string();
    captionLabel = UIInitLabel(view(), kit::TextAlignment::Center, kit::format("%@的累计收益", name),
                               kit::Font::systemFont(16), kit::Color::rgb(62, 62, 62), false,
                               kit::Rect(0, 40, width, 20));
    sumIncomeLabel =
        UIInitLabel(view(), kit::TextAlignment::Center, std::string("0.00"), kit::Font::systemFont(30),
                    kit::Color::rgb(234, 84, 21), false, kit::Rect(0, 70, width, 40));
}

}  // namespace mw
