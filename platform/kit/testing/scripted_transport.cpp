#include "kit/testing/scripted_transport.h"

#include <algorithm>
#include <variant>

#include "kit/foundation/clock.h"
#include "kit/foundation/encoding.h"
#include "kit/foundation/run_loop.h"
#include "kit/testing/aside.h"

namespace kit::testing {

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The parameter `key` of a header value such as
// `form-data; name="avatar"; filename="a.jpg"`, quoted or not.
std::optional<std::string> headerParameter(std::string_view value, std::string_view key) {
    std::vector<std::string_view> pieces;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '"') quoted = !quoted;
        if (value[i] == ';' && !quoted) {
            pieces.push_back(value.substr(start, i - start));
            start = i + 1;
        }
    }
    pieces.push_back(value.substr(start));
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const auto equals = pieces[i].find('=');
        if (equals == std::string_view::npos) continue;
        if (!equalsIgnoringCase(trimmed(pieces[i].substr(0, equals)), key)) continue;
        std::string_view found = trimmed(pieces[i].substr(equals + 1));
        if (found.size() >= 2 && found.front() == '"' && found.back() == '"') {
            found = found.substr(1, found.size() - 2);
        }
        return std::string(found);
    }
    return std::nullopt;
}

// One part: header lines, a blank line, the bytes. nullopt without the blank line.
std::optional<FormPart> readPart(std::string_view part) {
    std::string_view headers;
    std::string_view bytes;
    if (part.substr(0, 2) == "\r\n") {
        bytes = part.substr(2);
    } else {
        const auto blank = part.find("\r\n\r\n");
        if (blank == std::string_view::npos) return std::nullopt;
        headers = part.substr(0, blank);
        bytes = part.substr(blank + 4);
    }
    FormPart out;
    out.bytes = std::string(bytes);
    while (!headers.empty()) {
        const auto end = headers.find("\r\n");
        const std::string_view line = headers.substr(0, end);
        headers = end == std::string_view::npos ? std::string_view() : headers.substr(end + 2);
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view name = trimmed(line.substr(0, colon));
        const std::string_view value = trimmed(line.substr(colon + 1));
        if (equalsIgnoringCase(name, "Content-Disposition")) {
            out.name = headerParameter(value, "name").value_or("");
            out.fileName = headerParameter(value, "filename");
        } else if (equalsIgnoringCase(name, "Content-Type")) {
            out.contentType = std::string(value);
        }
    }
    return out;
}

// A body past the request's maximum fails as the real transport fails it
// while it arrives.
HttpResult withinMaximum(const HttpRequest& request, HttpResult result) {
    if (result.ok() && result.response.body.size() > request.maximumBodySize) {
        return HttpResult::failure(Error::bodyTooLarge());
    }
    return result;
}

}  // namespace

std::vector<FormPart> formParts(const HttpRequest& request) {
    const auto contentType = request.headers.get("Content-Type");
    if (!contentType || contentType->size() < 10 ||
        !equalsIgnoringCase(contentType->substr(0, 10), "multipart/")) {
        return {};
    }
    const auto boundary = headerParameter(*contentType, "boundary");
    if (!boundary || boundary->empty()) return {};
    const std::string delimiter = "--" + *boundary;
    const std::string_view body = request.body;

    // The first delimiter starts the body or a line (anything before it is a preamble).
    std::size_t at = 0;
    if (body.substr(0, delimiter.size()) != delimiter) {
        at = body.find("\r\n" + delimiter);
        if (at == std::string_view::npos) return {};
        at += 2;
    }
    std::vector<FormPart> parts;
    while (true) {
        const std::size_t after = at + delimiter.size();
        if (body.substr(after, 2) == "--") return parts;
        if (body.substr(after, 2) != "\r\n") return {};
        const std::size_t start = after + 2;
        const std::size_t next = body.find("\r\n" + delimiter, start);
        if (next == std::string_view::npos) return {};
        auto part = readPart(body.substr(start, next - start));
        if (!part) return {};
        parts.push_back(std::move(*part));
        at = next + 2;
    }
}

std::optional<FormPart> SentRequest::formPart(std::string_view name) const {
    for (auto& part : formParts()) {
        if (part.name == name) return std::move(part);
    }
    return std::nullopt;
}

std::optional<std::string> SentRequest::parameter(std::string_view key) const {
    for (const auto& [name, value] : query) {
        if (name == key) return value;
    }
    return std::nullopt;
}

std::vector<std::string> SentRequest::queryKeys() const {
    std::vector<std::string> keys;
    for (const auto& pair : query) keys.push_back(pair.first);
    return keys;
}

SentRequest ScriptedTransport::record(std::uint64_t id, const HttpRequest& request, bool synchronous) const {
    SentRequest sent;
    sent.id = id;
    sent.request = request;
    sent.synchronous = synchronous;
    std::string_view url = request.url;
    url = url.substr(0, url.find('#'));
    const auto question = url.find('?');
    sent.address = std::string(url.substr(0, question));
    const auto scheme = sent.address.find("://");
    const auto pathStart = sent.address.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    sent.path = pathStart == std::string::npos ? "/" : sent.address.substr(pathStart);
    if (question != std::string_view::npos) {
        std::string_view query = url.substr(question + 1);
        while (!query.empty()) {
            const auto amp = query.find('&');
            const std::string_view pair = query.substr(0, amp);
            if (!pair.empty()) {
                const auto equals = pair.find('=');
                const std::string_view key = pair.substr(0, equals);
                const std::string_view value =
                    equals == std::string_view::npos ? "" : pair.substr(equals + 1);
                sent.query.emplace_back(percentUnescape(key), percentUnescape(value));
            }
            if (amp == std::string_view::npos) break;
            query.remove_prefix(amp + 1);
        }
    }
    return sent;
}

void ScriptedTransport::send(std::uint64_t id, const HttpRequest& request, Reading read, Delivery deliver) {
    requests_.push_back(record(id, request, false));
    slots_.push_back(Slot{std::move(deliver), std::move(read), std::nullopt, false, false});
    const std::size_t index = requests_.size() - 1;
    if (!responder_) return;
    if (auto result = responder_(requests_[index])) {
        if (held_) {
            slots_[index].prepared = std::move(result);
        } else {
            this->deliver(index, std::move(*result));
        }
    }
}

void ScriptedTransport::sendPrepared(std::uint64_t id, Preparation prepare, Reading read, Delivery deliver) {
    std::variant<HttpRequest, Error> made = Error::cancelled();
    Aside::runAndWait([&] { made = prepare(); });
    // Stopped meanwhile: nothing goes, and nobody is left to hear it.
    if (stopping_) return;
    if (auto* error = std::get_if<Error>(&made)) {
        // Nothing went out: the failure reaches the sender as the real
        // transport's would, through its delivery.
        deliver(HttpResult::failure(std::move(*error)));
        return;
    }
    send(id, std::get<HttpRequest>(made), std::move(read), std::move(deliver));
}

void ScriptedTransport::cancel(std::uint64_t id) {
    for (std::size_t i = 0; i < requests_.size(); ++i) {
        if (requests_[i].id != id || !slots_[i].deliver) continue;
        slots_[i].cancelled = true;
        deliver(i, HttpResult::failure(Error::cancelled()));
    }
}

HttpResult ScriptedTransport::sendSynchronous(const HttpRequest& request) {
    synchronous_.push_back(record(0, request, true));
    synchronous_.back().onMainThread = RunLoop::main().isMainThread();
    std::optional<HttpResult> result;
    if (stopping_) return HttpResult::failure(Error::cancelled());
    if (!synchronousQueue_.empty()) {
        result = std::move(synchronousQueue_.front());
        synchronousQueue_.erase(synchronousQueue_.begin());
    } else if (synchronousResponder_) {
        result = synchronousResponder_(synchronous_.back());
    }
    if (!result) {
        return HttpResult::failure(
            Error::net(Error::CannotConnectToHost, "no scripted reply for " + synchronous_.back().address));
    }
    if (result->error && result->error->code == Error::TimedOut && synchronous_.back().onMainThread) {
        Clock::current().sleep(request.timeout);
    }
    return withinMaximum(request, std::move(*result));
}

bool ScriptedTransport::isPending(std::size_t index) const {
    return index < slots_.size() && static_cast<bool>(slots_[index].deliver);
}

std::size_t ScriptedTransport::pendingCount() const {
    return static_cast<std::size_t>(std::count_if(
        slots_.begin(), slots_.end(), [](const Slot& slot) { return static_cast<bool>(slot.deliver); }));
}

bool ScriptedTransport::wasCancelled(std::size_t index) const {
    return index < slots_.size() && slots_[index].cancelled;
}

bool ScriptedTransport::wasRead(std::size_t index) const {
    return index < slots_.size() && slots_[index].read;
}

void ScriptedTransport::deliver(std::size_t index, HttpResult result) {
    if (index >= slots_.size() || !slots_[index].deliver) return;
    Slot& slot = slots_[index];
    auto deliver = std::move(slot.deliver);
    slot.deliver = nullptr;
    slot.prepared.reset();
    result = withinMaximum(requests_[index].request, std::move(result));
    auto reading = std::move(slot.reading);
    slot.reading = nullptr;
    if (reading && result.ok()) {
        // Off the main thread, as the real transport reads off the main
        // loop; waited for, so that answers keep the order the test gives.
        Aside::runAndWait([&] { result.read = reading(result.response); });
        slot.read = true;
    }
    deliver(std::move(result));
}

void ScriptedTransport::answer(std::size_t index, HttpResult result) {
    deliver(index, std::move(result));
}

void ScriptedTransport::respond(std::size_t index, int status, std::string contentType, std::string body) {
    deliver(index, reply(status, std::move(contentType), std::move(body)));
}

void ScriptedTransport::fail(std::size_t index, Error error) {
    deliver(index, HttpResult::failure(std::move(error)));
}

void ScriptedTransport::respondLast(int status, std::string contentType, std::string body) {
    if (!requests_.empty()) respond(requests_.size() - 1, status, std::move(contentType), std::move(body));
}

void ScriptedTransport::failLast(Error error) {
    if (!requests_.empty()) fail(requests_.size() - 1, std::move(error));
}

void ScriptedTransport::release() {
    held_ = false;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].prepared) {
            HttpResult result = std::move(*slots_[i].prepared);
            deliver(i, std::move(result));
        }
    }
}

void ScriptedTransport::abandonPending() {
    std::vector<Delivery> dropped;
    for (auto& slot : slots_) {
        if (slot.deliver) dropped.push_back(std::move(slot.deliver));
        slot.deliver = nullptr;
        slot.reading = nullptr;
        slot.prepared.reset();
    }
}

HttpResult ScriptedTransport::reply(int status, std::string contentType, std::string body) {
    return HttpResult::success(HttpResponse::make(status, std::move(contentType), std::move(body)));
}

ScopedScriptedTransport::ScopedScriptedTransport()
    : transport_(std::make_shared<ScriptedTransport>()), previous_(HttpTransport::setShared(transport_)) {}

ScopedScriptedTransport::~ScopedScriptedTransport() {
    transport_->abandonPending();
    HttpTransport::setShared(previous_);
}

}  // namespace kit::testing
