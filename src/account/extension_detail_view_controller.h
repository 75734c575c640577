#pragma once

#include <memory>
#include <string>

#include "kit/ui/label.h"
#include "screen/plain_view_controller.h"

namespace mw {

// The detail of one referred member that the members list folds open under
// its row: join date, borrowing and investing volumes and the CPS reward, one
// line each on a white strip 130 points high. It is not pushed; the list takes
// its view. The texts are read once, when the view loads, so the list sets
// them first.
class ExtensionDetailViewController : public PlainViewController {
  public:
    static constexpr double kHeight = 130;

    ~ExtensionDetailViewController() override;

    void viewDidLoad() override;

    // Inputs.
    std::string registrationDate;
    std::string loan;
    std::string manage;
    std::string bonus;

    std::shared_ptr<kit::Label> registrationDateLabel;
    std::shared_ptr<kit::Label> loanLabel;
    std::shared_ptr<kit::Label> manageLabel;
    std::shared_ptr<kit::Label> bonusLabel;
};

}  // namespace mw
