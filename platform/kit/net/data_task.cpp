#include "kit/net/data_task.h"

#include <atomic>

#include "kit/net/http_transport.h"

namespace kit {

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
        result = HttpResult::failure(Error::cancelled());
    } else {
        state_ = State::Completed;
    }
    if (result.error) {
        error_ = result.error;
    } else {
        response_ = result.response;
    }
    if (done) done(sharedAs<DataTask>(), result);
}

}  // namespace kit
