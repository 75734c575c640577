#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/foundation/json.h"
#include "kit/foundation/object.h"
#include "net/reply.h"

namespace mw {

// The summary of one bid as the lists show it and hand it on: to the bid
// detail as its model, to the tender screen from the home page. A plain bag
// of values; the list caches keep the raw reply, not these records.
class Investment : public kit::Object {
  public:
    // One item of a bid list reply ("qualityBids" of the home page, "list" of
    // the investment list). Numbers are read in double precision; a member
    // that is missing, null or of another kind reads as empty text or 0.
    static std::shared_ptr<Investment> fromListItem(const kit::Value& item);

    std::string title;
    // The key of every later request about the bid (a number is kept as its text).
    std::string borrowId;
    std::string levelStr;
    std::string imgurl;
    // The period unit code: "0" months, "-1" years, anything else days.
    std::string unitstr;
    bool isQuality = false;
    // Yuan.
    double amount = 0;
    // The period length, a count in the unit of unitstr.
    std::string time;
    std::int32_t repaytime = 0;
    // Annual rate, percent.
    double rate = 0;
    std::string numStr;
    // Subscription progress, percent; 100 or more is fully subscribed.
    double progress = 0;
    // The progress as the server sent it.
    std::string progressStr;
    std::string repayTypeStr;
    double investedMoney = 0;
    // amount − investedMoney; negative when more was invested than asked.
    double surplusMoney = 0;
    // The item's creation time, as received.
    kit::Json createBidTime;
    std::int32_t repayType = 0;
    std::int32_t deadperiodUnit = 0;
    std::int32_t deadType = 0;
    std::int32_t bonus = 0;
    std::int32_t awardScale = 0;

    bool isFullySubscribed() const { return progress >= 100; }
};

// The unit text of a period unit code: "个月" for "0", "年" for "-1", "天" for
// anything else (an empty or unknown code included).
std::string periodUnitText(const std::string& unitCode);

}  // namespace mw
