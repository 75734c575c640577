#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "transfer/outcome_view_controller.h"

namespace mw {

// A page that only tells where a creditor right stands: a picture, a notice
// of one or two lines and the details table. It asks the server for nothing.
class OutcomeNoticeViewController : public OutcomeViewController {
  public:
    struct Notice {
        std::string picture;
        // One line, or two shown one under the other.
        std::vector<std::string> lines;
    };

    static constexpr double kPictureTop = 85;
    static constexpr double kPictureSide = 100;
    static constexpr double kOneLineTop = 185;
    static constexpr double kTwoLinesTop = 190;
    static constexpr double kLineHeight = 30;

    ~OutcomeNoticeViewController() override;

    void viewDidLoad() override;

    const Notice& notice() const { return notice_; }

    std::shared_ptr<kit::ImageView> pictureView;
    std::vector<std::shared_ptr<kit::Label>> noticeLabels;

    void initData();
    void initView();

  protected:
    OutcomeNoticeViewController(Side side, Notice notice);

  private:
    Notice notice_;
};

}  // namespace mw
