#pragma once

#include <memory>
#include <string>

#include "kit/ui/button.h"
#include "kit/ui/color.h"

namespace mw {

// The brand-red action button of the forms. Its background follows its state:
// brand red while enabled, a darker red while pressed or disabled. The colours
// are applied only at creation and at state changes (pressing, releasing,
// enabling, disabling); the title colours only at creation.
class ButtonLayer : public kit::Button {
    // Private, so that only initWithNoCornerFrame makes the square kind,
    // through the public constructor kit::make reaches.
    struct Corners {
        bool rounded;
    };

  public:
    // The rounded button (corner radius 5, clipped).
    ButtonLayer(const kit::Rect& frame, std::string title)
        : ButtonLayer(frame, std::move(title), Corners{true}) {}
    ButtonLayer(const kit::Rect& frame, std::string title, Corners corners)
        : kit::Button(frame), title_(std::move(title)), rounded_(corners.rounded) {}
    // The same with square corners (the bid card's).
    static std::shared_ptr<ButtonLayer> initWithNoCornerFrame(const kit::Rect& frame,
                                                              const std::string& title);
    ~ButtonLayer() override;

    void init();

    kit::Color nomarlBackgroundColor;
    kit::Color hightBackgroundColor;
    kit::Color disbaleBackgroundColor;
    kit::Color normalTextColor;
    kit::Color disableTextColor;

    // The inherited operation, then the background of the new state.
    void setEnabled(bool enabled) override;
    // Fills the five colours with their values after creation.
    void defaulColor();
    // Wires touchDown on touch-down and touchUpOther on the touch-ups and cancel.
    void addStateChangeEvent();
    using kit::Button::touchDown;
    void touchDown(kit::Control& sender);
    void touchUpOther(kit::Control& sender);

  private:
    std::string title_;
    bool rounded_;
};

}  // namespace mw
