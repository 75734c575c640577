#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "kit/ui/table_view.h"

namespace kit {

// A table that can open a fold: a content view shown under a row, with the
// rows, footers and sections after that row sliding down by the content's
// height (its frame's height when the fold opens). One fold is open at a time.
//
// The table covers itself above the fold's row and below the fold while the
// fold is open; a touch there (a user touching the list outside the fold and
// its row) closes the fold and does nothing else. The fold's row and the
// content take touches as usual.
//
// A fold closes:
// - on a touch outside it, animated;
// - on closeFold() from code, animated or not;
// - without animation when another fold opens (on the same row too: the row's
//   fold opens again with the new content);
// - without animation when the table reloads or changes its rows (reloadData,
//   row and section insertions, deletions and reloads: the fold's index path
//   would name another row afterwards).
//
// Each fold runs each of its three actions once, in this order, on the run
// loop: the open action when it has opened (kFoldDuration after openFold), the
// close action and then the completion when it has closed (kFoldDuration after
// an animated close, the next turn of the run loop after one without; the next
// turn too while animations are disabled). A fold that closes before it has
// finished opening runs its open action then, first. The rows move at once:
// everything a test reads is the final state.
class FoldingTableView : public TableView {
  public:
    static constexpr double kFoldDuration = 0.3;

    using TableView::TableView;
    ~FoldingTableView() override;

    std::string className() const override { return "FoldingTableView"; }

    // Opens `content` under the row. Nothing happens (no action runs) when the
    // row is not among the counts taken at the last reload or there is no content.
    // Whether a touch outside the open fold closes it and does nothing else
    // (the covers). A table whose rows hold controls of their own turns it
    // off, so that they answer their first tap while a fold is open: its
    // fold then closes only when another opens, or the table reloads.
    bool closesOnTouchOutside = true;

    void openFold(const IndexPath& indexPath, std::shared_ptr<View> content, std::function<void()> openAction,
                  std::function<void()> closeAction, std::function<void()> completion);
    void closeFold(bool animated = true);

    bool isFoldOpen() const { return fold_ != nullptr; }
    std::optional<IndexPath> foldIndexPath() const;
    std::shared_ptr<View> foldContentView() const;
    // The views that take the touches outside the open fold, above its row and
    // below it, where they show in the bounds (none while no fold is open).
    std::vector<std::shared_ptr<View>> foldCovers() const;

    void reloadData() override;
    void setFrame(const Rect& frame) override;
    void layoutSubviews() override;
    void describeExtra(Json& out) const override;

  protected:
    double spaceBelowRow(const IndexPath& indexPath) const override;
    void willApplyUpdate() override;
    void contentOffsetDidChange() override;

  private:
    struct Fold;
    void placeCovers();
    void removeCovers();

    std::shared_ptr<Fold> fold_;
    std::shared_ptr<View> coverAbove_;
    std::shared_ptr<View> coverBelow_;
};

}  // namespace kit
