#include "kit/ui/collection_view_cell.h"

namespace kit {

CollectionViewCell::~CollectionViewCell() = default;

std::shared_ptr<View> CollectionViewCell::contentView() {
    if (!contentView_) {
        contentView_ = make<View>(bounds());
        contentPending_ = true;
    }
    attachContentView();
    return contentView_;
}

void CollectionViewCell::attachContentView() {
    // A subclass may fill its content view while it is still being
    // constructed, before anything owns it: it joins the tree at the first chance after.
    if (!contentPending_ || weak_from_this().expired()) return;
    contentPending_ = false;
    insertSubview(contentView_, 0);
    contentView_->setFrame(bounds());
}

void CollectionViewCell::setFrame(const Rect& frame) {
    View::setFrame(frame);
    layoutSubviews();
}

void CollectionViewCell::layoutSubviews() {
    attachContentView();
    if (contentView_) contentView_->setFrame(bounds());
}

void CollectionViewCell::didMoveToSuperview() {
    View::didMoveToSuperview();
    attachContentView();
}

}  // namespace kit
