/*
 * Keeps the published bids and, for each user, one list of materials shared by all of that user's
 * bids. publish() puts each bid at the front, so the lists read newest first without sorting.
 */
#include "borrower_bids.h"

#include <algorithm>
#include <utility>

namespace standin {

const BorrowerBids::Bid& BorrowerBids::publish(Bid bid) {
    bid.bidNo = std::to_string(nextBidNo_++);
    std::vector<Material>& materials = materials_[bid.userId];
    for (const std::string& name : bid.requiredMaterials) {
        const bool known = std::any_of(materials.begin(), materials.end(),
                                       [&name](const Material& material) { return material.name == name; });
        // A material already listed keeps its submitted state.
        if (!known) materials.push_back({name, false});
    }
    bids_.insert(bids_.begin(), std::move(bid));
    // The reference holds only until the next publish(), which moves the elements.
    return bids_.front();
}

std::vector<BorrowerBids::Bid> BorrowerBids::underAuditOf(const std::string& userId) const {
    std::vector<Bid> result;
    std::copy_if(bids_.begin(), bids_.end(), std::back_inserter(result),
                 [&userId](const Bid& bid) { return bid.userId == userId; });
    return result;
}

}  // namespace standin
