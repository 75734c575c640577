#pragma once

#include <memory>

#include "kit/ui/image_view.h"

namespace mw {

// An empty image view added to a bid cell's content. Not UIInitImageView: the
// bid cells' icons keep the plain image view's look and let touches through
// to the cell.
inline std::shared_ptr<kit::ImageView> addBidCellPicture(const std::shared_ptr<kit::View>& content,
                                                         const kit::Rect& frame) {
    auto image = kit::make<kit::ImageView>(frame);
    content->addSubview(image);
    return image;
}

}  // namespace mw
