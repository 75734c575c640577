/*
 * Keeps the view tree and what hangs on it: geometry, layout, focus, touch targeting, drawing and
 * the JSON dump. Superviews hold subviews strongly and are referred to weakly, and the order of
 * subviews_ runs from back to front. A change of size resizes the subviews by their masks at once
 * but only marks layout as due; layoutIfNeeded does that work later, from the top down. The first
 * responder and the forced-resign flag are shared by the whole process. Dumping a view also draws
 * it when a drawing is due.
 */
#include "kit/ui/view.h"

#include <algorithm>

#include "kit/foundation/run_loop.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/view_controller.h"

namespace kit {

namespace {
// The slot is weak, so having the focus keeps no view alive, and a destroyed holder reads as no
// first responder.
std::weak_ptr<View>& firstResponderSlot() {
    static std::weak_ptr<View> slot;
    return slot;
}

bool& forcingResign() {
    static bool forcing = false;
    return forcing;
}

}  // namespace

Json rectJson(const Rect& rect) {
    return Json::array({rect.x(), rect.y(), rect.width(), rect.height()});
}

Json colorJson(const Color& color) {
    return Json::array({color.red, color.green, color.blue, color.alpha});
}

View::~View() = default;

void View::setFrame(const Rect& frame) {
    const Size oldSize = frame_.size;
    // Stored before the subviews resize: they read the new size from this frame and are handed
    // only the old one.
    frame_ = frame;
    // A move alone needs no layout, because subviews are placed in this view's own coordinates.
    if (frame.size == oldSize) return;
    needsLayout_ = true;
    if (!autoresizesSubviews) return;
    // Copy: a subview's own resizing may change this view's subviews.
    const auto children = subviews_;
    for (const auto& child : children) child->resizeWithOldSuperviewSize(oldSize);
}

namespace {
// One axis of the autoresizing rule: the superview grew by `delta`; the flexible
// parts (leading margin, size, trailing margin) share it by their current size.
void resizeAxis(double& origin, double& size, double delta, double oldSuperSize, bool leading,
                bool flexibleSize, bool trailing) {
    if (delta == 0 || !(leading || flexibleSize || trailing)) return;
    const double lead = origin;
    const double trail = oldSuperSize - origin - size;
    // Take an old width of 100, origin 10 and size 60, which leaves 30 trailing. With flexible
    // size and trailing margin and a delta of 45, total is 90, so the size gains 45 * 60 / 90 = 30
    // and the trailing margin the other 15.
    double total = (leading ? lead : 0) + (flexibleSize ? size : 0) + (trailing ? trail : 0);
    const int count = int(leading) + int(flexibleSize) + int(trailing);
    auto share = [&](bool flexible, double part) {
        if (!flexible) return 0.0;
        // Parts that sum to zero or less, as when a subview sticks out past the trailing edge,
        // give no usable proportion, so the change is split evenly. count is at least 1 here
        // because of the check at the top.
        return total > 0 ? delta * part / total : delta / count;
    };
    const double leadShare = share(leading, lead);
    const double sizeShare = share(flexibleSize, size);
    origin += leadShare;
    // The trailing margin's share is not stored; it is simply the space left over. Shrinking stops
    // the size at 0.
    size = std::max(0.0, size + sizeShare);
}
}  // namespace

void View::resizeWithOldSuperviewSize(const Size& oldSize) {
    const auto parent = superview();
    if (!parent || autoresizingMask == AutoresizingMask::None) return;
    const Size newSize = parent->frame_.size;
    double x = frame_.x(), y = frame_.y(), width = frame_.width(), height = frame_.height();
    using M = AutoresizingMask;
    const M mask = autoresizingMask;
    resizeAxis(x, width, newSize.width - oldSize.width, oldSize.width, contains(mask, M::FlexibleLeftMargin),
               contains(mask, M::FlexibleWidth), contains(mask, M::FlexibleRightMargin));
    resizeAxis(y, height, newSize.height - oldSize.height, oldSize.height,
               contains(mask, M::FlexibleTopMargin), contains(mask, M::FlexibleHeight),
               contains(mask, M::FlexibleBottomMargin));
    // Going through setFrame carries the change on to this view's own subviews when its size
    // changed.
    setFrame(Rect(x, y, width, height));
}

void View::setBoundsOrigin(const Point& origin) {
    boundsOrigin_ = origin;
}

void View::setCenter(const Point& center) {
    setFrame(
        Rect(center.x - frame_.width() / 2, center.y - frame_.height() / 2, frame_.width(), frame_.height()));
}

Point View::convertPoint(const Point& point, const View* other) const {
    // Up to the root in this view's coordinates, then down into other's.
    Point absolute = point;
    for (const View* view = this; view != nullptr; view = view->superview().get()) {
        // For example, y = 5 in an unscrolled child at y = 50, whose parent lies at y = 20 and is
        // scrolled by 30, becomes 5 + 50 = 55 and then 55 + 20 - 30 = 45.
        absolute.x += view->frame_.x() - view->boundsOrigin_.x;
        absolute.y += view->frame_.y() - view->boundsOrigin_.y;
    }
    if (other == nullptr) return absolute;
    // The shifts only add up, so their order does not matter and walking up from other serves for
    // going down to it. The result is meaningful only when both views share a root.
    for (const View* view = other; view != nullptr; view = view->superview().get()) {
        absolute.x -= view->frame_.x() - view->boundsOrigin_.x;
        absolute.y -= view->frame_.y() - view->boundsOrigin_.y;
    }
    return absolute;
}

Point Touch::locationInView(const View& view) const {
    // Point (0, 0) is the content's origin, not the visible corner. For a view at x = 100 scrolled
    // by 40 it lies at 60, so a finger at 110 is at 50 in the view.
    const Point origin = view.convertPoint(Point{0, 0}, nullptr);
    return Point{locationInWindow.x - origin.x, locationInWindow.y - origin.y};
}

void View::touchesBegan(const Touches& touches) {
    if (auto next = superview()) next->touchesBegan(touches);
}

void View::touchesMoved(const Touches& touches) {
    if (auto next = superview()) next->touchesMoved(touches);
}

void View::touchesEnded(const Touches& touches) {
    if (auto next = superview()) next->touchesEnded(touches);
}

void View::touchesCancelled(const Touches& touches) {
    if (auto next = superview()) next->touchesCancelled(touches);
}

void View::addAnimation(const BasicAnimation& animation) {
    static unsigned long nextId = 0;
    const unsigned long id = ++nextId;
    animations_.push_back(animation);
    animationIds_.push_back(id);
    // The timer holds the view weakly, so a pending animation does not keep a removed view alive.
    // It looks its animation up by id because positions shift as other animations end.
    std::weak_ptr<Object> weak = weak_from_this();
    dispatchAfter(animation.totalDuration(), [weak, id] {
        auto view = std::static_pointer_cast<View>(weak.lock());
        if (!view) return;
        auto it = std::find(view->animationIds_.begin(), view->animationIds_.end(), id);
        if (it == view->animationIds_.end()) return;
        // animations_ and animationIds_ run in parallel. The position is taken from it, so the id
        // has to be erased second, which invalidates it.
        view->animations_.erase(view->animations_.begin() + (it - view->animationIds_.begin()));
        view->animationIds_.erase(it);
    });
}

Rect View::convertRect(const Rect& rect, const View* other) const {
    return Rect(convertPoint(rect.origin, other), rect.size);
}

void View::addSubview(const std::shared_ptr<View>& view) {
    insertSubview(view, subviews_.size());
}

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index) {
    if (!view || view.get() == this) return;
    auto keep = view;  // removing from the old superview may drop the last other owner
    // A view already here is only reordered: the superview and window hooks stay silent and just
    // didAddSubview is called.
    if (view->superview().get() == this) {
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        const auto old = static_cast<std::size_t>(it - subviews_.begin());
        subviews_.erase(it);
        // The index counts positions before the removal. Moving A to index 2 in [A, B, C] leaves
        // [B, C] and index 1, giving [B, A, C], still just before C.
        if (index > old) --index;
        subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())),
                         view);
        didAddSubview(*view);
        return;
    }
    view->willMoveToSuperview(this);
    if (auto old = view->superview()) {
        std::erase(old->subviews_, view);
    }
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())),
                     view);
    // Set before the hooks below, so that superview() and window() already give the new place when
    // they run.
    view->superview_ = sharedAs<View>();
    view->didMoveToSuperview();
    view->notifyMovedToWindow();
    didAddSubview(*view);
}

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling) {
    auto it =
        std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == sibling; });
    // A sibling that is not found gives the index past the end, so the view lands in front of all
    // the others.
    insertSubview(view, static_cast<std::size_t>(it - subviews_.begin()));
}

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling) {
    auto it =
        std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == sibling; });
    if (it == subviews_.end()) {
        addSubview(view);
        return;
    }
    insertSubview(view, static_cast<std::size_t>(it - subviews_.begin()) + 1);
}

void View::bringSubviewToFront(const View* view) {
    auto it =
        std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == view; });
    if (it == subviews_.end()) return;
    // Copied because erasing invalidates the iterator. The end of the list is the front, where
    // hitTest looks first; unlike a move by insertSubview, this one calls no hook.
    auto keep = *it;
    subviews_.erase(it);
    subviews_.push_back(keep);
}

void View::sendSubviewToBack(const View* view) {
    auto it =
        std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == view; });
    if (it == subviews_.end()) return;
    auto keep = *it;
    subviews_.erase(it);
    subviews_.insert(subviews_.begin(), keep);
}

void View::removeFromSuperview() {
    auto parent = superview();
    if (!parent) return;
    auto self = sharedAs<View>();  // keep alive until the hooks have run
    // The focus is given up while the view is still in the tree, so a delegate called on the way
    // can still reach its superview and window.
    if (isFirstResponder() || (currentFirstResponder() && currentFirstResponder()->isDescendantOf(this))) {
        currentFirstResponder()->resignFirstResponder();
    }
    willMoveToSuperview(nullptr);
    std::erase(parent->subviews_, self);
    superview_.reset();
    didMoveToSuperview();
    notifyMovedToWindow();
}

bool View::isDescendantOf(const View* view) const {
    for (const View* current = this; current != nullptr; current = current->superview().get()) {
        if (current == view) return true;
    }
    return false;
}

Window* View::window() const {
    auto parent = superview();
    // The climb ends at the first ancestor that overrides window(); a root that does not override
    // it gives null.
    return parent ? parent->window() : nullptr;
}

void View::notifyMovedToWindow() {
    didMoveToWindow();
    // Walks a copy, since a hook may add or remove subviews on the way.
    for (const auto& child : std::vector(subviews_)) child->notifyMovedToWindow();
}

std::shared_ptr<View> View::viewWithTag(int wanted) {
    // Tags start at 0, so a search for 0 finds the first view left untagged, often the receiver
    // itself.
    if (tag == wanted) return sharedAs<View>();
    for (const auto& child : subviews_) {
        if (auto found = child->viewWithTag(wanted)) return found;
    }
    return nullptr;
}

bool View::isVisibleInTree() const {
    for (const View* view = this; view != nullptr; view = view->superview().get()) {
        // Uses the same 0.01 threshold as hitTest. Each alpha is tested alone, not multiplied: two
        // nested views at 0.05 both count as visible.
        if (view->hidden || view->alpha <= 0.01) return false;
    }
    return true;
}

void View::layoutIfNeeded() {
    if (needsLayout_) {
        // Cleared before the callbacks run, so a setNeedsLayout() made during them stays set for
        // the next pass instead of being lost.
        needsLayout_ = false;
        // The controller whose root view this is hears the pass on both sides
        // of the view's own layout, before the subviews lay out theirs.
        auto controller = std::dynamic_pointer_cast<ViewController>(viewDelegate.lock());
        if (controller) controller->viewWillLayoutSubviews();
        layoutSubviews();
        if (controller) controller->viewDidLayoutSubviews();
    }
    // Subviews are visited even when this view had nothing due, because each keeps its own flag
    // and none reports upward.
    for (const auto& child : std::vector(subviews_)) child->layoutIfNeeded();
}

Size View::sizeThatFits(const Size&) const {
    // The base answer ignores the proposed size, so sizeToFit changes nothing unless a subclass
    // measures its content.
    return frame_.size;
}

void View::sizeToFit() {
    const Size fitted = sizeThatFits(frame_.size);
    setFrame(Rect(frame_.origin, fitted));
}

bool View::becomeFirstResponder() {
    if (!canBecomeFirstResponder()) return false;
    auto current = currentFirstResponder();
    if (current.get() == this) return true;
    // The old holder has to let go first; if it refuses, the slot stays as it was and the focus
    // does not move.
    if (current && !current->resignFirstResponder()) return false;
    firstResponderSlot() = sharedAs<View>();
    return true;
}

bool View::resignFirstResponder() {
    // The check keeps a view that lacks the focus from clearing another view's; such a call still
    // answers true.
    if (firstResponderSlot().lock().get() == this) firstResponderSlot().reset();
    return true;
}

bool View::isFirstResponder() const {
    return firstResponderSlot().lock().get() == this;
}

std::shared_ptr<View> View::currentFirstResponder() {
    return firstResponderSlot().lock();
}

bool View::endEditing(bool force) {
    auto current = currentFirstResponder();
    if (!current || !current->isDescendantOf(this)) return false;
    bool& forcing = forcingResign();
    // The earlier value is put back afterwards, so an endEditing called from a delegate during
    // this one uses its own force and leaves the outer one's intact.
    const bool previous = forcing;
    forcing = force;
    const bool resigned = current->resignFirstResponder();
    forcing = previous;
    return resigned;
}

bool View::isForcingResign() {
    return forcingResign();
}

std::shared_ptr<View> View::hitTest(const Point& point) {
    // The bounds test comes before the subviews, so a part of a subview that sticks out takes no
    // touches, even where clipsToBounds is off.
    if (hidden || alpha <= 0.01 || !userInteractionEnabled || !pointInside(point)) return nullptr;
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        const View& child = **it;
        // For a child at x = 100 scrolled by 40, x = 130 here is 130 - 100 + 40 = 70 in the child.
        const Point inChild{point.x - child.frame_.x() + child.boundsOrigin_.x,
                            point.y - child.frame_.y() + child.boundsOrigin_.y};
        if (auto hit = (*it)->hitTest(inChild)) return hit;
    }
    return sharedAs<View>();
}

bool View::pointInside(const Point& point) const {
    return bounds().contains(point);
}

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    if (!recognizer) return;
    if (std::find(recognizers_.begin(), recognizers_.end(), recognizer) == recognizers_.end()) {
        // A recogniser belongs to one view at a time.
        if (auto previous = recognizer->view(); previous && previous.get() != this) {
            previous->removeGestureRecognizer(recognizer.get());
        }
        recognizers_.push_back(recognizer);
        // Done last, because removal from the previous view calls setView(nullptr) and would
        // otherwise wipe the new owner.
        recognizer->setView(sharedAs<View>());
    }
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
    // The recogniser's view is reset only if it is attached here, so a call on the wrong view
    // leaves its real owner in place.
    std::erase_if(recognizers_, [&](const auto& r) {
        if (r.get() != recognizer) return false;
        r->setView(nullptr);
        return true;
    });
}

// Class and frame are written for every view, most other keys only when they differ from the
// default, so a reader takes a missing "alpha" as 1 and a missing "hidden" as false.
Json View::dump() const {
    Json out = Json::object();
    out["class"] = className();
    out["frame"] = rectJson(frame_);
    // Where the content lies moved inside the view (a row slid aside).
    if (boundsOrigin_ != Point{}) out["boundsOrigin"] = Json::array({boundsOrigin_.x, boundsOrigin_.y});
    if (tag != 0) out["tag"] = tag;
    if (hidden) out["hidden"] = true;
    if (alpha != 1.0) out["alpha"] = alpha;
    if (backgroundColor) out["background"] = colorJson(*backgroundColor);
    if (!userInteractionEnabled) out["userInteraction"] = false;
    // What lies outside the bounds is cut off (the browser front end draws it so).
    if (clipsToBounds || layer.masksToBounds) out["clips"] = true;
    if (layer.cornerRadius != 0) out["cornerRadius"] = layer.cornerRadius;
    if (layer.borderWidth != 0) {
        out["borderWidth"] = layer.borderWidth;
        out["borderColor"] = colorJson(layer.borderColor);
    }
    // ---- Dashed lines of the layer.
    if (!layer.dashedLines.empty()) {
        Json lines = Json::array();
        for (const DashedLine& line : layer.dashedLines) {
            lines.push_back({{"from", Json::array({line.from.x, line.from.y})},
                             {"to", Json::array({line.to.x, line.to.y})},
                             {"stroke", colorJson(line.strokeColor)},
                             {"lineWidth", line.lineWidth},
                             {"pattern", line.dashPattern}});
        }
        out["dashedLines"] = std::move(lines);
    }
    if (!transform.isIdentity()) {
        out["transform"] = {{"scale", Json::array({transform.scaleX, transform.scaleY})},
                            {"rotation", transform.rotation}};
    }
    // Runs after the common keys, so a subclass can replace them, but before "animations",
    // "drawing" and "subviews", which overwrite keys of the same name when they are written.
    describeExtra(out);
    if (!animations_.empty()) {
        Json running = Json::array();
        for (const auto& animation : animations_) {
            running.push_back({{"keyPath", animation.keyPath},
                               {"from", Json::array({animation.fromValue.x, animation.fromValue.y})},
                               {"to", Json::array({animation.toValue.x, animation.toValue.y})},
                               {"duration", animation.duration},
                               {"autoreverses", animation.autoreverses},
                               {"repeatCount", animation.repeatCount}});
        }
        out["animations"] = std::move(running);
    }
    if (const Json drawn = drawingDump(); !drawn.empty()) out["drawing"] = drawn;
    if (!subviews_.empty()) {
        Json children = Json::array();
        for (const auto& child : subviews_) children.push_back(child->dump());
        out["subviews"] = std::move(children);
    }
    return out;
}

// ---- Drawing

void View::displayIfNeeded() {
    if (!needsDisplay_ && drawnSize_ == frame_.size) return;
    // Both marks are updated before drawRect runs, so a setNeedsDisplay() made while drawing
    // leaves another pass due.
    needsDisplay_ = false;
    drawnSize_ = frame_.size;
    GraphicsContext context;
    {
        // The inner block ends the pass before the recorded operations are copied out.
        GraphicsContext::Pass pass(context);
        drawRect(bounds());
    }
    drawing_ = context.operations();
}

Json View::drawingDump() const {
    // Dumping is how a view comes to be drawn here; views are made by make<T>,
    // never const themselves, so drawing through a const dump is sound.
    const_cast<View*>(this)->displayIfNeeded();
    Json operations = Json::array();
    for (const auto& operation : drawing_) operations.push_back(operation.dump());
    return operations;
}

}  // namespace kit
