#include "net/change_ledger.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "kit/foundation/clock.h"
#include "kit/foundation/date_format.h"
#include "kit/foundation/files.h"
#include "kit/foundation/format.h"
#include "kit/foundation/notification_center.h"
#include "kit/foundation/run_loop.h"
#include "kit/foundation/sandbox.h"
#include "kit/net/reachability.h"
#include "net/change_evidence.h"
#include "net/change_evidence_reader.h"
#include "net/change_ledger_file.h"
#include "net/change_recorder.h"
#include "net/evidence_rows.h"
#include "net/reply.h"

namespace mw {

namespace {

// One key for a kind of change and the person who makes it.
std::string kindAndPerson(const std::string& operation, const std::string& userId) {
    return operation + '\n' + userId;
}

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

bool mayTell() {
    return !mayTellNow() || mayTellNow()();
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
    return {.say = [](const std::string&) {},
            .sayDone = [](const std::string&) {},
            .confirm = [](const std::string&, const std::string&, const std::string&, std::function<void()>,
                          const std::function<void()>& declined) { declined(); },
            .unask = [] {},
            .tell = [](const std::string&) {}};
}

// Whether a kind's outcome can be read back at all.
bool hasEvidence(const ChangeEntry& entry) {
    return evidenceFor(entry.operation) != nullptr;
}

// A send's time as the person is told of it: the day and the time of day,
// on the 24-hour clock of the server's zone; by the server's clock, which the
// records show, where the device's agreed with it, else by the device's, the
// one the person saw as they tapped.
std::string sendTimeText(const ChangeEntry& entry) {
    return kit::formatDate(sendAgrees(entry) ? entry.sentAt : entry.deviceSentAt, "MM-dd HH:mm",
                           kit::TimeZone::gmt8());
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
    return "仍要" + kind.asked();
}

std::string notDone(const ChangeKind& kind) {
    return kit::format("上一笔%@未成功，可重新提交", kind.name);
}

std::string foundDone(const std::string& attempt, const ChangeKind& kind) {
    return kit::format("上一笔%@%@", attempt, kind.foundDoneTail);
}

std::string foundUnknown(const std::string& attempt, const ChangeKind& kind) {
    const std::string where = kind.records.empty() ? "" : kit::format("，可在%@中查看", kind.records);
    return kit::format("上一笔%@结果未知，请勿重复提交%@", attempt, where);
}

std::string stillReading(const ChangeKind& kind) {
    return kit::format("正在读取本机提交记录，%@未发出，请稍后重试", kind.name);
}

std::string tooManyUnknown(const ChangeKind& kind) {
    const std::string where = kind.records.empty() ? "" : kit::format("在%@中", kind.records);
    return kit::format("结果未知的%@过多，请先%@确认后再提交", kind.name, where);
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
        ledger->startLoading();
    }
    return *ledger;
}

void ChangeLedger::startLoading() {
    // No file, nothing was ever out: nothing to wait for.
    if (!kit::files::exists(file_->path())) {
        take(file_->load());
        return;
    }
    // Read on the background lane: a file of megabytes (damaged, or made to
    // hurt) never holds the main loop. Until it is in, every change that
    // could move money or make a record waits (admit()).
    loading_ = true;
    static std::uint64_t made = 0;
    generation_ = ++made;
    kit::RunLoop::main().dispatchGlobal([file = file_, generation = generation_] {
        auto loaded = std::make_shared<ChangeLedgerFile::Loaded>(file->load());
        kit::RunLoop::main().post([generation, loaded] {
            const auto& ledger = sharedLedger();
            if (ledger && ledger->generation_ == generation) ledger->take(std::move(*loaded));
        });
    });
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
    : voice(voiceMaker() ? voiceMaker()() : silentVoice()), file_(ChangeLedgerFile::at(file)) {
    // A read that could not go for want of network goes once it is back,
    // not only at the person's next try.
    kit::NotificationCenter::defaultCenter().addObserver(
        std::weak_ptr<const void>(listening_), kit::Reachability::kReturnedNotification,
        [this](const kit::Notification&) { checkUnknown(); });
}

ChangeLedger::~ChangeLedger() {
    kit::RunLoop::main().cancelPrevious(this);
}

void ChangeLedger::take(ChangeLedgerFile::Loaded loaded) {
    loading_ = false;
    damaged_ = loaded.reading == ChangeLedgerFile::Reading::Damaged;
    if (loaded.setAsideNow || loaded.dropTailNow)
        kit::RunLoop::main().dispatchGlobal([file = file_] { file->persist(); });
    for (auto& entry : loaded.entries) {
        nextId_ = std::max(nextId_, entry.id + 1);
        const ChangeKind* kind = changeKindOf(entry.operation);
        // A harmless change needs no memory of a launch that ended, and one
        // that never left made no change; one that was out may have been
        // acted on.
        if (!entry.sent || !kind || kind->ending == ChangeKind::Ending::Reopen) {
            // Its line stays until the person has read that it never went.
            if (!entry.sent && kind && kind->ending == ChangeKind::Ending::ReadBack) {
                keep(entry.userId, change_words::neverSent(attemptOf(entry)), entry);
            } else {
                kit::RunLoop::main().dispatchGlobal([file = file_, id = entry.id] { file->erase(id); });
            }
            continue;
        }
        if (entry.state != State::Accepted) entry.state = State::Unknown;
        entry.task = 0;
        entries_.push_back(std::move(entry));
    }
    dropAcceptedLongAgo();
    // What was asked for while it was read.
    if (std::exchange(checkWhenLoaded_, false)) checkUnknown();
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
    // What is read and told of a change belongs to the one who made it, not
    // to whoever holds the phone: with nobody signed in, nobody's. One that
    // names nobody (an older file's) is whoever signs in's. Without a
    // session to ask (a program of one person), every entry is theirs.
    if (!signedInUser()) return true;
    const std::string who = signedInUser()();
    return !who.empty() && (entry.userId.empty() || entry.userId == who);
}

std::string ChangeLedger::ownerOf(const kit::Parameters& parameters) {
    std::string user = parameterOr(parameters, {"userId", "user_id", "id"});
    if (user.empty() && signedInUser()) user = signedInUser()();
    return user;
}

bool ChangeLedger::sameOwner(const Entry& entry, const std::string& user) {
    // A change whose person cannot be told is held by every entry, and an
    // entry that names nobody (an older file's) holds everyone's.
    return user.empty() || entry.userId.empty() || entry.userId == user;
}

bool ChangeLedger::holds(const Entry& entry, const ChangeKind& kind, const std::string& conflict,
                         const std::string& subject, const std::string& user) const {
    // Held by the person who makes the change, whoever is signed in: what a
    // read tells is the signed-in person's, what a send risks is its own.
    if (entry.state != State::Unknown || !sameOwner(entry, user)) return false;
    if (std::find(passing_.begin(), passing_.end(), entry.id) != passing_.end()) return false;
    // No read can ever settle it: past the margin it holds only what it
    // acted on, not every change of its group.
    if (!hasEvidence(entry) && kit::Clock::current().now() - entry.deviceSentAt >= kSettleMargin)
        return entry.operation == kind.operation && entry.subject == subject;
    return entry.conflict == conflict;
}

const ChangeLedger::Entry* ChangeLedger::blocking(const ChangeKind& kind, const std::string& conflict,
                                                  const std::string& subject, const std::string& user) const {
    // One out stands in the way before one unknown: nothing may go past it.
    const Entry* unknown = nullptr;
    for (const auto& each : entries_) {
        if (each.state == State::Out && sameOwner(each, user) && each.conflict == conflict) return &each;
        if (!unknown && holds(each, kind, conflict, subject, user)) unknown = &each;
    }
    return unknown;
}

std::string ChangeLedger::questionText(const Entry& standing, const ChangeKind& asked) const {
    const ChangeKind* kind = changeKindOf(standing.operation);
    std::string where;
    if (!hasEvidence(standing)) where += "，可能已成功";
    if (kind && !kind->records.empty()) where += kit::format("，可在%@中查看", kind->records);
    return kit::format("上一笔%@结果未知%@。仍要%@吗？", attemptOf(standing), where, asked.asked());
}

void ChangeLedger::keep(const std::string& userId, const std::string& text, std::optional<Entry> settled) {
    untold_.push_back({userId, text, std::move(settled)});
}

void ChangeLedger::writeSettled(const Entry& settled) {
    if (settled.state == State::Accepted) {
        kit::RunLoop::main().dispatchGlobal([file = file_, settled] { file->put(settled, false); });
    } else {
        kit::RunLoop::main().dispatchGlobal([file = file_, id = settled.id] { file->erase(id); });
    }
}

void ChangeLedger::tellKept() {
    if (loading_) {
        checkWhenLoaded_ = true;
        return;
    }
    if (untold_.empty()) return;
    if (!mayTell()) {
        // In the background or behind a lock: asked again a moment later,
        // until the person can see it.
        kit::RunLoop::main().performAfter(this, "tellKept", kTellRetrySeconds, [] { shared().tellKept(); });
        return;
    }
    std::vector<Untold> kept;
    std::vector<Untold> telling;
    for (auto& each : untold_) {
        Entry owner;
        owner.userId = each.userId;
        (mine(owner) ? telling : kept).push_back(std::move(each));
    }
    untold_ = std::move(kept);
    for (const auto& each : telling) {
        if (voice.tell) voice.tell(each.text);
        if (each.settled) writeSettled(*each.settled);
    }
}

void ChangeLedger::ask(const std::string& title, const std::string& message, const ChangeKind& kind,
                       std::vector<std::uint64_t> passing, const std::function<void()>& again,
                       const std::function<void()>& declined) {
    if (passing.empty()) {
        asking_.reset();
    } else {
        asking_ = passing.front();
    }
    voice.confirm(
        title, message, change_words::sendAnyway(kind),
        [passing, again] {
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
        },
        [declined] {
            shared().asking_.reset();
            declined();
        });
}

ChangeLedger::Admission ChangeLedger::admit(const ChangeKind& kind, const kit::Parameters& parameters,
                                            const std::function<void()>& again,
                                            const std::function<void()>& declined) {
    if (loading_ && kind.ending == ChangeKind::Ending::ReadBack) {
        // What the file holds may be a change out: nothing that could make
        // one twice goes before it is read.
        voice.say(change_words::stillReading(kind));
        return Admission::Refused;
    }
    // Nothing out, unknown or doubtful: nothing stands in the way.
    if (entries_.empty() && !damaged_) return Admission::Go;
    const std::string subject = subjectOf(kind, parameters);
    const std::string conflict = kind.conflictKey(subject);
    const std::string user = ownerOf(parameters);
    const Entry* standing = blocking(kind, conflict, subject, user);
    if (standing && standing->state == State::Out) {
        const ChangeKind* standingKind = changeKindOf(standing->operation);
        voice.say(change_words::stillOut(standingKind ? *standingKind : kind));
        return Admission::Refused;
    }
    if (damaged_ && kind.ending == ChangeKind::Ending::ReadBack) {
        // What the damaged file held may be a change out: nothing that could
        // make one twice goes before the person has been told.
        ask(change_words::kDamagedTitle,
            kit::format("本机保存的提交记录已损坏，之前的提交可能已经完成，请先在提现记录、我的投资和历史还款"
                        "记录中查看。仍要%@吗？",
                        kind.asked()),
            kind, {}, again, declined);
        return Admission::Asked;
    }
    if (!standing) return Admission::Go;
    // A retry the person reaches: the evidence is asked for again.
    const std::uint64_t standingId = standing->id;
    checkUnknown();
    standing = find(standingId);
    if (!standing || standing->state != State::Unknown) return admit(kind, parameters, again, declined);
    // The question names the first; the person goes past every one that
    // stands in the way, once.
    std::vector<std::uint64_t> passing;
    for (const auto& each : entries_) {
        if (holds(each, kind, conflict, subject, user)) passing.push_back(each.id);
    }
    const ChangeKind* standingKind = changeKindOf(standing->operation);
    // Past so many unknown outcomes of one kind, the person settles them
    // first: each more is one more the evidence reads must tell apart.
    if (unknownOf(kind.operation, standing->userId).size() >= kMostUnknownOfAKind) {
        voice.say(change_words::tooManyUnknown(kind));
        return Admission::Refused;
    }
    ask(change_words::unknownTitle(standingKind ? *standingKind : kind), questionText(*standing, kind), kind,
        std::move(passing), again, declined);
    return Admission::Asked;
}

std::uint64_t ChangeLedger::enter(const ChangeKind& kind, const kit::Parameters& parameters) {
    Entry entry;
    entry.id = nextId_++;
    entry.operation = kind.operation;
    entry.subject = subjectOf(kind, parameters);
    entry.conflict = kind.conflictKey(entry.subject);
    entry.userId = ownerOf(parameters);
    entry.amount = kind.amountKey.empty() ? "" : parameterOr(parameters, {kind.amountKey});
    entry.reference = parameterOr(parameters, kind.subjectKeys);
    entry.sentAt = kit::Clock::current().now();
    entry.deviceSentAt = entry.sentAt;
    entry.thisLaunch = true;
    // Sent soon after an accepted one of its kind was let go, its records
    // could be taken for that one's.
    const auto crowded = crowdedAt_.find(kindAndPerson(entry.operation, entry.userId));
    entry.crowded = crowded != crowdedAt_.end() &&
                    std::fabs(entry.deviceSentAt - crowded->second) <= kSettleMargin + 2 * kClockTolerance;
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
        tellLost(*kind, 0, {.cancelled = error.isCancellation()}, nullptr);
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

void ChangeLedger::forget(std::uint64_t id) {
    std::erase_if(entries_, [&](const Entry& each) { return each.id == id; });
    hearers_.erase(id);
    confirming_.erase(id);
}

void ChangeLedger::remove(std::uint64_t id) {
    forget(id);
    kit::RunLoop::main().dispatchGlobal([file = file_, id] { file->erase(id); });
}

void ChangeLedger::answered(std::uint64_t id, bool accepted) {
    Entry* entry = find(id);
    if (!entry) return;
    // Answered: no outcome of it is awaited.
    hearers_.erase(id);
    if (!accepted || !entry->sent || !hasEvidence(*entry)) return remove(id);
    // Kept, so that its record is never taken for a lost one's; a power cut
    // that loses the line only makes a later read more careful.
    entry->state = State::Accepted;
    entry->task = 0;
    kit::RunLoop::main().dispatchGlobal([file = file_, kept = *entry] { file->put(kept, false); });
    const std::string operation = entry->operation;
    const std::string userId = entry->userId;
    keepAcceptedFew(operation, userId);
}

void ChangeLedger::keepAcceptedFew(const std::string& operation, const std::string& userId) {
    auto accepted = acceptedOf(operation, userId);
    if (accepted.size() <= kMostAcceptedOfAKind) return;
    std::sort(accepted.begin(), accepted.end(),
              [](const Entry& a, const Entry& b) { return a.deviceSentAt < b.deviceSentAt; });
    double& crowdedAt = crowdedAt_[kindAndPerson(operation, userId)];
    for (std::size_t i = 0; i + kMostAcceptedOfAKind < accepted.size(); ++i) {
        crowdedAt = std::max(crowdedAt, accepted[i].deviceSentAt);
        remove(accepted[i].id);
    }
    // A record of one let go could be taken for one of these: their count
    // of records shows nothing done (their absence still settles).
    for (auto& each : entries_) {
        if (each.state == State::Accepted || each.crowded || each.operation != operation ||
            each.userId != userId)
            continue;
        each.crowded = true;
        kit::RunLoop::main().dispatchGlobal([file = file_, kept = each] { file->put(kept); });
    }
}

std::vector<ChangeLedger::Entry> ChangeLedger::entriesIn(State state, const std::string& operation,
                                                         const std::string& userId) const {
    std::vector<Entry> found;
    for (const auto& each : entries_) {
        if (each.state == state && each.operation == operation && each.userId == userId)
            found.push_back(each);
    }
    return found;
}

std::vector<ChangeLedger::Entry> ChangeLedger::acceptedOf(const std::string& operation,
                                                          const std::string& userId) const {
    return entriesIn(State::Accepted, operation, userId);
}

std::vector<ChangeLedger::Entry> ChangeLedger::unknownOf(const std::string& operation,
                                                         const std::string& userId) const {
    return entriesIn(State::Unknown, operation, userId);
}

void ChangeLedger::lost(std::uint64_t id, std::uint64_t task) {
    if (task != 0) lostReplies_.insert(task);
    Entry* entry = find(id);
    if (!entry) return;
    // The file says it was sent, which a relaunch reads as unknown: nothing
    // to write. (Lost, it may have reached the server: it went.)
    entry->state = State::Unknown;
    entry->sent = true;
    checkUnknown();
}

void ChangeLedger::tellLost(const ChangeKind& kind, std::uint64_t id, const Loss& loss,
                            const Hearer& screen) {
    const bool readBack = kind.ending == ChangeKind::Ending::ReadBack;
    const auto spoke = [&screen](ChangeOutcome::Kind outcome, const std::string& words) {
        return screen && screen({outcome, words}) == Heard::Spoke;
    };
    if (loss.unwritten || loss.neverLeft) {
        const std::string words =
            loss.unwritten ? change_words::unwritten(kind) : change_words::notSent(kind);
        if (!spoke(ChangeOutcome::Kind::NeverSent, words) || loss.unwritten) sayOrKeep(words, readBack);
        return;
    }
    if (!readBack) {
        // One another person may have received is always said of unknown
        // outcome: the screen's own failure text would say it was not sent.
        const std::string words = change_words::lost(kind);
        if (spoke(ChangeOutcome::Kind::Unknown, words) && !kind.reachesOthers) return;
        if (!loss.cancelled) voice.say(words);
        return;
    }
    const Entry* entry = find(id);
    if (entry && entry->state == State::Unknown && evidence_ && evidence_->asking(id)) {
        // One reading now, and one outcome when the read ends: never
        // "unknown" and, a moment later, "done". Out of sight, only the
        // outcome is told, once it can be seen.
        confirming_.insert(id);
        const std::string words = change_words::confirming(kind);
        if (!spoke(ChangeOutcome::Kind::BeingConfirmed, words) && mayTell()) voice.say(words);
        return;
    }
    if (entry) {
        tell(*entry, hearerOf(id), {ChangeOutcome::Kind::Unknown, change_words::lost(kind)});
    } else {
        voice.say(change_words::lost(kind));
    }
}

void ChangeLedger::sayOrKeep(const std::string& words, bool staying) {
    if (!staying || mayTell()) return voice.say(words);
    // A change that went nowhere is told once the person can see it: they
    // may think it went.
    keep(signedInUser() ? signedInUser()() : std::string(), words);
    tellKept();
}

void ChangeLedger::heardBy(std::uint64_t id, Hearer hearer) {
    hearers_[id] = std::move(hearer);
}

ChangeLedger::Hearer ChangeLedger::hearerOf(std::uint64_t id) const {
    const auto found = hearers_.find(id);
    return found == hearers_.end() ? nullptr : found->second;
}

void ChangeLedger::tell(const Entry& entry, const Hearer& hearer, const ChangeOutcome& outcome,
                        const std::optional<Entry>& settled) {
    const ChangeKind* kind = changeKindOf(entry.operation);
    // Out of sight, or with the screen that sent it gone, it waits for the
    // person in words that stay and name the send.
    // A change of an earlier launch has no screen to hear it; one of this
    // launch sent outside a screen's client (the checkout's payment) has no
    // hearer either, and the ledger says it.
    const Heard heard = !mayTell()         ? Heard::Gone
                        : hearer           ? hearer(outcome)
                        : entry.thisLaunch ? Heard::Silent
                                           : Heard::Gone;
    if (heard == Heard::Gone && kind) {
        keep(entry.userId, keptWords(entry, *kind, outcome), settled);
        tellKept();
        return;
    }
    if (settled) writeSettled(*settled);
    if (heard == Heard::Spoke) return;
    if (outcome.kind == ChangeOutcome::Kind::FoundDone) {
        voice.sayDone(outcome.words);
    } else {
        voice.say(outcome.words);
    }
}

std::string ChangeLedger::keptWords(const Entry& entry, const ChangeKind& kind,
                                    const ChangeOutcome& outcome) {
    const std::string attempt = attemptOf(entry);
    switch (outcome.kind) {
        case ChangeOutcome::Kind::FoundDone:
            return change_words::foundDone(attempt, kind);
        case ChangeOutcome::Kind::FoundNotDone:
            return change_words::foundNotDone(attempt);
        case ChangeOutcome::Kind::NeverSent:
            return change_words::neverSent(attempt);
        case ChangeOutcome::Kind::Accepted:
        case ChangeOutcome::Kind::Refused:
        case ChangeOutcome::Kind::BeingConfirmed:
        case ChangeOutcome::Kind::Unknown:
            break;
    }
    return change_words::foundUnknown(attempt, kind);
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
        if (confirming && kind)
            tell(*entry, hearerOf(id), {ChangeOutcome::Kind::Unknown, change_words::lost(*kind)});
    };
    if (evidence == Evidence::CannotTell) return stillUnknown();
    if (evidence == Evidence::NotShown && !pastMargin(*entry, read)) return stillUnknown();
    const bool done = evidence == Evidence::Shown;
    // Found done, it is kept as accepted for the margin, so that its record
    // is not taken for another's; the file says so once the person is told
    // (a kill before then reads it again at the next launch).
    Entry settled = *entry;
    if (done) settled.state = State::Accepted;
    // Found done, it went, whoever wrote it down (the checkout's payment is
    // written by its own recorder, not signed here).
    settled.sent = settled.sent || done;
    settled.task = 0;
    settled.thisLaunch = false;
    const Hearer hearer = hearerOf(id);
    settle(id, done ? std::optional<Entry>(settled) : std::nullopt);
    if (!kind) return writeSettled(settled);
    // Sent in this launch, its screen hears it; sent before it, or with its
    // screen gone, it is told in words that stay and name the send.
    const ChangeOutcome outcome =
        done ? ChangeOutcome{ChangeOutcome::Kind::FoundDone, kind->doneText}
             : ChangeOutcome{ChangeOutcome::Kind::FoundNotDone, change_words::notDone(*kind)};
    tell(*entry, hearer, outcome, settled);
}

bool ChangeLedger::pastMargin(const Entry& entry, const std::optional<SigningClock>& read) const {
    // Not shown yet may be not reached yet: only a read the server timed past
    // the margin, with the device's clock agreeing that so much time has
    // passed, settles a change as not done. A send the server did not time
    // (its clock could not be had) is measured by the device's own clock,
    // where the server's and the device's agree at the read.
    if (!read || !read->fromServer) return false;
    const double deviceElapsed = read->deviceSeconds - entry.deviceSentAt;
    if (!entry.onServerClock) return deviceElapsed >= kSettleMargin && readAgrees(*read);
    const double serverElapsed = read->seconds - entry.sentAt;
    return serverElapsed >= kSettleMargin && std::fabs(serverElapsed - deviceElapsed) <= kClockTolerance;
}

void ChangeLedger::settle(std::uint64_t id, const std::optional<Entry>& accepted) {
    forget(id);
    if (accepted) {
        entries_.push_back(*accepted);
        keepAcceptedFew(accepted->operation, accepted->userId);
    }
    // A question past it no longer stands.
    if (asking_ == id) {
        asking_.reset();
        if (voice.unask) voice.unask();
    }
}

void ChangeLedger::checkUnknown() {
    if (loading_) {
        checkWhenLoaded_ = true;
        return;
    }
    if (!evidence_) evidence_ = std::make_shared<ChangeEvidenceReader>(*this);
    dropAcceptedLongAgo();
    // Copied: a read answered at once may settle an entry meanwhile.
    for (const auto& each : entries()) {
        if (each.state != State::Unknown || !mine(each)) continue;
        if (const ChangeEvidence* evidence = evidenceFor(each.operation)) evidence_->ask(each.id, *evidence);
    }
    tellKept();
}

void ChangeLedger::dropAcceptedLongAgo() {
    // An accepted change is kept while its record could still be taken for a
    // lost one's: past the margin, unless one of its kind and person is still
    // unknown, whose read may yet find that record in its window.
    const double now = kit::Clock::current().now();
    std::unordered_set<std::string> unknown;
    for (const auto& each : entries_) {
        if (each.state == State::Unknown) unknown.insert(kindAndPerson(each.operation, each.userId));
    }
    std::vector<std::uint64_t> old;
    for (const auto& each : entries_) {
        if (each.state != State::Accepted ||
            std::fabs(now - each.deviceSentAt) <= kSettleMargin + kClockTolerance)
            continue;
        if (!unknown.contains(kindAndPerson(each.operation, each.userId))) old.push_back(each.id);
    }
    for (const auto id : old) remove(id);
}

bool ChangeLedger::carried(std::uint64_t task) const {
    return task != 0 && carried_.contains(task);
}

bool ChangeLedger::lostReply(std::uint64_t task) const {
    return task != 0 && lostReplies_.contains(task);
}

}  // namespace mw
