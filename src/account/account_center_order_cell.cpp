#include "account/account_center_order_cell.h"

#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

AccountCenterOrderCell::~AccountCenterOrderCell() = default;

void AccountCenterOrderCell::init() {
    const auto self = sharedAs<kit::View>();
    imgView = kit::make<kit::ImageView>(kit::Rect(10, 10, 25, 25));
    addSubview(imgView);
    titleLabel = UIInitLabel(self, kit::TextAlignment::Left, std::nullopt, arialBold(16),
                             kit::Color::grayColor(), false, kit::Rect(45, 0, 180, 40));
}

}  // namespace mw
