#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/button.h"
#include "kit/ui/image_view.h"
#include "kit/ui/text_field.h"
#include "kit/widgets/combo_box.h"
#include "signin/login_window_delegate.h"

namespace mw {

// A login-name field in a white rounded frame, with an icon on its left and a
// button on its right that drops down the remembered login names; the name
// picked goes to loginWindowDelegate.
class LoginWindowTextField : public kit::TextField, public kit::ComboBoxDelegate {
  public:
    using kit::TextField::TextField;
    ~LoginWindowTextField() override;

    std::string className() const override { return "LoginWindowTextField"; }

    // Dresses the field (once, right after it is made): the frame, the text
    // style, placeholder `placeName`, the icon named `leftImageName` and the
    // drop-down button with the picture named `rightImageName` (none without
    // one). Answers the field itself.
    std::shared_ptr<LoginWindowTextField> textWithleftImage(const std::string& leftImageName,
                                                            const std::optional<std::string>& rightImageName,
                                                            const std::string& placeName);

    // The right button's action: a fresh drop-down of userLists over the field
    // (the one shown before goes).
    void shiftAction();
    // The drop-down's pick: entry `selectedIndex` of userLists to the delegate.
    void didChangeComboBoxValue(kit::ComboBox& comboBox, int selectedIndex) override;

    std::string placeName;
    std::shared_ptr<kit::ImageView> leftImage;
    std::shared_ptr<kit::Button> rightImage;
    std::weak_ptr<LoginWindowDelegate> loginWindowDelegate;
    std::vector<std::string> userLists;

    // The drop-down shown last, or null.
    const std::shared_ptr<kit::ComboBox>& comboBox() const { return comboBox_; }

    void describeExtra(kit::Json& out) const override;

  private:
    std::shared_ptr<kit::ComboBox> comboBox_;
};

}  // namespace mw
