// Work a screen does whose cost must grow with its input and no faster: a
// table sized to all its rows, placed beneath a view laid over it (a look
// through every view for each row took minutes for 3,000 rows), and a pasted
// password masked for the page (once per character, not once per character
// for each one before it). Each at a size and eight times it: the second
// figure should be about eight times the first.
#include <benchmark/benchmark.h>

#include <limits>
#include <memory>
#include <string>

#include "kit/foundation/object.h"
#include "kit/testing/driver.h"
#include "kit/ui/table_view.h"
#include "kit/ui/text_field.h"

namespace {

class Rows : public kit::Object, public kit::TableViewDataSource {
  public:
    explicit Rows(int count) : count_(count) {}
    int numberOfRowsInSection(kit::TableView&, int) override { return count_; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& path) override {
        auto cell = tableView.dequeueReusableCell("row");
        if (!cell) cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Default, "row");
        cell->textLabel()->setText("row " + std::to_string(path.row));
        return cell;
    }

  private:
    int count_;
};

void BM_ReloadATableSizedToAllItsRows(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto rows = kit::make<Rows>(count);
    auto table = kit::make<kit::TableView>(kit::Rect(0, 0, 375, 44.0 * count));
    table->setDataSource(rows);
    table->insertSubview(kit::make<kit::View>(kit::Rect(300, 150, 60, 30)), 0);
    table->addSubview(kit::make<kit::View>(kit::Rect(0, 0, 375, 30)));
    for (auto _ : state) table->reloadData();
}
BENCHMARK(BM_ReloadATableSizedToAllItsRows)->Arg(375)->Arg(3000)->Unit(benchmark::kMillisecond);

void BM_MaskAPastedPassword(benchmark::State& state) {
    std::string pasted;
    for (std::int64_t i = 0; i < state.range(0) / 2; ++i) pasted += "a😀";
    auto field = kit::make<kit::TextField>(kit::Rect(0, 0, 300, 35));
    field->secureTextEntry = true;
    auto root = kit::make<kit::View>(kit::Rect(0, 0, 375, 667));
    root->addSubview(field);
    (void)kit::testing::Driver(root).paste(field, pasted);
    for (auto _ : state) benchmark::DoNotOptimize(field->dump());
}
BENCHMARK(BM_MaskAPastedPassword)->Arg(5000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
