#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/ui/button.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"
#include "kit/ui/text_field.h"
#include "screen/input_style_cell_delegate.h"

namespace mw {

// A row of the account forms. Its style number, fixed at creation, decides
// the parts it shows, left to right:
//
//   0  title, value label
//   1  title, input
//   2  title, password input, show-password switch
//   3  title, input, get-code button "获取验证码"
//   4  title, head image 46 × 46 at the right
//   5  title, head image 65 × 65 in the middle with the account name under it
//   6, 7, 8  as 1, 2 and 3 with an icon and a divider in place of the title
//
// Any other number gives the title alone. Parts a style does not use stay
// null; the title is made in every style but shown only where it is listed.
// The parts are made once: changing cellStyle or iconName later changes
// nothing on screen. The owner fills the texts and the head image.
class InputStyleCell : public kit::TableViewCell {
  public:
    static constexpr int kTitleValue = 0;
    static constexpr int kTitleInput = 1;
    static constexpr int kTitlePassword = 2;
    static constexpr int kTitleCode = 3;
    static constexpr int kTitleHead = 4;
    static constexpr int kLargeHead = 5;
    static constexpr int kIconInput = 6;
    static constexpr int kIconPassword = 7;
    static constexpr int kIconCode = 8;

    static constexpr const char* kGetCodeTitle = "获取验证码";
    static constexpr const char* kPasswordHiddenImage = "img_pwd_hidden";
    static constexpr const char* kPasswordShownImage = "img_pwd_displayed";

    // The reuse identifier is "InputStyleCell" and the style number.
    explicit InputStyleCell(int style, std::optional<std::string> imageName = std::nullopt);
    ~InputStyleCell() override;

    // The finished row; in styles 6-8 the icon shows the image named
    // `imageName`, without one it shows none.
    static std::shared_ptr<InputStyleCell> initWithStyle(int style);
    static std::shared_ptr<InputStyleCell> initWithStyle(int style, const std::string& imageName);

    void init();
    // Makes the parts of the style and adds them.
    void setUI();

    // Each makes one part, unplaced and not added.
    std::shared_ptr<kit::Label> createLeftLabel() const;
    std::shared_ptr<kit::Label> createRightLabel() const;
    std::shared_ptr<kit::TextField> createInputView() const;
    std::shared_ptr<kit::ImageView> createImageView() const;
    std::shared_ptr<kit::Label> createVerticalLabel() const;
    std::shared_ptr<kit::Button> createButton() const;

    // The show-password switch: flips the input between hidden and shown
    // text, keeping the focus while the input is being edited.
    void onShowPwdClick();
    // The get-code button: tells the delegate, when there is one.
    void onGetCodeClick(const std::shared_ptr<kit::Button>& sender);
    // The switch's picture for the input's state ("img_pwd_hidden" while the
    // text is hidden, "img_pwd_displayed" while it shows).
    void refreshSwitchSecureInputState();

    const std::shared_ptr<kit::Label>& lblLeft() const { return lblLeft_; }
    const std::shared_ptr<kit::Label>& lblRight() const { return lblRight_; }
    const std::shared_ptr<kit::TextField>& txtInput() const { return txtInput_; }
    const std::shared_ptr<kit::Button>& btnRight() const { return btnRight_; }
    const std::shared_ptr<kit::Label>& lblAccount() const { return lblAccount_; }
    const std::shared_ptr<kit::ImageView>& imgHead() const { return imgHead_; }

    std::shared_ptr<kit::ImageView> iconImageV;
    std::shared_ptr<kit::Label> verticalLineL;
    std::optional<std::string> iconName;
    std::weak_ptr<InputStyleCellDelegate> delegate;
    int cellStyle;

    // Places the parts by the row's size.
    void layoutSubviews() override;
    std::string className() const override { return "InputStyleCell"; }
    void describeExtra(kit::Json& out) const override;

  private:
    // The style's input, and its right button when it has one.
    void addInput(bool secure, bool withCode);

    std::shared_ptr<kit::Label> lblLeft_;
    std::shared_ptr<kit::Label> lblRight_;
    std::shared_ptr<kit::TextField> txtInput_;
    std::shared_ptr<kit::Button> btnRight_;
    std::shared_ptr<kit::Label> lblAccount_;
    std::shared_ptr<kit::ImageView> imgHead_;
};

}  // namespace mw
