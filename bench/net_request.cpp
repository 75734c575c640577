// One complete signed request of the client (server time, signing, the probe,
// the service GET and its report on the main loop) through the real libcurl
// transport, next to two bare libcurl GETs of the same two addresses on one
// kept connection: the client's own work must stay within a fifth of the bare
// exchange. And one change (a POST with HttpRequest::ownConnection, on a
// connection of its own) through kit's HttpSession and the same transport,
// its completion on the main loop, next to one bare libcurl POST of the same
// body on a fresh connection closed after it: within a fifth too. And one
// change of the client's own (a withdrawal through NetWorkClient, written
// down in the ledger of changes as it goes and struck off once answered)
// next to the bare exchange it makes (the clock's GET on a kept connection,
// the service's GET on a fresh one) plus one flushed write of a small file,
// and the main loop's own processor time per change within 0.1 ms. And the
// request against the two bare GETs plus the hand-off to a thread and back
// that preparing it off the main loop costs.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <httplib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "kit/foundation/bundle.h"
#include "kit/foundation/clock.h"
#include "kit/foundation/run_loop.h"
#include "kit/foundation/sandbox.h"
#include "kit/net/curl_transport.h"
#include "kit/net/http_session.h"
#include "kit/net/http_transport.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"

namespace {

class Server {
  public:
    Server() {
        server_.Get("/getDateTime", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"time":"2024-05-06 07:08:09"})", "text/plain");
        });
        server_.Get("/app/services", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"error":-1,"msg":"","list":[1,2,3]})", "text/plain");
        });
        server_.Post("/checkout/settle", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"error":"-1"})", "application/json");
        });
        server_.set_tcp_nodelay(true);
        server_.set_keep_alive_max_count(1'000'000);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~Server() {
        server_.stop();
        thread_.join();
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

Server& server() {
    static Server instance;
    return instance;
}

class Listener : public mw::HTTPClientDelegate {
  public:
    int successes = 0;
    int failures = 0;
    void httpResponseSuccess(mw::NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                             const kit::Json&) override {
        ++successes;
    }
    void httpResponseFailure(mw::NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                             const kit::Error&) override {
        ++failures;
    }
};

// Every benchmark here is one side of a pair compared by their medians: nine
// repetitions of at least 0.2 s each, in microseconds, aggregates only.
void comparedInRepetitions(benchmark::internal::Benchmark* side) {
    side->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(9)->ReportAggregatesOnly();
}

void BM_ClientRequest(benchmark::State& state) {
    kit::Bundle::main().overrideSetting("serverBaseAddress", server().address());
    kit::HttpTransport::setShared(std::make_shared<kit::CurlTransport>());
    auto listener = std::make_shared<Listener>();
    auto client = kit::make<mw::NetWorkClient>();
    client->delegate = listener;
    for (auto _ : state) {
        const int before = listener->successes + listener->failures;
        kit::Parameters parameters{{"OPT", "122"}, {"body", ""}, {"deviceType", "ios"}, {"id", ""}};
        client->requestGet(mw::kServicePath, parameters);
        kit::RunLoop::main().runUntil([&] { return listener->successes + listener->failures > before; }, 5.0);
    }
    if (listener->failures != 0) state.SkipWithError("a request failed");
    kit::HttpTransport::setShared(nullptr);
}
BENCHMARK(BM_ClientRequest)->Apply(comparedInRepetitions);

std::size_t discard(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

// A libcurl handle that fetches `url` and discards the body; `fresh`: on a
// connection of its own, closed after it, as a change goes.
CURL* bareHandle(const std::string& url, bool fresh) {
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    if (fresh) {
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    }
    return easy;
}

void BM_TwoBareGets(benchmark::State& state) {
    CURL* easy = curl_easy_init();
    const std::string time = server().address() + "/getDateTime";
    const std::string service = server().address() + "/app/services?OPT=122&body=&deviceType=ios&id=";
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    bool failed = false;
    for (auto _ : state) {
        for (const std::string* url : {&time, &service}) {
            curl_easy_setopt(easy, CURLOPT_URL, url->c_str());
            failed |= curl_easy_perform(easy) != CURLE_OK;
        }
    }
    curl_easy_cleanup(easy);
    if (failed) state.SkipWithError("a GET failed");
}
BENCHMARK(BM_TwoBareGets)->Apply(comparedInRepetitions);

constexpr const char* kSettlePath = "/checkout/settle";
constexpr const char* kSettleBody = "order_id=RC20240506001";

void BM_SessionChange(benchmark::State& state) {
    auto transport = std::make_shared<kit::CurlTransport>();
    auto session = kit::make<kit::HttpSession>(transport);
    kit::HttpRequest request;
    request.method = "POST";
    request.url = server().address() + kSettlePath;
    request.headers.set("Content-Type", "application/x-www-form-urlencoded");
    request.body = kSettleBody;
    request.ownConnection = true;
    int completed = 0;
    bool failed = false;
    for (auto _ : state) {
        const int before = completed;
        session->start(request, [&](const std::shared_ptr<kit::DataTask>&, const kit::HttpResult& result) {
            ++completed;
            failed |= !result.ok() || result.response.status != 200;
        });
        kit::RunLoop::main().runUntil([&] { return completed > before; }, 5.0);
    }
    transport->shutdown();
    if (failed) state.SkipWithError("a change failed");
}
BENCHMARK(BM_SessionChange)->Apply(comparedInRepetitions);

void BM_BareFreshPost(benchmark::State& state) {
    CURL* easy = bareHandle(server().address() + kSettlePath, true);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, kSettleBody);
    bool failed = false;
    for (auto _ : state) failed |= curl_easy_perform(easy) != CURLE_OK;
    curl_easy_cleanup(easy);
    if (failed) state.SkipWithError("a POST failed");
}
BENCHMARK(BM_BareFreshPost)->Apply(comparedInRepetitions);

// A withdrawal of the client's: admitted and written down by the ledger,
// signed after the clock's fetch, sent on a connection of its own, answered
// and struck off the ledger.
void BM_ClientChange(benchmark::State& state) {
    kit::Bundle::main().overrideSetting("serverBaseAddress", server().address());
    kit::HttpTransport::setShared(std::make_shared<kit::CurlTransport>());
    auto listener = std::make_shared<Listener>();
    auto client = kit::make<mw::NetWorkClient>();
    client->delegate = listener;
    for (auto _ : state) {
        const int before = listener->successes + listener->failures;
        kit::Parameters parameters{{"OPT", "144"}, {"userId", "10086"}, {"amount", "100"}, {"card_id", "7"}};
        if (!client->requestGet(mw::kServicePath, parameters)) {
            state.SkipWithError("the ledger held the change back");
            break;
        }
        kit::RunLoop::main().runUntil([&] { return listener->successes + listener->failures > before; }, 5.0);
    }
    if (listener->failures != 0) state.SkipWithError("a change failed");
    kit::HttpTransport::setShared(nullptr);
}
BENCHMARK(BM_ClientChange)->Apply(comparedInRepetitions);

// The exchange a change makes, bare: the clock's GET on a kept connection, the
// service's GET on a fresh one closed after it, and one small file written
// and flushed, as the ledger's entry is.
void BM_BareChangeExchange(benchmark::State& state) {
    CURL* kept = bareHandle(server().address() + "/getDateTime", false);
    CURL* fresh =
        bareHandle(server().address() + "/app/services?OPT=144&userId=10086&amount=100&card_id=7", true);
    const std::string file = (kit::Sandbox::current().tmp() / "bare-entry").string();
    const std::string entry(300, 'x');
    bool failed = false;
    for (auto _ : state) {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        failed |= fd < 0 || ::write(fd, entry.data(), entry.size()) != static_cast<ssize_t>(entry.size()) ||
                  ::fsync(fd) != 0;
        if (fd >= 0) ::close(fd);
        failed |= curl_easy_perform(kept) != CURLE_OK;
        failed |= curl_easy_perform(fresh) != CURLE_OK;
    }
    curl_easy_cleanup(kept);
    curl_easy_cleanup(fresh);
    if (failed) state.SkipWithError("the bare exchange failed");
}
BENCHMARK(BM_BareChangeExchange)->Apply(comparedInRepetitions);

// One hand-off of work from the main loop to a background thread and of its
// end back to the main loop, as a request of the client's pays for being
// prepared off the main loop.
void BM_ThreadHandOff(benchmark::State& state) {
    for (auto _ : state) {
        bool back = false;
        kit::RunLoop::main().dispatchGlobal([&back] { kit::RunLoop::main().post([&back] { back = true; }); });
        kit::RunLoop::main().runUntil([&] { return back; }, 5.0);
    }
}
BENCHMARK(BM_ThreadHandOff)->Apply(comparedInRepetitions);

// Prints the ratio of each pair's medians after the usual report. The medians
// of interleaved repetitions keep a busy machine's noise out of the comparison.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
                cpuMedians_[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const struct {
            const char* measured;
            const char* measuredName;
            const char* bare;
            const char* bareName;
        } pairs[] = {{"BM_ClientRequest", "client request", "BM_TwoBareGets", "two bare GETs"},
                     {"BM_SessionChange", "change on its own connection", "BM_BareFreshPost",
                      "bare POST on a fresh connection"},
                     {"BM_ClientChange", "client change with its ledger", "BM_BareChangeExchange",
                      "bare exchange and one flushed write"}};
        for (const auto& pair : pairs) {
            const auto measured = medians_.find(pair.measured);
            const auto bare = medians_.find(pair.bare);
            if (measured == medians_.end() || bare == medians_.end() || bare->second <= 0) continue;
            const double ratio = measured->second / bare->second;
            std::printf("%s %.1f us / %s %.1f us = %.3f (limit 1.2)%s\n", pair.measuredName, measured->second,
                        pair.bareName, bare->second, ratio, ratio <= 1.2 ? "" : "  OVER THE LIMIT");
        }
        // A request made off the main loop pays a hand-off there and back,
        // which the bare GETs do not.
        const auto read = medians_.find("BM_ClientRequest");
        const auto gets = medians_.find("BM_TwoBareGets");
        const auto handOff = medians_.find("BM_ThreadHandOff");
        if (read != medians_.end() && gets != medians_.end() && handOff != medians_.end()) {
            const double bare = gets->second + handOff->second;
            const double ratio = bare > 0 ? read->second / bare : 0;
            std::printf(
                "client request %.1f us / two bare GETs and one hand-off %.1f us = %.3f (limit 1.2)%s\n",
                read->second, bare, ratio, ratio <= 1.2 ? "" : "  OVER THE LIMIT");
        }
        // The benchmark's thread is the main loop's: its processor time is
        // what the main loop itself spends on a change.
        if (const auto change = cpuMedians_.find("BM_ClientChange"); change != cpuMedians_.end()) {
            std::printf("the main loop's own time per client change %.1f us (limit 100 us)%s\n",
                        change->second, change->second <= 100 ? "" : "  OVER THE LIMIT");
        }
    }

  private:
    std::map<std::string, double> medians_;
    std::map<std::string, double> cpuMedians_;
};

}  // namespace

int main(int argc, char** argv) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    kit::RunLoop::main();
    // The ledger of changes writes into a sandbox of the run's own, on the
    // disk the folder for temporary files is on.
    char folder[] = "/tmp/bench-net-request-XXXXXX";
    if (::mkdtemp(folder) == nullptr) return 1;
    kit::Sandbox::setRoot(folder);
    server();
    // Repetitions of the two take turns unless the caller says otherwise.
    std::vector<char*> arguments(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave.data());
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::remove_all(folder);
    return 0;
}
