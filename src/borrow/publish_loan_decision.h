#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/ui/view_controller.h"

namespace mw {

class AccountInfoViewController;

// Where "发布借款" leads from a loan product's pages, read from the product
// reply's two flags: the publishing form once the profile is complete and the
// e-mail verified, the profile when only the profile is missing, the
// activation page while the e-mail is not verified, and nowhere for any other
// pair (a page that has had no reply yet holds kNoReply in both). Without a
// user the re-login prompt comes first.
//
// The credit-line page and the description page take the same steps and
// differ only in the rules below.
class PublishLoanDecision {
  public:
    // The flags' value before a page's first successful reply.
    static constexpr std::int64_t kNoReply = 2;
    // The product whose loans are repaid at once.
    static constexpr const char* kInstantRepaymentProduct = "秒还借款";

    enum class Step { Relogin, Form, Profile, Activation, Nothing };

    struct Rules {
        // What the profile is told about its opener, and where it keeps it.
        std::int64_t profileTypeNum = 0;
        std::weak_ptr<kit::ViewController> AccountInfoViewController::*profileOpener = nullptr;
        // Whether the form learns the instant-repayment kind from the product's name.
        bool repaymentFromName = false;
        bool animateFormPush = true;
    };

    static Rules creditLinePage();
    static Rules descriptionPage();

    explicit PublishLoanDecision(Rules rules) : rules_(rules) {}

    static Step step(bool hasUser, std::int64_t isBaseInfo, std::int64_t isEmail);

    // Takes the step for `page` (which shows the product `productId` named
    // `productName`) with the current user and the flags of its last reply.
    void publish(const std::shared_ptr<kit::ViewController>& page, const std::string& productId,
                 const std::string& productName, std::int64_t isBaseInfo, std::int64_t isEmail) const;

    const Rules& rules() const { return rules_; }

  private:
    Rules rules_;
};

}  // namespace mw
