// One complete signed request of the client (server time, signing, the probe,
// the service GET and its report on the main loop) through the real libcurl
// transport, next to two bare libcurl GETs of the same two addresses on one
// kept connection: the client's own work must stay within a fifth of the bare
// exchange.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "kit/foundation/bundle.h"
#include "kit/foundation/clock.h"
#include "kit/foundation/run_loop.h"
#include "kit/net/curl_transport.h"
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
BENCHMARK(BM_ClientRequest)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.2)
    ->Repetitions(9)
    ->ReportAggregatesOnly();

std::size_t discard(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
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
BENCHMARK(BM_TwoBareGets)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.2)
    ->Repetitions(9)
    ->ReportAggregatesOnly();

// Prints the ratio of the two medians after the usual report. The medians of
// interleaved repetitions keep a busy machine's noise out of the comparison.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto client = medians_.find("BM_ClientRequest");
        const auto bare = medians_.find("BM_TwoBareGets");
        if (client != medians_.end() && bare != medians_.end() && bare->second > 0) {
            const double ratio = client->second / bare->second;
            std::printf("client request %.1f us / two bare GETs %.1f us = %.3f (limit 1.2)%s\n",
                        client->second, bare->second, ratio, ratio <= 1.2 ? "" : "  OVER THE LIMIT");
        }
    }

  private:
    std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    kit::RunLoop::main();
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
    return 0;
}
