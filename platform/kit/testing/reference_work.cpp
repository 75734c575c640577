#include "kit/testing/reference_work.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/json.h"
#include "kit/testing/thread_clock.h"
#include "kit/ui/label.h"
#include "kit/ui/view.h"

namespace kit::testing {
namespace {

// What the reference work took on the idle development machine (the
// fastest of many runs), in this build.
constexpr double kIdleReferenceSeconds = kInstrumented ? 0.050 : 0.018;

double referenceWorkOnce() {
    // The sanitizer build does a tenth, as its sweeps do.
    constexpr int kRows = 3000 / kInstrumentedSlowdown;
    const double start = threadSeconds();
    Json rows = Json::array();
    for (int row = 0; row < kRows; ++row) {
        rows.push_back({{"id", 100000 + row},
                        {"title", "标的" + std::to_string(row) + " 个人经营贷款"},
                        {"amount", 12345.67 * row},
                        {"rate", 0.0875},
                        {"state", nullptr},
                        {"tags", {"新手", "推荐"}}});
    }
    const Json read = parseJson(Json{{"error", -1}, {"list", rows}}.dump());
    const auto table = std::make_shared<View>();
    for (const auto& row : read["list"]) {
        // A cell of a few labels per row, as a list screen makes them.
        const auto cell = std::make_shared<View>(Rect{{0, 0}, {320, 60}});
        for (const char* field : {"title", "amount", "rate", "tags"}) {
            auto label = std::make_shared<Label>();
            label->setText(describe(Value(row[field])));
            label->setFrame({{0, 0}, label->sizeThatFits({300, 0})});
            cell->addSubview(label);
        }
        // Every field rendered once more, as a row's log line is.
        describe(Value(row));
        table->addSubview(cell);
    }
    table->layoutIfNeeded();
    return threadSeconds() - start;
}

}  // namespace

double referenceWorkSeconds() {
    double slowest = 0;
    for (int run = 0; run < 3; ++run) slowest = std::max(slowest, referenceWorkOnce());
    return slowest;
}

double turnBoundSecondsFor(double seconds) {
    if (seconds <= kTurnBoundSeconds) return kTurnBoundSeconds;
    // A busy machine slows some work more than the reference (more memory
    // touched, more of the shared cache lost): a quarter more room for it.
    constexpr double kRoom = 1.25;
    return kTurnBoundSeconds * std::max(1.0, kRoom * referenceWorkSeconds() / kIdleReferenceSeconds);
}

bool keptWithinTurnBound(double start) {
    const double seconds = threadSeconds() - start;
    return seconds <= turnBoundSecondsFor(seconds);
}

}  // namespace kit::testing
