#include "state_changes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "key_settings.h"
#include "stand_in_server.h"

namespace standin {
namespace state_changes_test {
namespace {

// The table names operations the server answers, each once; the reads that
// screens send as they load are not in it.
TEST(StateChangesTest, NamesOnlyOperationsTheServerAnswersAndNoRead) {
    StandInConfig config;
    config.keys = KeySettings::load(KeySettings::defaultFile());
    StandInServer server(config);
    std::set<std::string> seen;
    for (const auto& each : stateChangingOperations()) {
        EXPECT_NE(server.operations().find(each.code), nullptr) << each.code << " (" << each.what << ")";
        EXPECT_TRUE(seen.insert(each.code).second) << each.code << " twice";
        EXPECT_TRUE(changesState(each.code)) << each.code;
    }
    for (const char* read : {"1", "3", "10", "11", "15", "31", "33", "122", "145", "164", "180"}) {
        EXPECT_FALSE(changesState(read)) << read;
    }
}

}  // namespace
}  // namespace state_changes_test
}  // namespace standin
