#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/json.h"
#include "kit/foundation/object.h"
#include "kit/ui/basic_animation.h"
#include "kit/ui/color.h"
#include "kit/ui/dashed_line.h"
#include "kit/ui/geometry.h"
#include "kit/ui/graphics_context.h"
#include "kit/ui/touch.h"

namespace kit {

class GestureRecognizer;
class Window;

enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center, Top, Bottom, Left, Right };

// Which of a view's margins and sizes follow its superview's size (flags; the
// values are the phone platform's, so a mask written as a number means the same).
enum class AutoresizingMask : unsigned {
    None = 0,
    FlexibleLeftMargin = 1u << 0,
    FlexibleWidth = 1u << 1,
    FlexibleRightMargin = 1u << 2,
    FlexibleTopMargin = 1u << 3,
    FlexibleHeight = 1u << 4,
    FlexibleBottomMargin = 1u << 5,
};

constexpr AutoresizingMask operator|(AutoresizingMask a, AutoresizingMask b) {
    return static_cast<AutoresizingMask>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool contains(AutoresizingMask mask, AutoresizingMask flag) {
    return (static_cast<unsigned>(mask) & static_cast<unsigned>(flag)) != 0;
}

// A rectangle as view dumps and keyboard notices carry it: [x, y, width, height].
Json rectJson(const Rect& rect);

// A colour as every view dump writes it: [red, green, blue, alpha], each 0...1.
Json colorJson(const Color& color);

// The layer look a screen sets; nothing draws it, tests read it.
struct Layer {
    double cornerRadius = 0;
    double borderWidth = 0;
    Color borderColor = Color::blackColor();
    bool masksToBounds = false;
    Color shadowColor = Color::blackColor();
    double shadowOpacity = 0;
    double shadowRadius = 3;
    Size shadowOffset{0, -3};
    // ---- Dashed lines laid on the layer, in the order added.
    std::vector<DashedLine> dashedLines;
};

// A rectangle in the view tree. Superviews own their subviews; a view knows its
// superview weakly. Everything a user could see is readable: frame, look,
// hidden/alpha, tag, the tree itself.
class View : public Object {
  public:
    View() = default;
    explicit View(const Rect& frame) : frame_(frame) {}
    ~View() override;

    // The platform class name this view stands for ("UIView", "UILabel"...);
    // the test driver finds views by it and the tree dump shows it.
    virtual std::string className() const { return "UIView"; }

    // Geometry. bounds().origin is the scroll offset for scroll views.
    const Rect& frame() const { return frame_; }
    virtual void setFrame(const Rect& frame);
    Rect bounds() const { return Rect(boundsOrigin_, frame_.size); }
    virtual void setBoundsOrigin(const Point& origin);
    Point center() const { return {frame_.midX(), frame_.midY()}; }
    void setCenter(const Point& center);
    // A point of this view in the coordinates of `other` (or of the root when null).
    Point convertPoint(const Point& point, const View* other) const;
    Rect convertRect(const Rect& rect, const View* other) const;

    // Hierarchy.
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    std::shared_ptr<View> superview() const { return superview_.lock(); }
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
    void insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling);
    void insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling);
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    void removeFromSuperview();
    bool isDescendantOf(const View* view) const;
    // The window this view is in, if any.
    virtual Window* window() const;

    // Depth first, the receiver first.
    std::shared_ptr<View> viewWithTag(int tag);
    int tag = 0;

    // Look.
    bool hidden = false;
    double alpha = 1.0;
    std::optional<Color> backgroundColor;
    bool userInteractionEnabled = true;
    bool clipsToBounds = false;
    bool opaque = true;
    ContentMode contentMode = ContentMode::ScaleToFill;
    Layer layer;
    // ---- Transform. Nothing draws it and nothing else follows it: frame and
    // bounds stay as set, and touches find a scaled or rotated view by its
    // frame. Setting Transform::identity() restores the plain look.
    Transform transform;

    // Shown neither hidden nor fully transparent, and the same for every ancestor.
    bool isVisibleInTree() const;

    // Layout.
    // When this view's size changes, each subview moves and resizes by its
    // mask (when autoresizesSubviews): the change is shared among the
    // flexible parts in proportion to their sizes, evenly when those are all 0.
    AutoresizingMask autoresizingMask = AutoresizingMask::None;
    bool autoresizesSubviews = true;
    void resizeWithOldSuperviewSize(const Size& oldSize);
    virtual void layoutSubviews() {}
    void setNeedsLayout() { needsLayout_ = true; }
    // Runs layoutSubviews when due (the controller of a root view hears
    // viewWillLayoutSubviews before it and viewDidLayoutSubviews after it),
    // then the same down the subviews.
    void layoutIfNeeded();
    virtual Size sizeThatFits(const Size& size) const;
    void sizeToFit();
    // Told when what `subview` measures changed (a label's text or face): a
    // view that sizes the subview by what it measures lays it out again.
    virtual void subviewFitDidChange(View& /*subview*/) {}

    // Responder.
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    // The first responder of the whole process (there is one key window).
    static std::shared_ptr<View> currentFirstResponder();
    // Resigns the first responder when it is this view or inside it. With
    // force, a text input resigns without asking its delegate.
    bool endEditing(bool force);

    // Touch targeting: the deepest visible, interactive view under `point`
    // (in this view's coordinates), front-most subview first; null when the
    // point is outside or this view takes no touches.
    virtual std::shared_ptr<View> hitTest(const Point& point);
    virtual bool pointInside(const Point& point) const;

    // ---- Raw touches (see TouchScreen::track). A touch sequence goes to the
    // view a finger went down on; a view that does not handle it passes each
    // report on to its superview, as the phone passes it up the responder chain.
    virtual void touchesBegan(const Touches& touches);
    virtual void touchesMoved(const Touches& touches);
    virtual void touchesEnded(const Touches& touches);
    virtual void touchesCancelled(const Touches& touches);

    // ---- Layer animations: recorded while they would run, then dropped.
    void addAnimation(const BasicAnimation& animation);
    const std::vector<BasicAnimation>& animations() const { return animations_; }

    // Gesture recognisers attached to this view, in the order added.
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

    // The controller whose root view this is, if any (set by the controller).
    std::weak_ptr<Object> viewDelegate;

    // Hooks for subclasses.
    virtual void willMoveToSuperview(View* /*newSuperview*/) {}
    virtual void didMoveToSuperview() {}
    virtual void didMoveToWindow() {}
    // ---- Told after `subview` was added here or moved among the subviews
    // (insertSubview and every call built on it).
    virtual void didAddSubview(View& /*subview*/) {}

    // The tree dump the test driver and the browser front end read: class,
    // frame, look, plus what a subclass adds in describeExtra(), then subviews.
    Json dump() const;
    virtual void describeExtra(Json& /*out*/) const {}

    // ---- Drawing. A view draws in drawRect() (in its bounds coordinates) into
    // GraphicsContext::current(). It is drawn when it is dumped, the first time
    // and again after setNeedsDisplay() or a change of size; the dump shows the
    // operations under "drawing" (format in graphics_context.h).
    virtual void drawRect(const Rect& /*rect*/) {}
    void setNeedsDisplay() { needsDisplay_ = true; }
    // Runs the drawing pass when one is due, in a context of this view's own,
    // so a view drawn during another's pass keeps its operations apart.
    void displayIfNeeded();
    const std::vector<DrawingOperation>& drawing() const { return drawing_; }

  private:
    Json drawingDump() const;
    bool needsDisplay_ = true;
    Size drawnSize_;
    std::vector<DrawingOperation> drawing_;

  protected:
    // True while endEditing(true) is resigning the first responder.
    static bool isForcingResign();

  private:
    void notifyMovedToWindow();
    std::vector<BasicAnimation> animations_;
    std::vector<unsigned long> animationIds_;
    Rect frame_;
    Point boundsOrigin_;
    std::vector<std::shared_ptr<View>> subviews_;
    std::weak_ptr<View> superview_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    bool needsLayout_ = true;
};

}  // namespace kit
