#pragma once

#include <memory>
#include <string>

#include "kit/ui/view.h"

namespace kit {

// A cell of a collection view. Its content view, like a table cell's, is made
// on first use and lies behind whatever the cell holds itself; it always
// fills the cell.
class CollectionViewCell : public View {
  public:
    CollectionViewCell() = default;
    explicit CollectionViewCell(const Rect& frame) : View(frame) {}
    ~CollectionViewCell() override;

    std::string className() const override { return "UICollectionViewCell"; }

    std::shared_ptr<View> contentView();

    void setFrame(const Rect& frame) override;
    void layoutSubviews() override;
    void didMoveToSuperview() override;

  private:
    void attachContentView();
    std::shared_ptr<View> contentView_;
    bool contentPending_ = false;
};

}  // namespace kit
