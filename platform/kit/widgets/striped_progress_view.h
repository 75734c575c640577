#pragma once

#include <optional>
#include <string>

#include "kit/ui/color.h"
#include "kit/ui/view.h"

namespace kit {

// A thin horizontal progress bar: a track and, over it from the left, the
// progress in its own colour, drawn with diagonal stripes unless flat.
//
// The value is kept within 0...1. Nothing animates: a change takes effect at
// once, and the animated flags are only records. With showsText the bar
// carries its value as a percentage ("45%").
class StripedProgressView : public View {
  public:
    StripedProgressView() = default;
    explicit StripedProgressView(const Rect& frame) : View(frame) {}
    ~StripedProgressView() override;

    std::string className() const override { return "StripedProgressView"; }

    double progress() const { return progress_; }
    void setProgress(double progress, bool animated = false);
    bool lastProgressAnimated() const { return lastAnimated_; }

    Color progressColor = Color::rgb(0, 122, 255);
    // The track behind the progress; none draws no track.
    std::optional<Color> trackColor = Color::lightGrayColor();
    // Flat draws the progress as one plain colour, without stripes.
    bool flat = false;
    // Whether the stripes move.
    bool stripesAnimated = true;
    double borderRadius = 0;
    // Space between the bar's edge and the progress.
    double progressInset = 0;
    bool showsText = false;

    // The value as a percentage rounded to a whole number ("45%").
    std::string text() const;
    // Where the progress is drawn, in the bar's own coordinates.
    Rect progressRect() const;

    void describeExtra(Json& out) const override;

  private:
    double progress_ = 0;
    bool lastAnimated_ = false;
};

}  // namespace kit
