#pragma once

#include <cstdint>
#include <string>

#include "messages/sm_detail_view_controller.h"

namespace mw {

// One question an investor asked about the user's loan, loaded once by its id
// (141): the loan's number, when and by whom it was asked, the text. The bar's
// right button replies to the asker. Posts "QuestionBoxMegSuccess" after the
// load, so the box reloads behind it. No stepping and no delete.
class BQDetailViewController : public SMDetailViewController {
  public:
    BQDetailViewController() : SMDetailViewController(MessageDetailKind::question()) {}
    ~BQDetailViewController() override;

    void initView() override;
    void requset() override;

    // Input: the question's id.
    std::int64_t bidId = 0;
    void setBidId(std::int64_t id) { bidId = id; }

    // The asker's user name, from the load.
    std::string inName() const { return otherName.value_or(""); }

  protected:
    void showMessage(const kit::Value& reply) override;
};

}  // namespace mw
