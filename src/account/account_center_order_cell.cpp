/*
 * Builds the row's icon and title at fixed places in init() rather than in the constructor, so
 * imgView and titleLabel are null until init() has run.
 */
#include "account/account_center_order_cell.h"

#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

AccountCenterOrderCell::~AccountCenterOrderCell() = default;

void AccountCenterOrderCell::init() {
    const auto self = sharedAs<kit::View>();
    imgView = kit::make<kit::ImageView>(kit::Rect(10, 10, 25, 25));
    addSubview(imgView);
    titleLabel = UIInitLabel(kit::Rect(45, 0, 180, 40),
                             LabelLook{.font = arialBold(16), .textColor = kit::Color::grayColor()},
                             std::nullopt, self.get());
}

}  // namespace mw
