#pragma once

#include <string>

#include "kit/ui/scroll_view.h"

namespace kit {

// A scrolling grid of cells. Nothing lays cells out yet: for now it is a
// scroll view under its own class name.
class CollectionView : public ScrollView {
  public:
    using ScrollView::ScrollView;
    ~CollectionView() override;

    std::string className() const override { return "UICollectionView"; }
};

}  // namespace kit
