/*
 * Runs the state machine of a refresh strip and decides when its action may start. A pull runs the
 * action directly, while a start from code sets a waiting flag that is consumed once the strip
 * shows on screen, either immediately or after a later move into a window. State changes go
 * through setState(), which keeps the label's title in step. The refreshing state lasts until
 * endRefreshing() is called or another state is set, since running the action does not end it.
 */
#include "kit/widgets/refresh_control.h"

#include <typeinfo>
#include <vector>

#include "kit/foundation/run_loop.h"
#include "kit/ui/label.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/window.h"

namespace kit {

const char* toString(RefreshState state) {
    switch (state) {
        case RefreshState::Idle:
            return "idle";
        case RefreshState::Pulling:
            return "pulling";
        case RefreshState::Refreshing:
            return "refreshing";
        case RefreshState::NoMoreData:
            return "noMoreData";
    }
    return "idle";
}

RefreshControl::RefreshControl() {
    // Made in the constructor so that setState() and setTitle() have a label to write to; init()
    // adds it to the strip.
    label_ = make<Label>();
    label_->setFont(Font::boldSystemFont(14));
    label_->textColor = Color::rgb(90, 90, 90);
    label_->textAlignment = TextAlignment::Center;
    backgroundColor = Color::clear();
}

void RefreshControl::init() {
    addSubview(label_);
}

RefreshControl::~RefreshControl() = default;

void RefreshControl::setState(RefreshState state) {
    state_ = state;
    label_->setText(currentTitle());
}

void RefreshControl::beginRefreshing() {
    setState(RefreshState::Refreshing);
}

void RefreshControl::beginRefreshingAndRun() {
    if (state_ == RefreshState::Refreshing) return;
    setState(RefreshState::Refreshing);
    // Set before the attempt because runIfWaitingAndShown() acts only on this flag; if the strip
    // is off screen, the flag stays set for didMoveToWindow().
    waitingToRun_ = true;
    runIfWaitingAndShown();
}

void RefreshControl::endRefreshing() {
    waitingToRun_ = false;
    // NoMoreData is left alone, so ending a refresh does not reopen a strip that has run out of
    // data.
    if (state_ == RefreshState::Refreshing || state_ == RefreshState::Pulling) setState(RefreshState::Idle);
}

bool RefreshControl::userDidPull() {
    if (!superview() || !isVisibleInTree() || !acceptsPull()) return false;
    // A subclass may accept a pull while a run from code is still waiting; dropping that run keeps
    // the action from starting twice.
    waitingToRun_ = false;
    setState(RefreshState::Refreshing);
    runAction();
    return true;
}

void RefreshControl::followPull(double distance) {
    if (state_ != RefreshState::Idle && state_ != RefreshState::Pulling) return;
    if (!acceptsPull()) return;
    // The limit itself counts as far enough: 54 points shows the pulling state, 53 the idle one.
    const RefreshState shown = distance >= kHeight ? RefreshState::Pulling : RefreshState::Idle;
    if (shown != state_) setState(shown);
}

void RefreshControl::pullLetGo() {
    if (state_ == RefreshState::Pulling) setState(RefreshState::Idle);
}

bool RefreshControl::showsOnScreen() const {
    return superview() && window() != nullptr && isVisibleInTree();
}

void RefreshControl::runAction() {
    auto keep = weak_from_this().lock();  // the action may drop the last other owner
    // Calls a copy, so the action may set a new action on this strip while it runs.
    if (auto action = action_) action();
}

void RefreshControl::runIfWaitingAndShown() {
    // Checked again on the posted turn, because endRefreshing() may have dropped the run or the
    // strip may have been hidden since. Clearing the flag before the action prevents a repeat.
    if (!waitingToRun_ || !showsOnScreen()) return;
    waitingToRun_ = false;
    runAction();
}

void RefreshControl::didMoveToWindow() {
    // A null window means the strip was taken out of one; a waiting run stays pending.
    if (!waitingToRun_ || window() == nullptr) return;
    // The move happens in the middle of a transition; the action runs once it is over.
    std::weak_ptr<RefreshControl> weak = weakAs<RefreshControl>();
    RunLoop::main().post([weak] {
        if (auto self = weak.lock()) self->runIfWaitingAndShown();
    });
}

void RefreshControl::setTitle(const std::string& title, RefreshState state) {
    titles_[state] = title;
    if (state == state_) label_->setText(title);
}

std::string RefreshControl::titleForState(RefreshState state) const {
    auto it = titles_.find(state);
    // Uses the find result because operator[] would insert an empty title and cannot be used in a
    // const method.
    return it == titles_.end() ? std::string() : it->second;
}

void RefreshControl::attachTo(ScrollView& scrollView) {
    auto self = sharedAs<RefreshControl>();
    // Iterates over a copy, since removing a child changes the scroll view's own list. Strips of
    // another made type stay, so a header and a footer can share one scroll view.
    for (const auto& child : std::vector(scrollView.subviews())) {
        if (child.get() != this && child->madeType() == madeType()) child->removeFromSuperview();
    }
    scrollView.addSubview(self);
    placeInScrollView();
    label_->setText(currentTitle());
}

void RefreshControl::describeExtra(Json& out) const {
    out["state"] = toString(state_);
    out["title"] = currentTitle();
    if (waitingToRun_) out["waitingToRun"] = true;
}

}  // namespace kit
