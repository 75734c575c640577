// What measuring text costs a screen: the texts of a list page measured as its
// labels measure them (one line, and wrapped in a cell's width), in the fonts the
// client uses, again and again as a screen lays out again; and a long page of
// Chinese text wrapped once (a server page, an agreement).
#include "kit/ui/text_metrics.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> listTexts() {
    std::vector<std::string> texts;
    for (int i = 0; i < 20; ++i) {
        const std::string n = std::to_string(1000 + i * 37);
        texts.push_back("借款标" + n + "号 个人经营周转");
        texts.push_back("年  利  率:");
        texts.push_back(n + ".00元");
        texts.push_back("12." + std::to_string(i % 10) + "%");
        texts.push_back("还款方式: 按月付息 到期还本");
        texts.push_back("剩余 " + std::to_string(i) + " 天 " + std::to_string(i % 24) + " 小时");
        texts.push_back("Marrowell credit A" + n);
        texts.push_back("立即投资");
    }
    return texts;
}

const kit::Font kFonts[] = {kit::Font::systemFont(12), kit::Font::systemFont(15),
                            kit::Font::named("Arial", 14), kit::Font::named("Arial-BoldMT", 16)};

// One layout pass of a list page: 160 texts, each measured on one line and in a
// 150-pt column, in four fonts.
void BM_MeasureListPageTexts(benchmark::State& state) {
    const auto texts = listTexts();
    for (auto _ : state) {
        double sum = 0;
        for (const auto& font : kFonts) {
            for (const auto& text : texts) {
                sum += kit::textSize(text, font).width;
                sum += kit::textSize(text, font, 150).height;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(texts.size() * 2 * std::size(kFonts)));
}
BENCHMARK(BM_MeasureListPageTexts)->Unit(benchmark::kMicrosecond);

// A 30,000-character page of Chinese text with Latin figures, wrapped at 345 pt.
void BM_WrapLongChinesePage(benchmark::State& state) {
    std::string page;
    for (int i = 0; page.size() < 90000; ++i) {
        page +=
            "出借人应当按照本协议约定按时足额支付出借资金，第" + std::to_string(i) + "条 Marrowell 平台。";
    }
    const kit::Font font = kit::Font::systemFont(14);
    for (auto _ : state) {
        benchmark::DoNotOptimize(kit::textSize(page, font, 345));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long>(page.size()));
}
BENCHMARK(BM_WrapLongChinesePage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
