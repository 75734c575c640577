#pragma once

#include <memory>
#include <string>
#include <vector>

#include "screen/filter_panel_controller.h"

namespace mw {

// The investment list's filter panel, shown as the right-hand menu of a
// side-menu container with its left `leftMargin` points left free. Four
// groups: rate, amount, subscription progress, and the loan types the server
// lists. "确定" remembers the selection under "ScreenList1" and posts
// "screen1" with the five texts the list filters by, the last being timeStr.
// The buttons sit on a bar under the list.
class ScreenViewOneController : public FilterPanelController {
  public:
    // Where the selection is remembered between openings.
    static constexpr const char* kScreenListKey = "ScreenList1";
    // Posted by "确定"; its object is screenDataArr, a std::vector<std::string>.
    static constexpr const char* kScreenNotification = "screen1";

    ScreenViewOneController();
    ~ScreenViewOneController() override;

    void initData() override;

    // The list's filter when the panel opened.
    std::vector<std::string> oldScreenArr;
    // The fifth posted text.
    std::string timeStr;

    std::shared_ptr<NetWorkClient> client() { return requestClient(); }

  protected:
    void buildViews(double width, double height) override;
    std::vector<std::string> extraScreenTexts() const override { return {timeStr}; }
};

}  // namespace mw
