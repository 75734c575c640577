#pragma once

#include <functional>
#include <memory>

#include "kit/ui/scroll_view.h"
#include "kit/widgets/refresh_control.h"

namespace kit {

// The load-more strip below a scroll view's content. A pull up past the end
// (the driver's loadMore) starts refreshing and runs the action, unless the
// footer is in its no-more-data state, which only resetNoMoreData() leaves.
//
// From code, beginRefreshing() only shows the loading state and runs nothing;
// beginRefreshingAndRun() also runs the action once the list shows (at once
// when it shows now). A pull while loading is ignored; endRefreshing() always
// lets the next pull work, except out of data (see RefreshControl).
class LoadMoreFooter : public RefreshControl, public ContentSizeFollower {
  public:
    LoadMoreFooter();
    ~LoadMoreFooter() override;

    std::string className() const override { return "LoadMoreFooter"; }

    // Attaches a new footer to `scrollView`, replacing any footer it had.
    static std::shared_ptr<LoadMoreFooter> attach(ScrollView& scrollView, std::function<void()> action);
    template <class T>
    static std::shared_ptr<LoadMoreFooter> attach(ScrollView& scrollView, const std::shared_ptr<T>& target,
                                                  void (T::*action)()) {
        auto footer = attach(scrollView, nullptr);
        footer->setRefreshingTarget(target, action);
        return footer;
    }
    static std::shared_ptr<LoadMoreFooter> of(const ScrollView& scrollView);

    // Ends refreshing and shows the no-more-data title.
    void endRefreshingWithNoMoreData();
    void resetNoMoreData();

    void placeInScrollView() override;
    // Stays just below the content as it grows and shrinks.
    void scrollViewContentSizeDidChange(ScrollView& scrollView) override;

  protected:
    bool acceptsPull() const override {
        return state() != RefreshState::Refreshing && state() != RefreshState::NoMoreData;
    }
};

}  // namespace kit
