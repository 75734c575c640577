#pragma once

#include <memory>

#include "kit/ui/collection_view_cell.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"

namespace mw {

// A tile of the shortcut grid: a 24-point picture over its small white name.
class MenuToolItemView : public kit::CollectionViewCell {
  public:
    explicit MenuToolItemView(const kit::Rect& frame) : kit::CollectionViewCell(frame) {}
    ~MenuToolItemView() override;

    void init();

    std::shared_ptr<kit::ImageView> icon;
    std::shared_ptr<kit::Label> name;
};

}  // namespace mw
