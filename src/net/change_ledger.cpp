#include "net/change_ledger.h"

#include <algorithm>
#include <cmath>

#include "kit/foundation/clock.h"
#include "kit/foundation/date_format.h"
#include "kit/foundation/format.h"
#include "kit/foundation/run_loop.h"
#include "kit/foundation/sandbox.h"
#include "net/change_evidence.h"
#include "net/change_evidence_reader.h"
#include "net/change_ledger_file.h"
#include "net/change_recorder.h"
#include "net/reply.h"

namespace mw {

namespace {

std::unique_ptr<ChangeLedger>& sharedLedger() {
    static std::unique_ptr<ChangeLedger> ledger;
    return ledger;
}

std::function<std::string()>& signedInUser() {
    static std::function<std::string()> who;
    return who;
}

std::function<bool()>& mayTellNow() {
    static std::function<bool()> may;
    return may;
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

std::function<ChangeLedger::Voice()>& voiceMaker() {
    static std::function<ChangeLedger::Voice()> make;
    return make;
}

// What a ledger says with no voice installed: nothing, and it asks nothing.
ChangeLedger::Voice silentVoice() {
    return {
        .say = [](const std::string&) {},
        .sayDone = [](const std::string&) {},
        .confirm = [](const std::string&, const std::string&, const std::string&, std::function<void()>) {},
        .unask = [] {},
        .tell = [](const std::string&) {},
        .wordsShown = [] { return std::uint64_t{0}; }};
}

// Whether a kind's outcome can be read back at all.
bool hasEvidence(const ChangeEntry& entry) {
    return evidenceFor(entry.operation) != nullptr;
}

// A send's time as the person is told of it: the day and the time of day,
// on the 24-hour clock of the server's zone.
std::string sendTimeText(const ChangeEntry& entry) {
    return kit::formatDate(entry.sentAt, "MM-dd HH:mm", kit::TimeZone::gmt8());
}

// The send as the person is told of it: "提现（100元，14:27）".
std::string attemptOf(const ChangeEntry& entry) {
    const ChangeKind* kind = changeKindOf(entry.operation);
    const std::string amount = entry.amount.empty() ? "" : entry.amount + "元，";
    return kit::format("%@（%@%@）", kind ? kind->name : entry.operation, amount, sendTimeText(entry));
}

}  // namespace

namespace change_words {

std::string stillOut(const ChangeKind& kind) {
    return kit::format("您的%@正在提交，请稍候", kind.name);
}

std::string notSent(const ChangeKind& kind) {
    return kit::format("网络异常，%@未完成，请重试", kind.name);
}

std::string unwritten(const ChangeKind& kind) {
    return kit::format("本机无法保存提交记录，%@未发出，请稍后重试", kind.name);
}

std::string lost(const ChangeKind& kind) {
    if (kind.reachesOthers)
        return kit::format("网络异常，%@结果未知，可能已送达，请查看后再决定是否重新提交", kind.name);
    if (kind.ending == ChangeKind::Ending::Reopen) return notSent(kind);
    const std::string where = kind.records.empty() ? "" : kit::format("，可在%@中查看", kind.records);
    return kit::format("网络异常，%@结果未知，请勿重复提交%@", kind.name, where);
}

std::string confirming(const ChangeKind& kind) {
    return kit::format("网络异常，正在确认%@结果…", kind.name);
}

std::string unknownTitle(const ChangeKind& kind) {
    return kit::format("%@结果未知", kind.name);
}

std::string sendAnyway(const ChangeKind& kind) {
    return "仍要" + kind.name;
}

std::string notDone(const ChangeKind& kind) {
    return kit::format("上一笔%@未成功，可重新提交", kind.name);
}

std::string foundDone(const std::string& attempt, const ChangeKind& kind) {
    return kit::format("上一笔%@已成功：%@", attempt, kind.doneText);
}

std::string foundNotDone(const std::string& attempt) {
    return kit::format("上一笔%@未成功，可重新提交", attempt);
}

std::string neverSent(const std::string& attempt) {
    return kit::format("上一笔%@未发出，可重新提交", attempt);
}

}  // namespace change_words

ChangeLedger& ChangeLedger::shared() {
    auto& ledger = sharedLedger();
    const auto file = kit::Sandbox::current().library() / kFileName;
    // Each test's sandbox is a launch of its own.
    if (!ledger || ledger->file_->path() != file) {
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

void ChangeLedger::setVoiceMaker(std::function<Voice()> make) {
    voiceMaker() = std::move(make);
}

void ChangeLedger::setMayTell(std::function<bool()> may) {
    mayTellNow() = std::move(may);
}

ChangeLedger::ChangeLedger(std::filesystem::path file)
    : voice(voiceMaker() ? voiceMaker()() : silentVoice()), file_(ChangeLedgerFile::at(file)) {}

ChangeLedger::~ChangeLedger() {
    kit::RunLoop::main().cancelPrevious(this);
}

void ChangeLedger::load() {
    auto loaded = file_->load();
    damaged_ = loaded.reading == ChangeLedgerFile::Reading::Damaged;
    if (loaded.setAsideNow) kit::RunLoop::main().dispatchGlobal([file = file_] { file->persist(); });
    for (auto& entry : loaded.entries) {
        nextId_ = std::max(nextId_, entry.id + 1);
        const ChangeKind* kind = changeKindOf(entry.operation);
        // A harmless change needs no memory of a launch that ended, and one
        // that never left made no change; one that was out may have been
        // acted on.
        if (!entry.sent || !kind || kind->ending == ChangeKind::Ending::Reopen) {
            if (!entry.sent && kind && kind->ending == ChangeKind::Ending::ReadBack)
                keep(entry, change_words::neverSent(attemptOf(entry)));
            kit::RunLoop::main().dispatchGlobal([file = file_, id = entry.id] { file->erase(id); });
            continue;
        }
        entry.state = State::Unknown;
        entry.task = 0;
        entries_.push_back(std::move(entry));
    }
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

bool ChangeLedger::mine(const Entry& entry) const {
    // Where the client cannot tell who it is, every entry counts.
    const std::string who = signedInUser() ? signedInUser()() : std::string();
    return who.empty() || entry.userId.empty() || entry.userId == who;
}

bool ChangeLedger::holds(const Entry& entry, const ChangeKind& kind, const std::string& conflict,
                         const std::string& subject) const {
    if (entry.state != State::Unknown || !mine(entry)) return false;
    if (std::find(passing_.begin(), passing_.end(), entry.id) != passing_.end()) return false;
    // No read can ever settle it: past the margin it holds only what it
    // acted on, not every change of its group.
    if (!hasEvidence(entry) && kit::Clock::current().now() - entry.deviceSentAt >= kSettleMargin)
        return entry.operation == kind.operation && entry.subject == subject;
    return entry.conflict == conflict;
}

const ChangeLedger::Entry* ChangeLedger::blocking(const ChangeKind& kind, const std::string& conflict,
                                                  const std::string& subject) const {
    // One out stands in the way before one unknown: nothing may go past it.
    const Entry* unknown = nullptr;
    for (const auto& each : entries_) {
        if (each.state == State::Out && mine(each) && each.conflict == conflict) return &each;
        if (!unknown && holds(each, kind, conflict, subject)) unknown = &each;
    }
    return unknown;
}

std::string ChangeLedger::questionText(const Entry& standing, const ChangeKind& asked) const {
    const ChangeKind* kind = changeKindOf(standing.operation);
    std::string where;
    if (!hasEvidence(standing)) where += "，可能已成功";
    if (kind && !kind->records.empty()) where += kit::format("，可在%@中查看", kind->records);
    return kit::format("上一笔%@结果未知%@。仍要%@吗？", attemptOf(standing), where, asked.name);
}

void ChangeLedger::keep(const Entry& entry, const std::string& text) {
    untold_.push_back({entry.userId, text});
}

void ChangeLedger::tellKept() {
    if (untold_.empty()) return;
    if (mayTellNow() && !mayTellNow()()) {
        // A lock is up: asked again a moment later, until it has gone.
        kit::RunLoop::main().performAfter(this, "tellKept", kTellRetrySeconds, [] { shared().tellKept(); });
        return;
    }
    std::vector<Untold> kept;
    for (auto& each : untold_) {
        Entry owner;
        owner.userId = each.userId;
        if (!mine(owner)) {
            kept.push_back(std::move(each));
        } else if (voice.tell) {
            voice.tell(each.text);
        }
    }
    untold_ = std::move(kept);
}

void ChangeLedger::ask(const std::string& title, const std::string& message, const ChangeKind& kind,
                       std::vector<std::uint64_t> passing, const std::function<void()>& again) {
    if (passing.empty()) {
        asking_.reset();
    } else {
        asking_ = passing.front();
    }
    voice.confirm(title, message, change_words::sendAnyway(kind), [passing, again] {
        auto& ledger = shared();
        ledger.asking_.reset();
        // Gone past for this one send; whatever it names stays, to be
        // settled and said.
        if (!passing.empty()) {
            ledger.passing_ = passing;
        } else {
            ledger.damaged_ = false;
            ledger.passingDamage_ = true;
            kit::RunLoop::main().dispatchGlobal([file = ledger.file_] { file->clearDamage(); });
        }
        again();
        ledger.passing_.clear();
        ledger.passingDamage_ = false;
    });
}

bool ChangeLedger::admit(const ChangeKind& kind, const kit::Parameters& parameters,
                         const std::function<void()>& again) {
    const std::string subject = subjectOf(kind, parameters);
    const std::string conflict = kind.conflictKey(subject);
    const Entry* standing = blocking(kind, conflict, subject);
    if (standing && standing->state == State::Out) {
        const ChangeKind* standingKind = changeKindOf(standing->operation);
        voice.say(change_words::stillOut(standingKind ? *standingKind : kind));
        return false;
    }
    if (damaged_ && kind.ending == ChangeKind::Ending::ReadBack) {
        // What the damaged file held may be a change out: nothing that could
        // make one twice goes before the person has been told.
        ask(change_words::kDamagedTitle,
            kit::format("本机保存的提交记录已损坏，之前的提交可能已经完成，请先在提现记录、我的投资和历史还款"
                        "记录中查看。仍要%@吗？",
                        kind.name),
            kind, {}, again);
        return false;
    }
    if (!standing) return true;
    // A retry the person reaches: the evidence is asked for again.
    const std::uint64_t standingId = standing->id;
    checkUnknown();
    standing = find(standingId);
    if (!standing || standing->state != State::Unknown) return admit(kind, parameters, again);
    // The question names the first; the person goes past every one that
    // stands in the way, once.
    std::vector<std::uint64_t> passing;
    for (const auto& each : entries_) {
        if (holds(each, kind, conflict, subject)) passing.push_back(each.id);
    }
    const ChangeKind* standingKind = changeKindOf(standing->operation);
    ask(change_words::unknownTitle(standingKind ? *standingKind : kind), questionText(*standing, kind), kind,
        std::move(passing), again);
    return false;
}

std::uint64_t ChangeLedger::enter(const ChangeKind& kind, const kit::Parameters& parameters) {
    Entry entry;
    entry.id = nextId_++;
    entry.operation = kind.operation;
    entry.subject = subjectOf(kind, parameters);
    entry.conflict = kind.conflictKey(entry.subject);
    entry.userId = parameterOr(parameters, {"userId", "user_id", "id"});
    if (entry.userId.empty() && signedInUser()) entry.userId = signedInUser()();
    entry.amount = kind.amountKey.empty() ? "" : parameterOr(parameters, {kind.amountKey});
    entry.reference = parameterOr(parameters, kind.subjectKeys);
    entry.sentAt = kit::Clock::current().now();
    entry.deviceSentAt = entry.sentAt;
    entry.thisLaunch = true;
    entries_.push_back(entry);
    return entry.id;
}

std::shared_ptr<ChangeRecorder> ChangeLedger::recorderFor(std::uint64_t id) const {
    const auto found = entry(id);
    if (!found) return nullptr;
    return std::make_shared<ChangeRecorder>(file_, *found);
}

void ChangeLedger::lostOutside(std::string_view path, std::uint64_t task, const kit::HttpResult& result) {
    carried_.insert(task);
    const kit::Error error =
        result.ok() ? kit::Error::response(kit::Error::CannotParseResponse, "The reply could not be read")
                    : *result.error;
    if (error.isBeforeSending()) return;
    lostReplies_.insert(task);
    if (const ChangeKind* kind = changeKindOf(path))
        tellLost(*kind, 0, {.cancelled = error.isCancellation()});
}

void ChangeLedger::carriedBy(std::uint64_t id, std::uint64_t task) {
    if (task != 0) carried_.insert(task);
    if (Entry* entry = find(id)) entry->task = task;
}

void ChangeLedger::signedAt(std::uint64_t id, const SigningClock& clock) {
    Entry* entry = find(id);
    if (!entry) return;
    entry->sentAt = clock.seconds;
    entry->onServerClock = clock.fromServer;
    entry->deviceSentAt = clock.deviceSeconds;
    entry->sent = true;
}

void ChangeLedger::remove(std::uint64_t id) {
    std::erase_if(entries_, [&](const Entry& each) { return each.id == id; });
    std::erase_if(hearers_, [&](const auto& each) { return each.first == id; });
    confirming_.erase(id);
    kit::RunLoop::main().dispatchGlobal([file = file_, id] { file->erase(id); });
}

void ChangeLedger::answered(std::uint64_t id) {
    remove(id);
}

void ChangeLedger::lost(std::uint64_t id, std::uint64_t task) {
    if (task != 0) lostReplies_.insert(task);
    Entry* entry = find(id);
    if (!entry) return;
    // The file says it was sent, which a relaunch reads as unknown: nothing
    // to write.
    entry->state = State::Unknown;
    checkUnknown();
}

void ChangeLedger::tellLost(const ChangeKind& kind, std::uint64_t id, const Loss& loss) {
    if (loss.unwritten) {
        voice.say(change_words::unwritten(kind));
        return;
    }
    if (loss.neverLeft) {
        if (!loss.screenSpoke) voice.say(change_words::notSent(kind));
        return;
    }
    if (kind.ending == ChangeKind::Ending::Reopen) {
        // One another person may have received is always said of unknown
        // outcome: the screen's own failure text would say it was not sent.
        if (loss.cancelled || (loss.screenSpoke && !kind.reachesOthers)) return;
        voice.say(change_words::lost(kind));
        return;
    }
    const Entry* entry = find(id);
    if (entry && entry->state == State::Unknown && evidence_ && evidence_->asking(id)) {
        // One reading now, and one outcome when the read ends: never
        // "unknown" and, a moment later, "done".
        confirming_.insert(id);
        voice.say(change_words::confirming(kind));
        return;
    }
    if (entry) {
        tell(hearerOf(id), {ChangeOutcome::Kind::Unknown, change_words::lost(kind)});
    } else {
        voice.say(change_words::lost(kind));
    }
}

void ChangeLedger::heardBy(std::uint64_t id, Hearer hearer) {
    std::erase_if(hearers_, [&](const auto& each) { return !find(each.first); });
    hearers_.emplace_back(id, std::move(hearer));
}

ChangeLedger::Hearer ChangeLedger::hearerOf(std::uint64_t id) const {
    for (const auto& [entryId, hearer] : hearers_) {
        if (entryId == id) return hearer;
    }
    return nullptr;
}

void ChangeLedger::tell(const Hearer& hearer, const ChangeOutcome& outcome) {
    if (hearer && hearer(outcome)) return;
    if (outcome.kind == ChangeOutcome::Kind::FoundDone) {
        voice.sayDone(outcome.words);
    } else {
        voice.say(outcome.words);
    }
}

std::optional<ChangeLedger::Entry> ChangeLedger::entryAtRead(std::uint64_t id,
                                                             const std::optional<SigningClock>& read) const {
    auto found = entry(id);
    if (found && !found->onServerClock && read && read->fromServer)
        found->sentAt += read->seconds - read->deviceSeconds;
    return found;
}

void ChangeLedger::readBack(std::uint64_t id, Evidence evidence, const std::optional<SigningClock>& read) {
    const auto entry = this->entry(id);
    if (!entry || entry->state != State::Unknown) return;
    const ChangeKind* kind = changeKindOf(entry->operation);
    // The person who was told it is being confirmed hears how the read ended,
    // even where it tells nothing.
    const bool confirming = confirming_.erase(id) > 0;
    const auto stillUnknown = [&] {
        if (confirming && kind) tell(hearerOf(id), {ChangeOutcome::Kind::Unknown, change_words::lost(*kind)});
    };
    if (evidence == Evidence::CannotTell) return stillUnknown();
    // Not shown yet may be not reached yet: only a read the server timed past
    // the margin after a send it timed too, with the device's clock agreeing
    // that so much time has passed, settles it as not done.
    if (evidence == Evidence::NotShown) {
        if (!entry->onServerClock || !read || !read->fromServer) return stillUnknown();
        const double serverElapsed = read->seconds - entry->sentAt;
        const double deviceElapsed = read->deviceSeconds - entry->deviceSentAt;
        if (serverElapsed < kSettleMargin || std::fabs(serverElapsed - deviceElapsed) > kClockTolerance)
            return stillUnknown();
    }
    // Sent in this launch, its screen hears it, or the person is told at
    // once; sent before it, in words that stay and name the send.
    const bool done = evidence == Evidence::Shown;
    if (entry->thisLaunch) {
        const ChangeOutcome outcome =
            done ? ChangeOutcome{ChangeOutcome::Kind::FoundDone, kind ? kind->doneText : ""}
                 : ChangeOutcome{ChangeOutcome::Kind::FoundNotDone, kind ? change_words::notDone(*kind) : ""};
        // Taken before it leaves: the screen's hearer goes with the entry.
        const Hearer hearer = hearerOf(id);
        settle(id);
        if (kind) tell(hearer, outcome);
        return;
    }
    settle(id);
    if (!kind) return;
    keep(*entry, done ? change_words::foundDone(attemptOf(*entry), *kind)
                      : change_words::foundNotDone(attemptOf(*entry)));
    tellKept();
}

void ChangeLedger::settle(std::uint64_t id) {
    remove(id);
    // A question past it no longer stands.
    if (asking_ == id) {
        asking_.reset();
        if (voice.unask) voice.unask();
    }
}

void ChangeLedger::checkUnknown() {
    if (!evidence_) evidence_ = std::make_shared<ChangeEvidenceReader>(*this);
    // Copied: a read answered at once may settle an entry meanwhile.
    for (const auto& each : entries()) {
        if (each.state != State::Unknown || !mine(each)) continue;
        if (const ChangeEvidence* evidence = evidenceFor(each.operation)) evidence_->ask(each.id, *evidence);
    }
    tellKept();
}

bool ChangeLedger::carried(std::uint64_t task) const {
    return task != 0 && carried_.contains(task);
}

bool ChangeLedger::lostReply(std::uint64_t task) const {
    return task != 0 && lostReplies_.contains(task);
}

}  // namespace mw
