#pragma once

#include <httplib.h>

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "borrower_bids.h"
#include "data_files.h"
#include "operation_registry.h"
#include "service_query.h"
#include "uploaded_photos.h"

namespace standin {

// 21, the demo lender publishes a loan under one of the loan products. The
// publishing form only checks that its fields are filled in, so the server
// checks the rest against what 18 (the product list), 20 (the product's
// choices and ranges) and 19 (its required materials) answer at that moment,
// in the form's order: the user, a listed "productId", a "purposeId" among
// the product's purposes, a title, "amount" a whole 100–100000, "periodUnit"
// -1/0/1 with "period" among that unit's entries, "repaymentId" a usable way,
// "investPeriod" among the full-bid periods, "apr" within the product's
// range, "imageFilename" a photo uploaded in this run (or the product's own
// picture when "loanImageType" is 1), a description, and a reward matching
// "bonusType" (0 none, 1 a fixed "bonus", 2 "awardScale" percent of the
// amount). Each refusal has its "msg"; a reward above the available balance
// is "-999" (the form then offers a recharge). Accepted, the bid is kept
// under audit in BorrowerBids with the product's required materials, which
// the reply names.
class LoanPublishOperation {
  public:
    static constexpr const char* kCode = "21";
    static constexpr const char* kShortOfBalance = "-999";

    // `operations` answers 18, 19 and 20 when a request comes (it outlives
    // the handler); the photos are the upload's.
    LoanPublishOperation(const OperationRegistry& operations, std::shared_ptr<BorrowerBids> bids,
                         std::shared_ptr<const UploadedPhotos> photos, std::string demoUserId);

    // What 21 and the photo upload keep for the run, for the operations that
    // list the bids or take an uploaded photo.
    struct Installed {
        std::shared_ptr<BorrowerBids> bids;
        std::shared_ptr<const UploadedPhotos> photos;
    };

    // Registers 21 and the photo upload (LoanPhotoUpload).
    static Installed install(OperationRegistry& operations, httplib::Server& http, std::mutex& lock,
                             const DataFiles& data);

    nlohmann::json operator()(const ServiceQuery& query, DemoAccount& account) const;

  private:
    // The reply of operation `code` to these values; null when nobody answers it.
    nlohmann::json ask(const std::string& code, std::map<std::string, std::string> values,
                       DemoAccount& account) const;

    const OperationRegistry& operations_;
    std::shared_ptr<BorrowerBids> bids_;
    std::shared_ptr<const UploadedPhotos> photos_;
    std::string demoUserId_;
};

}  // namespace standin
