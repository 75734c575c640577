#pragma once

#include <functional>
#include <memory>

#include "kit/widgets/refresh_control.h"

namespace kit {

// The pull-to-refresh strip above a scroll view's content. A pull down past it
// (the driver's pullToRefresh) starts refreshing and runs the action.
//
// From code, beginRefreshing() only shows the refreshing state and runs
// nothing; beginRefreshingAndRun() also runs the action once the list shows
// (at once when it shows now); endRefreshing() goes back to idle (see
// RefreshControl). Unlike the footer's, a pull while refreshing is taken and
// runs the action again: a user pulls again when a reload seems stuck, and
// the screen gives up the load still out and asks again rather than leave
// the list waiting for it.
class RefreshHeader : public RefreshControl {
  public:
    RefreshHeader();
    ~RefreshHeader() override;

    std::string className() const override { return "RefreshHeader"; }

    // Attaches a new header to `scrollView`, replacing any header it had.
    static std::shared_ptr<RefreshHeader> attach(ScrollView& scrollView, std::function<void()> action);
    template <class T>
    static std::shared_ptr<RefreshHeader> attach(ScrollView& scrollView, const std::shared_ptr<T>& target,
                                                 void (T::*action)()) {
        auto header = attach(scrollView, nullptr);
        header->setRefreshingTarget(target, action);
        return header;
    }
    // The header attached to `scrollView`, if any.
    static std::shared_ptr<RefreshHeader> of(const ScrollView& scrollView);

    void placeInScrollView() override;

  protected:
    bool acceptsPull() const override { return true; }
};

}  // namespace kit
