/*
 * Keeps the one open fold in fold_ and lays the table out around it. spaceBelowRow answers from
 * fold_, so fold_ is set or cleared before layoutRows runs. Opening closes the earlier fold first,
 * and closing takes fold_ away before anything else moves. The covers are placed again after each
 * layout, frame change and scroll, as they are cut to the visible bounds.
 */
#include "kit/widgets/folding_table_view.h"

#include <algorithm>

#include "kit/ui/animation.h"
#include "kit/ui/gesture_recognizer.h"

namespace kit {

// The animation callbacks share ownership of it, so its actions can still run after the table has
// let go of it.
struct FoldingTableView::Fold {
    IndexPath indexPath;
    std::shared_ptr<View> content;
    double height = 0;
    std::function<void()> openAction;
    std::function<void()> closeAction;
    std::function<void()> completion;
    bool opened = false;

    // Reached from the opening animation and from didClose; the flag lets only the first of them
    // run the action.
    void didOpen() {
        if (opened) return;
        opened = true;
        if (openAction) openAction();
    }
    void didClose() {
        // A fold closed early has its open action run here; the opening callback that comes later
        // then does nothing.
        didOpen();
        if (closeAction) closeAction();
        if (completion) completion();
    }
};

FoldingTableView::~FoldingTableView() = default;

void FoldingTableView::openFold(const IndexPath& indexPath, std::shared_ptr<View> content,
                                std::function<void()> openAction, std::function<void()> closeAction,
                                std::function<void()> completion) {
    // The section is checked before its rows are counted. A refused call returns before closeFold,
    // so a fold already open stays.
    if (!content || indexPath.section < 0 || indexPath.section >= numberOfSections() || indexPath.row < 0 ||
        indexPath.row >= numberOfRowsInSection(indexPath.section)) {
        return;
    }
    // Holds the table until the method returns, whatever the calls below release.
    auto keep = weak_from_this().lock();
    closeFold(false);
    auto fold = std::make_shared<Fold>();
    fold->indexPath = indexPath;
    fold->content = std::move(content);
    // Taken once and never below zero; layout and covers use this value even if the content's
    // frame changes later.
    fold->height = std::max(0.0, fold->content->frame().height());
    fold->openAction = std::move(openAction);
    fold->closeAction = std::move(closeAction);
    fold->completion = std::move(completion);
    animate(
        kFoldDuration,
        [&] {
            fold_ = fold;
            layoutRows();
            const Rect row = rectForRowAtIndexPath(indexPath);
            const Rect frame = fold->content->frame();
            // The row's rectangle is read after layoutRows, so it is the final one. A row from 88
            // to 132 puts a content 120 high at 132 to 252.
            fold->content->setFrame(Rect(0, row.maxY(), frame.width(), fold->height));
            addSubview(fold->content);
            placeCovers();
        },
        [fold](bool) { fold->didOpen(); });
}

void FoldingTableView::closeFold(bool animated) {
    if (!fold_) return;
    auto keep = weak_from_this().lock();
    // With fold_ empty from here, spaceBelowRow gives 0 and a nested closeFold returns at once.
    auto closing = std::move(fold_);
    fold_.reset();
    animate(
        animated ? kFoldDuration : 0,
        [&] {
            // Content that has since been moved into another view is left there.
            if (closing->content->superview().get() == this) closing->content->removeFromSuperview();
            removeCovers();
            layoutRows();
        },
        [closing](bool) { closing->didClose(); });
}

std::optional<IndexPath> FoldingTableView::foldIndexPath() const {
    if (!fold_) return std::nullopt;
    return fold_->indexPath;
}

std::shared_ptr<View> FoldingTableView::foldContentView() const {
    return fold_ ? fold_->content : nullptr;
}

std::vector<std::shared_ptr<View>> FoldingTableView::foldCovers() const {
    std::vector<std::shared_ptr<View>> covers;
    for (const auto& cover : {coverAbove_, coverBelow_}) {
        if (cover && !cover->hidden) covers.push_back(cover);
    }
    return covers;
}

double FoldingTableView::spaceBelowRow(const IndexPath& indexPath) const {
    return fold_ && fold_->indexPath == indexPath ? fold_->height : 0;
}

void FoldingTableView::placeCovers() {
    if (!fold_ || !closesOnTouchOutside) return;
    auto makeCover = [this] {
        auto cover = make<View>();
        auto tap = make<TapGestureRecognizer>();
        // The table owns the cover, which holds the recogniser and its action; a strong pointer
        // here would keep the table alive in a ring.
        std::weak_ptr<FoldingTableView> weak = weakAs<FoldingTableView>();
        tap->addAction([weak](GestureRecognizer&) {
            if (auto table = weak.lock()) table->closeFold(true);
        });
        cover->addGestureRecognizer(tap);
        return cover;
    };
    if (!coverAbove_) coverAbove_ = makeCover();
    if (!coverBelow_) coverBelow_ = makeCover();

    // Only the visible part of the table is covered, so that a cover never
    // reaches over views outside the table.
    const Rect visible = bounds();
    const Rect row = rectForRowAtIndexPath(fold_->indexPath);
    // With bounds from 100 to 580, a row from 200 to 244 and a fold of 120, the covers span 100 to
    // 200 and 364 to 580. Scrolled to start at 400, the upper height is held at 0 and the lower
    // cover starts at 400.
    const double aboveEnd = std::min(row.minY(), visible.maxY());
    const double belowStart = std::max(row.maxY() + fold_->height, visible.minY());
    const Rect above(0, visible.minY(), visible.width(), std::max(0.0, aboveEnd - visible.minY()));
    const Rect below(0, belowStart, visible.width(), std::max(0.0, visible.maxY() - belowStart));
    for (const auto& [cover, rect] : {std::pair{coverAbove_, above}, std::pair{coverBelow_, below}}) {
        cover->setFrame(rect);
        cover->hidden = rect.isEmpty();
        addSubview(cover);  // in front of the cells that came in since
    }
}

void FoldingTableView::removeCovers() {
    for (auto* cover : {&coverAbove_, &coverBelow_}) {
        if (*cover) (*cover)->removeFromSuperview();
        cover->reset();
    }
}

void FoldingTableView::reloadData() {
    closeFold(false);
    TableView::reloadData();
}

void FoldingTableView::willApplyUpdate() {
    closeFold(false);
}

void FoldingTableView::setFrame(const Rect& frame) {
    TableView::setFrame(frame);
    placeCovers();
}

void FoldingTableView::layoutSubviews() {
    TableView::layoutSubviews();
    placeCovers();
}

void FoldingTableView::contentOffsetDidChange() {
    // The covers lie in the scrolled content, so they must be moved back over the bounds after
    // each scroll.
    TableView::contentOffsetDidChange();
    placeCovers();
}

void FoldingTableView::describeExtra(Json& out) const {
    TableView::describeExtra(out);
    if (fold_) {
        out["fold"] = Json{{"indexPath", Json::array({fold_->indexPath.section, fold_->indexPath.row})},
                           {"height", fold_->height}};
    }
}

}  // namespace kit
