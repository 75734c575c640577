#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/drop_down_choose.h"
#include "kit/ui/label.h"
#include "kit/ui/picker_view.h"
#include "screen/base_vc.h"
#include "screen/drop_down_list_view.h"

namespace frontend {

// A page of the gallery with the two choosers: a drop-down bar of bid
// filters (term, rate, repayment) at the top, and a picker of banks at the
// bottom; a line between them tells what was chosen last.
class DropDownListHost : public mw::BaseVC,
                         public mw::DropDownChooseDataSource,
                         public mw::DropDownChooseDelegate {
  public:
    ~DropDownListHost() override;

    void viewDidLoad() override;

    std::optional<int> numberOfSections() override;
    int numberOfRowsInSection(int section) override;
    std::optional<std::string> titleInSection(int section, int index) override;
    int defaultShowSection(int section) override;
    void chooseAtSection(int section, int index) override;

    const std::shared_ptr<mw::DropDownListView>& bar() const { return bar_; }
    const std::shared_ptr<kit::PickerView>& picker() const { return picker_; }
    const std::shared_ptr<kit::Label>& choice() const { return choice_; }

  private:
    std::vector<std::vector<std::string>> filters_;
    std::shared_ptr<mw::DropDownListView> bar_;
    std::shared_ptr<kit::PickerView> picker_;
    std::shared_ptr<kit::Label> choice_;
};

}  // namespace frontend
