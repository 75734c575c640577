#pragma once

#include <optional>

#include "kit/ui/color.h"
#include "kit/ui/control.h"

namespace kit {

// An on/off switch, off until set. A user's tap flips it and sends
// ValueChanged (after the state changed, so the action reads the new state);
// setting it from code sends nothing.
class Switch : public Control {
  public:
    Switch() = default;
    explicit Switch(const Rect& frame) : Control(frame) {}
    ~Switch() override;

    std::string className() const override { return "UISwitch"; }

    bool isOn() const { return on_; }
    // An animated change only slides the knob on screen; the state is the new
    // one at once.
    void setOn(bool on, bool animated = false);

    // The track's colour while on.
    std::optional<Color> onTintColor;

    // A touch lifted inside flips the switch.
    void touchUp(bool inside) override;

    void describeExtra(Json& out) const override;

  private:
    bool on_ = false;
};

}  // namespace kit
