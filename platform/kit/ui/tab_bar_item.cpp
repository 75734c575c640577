#include "kit/ui/tab_bar_item.h"

namespace kit {

TabBarItem::~TabBarItem() = default;

}  // namespace kit
