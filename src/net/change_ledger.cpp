#include "net/change_ledger.h"

#include <algorithm>

#include "kit/foundation/clock.h"
#include "kit/foundation/date_format.h"
#include "kit/foundation/files.h"
#include "kit/foundation/format.h"
#include "kit/foundation/sandbox.h"
#include "kit/ui/alert_view.h"
#include "kit/widgets/banner.h"
#include "net/change_evidence.h"
#include "net/change_evidence_reader.h"
#include "net/reply.h"

namespace mw {

namespace {

// How many tasks of this launch the ledger remembers for the gates that ask.
constexpr std::size_t kRememberedTasks = 256;

std::unique_ptr<ChangeLedger>& sharedLedger() {
    static std::unique_ptr<ChangeLedger> ledger;
    return ledger;
}

std::function<std::string()>& signedInUser() {
    static std::function<std::string()> who;
    return who;
}

std::string parameterOr(const kit::Parameters& parameters, const std::vector<std::string>& keys) {
    for (const auto& key : keys) {
        if (const auto found = parameters.find(key); found != parameters.end() && !found->second.empty())
            return found->second;
    }
    return "";
}

std::string subjectOf(const ChangeKind& kind, const kit::Parameters& parameters) {
    std::string subject;
    for (const auto& key : kind.subjectKeys) {
        const auto found = parameters.find(key);
        subject += key + "=" + (found == parameters.end() ? "" : found->second) + ";";
    }
    return subject;
}

void remember(std::vector<std::uint64_t>& tasks, std::uint64_t task) {
    tasks.push_back(task);
    if (tasks.size() > kRememberedTasks) tasks.erase(tasks.begin());
}

ChangeLedger::Voice defaultVoice() {
    auto asking = std::make_shared<std::weak_ptr<kit::AlertView>>();
    return {.say = [](const std::string& text) { kit::Banner::showError(text); },
            .sayDone = [](const std::string& text) { kit::Banner::showSuccess(text); },
            .confirm =
                [asking](const std::string& title, const std::string& message, std::function<void()> again) {
                    auto alert = kit::make<kit::AlertView>(
                        title, message, std::weak_ptr<kit::AlertViewDelegate>(), change_words::kCancel,
                        std::vector<std::string>{change_words::kSendAgain});
                    alert->showWithHandler([again = std::move(again)](kit::AlertView& shown, int index) {
                        if (index == shown.firstOtherButtonIndex()) again();
                    });
                    *asking = alert;
                },
            .unask =
                [asking] {
                    if (const auto alert = asking->lock())
                        alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex, false);
                }};
}

const char* stateName(ChangeLedger::State state) {
    return state == ChangeLedger::State::Out ? "out" : "unknown";
}

}  // namespace

namespace change_words {

std::string stillOut(const ChangeKind& kind) {
    return kit::format("您的%@正在提交，请稍候", kind.name);
}

std::string notSent(const ChangeKind& kind) {
    return kit::format("网络异常，%@未完成，请重试", kind.name);
}

std::string lost(const ChangeKind& kind) {
    if (kind.ending == ChangeKind::Ending::Reopen) return notSent(kind);
    const std::string where = kind.records.empty() ? "" : kit::format("，可在%@中查看", kind.records);
    return kit::format("网络异常，%@结果未知，请勿重复提交%@", kind.name, where);
}

std::string unknownTitle(const ChangeKind& kind) {
    return kit::format("%@结果未知", kind.name);
}

std::string notDone(const ChangeKind& kind) {
    return kit::format("上一笔%@未成功，可重新提交", kind.name);
}

}  // namespace change_words

ChangeLedger& ChangeLedger::shared() {
    auto& ledger = sharedLedger();
    const auto file = kit::Sandbox::current().library() / kFileName;
    // Each test's sandbox is a launch of its own.
    if (!ledger || ledger->file_ != file) {
        ledger.reset(new ChangeLedger(file));
        ledger->load();
    }
    return *ledger;
}

void ChangeLedger::forgetInMemory() {
    sharedLedger().reset();
}

void ChangeLedger::setSignedInUser(std::function<std::string()> who) {
    signedInUser() = std::move(who);
}

ChangeLedger::ChangeLedger(std::filesystem::path file) : voice(defaultVoice()), file_(std::move(file)) {}

ChangeLedger::~ChangeLedger() = default;

void ChangeLedger::load() {
    const auto text = kit::files::readFile(file_);
    if (!text) return;
    const kit::Json json = kit::parseJson(*text);
    const kit::Value root(json);
    for (const auto& each : root["entries"].items()) {
        Entry entry;
        entry.id = static_cast<std::uint64_t>(kit::integerValue(each["id"]));
        entry.operation = displayText(each["operation"]);
        entry.conflict = displayText(each["conflict"]);
        entry.userId = displayText(each["userId"]);
        entry.amount = displayText(each["amount"]);
        entry.reference = displayText(each["reference"]);
        entry.sentAt = kit::doubleValue(each["sentAt"]);
        entry.onServerClock = each["onServerClock"].isBool() && kit::boolValue(each["onServerClock"]);
        const ChangeKind* kind = changeKindOf(entry.operation);
        // A harmless change needs no memory of a launch that ended; one that
        // was out when it ended may have been acted on.
        if (entry.id == 0 || !kind || kind->ending == ChangeKind::Ending::Reopen) continue;
        entry.state = State::Unknown;
        nextId_ = std::max(nextId_, entry.id + 1);
        entries_.push_back(std::move(entry));
    }
    save();
}

void ChangeLedger::save() const {
    kit::Json list = kit::Json::array();
    for (const auto& entry : entries_) {
        list.push_back({{"id", entry.id},
                        {"operation", entry.operation},
                        {"conflict", entry.conflict},
                        {"userId", entry.userId},
                        {"amount", entry.amount},
                        {"reference", entry.reference},
                        {"sentAt", entry.sentAt},
                        {"onServerClock", entry.onServerClock},
                        {"state", stateName(entry.state)}});
    }
    kit::files::writeFile(file_, kit::Json{{"entries", std::move(list)}}.dump(),
                          std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

ChangeLedger::Entry* ChangeLedger::find(std::uint64_t id) {
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& each) { return each.id == id; });
    return found == entries_.end() ? nullptr : &*found;
}

std::optional<ChangeLedger::Entry> ChangeLedger::entry(std::uint64_t id) const {
    for (const auto& each : entries_) {
        if (each.id == id) return each;
    }
    return std::nullopt;
}

const ChangeLedger::Entry* ChangeLedger::blocking(const std::string& conflict) const {
    // One out stands in the way before one unknown: nothing may go past it.
    const Entry* unknown = nullptr;
    for (const auto& each : entries_) {
        if (each.conflict != conflict) continue;
        if (each.state == State::Out) return &each;
        if (!unknown) unknown = &each;
    }
    return unknown;
}

std::string ChangeLedger::attemptText(const Entry& entry) const {
    const ChangeKind* kind = changeKindOf(entry.operation);
    const std::string name = kind ? kind->name : entry.operation;
    const std::string amount = entry.amount.empty() ? "" : kit::format("（%@元）", entry.amount);
    const std::string where =
        kind && !kind->records.empty() ? kit::format("，可在%@中查看", kind->records) : std::string();
    // The 24-hour clock: the server's time of day.
    const std::string time = kit::formatDate(entry.sentAt, "MM-dd HH:mm", kit::TimeZone::gmt8());
    return kit::format("您于%@提交的%@%@尚未确认结果%@。确定要再次提交吗？", time, name, amount, where);
}

bool ChangeLedger::admit(const ChangeKind& kind, const kit::Parameters& parameters,
                         const std::function<void()>& again) {
    const std::string conflict = kind.conflictKey(subjectOf(kind, parameters));
    if (confirmed_ && *confirmed_ == conflict) {
        confirmed_.reset();
        // The person has seen the earlier attempt named and sends anew: it
        // is theirs to look up now.
        std::erase_if(entries_, [&](const Entry& each) {
            return each.conflict == conflict && each.state == State::Unknown;
        });
        save();
    }
    const Entry* standing = blocking(conflict);
    if (!standing) return true;
    const ChangeKind* standingKind = changeKindOf(standing->operation);
    const ChangeKind& named = standingKind ? *standingKind : kind;
    if (standing->state == State::Out) {
        voice.say(change_words::stillOut(named));
        return false;
    }
    // A retry the person reaches: the evidence is asked for again.
    checkUnknown();
    if (!find(standing->id)) return admit(kind, parameters, again);
    asking_ = standing->id;
    voice.confirm(change_words::unknownTitle(named), attemptText(*standing), [conflict, again] {
        shared().asking_.reset();
        shared().confirmed_ = conflict;
        again();
    });
    return false;
}

std::uint64_t ChangeLedger::enter(const ChangeKind& kind, const kit::Parameters& parameters) {
    Entry entry;
    entry.id = nextId_++;
    entry.operation = kind.operation;
    entry.conflict = kind.conflictKey(subjectOf(kind, parameters));
    entry.userId = parameterOr(parameters, {"userId", "user_id", "id"});
    if (entry.userId.empty() && signedInUser()) entry.userId = signedInUser()();
    entry.amount = kind.amountKey.empty() ? "" : parameterOr(parameters, {kind.amountKey});
    entry.reference = parameterOr(parameters, kind.subjectKeys);
    entry.sentAt = kit::Clock::current().now();
    entries_.push_back(entry);
    save();
    return entry.id;
}

void ChangeLedger::lostOutside(std::string_view path, std::uint64_t task, const kit::HttpResult& result) {
    remember(carried_, task);
    const kit::Error error =
        result.ok() ? kit::Error::response(kit::Error::CannotParseResponse, "The reply could not be read")
                    : *result.error;
    if (error.isBeforeSending()) return;
    remember(lostReplies_, task);
    if (const ChangeKind* kind = changeKindOf(path)) tellLost(*kind, false, error.isCancellation());
}

void ChangeLedger::carriedBy(std::uint64_t id, std::uint64_t task) {
    remember(carried_, task);
    if (Entry* entry = find(id)) entry->task = task;
}

void ChangeLedger::signedAt(std::uint64_t id, double serverSeconds) {
    Entry* entry = find(id);
    if (!entry) return;
    entry->sentAt = serverSeconds;
    entry->onServerClock = true;
    save();
}

void ChangeLedger::remove(std::uint64_t id) {
    std::erase_if(entries_, [&](const Entry& each) { return each.id == id; });
    save();
}

void ChangeLedger::answered(std::uint64_t id) {
    remove(id);
}

void ChangeLedger::lost(std::uint64_t id, std::uint64_t task) {
    remember(lostReplies_, task);
    Entry* entry = find(id);
    if (!entry) return;
    entry->state = State::Unknown;
    save();
    checkUnknown();
}

void ChangeLedger::tellLost(const ChangeKind& kind, bool screenSpoke, bool cancelled, bool neverLeft) {
    if (neverLeft) {
        if (!screenSpoke) voice.say(change_words::notSent(kind));
        return;
    }
    if (kind.ending == ChangeKind::Ending::Reopen && (screenSpoke || cancelled)) return;
    voice.say(change_words::lost(kind));
}

void ChangeLedger::onFoundDone(std::uint64_t id, std::function<bool()> hear) {
    std::erase_if(foundDone_, [&](const auto& each) { return !find(each.first); });
    foundDone_.emplace_back(id, std::move(hear));
}

std::optional<ChangeLedger::Entry> ChangeLedger::entryAtRead(std::uint64_t id,
                                                             std::optional<double> readAt) const {
    auto found = entry(id);
    if (found && !found->onServerClock && readAt) found->sentAt += *readAt - kit::Clock::current().now();
    return found;
}

void ChangeLedger::readBack(std::uint64_t id, bool shows, std::optional<double> readAt) {
    const auto entry = entryAtRead(id, readAt);
    if (!entry || entry->state != State::Unknown) return;
    const ChangeKind* kind = changeKindOf(entry->operation);
    if (shows) {
        std::function<bool()> hear;
        for (auto& [entryId, each] : foundDone_) {
            if (entryId == id) hear = std::move(each);
        }
        std::erase_if(foundDone_, [&](const auto& each) { return each.first == id; });
        const std::string doneText = kind ? kind->doneText : std::string();
        remove(id);
        if (asking_ == id) {
            asking_.reset();
            if (voice.unask) voice.unask();
        }
        if (!hear || !hear()) voice.sayDone(doneText);
        return;
    }
    // Not shown yet may be not reached yet: only a read the server answered
    // past the margin settles it as not done.
    if (!readAt || *readAt < entry->sentAt + kSettleMargin) return;
    if (kind) voice.say(change_words::notDone(*kind));
    remove(id);
}

void ChangeLedger::checkUnknown() {
    if (!evidence_) evidence_ = std::make_shared<ChangeEvidenceReader>(*this);
    // Copied: a read answered at once may settle an entry meanwhile.
    for (const auto& each : entries()) {
        if (each.state != State::Unknown) continue;
        if (const ChangeEvidence* evidence = evidenceFor(each.operation)) evidence_->ask(each.id, *evidence);
    }
}

bool ChangeLedger::carried(std::uint64_t task) const {
    return task != 0 && std::find(carried_.begin(), carried_.end(), task) != carried_.end();
}

bool ChangeLedger::lostReply(std::uint64_t task) const {
    return task != 0 && std::find(lostReplies_.begin(), lostReplies_.end(), task) != lostReplies_.end();
}

}  // namespace mw
