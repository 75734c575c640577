#pragma once

#include <nlohmann/json.hpp>

#include "data_files.h"
#include "operation_registry.h"

namespace standin {

// The demo lender's tender robot, which only the demo lender has; it starts
// as data/63.json's reply says and keeps what a run changes:
//
//   63  the robot: "robotStatus" (0 set up and off, 1 on, 2 none), the
//       available "balance", "loanType", "creditLevelList" and "robot" (null
//       while none is set up); anybody else has none and no balance
//   62  stores the criteria of the form as the robot (its loan types from
//       "borrowWay", "0" for none) and turns it on; refused without a
//       positive "bidAmount"; to "id" the demo lender
//   64  turns robot "robotId" off; to "user_id" the demo lender
class TenderRobotOperations {
  public:
    static constexpr const char* kLoadCode = "63";
    static constexpr const char* kStartCode = "62";
    static constexpr const char* kStopCode = "64";
    // The id a robot first set up in a run gets.
    static constexpr long long kFirstRobotId = 31;

    // Throws std::runtime_error when the data has no 63.json.
    static void install(OperationRegistry& operations, const DataFiles& data);
};

}  // namespace standin
