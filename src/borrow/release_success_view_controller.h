#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "发布成功": the published loan's number, amount, title and state, and the
// audit materials the platform asks for, with the two ways on: submit them
// now (the material audit list, presented) or go back to the root and
// prepare them first. Pushed by the publishing form with every property
// set; built once from them, it sends nothing.
class ReleaseSuccessViewController : public PlainViewController {
  public:
    static constexpr double kRowHeight = 30;

    ~ReleaseSuccessViewController() override;

    void viewDidLoad() override;
    void initData();
    void initView();
    void initNavigationBar();

    // Back: to the root of the stack, animated (the form is left too).
    void backClick();
    // "资料已准备好，现在提交": the material audit list in a container of its own.
    void submitClick();
    // "现在去准备资料，回头提交": to the root of the stack at once.
    void prepareClick();

    // The bid's number, as the reply gave it.
    std::string idString;
    // The amount and the title as typed in the form.
    std::string amountString;
    std::string titleString;
    std::string stateString;
    // The names of the audit materials asked for, in reply order.
    std::vector<std::string> requiredArr;

    std::vector<std::string> titleArr;
    // The value beside each entry of titleArr, in its order.
    std::vector<std::shared_ptr<kit::Label>> valueLabels;
    // One per material, numbered from 1.
    std::vector<std::shared_ptr<kit::Label>> materialLabels;
    std::shared_ptr<kit::Label> materialsTitle;
    std::shared_ptr<kit::Button> submitButton;
    std::shared_ptr<kit::Button> prepareButton;

  private:
    std::shared_ptr<kit::Button> actionButton(const std::string& title, const kit::Color& background,
                                              double top, void (ReleaseSuccessViewController::*action)());
};

}  // namespace mw
