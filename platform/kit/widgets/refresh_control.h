#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "kit/ui/view.h"

namespace kit {

class Label;
class ScrollView;

enum class RefreshState { Idle, Pulling, Refreshing, NoMoreData };

const char* toString(RefreshState state);

// What the pull-to-refresh header and the load-more footer share: a strip
// attached to a scroll view (as its subview) with a state, a title per state
// and an action.
//
// Two ways to start from code:
// - beginRefreshing() only shows the refreshing state, as the system's own
//   refresh control does: nothing runs. The action runs when the user pulls,
//   which the test driver does through userDidPull().
// - beginRefreshingAndRun() shows the state and also runs the action once,
//   through the same path a pull takes: at once when the scroll view shows
//   (it is in a window and neither it nor an ancestor is hidden), otherwise
//   when it next moves into a window and shows there, on the run loop turn
//   after the move, as a strip that draws itself would.
// While refreshing, neither call starts another run, and a pull is ignored
// unless the control takes it (the header does: acceptsPull()).
// Ending it is the screen's job: endRefreshing() always goes back to idle (a
// run still waiting for the view to show is dropped), so the next pull works
// also after a failure path that ended without a pull.
class RefreshControl : public View {
  public:
    static constexpr double kHeight = 54;

    ~RefreshControl() override;
    void init();

    RefreshState state() const { return state_; }
    bool isRefreshing() const { return state_ == RefreshState::Refreshing; }
    void beginRefreshing();
    void beginRefreshingAndRun();
    void endRefreshing();
    // Whether beginRefreshingAndRun() is waiting for the view to show.
    bool isWaitingToRun() const { return waitingToRun_; }

    // The action a pull runs. A target is held weakly.
    void setRefreshingAction(std::function<void()> action) { action_ = std::move(action); }
    template <class T>
    void setRefreshingTarget(const std::shared_ptr<T>& target, void (T::*action)()) {
        std::weak_ptr<T> weak = target;
        action_ = [weak, action] {
            if (auto strong = weak.lock()) ((*strong).*action)();
        };
    }

    // The user pulled far enough and let go: enters the refreshing state and
    // runs the action (a run still waiting for the view to show is this one).
    // Refused (false) while hidden, detached or when the control does not
    // take a pull now (a footer refreshing or out of data).
    bool userDidPull();
    // A finger holds the content `distance` points past the edge the strip
    // lies beyond (0 or less: not past it). The strip tells what letting go
    // would do: its pulling title from its own height on, its idle title
    // short of it. A strip refreshing, out of data or refusing a pull keeps
    // its state.
    void followPull(double distance);
    // The finger let go short of the strip's height: back to idle.
    void pullLetGo();

    void setTitle(const std::string& title, RefreshState state);
    std::string titleForState(RefreshState state) const;
    // The title shown now.
    std::string currentTitle() const { return titleForState(state_); }
    const std::shared_ptr<Label>& stateLabel() const { return label_; }

    // Where the strip lies in the scroll view; follows the content.
    virtual void placeInScrollView() = 0;

    void didMoveToWindow() override;
    void describeExtra(Json& out) const override;

  protected:
    RefreshControl();
    void setState(RefreshState state);
    // Puts the control into the scroll view (replacing one of the same kind).
    void attachTo(ScrollView& scrollView);
    virtual bool acceptsPull() const { return state_ != RefreshState::Refreshing; }

    // A new control of kind C running `action`, attached to `scrollView`.
    template <class C>
    static std::shared_ptr<C> attachNew(ScrollView& scrollView, std::function<void()> action) {
        auto control = make<C>();
        control->setRefreshingAction(std::move(action));
        control->attachTo(scrollView);
        return control;
    }
    // The control of kind C attached to the scroll view, if any.
    template <class C>
    static std::shared_ptr<C> attachedTo(const View& scrollView) {
        for (const auto& child : scrollView.subviews()) {
            if (auto control = std::dynamic_pointer_cast<C>(child)) return control;
        }
        return nullptr;
    }

  private:
    bool showsOnScreen() const;
    void runAction();
    void runIfWaitingAndShown();

    RefreshState state_ = RefreshState::Idle;
    bool waitingToRun_ = false;
    std::function<void()> action_;
    std::map<RefreshState, std::string> titles_;
    std::shared_ptr<Label> label_;
};

}  // namespace kit
