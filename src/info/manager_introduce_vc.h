#pragma once

#include <string>

#include "info/about_page_vc.h"

namespace mw {

// "高管介绍": the management picture, five managers (portrait, name,
// position, biography), and links to the introduction and the memorabilia.
class ManagerIntroduceVC : public AboutPageVC {
  public:
    static constexpr int kManagerCount = 5;

    ~ManagerIntroduceVC() override;

  protected:
    std::string pageTitle() const override { return "高管介绍"; }
    std::string pictureName() const override { return "manager"; }
    int contentRowCount() const override { return kManagerCount; }
    std::shared_ptr<kit::TableViewCell> contentCell(kit::TableView& tableView, int index) override;
    double contentHeight(int index) const override;
    std::array<Link, 2> links() const override;
};

}  // namespace mw
