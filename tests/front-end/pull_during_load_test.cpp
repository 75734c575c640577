#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kit/testing/driver.h"
#include "kit/ui/scroll_view.h"
#include "kit/widgets/refresh_header.h"
#include "stand_in_gallery_fixture.h"

namespace frontend {
namespace pull_during_load_test {
namespace {

// The screens whose loads put up the shared blocking HUD over the list, as
// their design has it: while a load is out no finger reaches the list, so
// there is no pull to take. The sweep expects the HUD's refusal there and
// nothing else.
const std::set<std::string> kCoveredWhileLoading = {
    "BankCardManageViewController",
    "WithdrawRecordsViewController",
    "WithdrawRecordsViewController-withdrawals",
    "SystemMessageViewController",
};
constexpr const char* kCoveredByTheHud = "covered by a ProgressHUD";

// Every gallery screen whose list has a pull-to-refresh, pulled while the
// load of a pull before is still out (the server holds its reply): the pull
// gives that load up and asks again.
class PullDuringLoadTest : public testing::StandInGalleryTest {
  protected:
    // The lists of the screen showing that a pull down reloads, in the order they lie.
    std::vector<std::shared_ptr<kit::ScrollView>> pulledLists() const {
        std::vector<std::shared_ptr<kit::ScrollView>> result;
        for (const auto& list : lists()) {
            if (kit::RefreshHeader::of(*list)) result.push_back(list);
        }
        return result;
    }

    // The requests sent from `from` on that still wait for an answer.
    std::vector<std::size_t> pendingSince(std::size_t from) const {
        std::vector<std::size_t> result;
        for (std::size_t i = from; i < transport->count(); ++i) {
            if (transport->isPending(i)) result.push_back(i);
        }
        return result;
    }

    // Two pulls on list `index` of screen `name`, the first one's load left
    // unanswered. Answers what went wrong ("" when nothing did).
    std::string pullTwice(const std::string& name, std::size_t index) {
        const auto list = pulledLists().at(index);
        const std::size_t first = transport->count();
        if (!tapper.pullToRefresh(list)) return "the first pull was refused: " + tapper.lastRefusal();
        drain();
        const auto stalled = pendingSince(first);
        if (stalled.empty()) return "the first pull sent nothing";
        advance(1);
        const std::size_t second = transport->count();
        const bool covered = kCoveredWhileLoading.count(name) > 0;
        if (!tapper.pullToRefresh(list)) {
            if (covered && tapper.lastRefusal().find(kCoveredByTheHud) != std::string::npos) {
                ++coveredLists;
                return "";
            }
            return "the pull while a load was out was refused: " + tapper.lastRefusal();
        }
        if (covered) {
            ADD_FAILURE() << name << ": a pull reached the list while a load was out; take it out of "
                          << "kCoveredWhileLoading";
        }
        drain();
        const auto again = pendingSince(second);
        if (again.empty()) return "the pull while a load was out sent nothing";
        for (const std::size_t each : stalled) {
            const std::string operation = transport->request(each).parameter("OPT").value_or("?");
            if (!transport->wasCancelled(each)) return "the load out (" + operation + ") was not given up";
            const bool askedAgain = std::any_of(again.begin(), again.end(), [&](std::size_t sent) {
                return transport->request(sent).parameter("OPT") == operation;
            });
            if (!askedAgain) return "the load given up (" + operation + ") was not asked again";
        }
        return "";
    }

    int coveredLists = 0;
};

TEST_F(PullDuringLoadTest, EveryPullDuringALoadGivesItUpAndAsksAgain) {
    std::set<std::string> pulled;
    std::vector<std::string> lost;
    int lists = 0;
    for (const auto& entry : gallery.entries()) {
        if (!open(entry.name)) {
            close();
            continue;
        }
        const std::size_t count = pulledLists().size();
        for (std::size_t index = 0; index < count; ++index) {
            if (index > 0) {
                close();
                if (!open(entry.name) || index >= pulledLists().size()) break;
            }
            pulled.insert(entry.name);
            ++lists;
            const std::string wrong = pullTwice(entry.name, index);
            if (!wrong.empty()) lost.push_back(entry.name + " list " + std::to_string(index) + ": " + wrong);
        }
        close();
    }
    for (const auto& each : lost) ADD_FAILURE() << each;
    for (const auto& name : testing::pulledListScreens()) {
        EXPECT_TRUE(pulled.count(name))
            << name << ": the sweep must pull on it, and found no pull-to-refresh";
    }
    for (const auto& name : pulled) {
        EXPECT_TRUE(testing::pulledListScreens().count(name))
            << name << ": the sweep pulled on it, which the table leaves out";
    }
    std::cout << "Pulls during a load: " << lists - coveredLists - static_cast<int>(lost.size()) << " of "
              << lists << " lists asked again, " << lost.size() << " lost, " << coveredLists
              << " covered by a HUD while a load is out" << std::endl;
}

}  // namespace
}  // namespace pull_during_load_test
}  // namespace frontend
