#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/button.h"
#include "kit/ui/color.h"
#include "kit/ui/geometry.h"
#include "kit/ui/image.h"
#include "kit/ui/view.h"
#include "signin/gesture_lock_view_delegate.h"

namespace mw {

// The nine-node pad on which the user draws a gesture code. One finger runs a
// path through the nodes; the pad draws it from node to node and on to the
// finger, and tells its delegate the nodes reached, in order, as a passcode
// ("0,1,2,5,8"). It knows nothing of storage or accounts: the lock screens
// decide what a passcode means.
//
// Nodes are numbered row by row, left to right; node i has tag i. The nodes
// take no touches themselves: the pad follows the finger.
class GestureLockView : public kit::View {
  public:
    GestureLockView() = default;
    explicit GestureLockView(const kit::Rect& frame) : kit::View(frame) {}
    ~GestureLockView() override;

    // Run by kit::make: the defaults and the nodes.
    void init();

    std::string className() const override { return "GestureLockView"; }

    // How many nodes; setting another count rebuilds them.
    unsigned numberOfGestureNodes() const { return numberOfGestureNodes_; }
    void setNumberOfGestureNodes(unsigned count);
    // Nodes per row, read at the next layout. The grid needs at least two
    // rows of at least two nodes.
    unsigned gestureNodesPerRow = 3;

    // The node images; a larger image grows every node from the next layout
    // on, a smaller one never shrinks them.
    const std::shared_ptr<const kit::Image>& normalGestureNodeImage() const { return normalImage_; }
    void setNormalGestureNodeImage(std::shared_ptr<const kit::Image> image);
    const std::shared_ptr<const kit::Image>& selectedGestureNodeImage() const { return selectedImage_; }
    void setSelectedGestureNodeImage(std::shared_ptr<const kit::Image> image);

    // The drawn path's look.
    kit::Color lineColor = kit::Color::blackColor().withAlpha(0.3);
    double lineWidth = 4;

    // The inner area holding the nodes, inset from the pad's edges by
    // `contentInsets` at the next layout.
    std::shared_ptr<kit::View> contentView;
    kit::EdgeInsets contentInsets;
    void setContentInsets(const kit::EdgeInsets& insets);

    std::weak_ptr<GestureLockViewDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<GestureLockViewDelegate> delegate);

    // Every node's size.
    kit::Size buttonSize{60, 60};
    // All nodes in tag order, and those of the gesture under way in the order reached.
    const std::vector<std::shared_ptr<kit::Button>>& buttons() const { return buttons_; }
    std::vector<std::shared_ptr<kit::Button>> selectedButtons;
    // The finger's last place inside the content view; (-1, -1) when none.
    kit::Point trackedLocationInContentView{-1, -1};

    // A new image of `size` filled with `color` (the default node images).
    static std::shared_ptr<const kit::Image> imageWithColor(const kit::Color& color, const kit::Size& size);
    // The node whose frame holds `point` (content-view coordinates), or null.
    std::shared_ptr<kit::Button> buttonContainsThePoint(const kit::Point& point) const;
    // The passcode of the nodes selected now.
    std::string passcode() const;
    // The path the pad draws now, in its own coordinates: the centres of the
    // selected nodes in order, then the finger's place when there is one.
    // Empty while no node is selected.
    std::vector<kit::Point> drawnPath() const;

    void setFrame(const kit::Rect& frame) override;
    void layoutSubviews() override;
    void drawRect(const kit::Rect& rect) override;
    void touchesBegan(const kit::Touches& touches) override;
    void touchesMoved(const kit::Touches& touches) override;
    void touchesEnded(const kit::Touches& touches) override;
    void touchesCancelled(const kit::Touches& touches) override;

  private:
    struct DelegateFlags {
        bool didBeginWithPasscode = false;
        bool didEndWithPasscode = false;
        bool didCanceled = false;
    };
    void finishGesture(bool cancelled);

    unsigned numberOfGestureNodes_ = 0;
    std::shared_ptr<const kit::Image> normalImage_;
    std::shared_ptr<const kit::Image> selectedImage_;
    std::weak_ptr<GestureLockViewDelegate> delegate_;
    DelegateFlags delegateFlags_;
    std::vector<std::shared_ptr<kit::Button>> buttons_;
};

}  // namespace mw
