/*
 * Lets the user switch three kinds of push on or off, each in its own one-row table section.
 * Loading sends a read, and its reply enables the switches; each later flip updates the select
 * strings and sends all three together. The numbers last read set the switch positions, while the
 * strings are what a write carries. writeGate_ and flippedMeanwhile_ keep writes in sequence:
 * flips made during a write are sent after it, and a write whose reply was lost is followed by a
 * new read.
 */
#include "security/setting_view_controller.h"

#include <tuple>

#include "kit/ui/font.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/table_view_cell.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "security/security_form_look.h"
#include "user/current_user.h"

namespace mw {

namespace {
constexpr int kPushSections = 3;
// The order is that of the table sections, the switches array and the numbers listed in
// changeOnOff. write() spells the same keys out again, so a renamed key has to change in both
// places.
const char* const kKeys[kPushSections] = {"investPush", "billPush", "activityPush"};

// A choice as the server said it: its number and its text. A choice the
// reply lacks (or gives as neither) reads as off.
std::pair<long long, std::string> choiceOf(const kit::Value& reply, const char* key) {
    const auto text = replyText(reply[key]);
    if (!text) return {0, "0"};
    // The text is kept exactly as received. A value other than "0" or "1" therefore goes back to
    // the server unchanged with the next write, unless its own switch was flipped.
    return {replyInteger(reply[key]), *text};
}
}  // namespace

SettingViewController::~SettingViewController() = default;

void SettingViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    // The read is sent before the table exists. The order of reply and cells does not matter:
    // changeOnOff skips switches not made yet, and cellForRowAtIndexPath calls it again for each
    // new cell.
    initDate();
    initView();
}

void SettingViewController::viewWillAppear(bool animated) {
    PlainViewController::viewWillAppear(animated);
    dressSecurityBar(*this, title());
}

void SettingViewController::initDate() {
    investNum = billNum = activityNum = 0;
    titleArrays = {"理财满标提醒", "账单提醒", "活动"};
    selectStr1 = selectStr2 = selectStr3 = "1";
    requestData();
}

void SettingViewController::initView() {
    initNavigationBar();
    initContent();
}

void SettingViewController::initNavigationBar() {
    dressSecurityBar(*this, "设置");
    view()->backgroundColor = kPageBackground;
    navigationItem()->setLeftBarButtonItem(
        securityBackItem(sharedAs<SettingViewController>(), &SettingViewController::backClick));
}

void SettingViewController::initContent() {
    auto self = sharedAs<SettingViewController>();
    // Three sections of 2 + 40 + 2 points need 132 of the 260 points, so every row is in reach
    // although scrolling is off.
    settingTableView = kit::make<kit::TableView>(kit::Rect(0, -2, view()->bounds().width(), 260),
                                                 kit::TableViewStyle::Grouped);
    settingTableView->setDataSource(std::weak_ptr<kit::TableViewDataSource>(self));
    settingTableView->setDelegate(std::weak_ptr<kit::ScrollViewDelegate>(self));
    settingTableView->scrollEnabled = false;
    settingTableView->backgroundColor = kPageBackground;
    view()->addSubview(settingTableView);
}

std::shared_ptr<kit::DataTask> SettingViewController::send(kit::Parameters parameters, int tag) {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<SettingViewController>());
    }
    return requestClient->requestGet(kServicePath, parameters, tag);
}

void SettingViewController::requestData() {
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<SettingViewController>());
        return;
    }
    send({{"OPT", "156"}, {"body", ""}, {"userId", user->userId.value_or("")}}, kRequestRead);
}

void SettingViewController::switchAction(kit::Control& sender) {
    auto* toggle = dynamic_cast<kit::Switch*>(&sender);
    if (!toggle) return;
    // The new state is stored before the gate is checked, so a flip that has to wait is already
    // part of what choices() returns later.
    const std::string state = toggle->isOn() ? "1" : "0";
    switch (toggle->tag) {
        case kSwitchTag:
            selectStr1 = state;
            break;
        case kSwitchTag + 1:
            selectStr2 = state;
            break;
        case kSwitchTag + 2:
            selectStr3 = state;
            break;
        default:
            return;
    }
    // One write at a time, so that the server keeps the last choices: a flip
    // meanwhile waits for the write out to end.
    if (!writeGate_.isOpen()) {
        flippedMeanwhile_ = true;
        return;
    }
    write();
}

void SettingViewController::write() {
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<SettingViewController>());
        return;
    }
    // Remembers what this write carries, so that writeWaitingChoices can tell whether later flips
    // changed anything.
    written_ = choices();
    writeGate_.hold(send({{"OPT", "155"},
                          {"body", ""},
                          {"userId", user->userId.value_or("")},
                          {"investPush", selectStr1},
                          {"billPush", selectStr2},
                          {"activityPush", selectStr3}},
                         kRequestWrite));
}

void SettingViewController::writeWaitingChoices() {
    // With the gate still closed the flag stays set, so the waiting flips are not forgotten and a
    // later reply can send them.
    if (!flippedMeanwhile_ || !writeGate_.isOpen()) return;
    flippedMeanwhile_ = false;
    // If the write carried 1, 1, 0 and the third switch was turned on and off again meanwhile, the
    // choices are equal and nothing is sent. Had it stayed on, 1, 1, 1 would go out.
    if (choices() != written_) write();
}

void SettingViewController::changeOnOff() {
    const long long read[kPushSections] = {investNum, billNum, activityNum};
    for (int section = 0; section < kPushSections; ++section) {
        const auto& toggle = switches[static_cast<std::size_t>(section)];
        // A switch exists from the moment its cell is built, so a reply that comes earlier finds
        // null here.
        if (!toggle) continue;
        toggle->setEnabled(hasRead);
        if (read[section] == 1) toggle->setOn(true, false);
        if (read[section] == 0) toggle->setOn(false, false);
    }
}

void SettingViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

// ---- The list

int SettingViewController::numberOfSectionsInTableView(kit::TableView&) {
    return static_cast<int>(titleArrays.size());
}

int SettingViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> SettingViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    const int section = indexPath.section;
    // Each section has its own identifier, so a reused cell returns to the section it was made
    // for. With a shared one, a cell could bring along another section's switch and tag.
    const std::string identifier = "settingCell" + std::to_string(section);
    auto cell = table.dequeueReusableCell(identifier);
    if (!cell) {
        cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Subtitle, identifier);
        cell->separatorInset = kit::EdgeInsets{};
        cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
        cell->tag = kSwitchTag + section;
        auto toggle = kit::make<kit::Switch>(kit::Rect(view()->bounds().width() - 60, 4, 51, 31));
        // The tag is how switchAction finds the choice: section 1 gets 102, which sets selectStr2.
        toggle->tag = kSwitchTag + section;
        toggle->addTarget(sharedAs<SettingViewController>(), &SettingViewController::switchAction,
                          kit::ControlEvent::ValueChanged);
        cell->contentView()->addSubview(toggle);
        if (section >= 0 && section < kPushSections) switches[static_cast<std::size_t>(section)] = toggle;
        // Gives the new switch the position last read, and keeps it disabled while nothing has
        // been read.
        changeOnOff();
    }
    if (section >= 0 && section < static_cast<int>(titleArrays.size())) {
        cell->textLabel()->setText(titleArrays[static_cast<std::size_t>(section)]);
    }
    cell->textLabel()->setFont(kit::Font::systemFont(13));
    return cell;
}

double SettingViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return 40;
}

double SettingViewController::heightForHeaderInSection(kit::TableView&, int) {
    return 2;
}

double SettingViewController::heightForFooterInSection(kit::TableView&, int) {
    return 2;
}

void SettingViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, false);
}

// ---- Replies

void SettingViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                const kit::Json& reply) {
    if (!task) return;
    const bool read = task->hasTag(kRequestRead);
    if (read && isSuccess(reply)) {
        // This comes before the isOpen check, which has to see the gate as this read leaves it.
        writeGate_.readBack(task);
        if (flippedMeanwhile_ && writeGate_.isOpen()) {
            // Read back after a lost write: the switches the user flipped
            // since are the choices to keep, and they go out now.
            flippedMeanwhile_ = false;
            // The values just read are dropped here in favour of the user's. hasRead is already
            // true, since a switch is enabled by an earlier read before it can be flipped.
            write();
            return;
        }
        const kit::Value held(reply);
        // Both halves are replaced together: a "0" for the first key sets investNum to 0, which
        // turns the switch off, and selectStr1 to "0", which the next write carries.
        std::tie(investNum, selectStr1) = choiceOf(held, kKeys[0]);
        std::tie(billNum, selectStr2) = choiceOf(held, kKeys[1]);
        std::tie(activityNum, selectStr3) = choiceOf(held, kKeys[2]);
        hasRead = true;
        changeOnOff();
        return;
    }
    // Successful reads have returned above, so the success banner belongs to writes. A refused
    // read gets the error banner and leaves hasRead as it was.
    if (isSuccess(reply)) {
        showSuccessBanner(replyMessage(reply));
    } else {
        showErrorBanner(replyMessage(reply));
    }
    // A refused write has ended just as an accepted one has, so waiting flips are considered in
    // both cases.
    if (task->hasTag(kRequestWrite)) writeWaitingChoices();
}

void SettingViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                const kit::Error&) {
    // Nothing is shown for a failure.
    if (writeGate_.lost(task)) {
        requestData();
    } else if (task && task->hasTag(kRequestWrite)) {
        writeWaitingChoices();
    }
}

void SettingViewController::networkError() {
    showErrorBanner("无可用网络");
}

}  // namespace mw
