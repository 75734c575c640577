#pragma once

#include <memory>
#include <string>

#include "kit/ui/color.h"
#include "kit/ui/font.h"
#include "kit/ui/view.h"

namespace kit {

class Label;

// A horizontal progress bar with a small pop-up over the end of its progress
// that shows the value as a percentage ("45%").
//
// The value is kept within 0...1. Nothing animates: a change takes effect at
// once and the animated flag is only a record. The pop-up is a label above the
// bar (it reaches outside the bar's bounds), centred over the progress end but
// kept within the bar's width; it shows only while shown from code.
class PopUpProgressView : public View {
  public:
    static constexpr double kPopUpGap = 4;

    PopUpProgressView() = default;
    explicit PopUpProgressView(const Rect& frame) : View(frame) {}
    ~PopUpProgressView() override;
    void init();

    std::string className() const override { return "PopUpProgressView"; }

    double progress() const { return progress_; }
    void setProgress(double progress, bool animated = false);
    bool lastProgressAnimated() const { return lastAnimated_; }

    Color trackTintColor = Color::lightGrayColor();
    Color progressTintColor = Color::rgb(0, 122, 255);

    // The pop-up's look; setting one redraws the pop-up.
    void setPopUpViewColor(const Color& color);
    const Color& popUpViewColor() const { return popUpColor_; }
    void setFont(const Font& font);
    const Font& font() const { return font_; }
    void setTextColor(const Color& color);

    void showPopUpViewAnimated(bool animated);
    void hidePopUpViewAnimated(bool animated);
    bool isPopUpViewVisible() const { return popUpVisible_; }

    // What the pop-up reads for the current value: the percentage rounded to a whole number.
    std::string popUpText() const;
    const std::shared_ptr<Label>& popUpLabel() const { return popUp_; }

    void setFrame(const Rect& frame) override;
    void describeExtra(Json& out) const override;

  private:
    void updatePopUp();

    double progress_ = 0;
    bool lastAnimated_ = false;
    bool popUpVisible_ = false;
    Color popUpColor_ = Color::darkGrayColor();
    Font font_ = Font::boldSystemFont(12);
    std::shared_ptr<Label> popUp_;
};

}  // namespace kit
