#include "kit/net/data_task.h"

#include <any>
#include <atomic>
#include <utility>

#include "kit/foundation/run_loop.h"
#include "kit/net/http_transport.h"

namespace kit {

namespace {

// What a reading step made can be a document of millions of values: freeing
// it would hold the main loop as long as reading it would have.
void letGoOffTheLoop(std::any read) {
    if (read.has_value()) RunLoop::main().dispatchGlobal([read = std::move(read)] {});
}

}  // namespace

DataTask::DataTask(std::uint64_t identifier, HttpRequest request, std::weak_ptr<HttpTransport> transport)
    : identifier_(identifier), request_(std::move(request)), transport_(std::move(transport)) {}

std::uint64_t DataTask::nextIdentifier() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

void DataTask::cancel() {
    if (state_ != State::Running || finished_) return;
    state_ = State::Cancelled;
    if (auto transport = transport_.lock()) transport->cancel(identifier_);
}

bool DataTask::hasTag(int value) const {
    const int* held = std::get_if<int>(&tag);
    return held != nullptr && *held == value;
}

bool DataTask::hasTag(std::string_view value) const {
    const std::string* held = std::get_if<std::string>(&tag);
    return held != nullptr && *held == value;
}

void DataTask::complete(HttpResult result, const Completion& done) {
    if (finished_) return;
    finished_ = true;
    if (state_ == State::Cancelled) {
        letGoOffTheLoop(std::move(result.read));
        result = HttpResult::failure(Error::cancelled());
    } else {
        state_ = State::Completed;
    }
    if (result.error) {
        error_ = result.error;
    } else {
        // Status and header fields only: the body (megabytes for a big
        // list) is the completion's, and a copy kept here would be held as
        // long as the task.
        response_ =
            HttpResponse{result.response.status, result.response.headers, result.response.contentType, {}};
    }
    if (done) done(sharedAs<DataTask>(), result);
    letGoOffTheLoop(std::move(result.read));
}

}  // namespace kit
