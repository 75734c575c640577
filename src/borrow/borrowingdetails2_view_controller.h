#pragma once

#include <optional>
#include <string>

#include "account/borrowing_f_bill_detail_view_controller.h"

namespace mw {

// "借款标详细情况" of a borrower's bill from the server (operation 38): the
// lender's page of the same eight lines, sent with the logged-in user's id,
// each line its caption directly followed by the server's text; a value
// missing or null leaves the caption alone.
class Borrowingdetails2ViewController : public BorrowingFBillDetailViewController {
  public:
    ~Borrowingdetails2ViewController() override;

  protected:
    std::string userIdSent() const override;
    std::optional<std::string> lineText(const std::string& caption, const std::string& key,
                                        const kit::Value& value) const override;
};

}  // namespace mw
