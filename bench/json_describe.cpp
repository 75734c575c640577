// Reading a list reply: parse a 200-item bid list into kit::Json, then render
// every field as a list row would ("%@" of each member). Also the list cache's
// archive round trip of the same reply.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "kit/foundation/archive.h"
#include "kit/foundation/json.h"

namespace {

// The reply's totalNum, its loop and the items-processed rates all read this count, so changing it
// keeps them in step.
constexpr int kItems = 200;

// A reply shaped like the bid list's: mixed text, integers, decimals, nulls and
// one nested time object per item, about fifteen members each.
std::string listReply() {
    static const char* const kTitles[] = {"车贷周转 A 轮", "经营贷 · 门店扩张", "消费分期（手机）",
                                          "Supply chain 07"};
    static const char* const kRepay[] = {"等额本息", "按月付息到期还本", "一次性还本付息"};
    std::string text = R"({"error":-1,"msg":"成功","totalNum":)" + std::to_string(kItems) + R"(,"list":[)";
    for (int i = 0; i < kItems; ++i) {
        if (i > 0) text += ',';
        // Amounts are spread but repeatable from run to run: item 0 gets 5000, item 1 gets 12919,
        // and the remainder first wraps at item 126, which gets 7794. The result stays within 5000
        // to 999999.
        const int amount = 5000 + (i * 7919) % 995000;
        text += "{";
        text += R"("id":")" + std::to_string(100000 + i) + R"(",)";
        text += R"("title":")" + std::string(kTitles[i % 4]) + " " + std::to_string(i) + R"(",)";
        // Both endings carry a decimal point, so an amount reads as a decimal even when it is
        // whole, while has_invested_amount below is an integer.
        text += R"("amount":)" + std::to_string(amount) + (i % 3 == 0 ? ".00," : ".5,");
        text += R"("apr":)" + std::to_string(8 + i % 10) + "." + std::to_string(i % 4 * 25) + ",";
        // Every fifth item sends its period as a string and the others send a number from 1 to 36,
        // so one member comes in two types across the list.
        text += R"("period":)" + (i % 5 == 0 ? std::string(R"("12")") : std::to_string(1 + i % 36)) + ",";
        text += R"("period_unit":)" +
                (i % 7 == 0 ? std::string("null") : R"(")" + std::to_string(i % 3 - 1) + R"(")") + ",";
        text += R"("loan_schedule":)" + std::to_string(i % 101) + "." + std::to_string(i % 10) + ",";
        text += R"("has_invested_amount":)" + std::to_string(amount / (1 + i % 4)) + ",";
        text += R"("repay_name":")" + std::string(kRepay[i % 3]) + R"(",)";
        text += R"("min_tender_amount":)" + std::string(i % 2 == 0 ? "100" : "50.0") + ",";
        text += R"("bid_image_filename":)" +
                (i % 4 == 0 ? std::string("null") : R"("/images/bid/)" + std::to_string(i) + R"(.png")") +
                ",";
        text += R"("credit_rating":")" + std::string(1, static_cast<char>('A' + i % 5)) + R"(",)";
        text += R"("is_quality":)" + std::string(i % 6 == 0 ? "true" : "false") + ",";
        text += R"("tender_count":)" + std::to_string(i * 3 % 250) + ",";
        // The LL suffix matters: from item 25 on, the product is over 2147483647 and would
        // overflow a 32-bit int.
        text += R"("time":{"time":)" + std::to_string(1700000000000LL + i * 86400000LL) + "}";
        text += "}";
    }
    text += "]}";
    return text;
}

// Adds up the lengths of the rendered texts so that the work has a result to hand to
// DoNotOptimize. Each member is looked up again by its key, so the timing covers the lookup as
// well as the rendering. The nested time object is described as one member.
std::size_t describeAll(const kit::Json& reply) {
    std::size_t characters = 0;
    for (const kit::Value item : kit::Value(reply)["list"].items()) {
        for (const auto& key : item.keys()) characters += kit::describe(item[key]).size();
    }
    return characters;
}

void BM_ParseListReply(benchmark::State& state) {
    const std::string text = listReply();
    for (auto _ : state) {
        // The parsed tree lives inside the loop body, so each iteration pays for freeing it as
        // well as for building it.
        kit::Json reply = kit::parseJson(text);
        benchmark::DoNotOptimize(reply);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["replyBytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseListReply);

void BM_DescribeEveryField(benchmark::State& state) {
    const kit::Json reply = kit::parseJson(listReply());
    std::size_t fields = 0;
    // Counted once, outside the timed loop: 200 items of 15 members make 3000 fields, the nested
    // time object counting as one.
    for (const kit::Value item : kit::Value(reply)["list"].items()) fields += item.size();
    for (auto _ : state) benchmark::DoNotOptimize(describeAll(reply));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * fields));
    state.counters["fields"] = static_cast<double>(fields);
}
BENCHMARK(BM_DescribeEveryField);

void BM_ParseAndDescribe(benchmark::State& state) {
    const std::string text = listReply();
    for (auto _ : state) {
        const kit::Json reply = kit::parseJson(text);
        benchmark::DoNotOptimize(describeAll(reply));
    }
    // Items here are list rows, not fields as in BM_DescribeEveryField, so the two
    // items-per-second figures can't be compared directly.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kItems);
}
BENCHMARK(BM_ParseAndDescribe);

void BM_CacheArchiveRoundTrip(benchmark::State& state) {
    const kit::Json reply = kit::parseJson(listReply());
    for (auto _ : state) {
        // One iteration encodes and decodes in memory and touches no file, so disk time stays out
        // of the figure.
        auto back = kit::decodeArchive(*kit::encodeArchive(reply));
        benchmark::DoNotOptimize(back);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kItems);
}
BENCHMARK(BM_CacheArchiveRoundTrip);

// An object as wide as a reply may make one, and an eighth of it: the time
// should grow eight-fold, not sixty-four-fold (a search of the members before
// for each key made 100,000 of them take half a minute).
std::string wideObject(std::int64_t count) {
    // The keys are distinct, so the parsed object has exactly count members: a count of 2 gives
    // {"k0":0,"k1":1}, and 0 gives {}.
    std::string text = "{";
    for (std::int64_t i = 0; i < count; ++i)
        text += (i > 0 ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    return text + "}";
}

void BM_ParseWideObject(benchmark::State& state) {
    const std::string text = wideObject(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(kit::parseJson(text));
}
// The larger size is the member limit itself, so both sizes move with that constant.
BENCHMARK(BM_ParseWideObject)->Arg(kit::kMaxJsonObjectMembers / 8)->Arg(kit::kMaxJsonObjectMembers);

void BM_ArchiveWideObject(benchmark::State& state) {
    // Parsed before the loop, so that only the archive's own encoding and decoding are timed
    // against the width.
    const kit::Json value = kit::parseJson(wideObject(state.range(0)));
    for (auto _ : state) {
        const auto text = kit::encodeArchive(value);
        benchmark::DoNotOptimize(kit::decodeArchive(*text));
    }
}
BENCHMARK(BM_ArchiveWideObject)->Arg(kit::kMaxJsonObjectMembers / 8)->Arg(kit::kMaxJsonObjectMembers);

}  // namespace

BENCHMARK_MAIN();
