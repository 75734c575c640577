#pragma once

#include <cstdint>
#include <string>

#include "common/base_vc.h"

namespace mw {

// Puts a borrower on the lender's black list. Set before the push: the bid
// and the name the form shows; the form itself comes with the black-list work.
class JoinBlackListViewController : public BaseVC {
  public:
    static constexpr const char* kTitle = "加入黑名单";

    ~JoinBlackListViewController() override;

    void viewDidLoad() override;

    std::int32_t bidId = 0;
    // Shown under "用户名".
    std::string bidName;
};

}  // namespace mw
