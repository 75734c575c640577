/*
 * Keeps one tender robot in memory and answers the requests that show it, set it up and switch it
 * off. The install step fills a Robot from the data file and gives the handlers a shared pointer
 * to it, so what start and stop change is what the next load shows. The state lives as long as the
 * handlers do and is not written back to the file. Start and stop refuse anybody but the demo
 * lender before touching it.
 */
#include "tender_robot_operations.h"

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "service_reply.h"

namespace standin {

namespace {

// The robot's state, shared by the three handlers.
struct Robot {
    std::string demoUserId;
    int status = 2;
    // Holds the types as text, such as "1" and "3"; start rebuilds the list from each form.
    nlohmann::json loanTypes = nlohmann::json::array();
    nlohmann::json creditLevels = nlohmann::json::array();
    // An object once a robot is set up; start and stop test is_object() to tell whether there is
    // one. It stays when the robot is turned off.
    nlohmann::json criteria;  // null while none is set up
};

// A whole number as the form sends it; 0 for anything else.
long long formWholeNumber(const std::string& text) {
    try {
        std::size_t used = 0;
        // stoll stops at the first character it cannot read, so `used` is compared with the
        // length: "12" gives 12, while "12abc" uses two of five characters and gives 0. Empty text
        // and a number too large throw, and also end as 0.
        const long long number = std::stoll(text, &used);
        return used == text.size() ? number : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

bool isPositiveNumber(const std::string& text) {
    try {
        std::size_t used = 0;
        const double number = std::stod(text, &used);
        // The whole text must be read as a number: "0.5" passes, while "100x", "0" and an empty
        // text do not.
        return used == text.size() && number > 0;
    } catch (const std::exception&) {
        return false;
    }
}

nlohmann::json load(const Robot& robot, const ServiceQuery& query, const DemoAccount& account) {
    // Nobody but the demo lender has a robot or a balance.
    if (query.value("id") != robot.demoUserId) {
        // The credit levels are the same for everybody, so they are still sent; the rest is what a
        // user without a robot gets.
        return ServiceReply::success({{"balance", 0},
                                      {"robotStatus", 2},
                                      {"loanType", nlohmann::json::array()},
                                      {"creditLevelList", robot.creditLevels},
                                      {"robot", nullptr}});
    }
    return ServiceReply::success({{"balance", account.availableBalance()},
                                  {"robotStatus", robot.status},
                                  {"loanType", robot.loanTypes},
                                  {"creditLevelList", robot.creditLevels},
                                  {"robot", robot.criteria}});
}

nlohmann::json start(Robot& robot, const ServiceQuery& query) {
    if (query.value("id") != robot.demoUserId) return refused("请先登录");
    if (!isPositiveNumber(query.value("bidAmount"))) return refused("请输入有效的每次投标金额");
    // A robot already set up keeps its id when the form is sent again, whether it is on or off, so
    // the id the client holds goes on working in stop. Only the first one gets kFirstRobotId.
    const long long id =
        robot.criteria.is_object() ? robot.criteria.value("id", 0LL) : TenderRobotOperations::kFirstRobotId;
    // Replaces the criteria as a whole, so nothing of an earlier form remains. Periods, levels and
    // validity become whole numbers, 0 when unreadable; amounts and rates stay the text that was
    // sent, and of these only "bidAmount" has been checked.
    robot.criteria = {{"id", id},
                      {"valid_type", formWholeNumber(query.value("validType"))},
                      {"valid_date", formWholeNumber(query.value("validDate"))},
                      {"min_period", formWholeNumber(query.value("deadlineStart"))},
                      {"max_period", formWholeNumber(query.value("deadlineEnd"))},
                      {"min_credit_level_id", formWholeNumber(query.value("creditStart"))},
                      {"max_credit_level_id", formWholeNumber(query.value("creditEnd"))},
                      {"amount", query.value("bidAmount")},
                      {"min_interest_rate", query.value("rateStart")},
                      {"max_interest_rate", query.value("rateEnd")},
                      {"retention_amout", query.value("remandAmount")},
                      {"min_amount", query.value("minAmount")},
                      {"max_amount", query.value("maxAmount")}};
    // Emptied first, or the types of the previous form would add up with the new ones. "1,3" gives
    // ["1","3"]; "0" gives an empty list, as does any part other than 1, 2 or 3.
    robot.loanTypes = nlohmann::json::array();
    std::istringstream ways(query.value("borrowWay"));
    for (std::string way; std::getline(ways, way, ',');) {
        if (way == "1" || way == "2" || way == "3") robot.loanTypes.push_back(way);
    }
    robot.status = 1;
    return ServiceReply::success({{"msg", "投标机器人已开启"}});
}

nlohmann::json stop(Robot& robot, const ServiceQuery& query) {
    if (query.value("user_id") != robot.demoUserId) return refused("请先登录");
    // The id is stored as a number and arrives as text, so its dump is compared: 31 matches "31".
    // Testing for an object first keeps the lookup off a null.
    if (!robot.criteria.is_object() || robot.criteria["id"].dump() != query.value("robotId"))
        return refused("投标机器人不存在");
    // The criteria stay, so load still shows the robot as set up and off, and a later start reuses
    // its id. Stopping a robot that is already off succeeds too.
    robot.status = 0;
    return ServiceReply::success({{"msg", "投标机器人已关闭"}});
}

}  // namespace

void TenderRobotOperations::install(OperationRegistry& operations, const DataFiles& data) {
    const auto file = data.operations().find(kLoadCode);
    if (file == data.operations().end())
        throw std::runtime_error("the data has no 63.json (the tender robot)");
    const nlohmann::json& initial = file->second.at("reply");
    auto robot = std::make_shared<Robot>();
    const nlohmann::json& id = data.account().at("profile").at("id");
    // The profile may give the id as text or as a number; requests carry text, so it is brought to
    // text without quotes.
    robot->demoUserId = id.is_string() ? id.get<std::string>() : id.dump();
    robot->status = initial.value("robotStatus", 2);
    robot->loanTypes = initial.value("loanType", nlohmann::json::array());
    robot->creditLevels = initial.value("creditLevelList", nlohmann::json::array());
    // Status 2 means no robot, so any criteria the file carries beside it are dropped; otherwise
    // start would take over their id.
    robot->criteria = robot->status == 2 ? nlohmann::json() : initial.value("robot", nlohmann::json());

    operations.add(kLoadCode, [robot](const ServiceQuery& query, DemoAccount& account) {
        return load(*robot, query, account);
    });
    operations.add(kStartCode,
                   [robot](const ServiceQuery& query, DemoAccount&) { return start(*robot, query); });
    operations.add(kStopCode,
                   [robot](const ServiceQuery& query, DemoAccount&) { return stop(*robot, query); });
}

}  // namespace standin
