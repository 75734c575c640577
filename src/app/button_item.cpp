#include "app/button_item.h"

namespace mw {

ButtonItem::~ButtonItem() = default;

}  // namespace mw
