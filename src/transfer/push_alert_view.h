#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "kit/ui/text_field.h"
#include "kit/ui/view.h"

namespace mw {

// The raise-bid card: the principal, the highest bid and the user's own bid,
// with fields for the new bid and the deal password. show() slides it up from
// below the top-most screen to its centre over a dimmed backdrop that takes
// every tap, so only its two buttons close it. A button runs its callback
// first (which reads the fields), then the card starts to slide away, then
// the dismiss callback runs; the card leaves the view tree when the slide
// ends. The card keeps no copy of what is typed.
class PushAlertView : public kit::View, public kit::TextFieldDelegate {
  public:
    static constexpr double kWidth = 260;
    static constexpr double kHeight = 220;
    static constexpr double kSlideDuration = 0.25;
    static constexpr double kBackdropAlpha = 0.6;

    PushAlertView(std::string title, std::string collectCapitalText, std::string hightestBidText,
                  std::string offerPriceText, std::string leftButtonTitle, std::string rightButtonTitle);
    ~PushAlertView() override;

    // Builds the card (kit::make runs it).
    void init();

    std::function<void()> leftBlock;
    std::function<void()> rightBlock;
    std::function<void()> dismissBlock;

    std::shared_ptr<kit::TextField> alertnewPriceTF;
    std::shared_ptr<kit::TextField> dealpwdTextF;
    std::shared_ptr<kit::Label> alertTitleLabel;
    std::shared_ptr<kit::Label> alertCollectCapitalLabel;
    std::shared_ptr<kit::Label> alertHightestBidLabel;
    std::shared_ptr<kit::Label> alertOfferPriceLabel;
    std::shared_ptr<kit::Label> alertNewPriceLabel;
    std::shared_ptr<kit::Button> leftBtn;
    std::shared_ptr<kit::Button> rightBtn;
    // Present only while the card is shown.
    std::shared_ptr<kit::View> backImageView;

    // Puts the card just below the bottom edge of the top-most screen's view;
    // moving in starts the slide to the centre. Nothing without a screen.
    void show();

    void leftBtnClicked();
    void rightBtnClicked();
    // Starts the slide away, then runs the dismiss callback.
    void dismissAlert();
    // Takes the backdrop away at once and slides the card out below the
    // bottom edge; the card leaves its superview when the slide ends. (The
    // kit's removal is not virtual: this hides it for callers of the card.)
    void removeFromSuperview();

    void willMoveToSuperview(kit::View* newSuperview) override;
    void didMoveToSuperview() override;

    // kit::TextFieldDelegate: the return key only closes the keyboard.
    bool textFieldShouldReturn(kit::TextField& textField) override;

  private:
    std::shared_ptr<kit::TextField> addField(const kit::Rect& frame);
    std::shared_ptr<kit::Button> addButton(const kit::Rect& frame, const std::string& title);

    std::string title_;
    std::string collectCapitalText_;
    std::string hightestBidText_;
    std::string offerPriceText_;
    std::string leftButtonTitle_;
    std::string rightButtonTitle_;
};

}  // namespace mw
