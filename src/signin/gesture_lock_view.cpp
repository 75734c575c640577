/*
 * Turns one finger's path over a grid of buttons into a comma-separated passcode. Touches are
 * measured in the content view's coordinates, and each node reached joins selectedButtons, the
 * shared state from which both the passcode and the drawn line are worked out. The delegate hears
 * of the first node at once and of the whole code when the finger lifts or the touch is cancelled;
 * after that the pad clears itself for the next gesture. Changes to images, insets, frame or node
 * count only ask for a layout, and layoutSubviews then places the nodes.
 */
#include "signin/gesture_lock_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "kit/ui/graphics_context.h"

namespace mw {

namespace {
// Either coordinate at -1 is enough to mean "no finger", the value set at the start and after
// every gesture.
bool isNone(const kit::Point& point) {
    return point.x == -1 || point.y == -1;
}
}  // namespace

GestureLockView::~GestureLockView() = default;

void GestureLockView::init() {
    backgroundColor = kit::Color::clear();
    lineColor = kit::Color::blackColor().withAlpha(0.3);
    lineWidth = 4;
    contentInsets = {};
    contentView = kit::make<kit::View>(bounds());
    contentView->backgroundColor = kit::Color::clear();
    addSubview(contentView);
    buttonSize = {60, 60};
    normalImage_ = imageWithColor(kit::Color::greenColor(), buttonSize);
    selectedImage_ = imageWithColor(kit::Color::redColor(), buttonSize);
    // Comes after the content view, the button size and the images, since building the nodes uses
    // all three. The count starts at 0, so 9 passes the equality check and the nodes are really
    // made.
    setNumberOfGestureNodes(9);
    gestureNodesPerRow = 3;
    selectedButtons.clear();
    trackedLocationInContentView = {-1, -1};
}

void GestureLockView::setNumberOfGestureNodes(unsigned count) {
    if (count == numberOfGestureNodes_) return;
    numberOfGestureNodes_ = count;
    for (const auto& node : buttons_) node->removeFromSuperview();
    buttons_.clear();
    // Drops a gesture under way, which would otherwise go on holding nodes no longer on the pad.
    selectedButtons.clear();
    for (unsigned i = 0; i < count; ++i) {
        auto node = kit::Button::withType(kit::ButtonType::Custom);
        // Every node starts at the origin; the layout asked for below gives it its place.
        node->setFrame(kit::Rect(0, 0, buttonSize.width, buttonSize.height));
        node->tag = static_cast<int>(i);
        // Keeps touches from stopping at a node, so the pad itself receives the whole drag.
        node->userInteractionEnabled = false;
        node->backgroundColor = kit::Color::clear();
        if (normalImage_) node->setImage(normalImage_, kit::ControlState::Normal);
        if (selectedImage_) node->setImage(selectedImage_, kit::ControlState::Selected);
        contentView->addSubview(node);
        buttons_.push_back(node);
    }
    setNeedsLayout();
}

void GestureLockView::setNormalGestureNodeImage(std::shared_ptr<const kit::Image> image) {
    if (image == normalImage_) return;
    normalImage_ = std::move(image);
    if (normalImage_) {
        // Width and height grow separately: with 60x60 nodes an 80x40 image gives 80x60. A null
        // image leaves the size as it is.
        buttonSize.width = std::max(buttonSize.width, normalImage_->size().width);
        buttonSize.height = std::max(buttonSize.height, normalImage_->size().height);
    }
    for (const auto& node : buttons_) node->setImage(normalImage_, kit::ControlState::Normal);
    setNeedsLayout();
}

void GestureLockView::setSelectedGestureNodeImage(std::shared_ptr<const kit::Image> image) {
    if (image == selectedImage_) return;
    selectedImage_ = std::move(image);
    if (selectedImage_) {
        buttonSize.width = std::max(buttonSize.width, selectedImage_->size().width);
        buttonSize.height = std::max(buttonSize.height, selectedImage_->size().height);
    }
    for (const auto& node : buttons_) node->setImage(selectedImage_, kit::ControlState::Selected);
    setNeedsLayout();
}

void GestureLockView::setContentInsets(const kit::EdgeInsets& insets) {
    contentInsets = insets;
    setNeedsLayout();
}

void GestureLockView::setDelegate(std::weak_ptr<GestureLockViewDelegate> delegate) {
    delegate_ = std::move(delegate);
    // Every report of the delegate interface has a body, so a delegate
    // answers all three.
    const bool answers = !delegate_.expired();
    // The flags are fixed at this moment, so a delegate already gone when it is set gets no
    // reports; one that goes later is caught by the lock() before each call.
    delegateFlags_ = {answers, answers, answers};
}

std::shared_ptr<const kit::Image> GestureLockView::imageWithColor(const kit::Color& color,
                                                                  const kit::Size& size) {
    kit::Bitmap bitmap;
    // Rounds a fractional size up and keeps at least one pixel each way, so a zero size still
    // gives a valid bitmap.
    bitmap.width = std::max(1, static_cast<int>(std::ceil(size.width)));
    bitmap.height = std::max(1, static_cast<int>(std::ceil(size.height)));
    auto channel = [](double value) {
        // Clamping first keeps out-of-range values from wrapping in the 8-bit result; 0.5 becomes
        // 127.5 and rounds to 128.
        return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
    };
    const std::uint8_t pixel[4] = {channel(color.red), channel(color.green), channel(color.blue),
                                   channel(color.alpha)};
    bitmap.rgba.reserve(static_cast<std::size_t>(bitmap.width) * bitmap.height * 4);
    for (int i = 0; i < bitmap.width * bitmap.height; ++i)
        bitmap.rgba.insert(bitmap.rgba.end(), pixel, pixel + 4);
    return kit::Image::withBitmap(std::move(bitmap));
}

void GestureLockView::setFrame(const kit::Rect& frame) {
    kit::View::setFrame(frame);
    setNeedsLayout();
}

void GestureLockView::layoutSubviews() {
    kit::View::layoutSubviews();
    const kit::Rect area = bounds();
    contentView->setFrame(kit::Rect(area.x() + contentInsets.left, area.y() + contentInsets.top,
                                    area.width() - contentInsets.left - contentInsets.right,
                                    area.height() - contentInsets.top - contentInsets.bottom));
    const double width = contentView->frame().width();
    const double height = contentView->frame().height();
    const double perRow = gestureNodesPerRow;
    // Rounds up so that a partly filled last row counts: 9 nodes by 3 give 11 / 3 = 3 rows, 10
    // nodes give 4.
    const unsigned rows =
        gestureNodesPerRow == 0 ? 0 : (numberOfGestureNodes_ + gestureNodesPerRow - 1) / gestureNodesPerRow;
    // Shares the space left over among the gaps between nodes, with none at the outer edges. For a
    // width of 300 and three 60-point nodes the gap is (300 - 180) / 2 = 60, so the columns start
    // at 0, 120 and 240. A single row or column would divide by zero.
    const double horizontalGap = (width - buttonSize.width * perRow) / (perRow - 1);
    const double verticalGap = (height - rows * buttonSize.height) / (static_cast<double>(rows) - 1);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        // Integer division and remainder turn the index into a place: node 5 of a three-wide grid
        // is in row 1, column 2.
        const auto row = static_cast<double>(i / gestureNodesPerRow);
        const auto column = static_cast<double>(i % gestureNodesPerRow);
        buttons_[i]->setFrame(kit::Rect(std::floor(column * (horizontalGap + buttonSize.width)),
                                        std::floor(row * (verticalGap + buttonSize.height)), buttonSize.width,
                                        buttonSize.height));
    }
}

std::shared_ptr<kit::Button> GestureLockView::buttonContainsThePoint(const kit::Point& point) const {
    for (const auto& node : buttons_) {
        if (node->frame().contains(point)) return node;
    }
    return nullptr;
}

std::string GestureLockView::passcode() const {
    std::string text;
    for (const auto& node : selectedButtons) {
        // The separator keeps tags of two digits apart: nodes 1 and 12 give "1,12", nodes 11 and 2
        // give "11,2".
        if (!text.empty()) text += ",";
        text += std::to_string(node->tag);
    }
    return text;
}

std::vector<kit::Point> GestureLockView::drawnPath() const {
    std::vector<kit::Point> path;
    if (selectedButtons.empty()) return path;
    // Centres are in content-view coordinates while drawing uses the pad's; with a left inset of
    // 20, a centre at x = 30 is drawn at 50.
    for (const auto& node : selectedButtons) path.push_back(contentView->convertPoint(node->center(), this));
    if (!isNone(trackedLocationInContentView))
        path.push_back(contentView->convertPoint(trackedLocationInContentView, this));
    return path;
}

void GestureLockView::drawRect(const kit::Rect& rect) {
    kit::View::drawRect(rect);
    const auto path = drawnPath();
    if (path.empty()) return;
    auto* context = kit::GraphicsContext::current();
    if (context == nullptr) return;
    context->moveTo(path.front());
    for (std::size_t i = 1; i < path.size(); ++i) context->addLineTo(path[i]);
    context->setLineWidth(lineWidth);
    context->setLineJoin(kit::LineJoin::Round);
    context->setStrokeColor(lineColor);
    context->strokePath();
}

void GestureLockView::touchesBegan(const kit::Touches& touches) {
    if (touches.empty()) return;
    const kit::Point point = touches.front().locationInView(*contentView);
    auto node = buttonContainsThePoint(point);
    // A touch that lands between nodes starts nothing yet; touchesMoved can still pick up the
    // first node.
    if (!node) return;
    node->setSelected(true);
    selectedButtons.push_back(node);
    trackedLocationInContentView = point;
    if (auto delegate = delegate_.lock(); delegate && delegateFlags_.didBeginWithPasscode)
        delegate->gestureLockViewDidBeginWithPasscode(*this, std::to_string(node->tag));
}

void GestureLockView::touchesMoved(const kit::Touches& touches) {
    if (touches.empty()) return;
    const kit::Point point = touches.front().locationInView(*contentView);
    // Outside the content view the line keeps ending at the finger's last place inside, and the
    // gesture stays open.
    if (!contentView->bounds().contains(point)) return;
    // Only the node under the reported point is looked at, and one already in the path is not
    // added again, so running back over it changes nothing.
    if (auto node = buttonContainsThePoint(point);
        node && std::find(selectedButtons.begin(), selectedButtons.end(), node) == selectedButtons.end()) {
        node->setSelected(true);
        selectedButtons.push_back(node);
        // The first node was reached by dragging, not by the initial touch, so the begin report is
        // sent from here.
        if (selectedButtons.size() == 1) {
            if (auto delegate = delegate_.lock(); delegate && delegateFlags_.didBeginWithPasscode)
                delegate->gestureLockViewDidBeginWithPasscode(*this, std::to_string(node->tag));
        }
    }
    trackedLocationInContentView = point;
    setNeedsDisplay();
}

void GestureLockView::touchesEnded(const kit::Touches&) {
    finishGesture(false);
}

void GestureLockView::touchesCancelled(const kit::Touches&) {
    finishGesture(true);
}

void GestureLockView::finishGesture(bool cancelled) {
    // The delegate may take the pad off the screen: keep it until it is idle again.
    auto keep = sharedAs<GestureLockView>();
    // A touch that reached no node is not reported at all, neither as ended nor as cancelled.
    if (!selectedButtons.empty()) {
        const std::string code = passcode();
        if (auto delegate = delegate_.lock()) {
            if (cancelled && delegateFlags_.didCanceled) {
                delegate->gestureLockViewDidCanceledWithPasscode(*this, code);
            } else if (!cancelled && delegateFlags_.didEndWithPasscode) {
                delegate->gestureLockViewDidEndWithPasscode(*this, code);
            }
        }
    }
    // Cleared only after the report, so the delegate still sees the selected nodes during its
    // call.
    for (const auto& node : selectedButtons) node->setSelected(false);
    selectedButtons.clear();
    trackedLocationInContentView = {-1, -1};
    setNeedsDisplay();
}

}  // namespace mw
