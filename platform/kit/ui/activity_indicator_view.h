#pragma once

#include <optional>

#include "kit/ui/color.h"
#include "kit/ui/view.h"

namespace kit {

enum class ActivityIndicatorViewStyle { WhiteLarge, White, Gray };

// The spinner. Nothing spins: a test reads whether it is animating, and a
// stopped spinner hides itself when hidesWhenStopped is on (the default).
class ActivityIndicatorView : public View {
  public:
    explicit ActivityIndicatorView(ActivityIndicatorViewStyle style = ActivityIndicatorViewStyle::White);
    ~ActivityIndicatorView() override;

    std::string className() const override { return "UIActivityIndicatorView"; }

    ActivityIndicatorViewStyle style() const { return style_; }
    void setStyle(ActivityIndicatorViewStyle style);
    std::optional<Color> color;

    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }

    // 37 points square for the large style, 20 for the others.
    Size sizeThatFits(const Size& size) const override;
    void describeExtra(Json& out) const override;

  private:
    ActivityIndicatorViewStyle style_;
    bool hidesWhenStopped_ = true;
    bool animating_ = false;
};

}  // namespace kit
