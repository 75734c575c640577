#pragma once

#include <memory>

#include "kit/ui/search_bar.h"

namespace mw {

// The search bar a list shows as its navigation title: "查找", no background
// of its own over the navigation bar, the field taking the words as typed.
std::shared_ptr<kit::SearchBar> makeListSearchBar(const kit::Rect& frame,
                                                  std::weak_ptr<kit::SearchBarDelegate> delegate);

}  // namespace mw
