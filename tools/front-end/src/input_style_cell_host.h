#pragma once

#include <memory>
#include <vector>

#include "kit/ui/table_view.h"
#include "screen/base_vc.h"
#include "screen/input_style_cell.h"

namespace frontend {

// A page of the gallery showing the form row in each of its nine styles,
// filled as an account form fills them. Its get-code buttons count down as
// after a code was sent.
class InputStyleCellHost : public mw::BaseVC,
                           public kit::TableViewDataSource,
                           public kit::TableViewDelegate,
                           public mw::InputStyleCellDelegate {
  public:
    ~InputStyleCellHost() override;

    void viewDidLoad() override;

    void onInputCellGetCodeClick(const std::shared_ptr<kit::Button>& button) override;

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    const std::vector<std::shared_ptr<mw::InputStyleCell>>& rows() const { return rows_; }

  private:
    std::shared_ptr<kit::TableView> table_;
    std::vector<std::shared_ptr<mw::InputStyleCell>> rows_;
};

}  // namespace frontend
