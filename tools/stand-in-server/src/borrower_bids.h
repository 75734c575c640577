#pragma once

#include <map>
#include <string>
#include <vector>

namespace standin {

// The loans borrowers published in this run (operation 21) and the audit
// materials the platform asks of them. A published bid stays under audit;
// the bid lists read the bids, the material audit list the materials.
class BorrowerBids {
  public:
    struct Bid {
        std::string bidNo;  // handed out by publish()
        std::string userId;
        std::string productId;
        std::string title;
        double amount = 0;
        double apr = 0;
        std::string periodUnit;  // "-1" years, "0" months, "1" days
        std::string period;
        std::string repaymentId;
        // The bid's picture: an uploaded photo's address or the product's own.
        std::string imageFilename;
        std::string description;
        // The materials the bid's product requires, in the product's order.
        std::vector<std::string> requiredMaterials;
    };

    struct Material {
        std::string name;
        bool submitted = false;
    };

    // Keeps `bid` under audit under the next number (from 5001) and adds each
    // of its required materials the user has not been asked for yet, not
    // submitted. Answers the kept bid.
    const Bid& publish(Bid bid);

    // Every bid under audit, newest first.
    const std::vector<Bid>& underAudit() const { return bids_; }
    // The user's bids under audit, newest first.
    std::vector<Bid> underAuditOf(const std::string& userId) const;
    // The user's materials, in the order they were first asked for.
    std::vector<Material>& materialsOf(const std::string& userId) { return materials_[userId]; }

  private:
    std::vector<Bid> bids_;
    std::map<std::string, std::vector<Material>> materials_;
    int nextBidNo_ = 5001;
};

}  // namespace standin
