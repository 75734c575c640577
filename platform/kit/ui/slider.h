#pragma once

#include <optional>

#include "kit/ui/color.h"
#include "kit/ui/control.h"

namespace kit {

// A thumb on a track that chooses a value between a minimum and a maximum
// (0 and 1 until set).
//
// The value always lies within the range: setting it, or moving a bound past
// it, clamps it. A bound set past the other one takes the other along (a
// minimum of 10 under a maximum of 5 makes the maximum 10), so the range is
// never empty. Setting the value from code sends nothing. A user's drag sends
// ValueChanged for every move that changes the value while `continuous`;
// otherwise once, at release, when the value ended up different.
class Slider : public Control {
  public:
    Slider() = default;
    explicit Slider(const Rect& frame) : Control(frame) {}
    ~Slider() override;

    std::string className() const override { return "UISlider"; }

    double value() const { return value_; }
    // An animated change only slides the thumb on screen; the value is the
    // new one at once.
    void setValue(double value, bool animated = false);
    double minimumValue() const { return minimum_; }
    void setMinimumValue(double minimum);
    double maximumValue() const { return maximum_; }
    void setMaximumValue(double maximum);

    bool continuous = true;
    // The track left of the thumb, the track right of it, and the thumb.
    std::optional<Color> minimumTrackTintColor;
    std::optional<Color> maximumTrackTintColor;
    std::optional<Color> thumbTintColor;

    // The driver's entry points: the finger goes down on the thumb, takes the
    // thumb to `value` (clamped to the range), and lifts. A disabled slider
    // ignores them.
    void beginDrag();
    void dragTo(double value);
    void endDrag();

    void describeExtra(Json& out) const override;

  private:
    double clamped(double value) const;

    double value_ = 0;
    double minimum_ = 0;
    double maximum_ = 1;
    double valueAtTouchDown_ = 0;
};

}  // namespace kit
