/*
 * Runs a profile form: it loads the stored record with its lookup lists, lets rows be changed
 * through one shared picker panel, saves the result and uploads a new avatar. A picked value first
 * goes to a text member or pendingInfo and reaches accountInfo and detailArr when 确定 confirms it;
 * the save then sends accountInfo. The picker callbacks choose their list by screenTypeStr, so the
 * kind must be set before the picker reloads. Separate gates track the load, the save and the
 * upload, and no save goes out before a profile has been loaded.
 */
#include "account/account_info_view_controller.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "account/avatar_upload_request.h"
#include "account/two_code_view_controller.h"
#include "account/user_first_cell.h"
#include "account/user_info_cell.h"
#include "common/my_string.h"
#include "kit/foundation/format.h"
#include "kit/foundation/run_loop.h"
#include "kit/net/json_response_parser.h"
#include "kit/ui/animation.h"
#include "kit/ui/application.h"
#include "kit/ui/button.h"
#include "kit/ui/keyboard.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/widgets/image_loader.h"
#include "net/change_kind.h"
#include "net/change_ledger.h"
#include "net/reply.h"
#include "screen/add_bank_cell.h"
#include "screen/banners.h"
#include "screen/hud_manager.h"
#include "screen/image_address.h"
#include "screen/main_screen.h"
#include "screen/menu_content.h"
#include "screen/re_login.h"
#include "screen/string_size.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/app_default_util.h"
#include "user/current_user.h"

namespace mw {

namespace {

// Two identifiers keep the header cells and the form cells apart when they are reused.
constexpr const char* kHeaderIdentifier = "cellStr";
constexpr const char* kInfoIdentifier = "str";
constexpr int kFormSection = 1;
// The same index serves titleArr, detailArr and the switch in presetKind, so a change in the order
// of the titles must be made in all of them.
constexpr int kResidenceRow = 4;
// The page's y when no keyboard is up; showPanel also takes it off to find the panel's place.
constexpr double kNavigationBottom = 64;
// Where the keyboard leaves room on the small screens.
constexpr double kSmallScreenMaxHeight = 480;
// Compared for equality, so a screen 667 points high is neither small nor middle and its page is
// not lifted.
constexpr double kMiddleScreenHeight = 568;
constexpr double kMiddleScreenLift = -80;

// The signed-in user's id; nothing without a user (no request names nobody).
std::optional<std::string> signedInUserId() {
    const auto user = currentUser();
    // A user without an id counts as no user, so callers have a single case to test.
    if (!user || !user->userId) return std::nullopt;
    return user->userId;
}

}  // namespace

AccountInfoViewController::~AccountInfoViewController() = default;

// ---- Life

void AccountInfoViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    // The arrays have to be filled before initView makes the table and the picker that read them.
    // requestData follows both, since its reply reloads that table and that picker without testing
    // for null.
    initData();
    initView();
    requestData();
    kit::NotificationCenter::defaultCenter().addObserver(sharedAs<AccountInfoViewController>(),
                                                         kit::kKeyboardWillHideNotification,
                                                         &AccountInfoViewController::keyboardWillHide);
}

void AccountInfoViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // Stops a load or save still running when the screen goes away, also when another screen is
    // pushed over it. The avatar upload has its own session, so this cancel does not reach it.
    if (requestClient) requestClient->cancel();
}

void AccountInfoViewController::initData() {
    accountInfo = AccountInfo();
    pendingInfo = AccountInfo();
    sexsArr = {"男", "女"};
    agesArr.clear();
    // Gives 83 entries: row 0 is 18 and row 82 is 100.
    for (int age = 18; age <= 100; ++age) agesArr.push_back(std::to_string(age));
    titleArr = {"性别", "年龄", "文化程度", "婚姻情况", "户口所在地", "详细地址"};
    // Five values for six titles, because the address row takes its text from its own field and
    // not from this array.
    detailArr.assign(5, std::string());
    // Some kind must be set before the picker exists, as its callbacks would answer 0 rows for an
    // unknown one.
    screenTypeStr = kKindSex;
}

void AccountInfoViewController::initView() {
    auto self = sharedAs<AccountInfoViewController>();
    const kit::Size screen = mainScreenSize();
    initNavigationBar();
    setTitle("资料");
    view()->backgroundColor = kPageBackground;
    if (auto navigation = navigationController()) {
        kit::TextAttributes title;
        title.foregroundColor = kBrandRed;
        title.font = kit::Font::systemFont(20);
        navigation->navigationBar()->setTitleTextAttributes(title);
    }

    accountTableView = UIInitTableView(view(), self, self, kit::TableViewStyle::Grouped,
                                       kit::TableViewCellSeparatorStyle::SingleLine,
                                       kit::Rect(0, 0, screen.width, screen.height));

    // Above the table: the picker panel, parked below the screen.
    provinceBackView = UIInitView(view(), kit::Color::blackColor(),
                                  kit::Rect(0, screen.height + kPanelHeight, screen.width, kPanelHeight));
    // Leaves the top 40 points of the panel to the two buttons, which reach from y 5 to y 35.
    pickerView = kit::make<kit::PickerView>(kit::Rect(0, 40, screen.width, 160));
    pickerView->backgroundColor = kit::Color::whiteColor();
    pickerView->showsSelectionIndicator = true;
    pickerView->setDataSource(std::static_pointer_cast<kit::PickerViewDataSource>(self));
    pickerView->setDelegate(std::static_pointer_cast<kit::PickerViewDelegate>(self));
    provinceBackView->addSubview(pickerView);
    // Puts the button inside provinceBackView, so that it slides up and down together with the
    // picker.
    auto panelButton = [&](const kit::Rect& frame, const std::string& title,
                           void (AccountInfoViewController::*action)()) {
        auto button = kit::Button::withType(kit::ButtonType::Custom);
        button->setFrame(frame);
        button->setTitle(title, kit::ControlState::Normal);
        button->addTarget(self, action, kit::ControlEvent::TouchUpInside);
        provinceBackView->addSubview(button);
    };
    panelButton(kit::Rect(10, 5, 60, 30), "取消", &AccountInfoViewController::cancelClick);
    panelButton(kit::Rect(screen.width - 70, 5, 60, 30), "确定", &AccountInfoViewController::sureClick);
}

void AccountInfoViewController::initNavigationBar() {
    auto self = sharedAs<AccountInfoViewController>();
    setTitle("资料");
    navigationItem()->setLeftBarButtonItem(barBackButton());
    auto save = kit::make<kit::BarButtonItem>("保存", kit::BarButtonItemStyle::Done);
    save->tintColor = kBrandRed;
    // The button can be tapped from the start; submitAccountInfo itself decides whether a tap
    // sends anything.
    save->setTargetAction(self, &AccountInfoViewController::submitAccountInfo);
    navigationItem()->setRightBarButtonItem(save);
}

std::shared_ptr<kit::BarButtonItem> AccountInfoViewController::barBackButton() {
    const std::string title = "返回";
    const double height = 17;
    auto button = kit::Button::withType(kit::ButtonType::Custom);
    // The width is the measured title plus 15 points of room for the arrow image beside it.
    button->setFrame(
        kit::Rect(0, 0, StringSize::widthWithFont(title, kit::Font::systemFont(16), height) + 15, height));
    button->setImage(kit::Image::named("nav_back"), kit::ControlState::Normal);
    button->setTitle(title, kit::ControlState::Normal);
    button->titleLabel()->setFont(kit::Font::boldSystemFont(16));
    button->setTitleColor(kBrandRed, kit::ControlState::Normal);
    button->setTitleColor(kit::Color::redColor(), kit::ControlState::Highlighted);
    // The negative left insets pull the image and the title a little to the left.
    button->setImageEdgeInsets(kit::EdgeInsets{0, -5, 0, 0});
    button->setTitleEdgeInsets(kit::EdgeInsets{0, -5, 0, 0});
    button->addTarget(sharedAs<AccountInfoViewController>(), &AccountInfoViewController::backClick,
                      kit::ControlEvent::TouchUpInside);
    auto item = kit::make<kit::BarButtonItem>(std::shared_ptr<kit::View>(button));
    item->tintColor = kBrandRed;
    return item;
}

// True while another screen presents this one; uploadFinished uses it to close a presented profile
// and leave a pushed one open.
bool AccountInfoViewController::isPresented() const {
    return presentingViewController() != nullptr;
}

void AccountInfoViewController::leave() {
    MenuContent::backToTabs(*this);
}

void AccountInfoViewController::backClick() {
    leave();
}

// Makes the client on first use and names this screen as its delegate, so the answers arrive in
// the callbacks below. Until then requestClient is null, which viewWillDisappear allows for.
std::shared_ptr<NetWorkClient> AccountInfoViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::static_pointer_cast<HTTPClientDelegate>(sharedAs<AccountInfoViewController>());
    }
    return requestClient;
}

void AccountInfoViewController::requestData() {
    const auto userId = signedInUserId();
    // Without an id nothing is sent: the login is asked for and loadGate_ stays as it was.
    if (!userId) {
        ReLogin::outTheTimeRelogin(sharedAs<AccountInfoViewController>());
        return;
    }
    // The gate holds the task so that a tap on 保存 during the load does not ask for the profile
    // twice. The tag kRequestLoad is how httpResponseSuccess later tells this reply from a save's.
    loadGate_.hold(client()->requestGet(
        kServicePath, {{"OPT", kLoadOperation}, {"body", ""}, {"id", *userId}}, kRequestLoad));
}

// ---- Replies

void AccountInfoViewController::startRequest() {
    // The success, failure and no-network callbacks each take this HUD down as their first step; a
    // new way for a request to end has to do the same.
    HUDManager::showHUDWithMessage("加载中...", view());
}

void AccountInfoViewController::httpResponseSuccess(NetWorkClient&,
                                                    const std::shared_ptr<kit::DataTask>& task,
                                                    const kit::Json& reply) {
    HUDManager::hiddenHUD();
    const kit::Value answer(reply);
    // Arrival of a reply is not yet success: isSuccess reads the verdict inside it. A refused
    // request shows the server's message and leaves the form and the record as they were.
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    // Without a task there is no tag, so the reply cannot be told to be a load or a save.
    if (!task) return;
    if (task->hasTag(kRequestLoad)) {
        // The form is refilled before saveGate_ hears of this load, so that a save following a
        // lost one starts from the stored profile.
        fillForm(answer);
        saveGate_.readBack(task);
    } else if (task->hasTag(kRequestSave)) {
        showSuccessBanner(replyMessage(answer));
        // Shut before leaving, so that another tap on 保存 while the screen closes sends nothing.
        saveGate_.shut();
        leave();
    }
}

void AccountInfoViewController::httpResponseFailure(NetWorkClient&,
                                                    const std::shared_ptr<kit::DataTask>& task,
                                                    const kit::Error&) {
    HUDManager::hiddenHUD();
    // A save whose answer never came may have been stored: the form shows
    // the stored profile again before another save goes.
    if (saveGate_.lost(task)) requestData();
}

void AccountInfoViewController::networkError() {
    HUDManager::hiddenHUD();
    showErrorBanner("无可用网络");
}

// ---- The load

void AccountInfoViewController::buildLookups(const kit::Value& reply) {
    // Every list is rebuilt from the reply, so a second load leaves no old entries behind. Cities
    // are kept in two ways: by province for the picker's column, and by their own id to name the
    // stored city.
    provinces = LookupList::fromReply(reply["provinceList"]);
    cityDics.clear();
    cityInitDics.clear();
    for (const kit::Value& entry : reply["cityList"].items()) {
        if (!entry.isObject()) continue;
        const AccountItem city = LookupList::itemOf(entry);
        // A city with id 12 in province 3 is added to cityDics["3"] and stored as
        // cityInitDics["12"]. If an id comes twice, the later entry replaces the earlier one in
        // cityInitDics, while cityDics lists both.
        cityDics[std::to_string(city.provinceId)].push_back(city);
        cityInitDics[std::to_string(city.rowId)] = city;
    }
    houses = LookupList::fromReply(reply["housesList"]);
    cars = LookupList::fromReply(reply["carList"]);
    marriages = LookupList::fromReply(reply["maritalsList"]);
    educations = LookupList::fromReply(reply["educationsList"]);
}

void AccountInfoViewController::fillForm(const kit::Value& reply) {
    accountInfo = AccountInfo::fromReply(reply);
    // Both records start out equal; choices on the panel then change pendingInfo alone until they
    // are confirmed.
    pendingInfo = accountInfo;
    // From here on submitAccountInfo may send, as the record now holds the stored values and not
    // the zeros of initData.
    profileLoaded_ = true;
    // Has to come before the names are looked up below, because the record holds only ids for
    // education, marriage, residence, car and house.
    buildLookups(reply);

    addressString = displayText(reply["familyAddress"]);
    // The field does not exist until the table has asked for the address row; that row then takes
    // addressString as its first text. On a later load this line replaces what was typed.
    if (addressTextF) addressTextF->setText(addressString);

    // An id that its list does not hold, such as the 0 of a missing member in a list without a 0,
    // shows as kNotSet.
    auto nameOr = [](const AccountItem* item) { return item ? item->name : std::string(kNotSet); };
    const std::string age = accountInfo.age != 0 ? std::to_string(accountInfo.age) : kNotSet;
    const std::string sex = accountInfo.sex.value_or(kNotSet);
    const std::string education = nameOr(educations.find(accountInfo.higtestEdu));
    const AccountItem* province = provinces.find(accountInfo.registedPlacePro);
    const auto city = cityInitDics.find(std::to_string(accountInfo.registedPlaceCity));
    // Both halves must be found: a known province with an unknown city still shows kNotSet and not
    // half a place.
    const std::string residence = province && city != cityInitDics.end()
                                      ? kit::format("%@,%@", province->name, city->second.name)
                                      : std::string(kNotSet);
    const std::string marriage = nameOr(marriages.find(accountInfo.maritalStatus));
    carStr = nameOr(cars.find(accountInfo.carStatus));
    houseStr = nameOr(houses.find(accountInfo.housrseStatus));

    // Emptied first, because showCitiesOf leaves the column alone when the province has no cities,
    // and those of an earlier load would stay.
    citysArr.clear();
    cityIdArr.clear();
    showCitiesOf(kit::integerValue(std::string_view(kFirstProvince)));
    pickerView->reloadAllComponents();
    // The order must follow titleArr, with the residence at kResidenceRow, and the array must be
    // set before the reload that reads it.
    detailArr = {sex, age, education, marriage, residence};
    accountTableView->reloadData();
}

// Fills the picker's city column for one province, names and ids in step, so that one index serves
// both arrays. It returns false and leaves the column as it was when the province has no cities;
// callers may rely on a first entry only after true.
bool AccountInfoViewController::showCitiesOf(std::int64_t provinceId) {
    const auto found = cityDics.find(std::to_string(provinceId));
    if (found == cityDics.end() || found->second.empty()) return false;
    citysArr.clear();
    cityIdArr.clear();
    for (const AccountItem& city : found->second) {
        citysArr.push_back(city.name);
        cityIdArr.push_back(std::to_string(city.rowId));
    }
    return true;
}

// ---- The picker

const std::string* AccountInfoViewController::entry(const std::vector<std::string>& list,
                                                    std::int64_t index) const {
    // Rows come from the picker and the table, so one outside the list gives null instead of a
    // read past the end. The test for a negative index must precede the cast, which would turn -1
    // into a huge number.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    // Points into the list itself, so the pointer must not be kept once that list is refilled.
    return &list[static_cast<std::size_t>(index)];
}

// Opens the panel for a form row: it sets the kind, presets a value from the row the wheel stands
// on, reloads the picker and slides the panel up. Because of the preset, 确定 has a value to confirm
// even if the wheel was never turned.
void AccountInfoViewController::presetKind(int row) {
    // The picker still shows the row the previous kind left it on.
    const int shown = std::max(0, pickerView->selectedRowInComponent(0));
    // Keeps the old row within the new list: row 40, left from the ages, becomes 1 for the two
    // sexes. An empty list gives -1, for which entry returns null.
    auto clamped = [shown](const std::vector<std::string>& list) -> std::int64_t {
        return std::min<std::int64_t>(shown, static_cast<std::int64_t>(list.size()) - 1);
    };
    // Starts again from the confirmed record, which drops any choice left over from a cancelled
    // panel.
    pendingInfo = accountInfo;
    // Names and ids run in parallel, so one index finds both. With an empty list the text is
    // cleared, which sureClick reads as nothing to confirm, and the id keeps its value.
    auto presetFrom = [&](const LookupList& list, std::string& text, std::int64_t& id) {
        const std::int64_t index = clamped(list.names);
        const std::string* name = entry(list.names, index);
        text = name ? *name : std::string();
        if (name) id = kit::integerValue(list.ids[static_cast<std::size_t>(index)]);
    };
    switch (row) {
        case 0:
            screenTypeStr = kKindSex;
            // initData fills sexsArr and agesArr and nothing empties them afterwards, so the
            // pointer is used without a test; the lists that come from the reply need one.
            sexStr = *entry(sexsArr, clamped(sexsArr));
            pendingInfo.sexId = AccountInfo::sexIdOf(sexStr);
            break;
        case 1:
            screenTypeStr = kKindAge;
            ageStr = *entry(agesArr, clamped(agesArr));
            pendingInfo.age = kit::integerValue(ageStr);
            break;
        case 2:
            screenTypeStr = kKindEducation;
            presetFrom(educations, educationStr, pendingInfo.higtestEdu);
            break;
        case 3:
            screenTypeStr = kKindMarriage;
            presetFrom(marriages, marriageStr, pendingInfo.maritalStatus);
            break;
        case kResidenceRow: {
            screenTypeStr = kKindCity;
            const std::int64_t index = clamped(provinces.names);
            const std::string* province = entry(provinces.names, index);
            // Without provinces, as before the first load, the text is emptied so that 确定 changes
            // neither row nor record. The panel still opens, with an empty picker.
            if (!province) {
                cityStr.clear();
                break;
            }
            pendingInfo.registedPlacePro = kit::integerValue(provinces.ids[static_cast<std::size_t>(index)]);
            std::string city;
            // Loads the column of this province first, so that front() below is one of its own
            // cities.
            if (showCitiesOf(pendingInfo.registedPlacePro)) {
                city = citysArr.front();
                pendingInfo.registedPlaceCity = kit::integerValue(cityIdArr.front());
            }
            cityStr = kit::format("%@,%@", *province, city);
            break;
        }
        default:
            // A row without a kind opens no panel.
            return;
    }
    // The kind is settled by now, so the picker asks its callbacks for the new columns and rows
    // before the panel comes into view.
    pickerView->reloadAllComponents();
    showPanel();
}

// The residence takes two columns, provinces at 0 and cities at 1; other kinds take one.
int AccountInfoViewController::numberOfComponentsInPickerView(kit::PickerView&) {
    return screenTypeStr == kKindCity ? 2 : 1;
}

// The counts must come from the same lists that titleForRow and didSelectRow index, or the wheel
// would offer rows without a title or an effect.
int AccountInfoViewController::numberOfRowsInComponent(kit::PickerView&, int component) {
    if (screenTypeStr == kKindSex) return static_cast<int>(sexsArr.size());
    if (screenTypeStr == kKindAge) return static_cast<int>(agesArr.size());
    if (screenTypeStr == kKindEducation) return static_cast<int>(educations.names.size());
    if (screenTypeStr == kKindMarriage) return static_cast<int>(marriages.names.size());
    if (screenTypeStr == kKindCar) return static_cast<int>(cars.names.size());
    if (screenTypeStr == kKindHouse) return static_cast<int>(houses.names.size());
    if (screenTypeStr == kKindCity) {
        return static_cast<int>(component == 0 ? provinces.names.size() : citysArr.size());
    }
    return 0;
}

std::string AccountInfoViewController::titleForRow(kit::PickerView&, int row, int component) {
    const std::vector<std::string>* list = nullptr;
    if (screenTypeStr == kKindSex) list = &sexsArr;
    if (screenTypeStr == kKindAge) list = &agesArr;
    if (screenTypeStr == kKindEducation) list = &educations.names;
    if (screenTypeStr == kKindMarriage) list = &marriages.names;
    if (screenTypeStr == kKindCar) list = &cars.names;
    if (screenTypeStr == kKindHouse) list = &houses.names;
    if (screenTypeStr == kKindCity) {
        list = component == 0 ? &provinces.names : &citysArr;
        // A city row past the column's end shows the first city.
        if (component == 1 && !citysArr.empty() && static_cast<std::size_t>(row) >= citysArr.size()) row = 0;
    }
    // No list, or a row beyond its end, gives an empty title.
    const std::string* title = list ? entry(*list, row) : nullptr;
    return title ? *title : std::string();
}

// Notes the row the wheel stopped at in the kind's text and, where there is an id, in pendingInfo.
// The record that a save sends is not touched until sureClick.
void AccountInfoViewController::didSelectRow(kit::PickerView& picker, int row, int component) {
    // Leaves both text and id alone when the row is out of range, so the two keep naming the same
    // entry.
    auto choose = [&](const LookupList& list, std::string& text, std::int64_t& id) {
        const std::string* name = entry(list.names, row);
        if (!name) return;
        text = *name;
        id = kit::integerValue(list.ids[static_cast<std::size_t>(row)]);
    };
    if (screenTypeStr == kKindSex) {
        if (const std::string* sex = entry(sexsArr, row)) {
            sexStr = *sex;
            pendingInfo.sexId = AccountInfo::sexIdOf(sexStr);
        }
    } else if (screenTypeStr == kKindAge) {
        // The text is the value itself: sureClick turns "35" back into 35, so no id goes with it.
        if (const std::string* age = entry(agesArr, row)) ageStr = *age;
    } else if (screenTypeStr == kKindEducation) {
        choose(educations, educationStr, pendingInfo.higtestEdu);
    } else if (screenTypeStr == kKindMarriage) {
        choose(marriages, marriageStr, pendingInfo.maritalStatus);
    } else if (screenTypeStr == kKindCar) {
        choose(cars, carStr, pendingInfo.carStatus);
    } else if (screenTypeStr == kKindHouse) {
        choose(houses, houseStr, pendingInfo.housrseStatus);
    } else if (screenTypeStr == kKindCity && component == 1) {
        // The event brings only the city's row, so the province's name comes from where the first
        // column stands.
        const std::string* province = entry(provinces.names, picker.selectedRowInComponent(0));
        const std::string* city = entry(citysArr, row);
        if (!province || !city) return;
        cityStr = kit::format("%@,%@", *province, *city);
        pendingInfo.registedPlaceCity = kit::integerValue(cityIdArr[static_cast<std::size_t>(row)]);
    } else if (screenTypeStr == kKindCity && component == 0) {
        const std::string* province = entry(provinces.names, row);
        if (!province) return;
        pendingInfo.registedPlacePro = kit::integerValue(provinces.ids[static_cast<std::size_t>(row)]);
        if (!showCitiesOf(pendingInfo.registedPlacePro)) {
            cityStr = *province + ",";
            return;
        }
        // The second column is reloaded before its selected row is read, since the new province
        // may have fewer cities than the last.
        picker.reloadComponent(1);
        const int shown = std::max(0, picker.selectedRowInComponent(1));
        // Row 9 in a list of 4 cities becomes index 3. The subtraction cannot wrap, because
        // showCitiesOf returned true and citysArr therefore has at least one entry.
        const std::size_t index = std::min<std::size_t>(static_cast<std::size_t>(shown), citysArr.size() - 1);
        pendingInfo.registedPlaceCity = kit::integerValue(cityIdArr[index]);
        cityStr = kit::format("%@,%@", *province, citysArr[index]);
    }
}

void AccountInfoViewController::sureClick() {
    // The pending choice of the kind on the panel becomes the row and the record.
    auto confirm = [this](int row, const std::string& text) {
        // An empty text means there was nothing to choose; the false result also keeps the record
        // from being changed.
        if (text.empty()) return false;
        detailArr[static_cast<std::size_t>(row)] = text;
        return true;
    };
    // confirm writes the row as part of the condition, so the row shown and the record behind it
    // change together or not at all.
    if (screenTypeStr == kKindSex && confirm(0, sexStr)) {
        accountInfo.sexId = pendingInfo.sexId;
        // Keeps the text in step with the id, although a save sends the id alone.
        accountInfo.sex = sexStr;
    } else if (screenTypeStr == kKindAge && confirm(1, ageStr)) {
        accountInfo.age = kit::integerValue(ageStr);
    } else if (screenTypeStr == kKindEducation && confirm(2, educationStr)) {
        accountInfo.higtestEdu = pendingInfo.higtestEdu;
    } else if (screenTypeStr == kKindMarriage && confirm(3, marriageStr)) {
        accountInfo.maritalStatus = pendingInfo.maritalStatus;
    } else if (screenTypeStr == kKindCity && confirm(kResidenceRow, cityStr)) {
        accountInfo.registedPlacePro = pendingInfo.registedPlacePro;
        accountInfo.registedPlaceCity = pendingInfo.registedPlaceCity;
    } else if (screenTypeStr == kKindCar && !carStr.empty()) {
        accountInfo.carStatus = pendingInfo.carStatus;
    } else if (screenTypeStr == kKindHouse && !houseStr.empty()) {
        accountInfo.housrseStatus = pendingInfo.housrseStatus;
    }
    // The table is redrawn once the panel is down. The weak pointer does not keep the screen alive
    // for the length of the slide.
    std::weak_ptr<AccountInfoViewController> weak = sharedAs<AccountInfoViewController>();
    hidePanel([weak] {
        if (auto self = weak.lock()) self->accountTableView->reloadData();
    });
}

// Touches neither accountInfo nor detailArr; the choice left in pendingInfo is overwritten when
// presetKind next runs.
void AccountInfoViewController::cancelClick() {
    hidePanel(nullptr);
}

// Slides the panel to a new top edge at full screen width. A null completion is allowed, and one
// that is given runs whether or not the animation reports that it finished.
void AccountInfoViewController::movePanel(double y, double duration, std::function<void()> completion) {
    const double width = mainScreenSize().width;
    std::weak_ptr<kit::View> weak = provinceBackView;
    kit::animate(
        duration,
        [weak, y, width] {
            if (auto panel = weak.lock()) panel->setFrame(kit::Rect(0, y, width, kPanelHeight));
        },
        [completion = std::move(completion)](bool) {
            if (completion) completion();
        });
}

void AccountInfoViewController::showPanel() {
    // The panel is placed within the page, whose own top rests 64 points down the screen, so those
    // points come off to end the panel at the screen's bottom. At a height of 568 its top is 504
    // less kPanelHeight.
    movePanel(mainScreenSize().height - kPanelHeight - kNavigationBottom, kPanelShowDuration, nullptr);
}

void AccountInfoViewController::hidePanel(std::function<void()> completion) {
    // The same parking place as in initView, with the panel's top a whole panel height below the
    // screen.
    movePanel(mainScreenSize().height + kPanelHeight, kPanelHideDuration, std::move(completion));
}

// ---- The save

void AccountInfoViewController::submitAccountInfo() {
    // A further tap while a save is under way, or after one was accepted, ends here without a
    // message.
    if (!saveGate_.isOpen()) return;
    const auto userId = signedInUserId();
    if (!userId) {
        ReLogin::outTheTimeRelogin(sharedAs<AccountInfoViewController>());
        return;
    }
    if (!profileLoaded_) {
        // The form does not hold the stored profile: saving it would write
        // zeros over it. Ask for the profile instead, unless it is on its way.
        if (loadGate_.isOpen()) requestData();
        return;
    }
    // An address row that was never shown has no field; that counts as an empty address and is
    // refused below.
    const std::string address = addressTextF ? addressTextF->text() : std::string();
    // Trimming serves this test alone: an address of nothing but spaces is refused, while an
    // accepted one is sent as it was typed.
    if (MyString::stringBySpaceTrim(address).empty()) {
        showTextBanner("请填写详细地址");
        return;
    }
    // Sends the confirmed record, so a choice still waiting on an open panel is not included.
    // Holding the task in the gate is what stops a second tap from sending the same save again.
    saveGate_.hold(client()->requestGet(kServicePath,
                                        {{"OPT", kSaveOperation},
                                         {"userId", *userId},
                                         {"age", std::to_string(accountInfo.age)},
                                         {"sex", std::to_string(accountInfo.sexId)},
                                         {"higtestEdu", std::to_string(accountInfo.higtestEdu)},
                                         {"registedPlaceCity", std::to_string(accountInfo.registedPlaceCity)},
                                         {"maritalStatus", std::to_string(accountInfo.maritalStatus)},
                                         {"familyAddress", address}},
                                        kRequestSave));
}

// ---- Table

int AccountInfoViewController::numberOfSectionsInTableView(kit::TableView&) {
    return 2;
}

int AccountInfoViewController::numberOfRowsInSection(kit::TableView&, int section) {
    // Section 0 is the single avatar row and section 1 has one row for each title.
    return section == 0 ? 1 : static_cast<int>(titleArr.size());
}

std::shared_ptr<kit::TableViewCell> AccountInfoViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    auto self = sharedAs<AccountInfoViewController>();
    if (indexPath.section == 0) {
        // A cell may come back with another user's content, so the name, the code image and the
        // tap handler are set again below each time.
        auto cell = std::dynamic_pointer_cast<UserFirstCell>(table.dequeueReusableCell(kHeaderIdentifier));
        if (!cell) cell = kit::make<UserFirstCell>(kit::TableViewCellStyle::Default, kHeaderIdentifier);
        cell->accessoryType = kit::TableViewCellAccessoryType::DisclosureIndicator;
        const auto user = currentUser();
        if (user) kit::ImageLoader::setImage(*cell->headImageV, user->userImg.value_or(""), "default_head");
        cell->accountL->setText(user ? user->userName.value_or("") : std::string());
        cell->qrCodeImageV->image = kit::Image::named("twoCode");
        // The cell keeps this handler and the screen keeps the table; a strong pointer here could
        // close a circle that none of them leaves.
        std::weak_ptr<AccountInfoViewController> weak = self;
        cell->recognizerClick = [weak](kit::GestureRecognizer&) {
            if (auto screen = weak.lock()) screen->changeIcon();
        };
        return cell;
    }
    if (indexPath.row == kAddressRow) {
        // One address row for the screen's life, so a reload keeps what is typed.
        if (!addressCell_) {
            auto cell = kit::make<AddBankCell>(kit::TableViewCellStyle::Default, "");
            cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
            cell->titleL->setText(titleArr[kAddressRow]);
            cell->writeText->placeholder = "详细地址";
            cell->writeText->keyboardType = kit::KeyboardType::Default;
            cell->writeText->returnKeyType = kit::ReturnKeyType::Done;
            cell->writeText->tag = kAddressTag;
            cell->writeText->delegate = std::static_pointer_cast<kit::TextFieldDelegate>(self);
            cell->writeText->setText(addressString);
            // Other methods reach the field through this pointer and test it for null, as it is
            // unset until this row is first asked for.
            addressTextF = cell->writeText;
            addressCell_ = cell;
        }
        return addressCell_;
    }
    auto cell = std::dynamic_pointer_cast<UserInfoCell>(table.dequeueReusableCell(kInfoIdentifier));
    if (!cell) cell = kit::make<UserInfoCell>(kit::TableViewCellStyle::Default, kInfoIdentifier);
    cell->selectionStyle = kit::TableViewCellSelectionStyle::Gray;
    const std::string* title = entry(titleArr, indexPath.row);
    const std::string* value = entry(detailArr, indexPath.row);
    cell->titleL->setText(title ? *title : std::string());
    cell->infoL->setText(value ? *value : std::string());
    return cell;
}

double AccountInfoViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath) {
    return indexPath.section == 0 ? 80 : 44;
}

double AccountInfoViewController::heightForHeaderInSection(kit::TableView&, int) {
    return 20;
}

double AccountInfoViewController::heightForFooterInSection(kit::TableView&, int) {
    // Not 0, because a grouped table in UIKit takes that for the default footer height; a tiny
    // value closes the gap.
    return 0.01;
}

void AccountInfoViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                        const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, false);
    // Puts the keyboard away first, so that it does not cover the panel that rises from the
    // bottom.
    if (addressTextF) addressTextF->resignFirstResponder();
    if (indexPath.section == 0) {
        auto referral = kit::make<TwoCodeViewController>();
        referral->backTypeNum = 1;
        if (auto navigation = navigationController()) navigation->pushViewController(referral, true);
        return;
    }
    if (indexPath.section != kFormSection) return;
    // The address is typed in place, so this row calls up the keyboard and must not reach
    // presetKind.
    if (indexPath.row == kAddressRow) {
        if (addressTextF) addressTextF->becomeFirstResponder();
        return;
    }
    presetKind(indexPath.row);
    table.reloadData();
}

// ---- Keyboard

void AccountInfoViewController::moveView(double y) {
    // Moves the page up or down and keeps its size. The y is that of the page's top in its parent,
    // 64 at rest and negative when lifted.
    std::weak_ptr<kit::View> weak = view();
    kit::animate(kKeyboardDuration, [weak, y] {
        if (auto page = weak.lock()) page->setFrame(kit::Rect(kit::Point{0, y}, page->frame().size));
    });
}

void AccountInfoViewController::textFieldDidBeginEditing(kit::TextField& textField) {
    const double height = mainScreenSize().height;
    if (height <= kSmallScreenMaxHeight) {
        const double offset =
            std::trunc(textField.frame().y() + 32 - (view()->frame().height() - kit::Keyboard::kHeight));
        if (offset < 0) moveView(offset);
    } else if (height == kMiddleScreenHeight) {
        // A fixed place for this screen height: the top goes from 64 to -80, a lift of 144 points.
        moveView(kMiddleScreenLift);
    }
}

void AccountInfoViewController::textFieldDidEndEditing(kit::TextField&) {
    moveView(kNavigationBottom);
}

// Has the same target as textFieldDidEndEditing, so when both run for one closing keyboard the
// second does no harm: the page still ends at y 64.
void AccountInfoViewController::keyboardWillHide(const kit::Notification&) {
    moveView(kNavigationBottom);
}

bool AccountInfoViewController::textFieldShouldReturn(kit::TextField& textField) {
    // The return key only ends the typing, which also brings the page back down; it does not save
    // the form.
    textField.resignFirstResponder();
    return true;
}

// ---- The avatar

void AccountInfoViewController::changeIcon() {
    // While a picture is on its way no second one is offered.
    if (!avatarGate_.isOpen()) return;
    // The order of the last two titles fixes the indexes tested in
    // actionSheetClickedButtonAtIndex: 拍照 is 0 and 我的相册 is 1.
    auto sheet = kit::make<kit::ActionSheet>(
        "设置头像", std::static_pointer_cast<kit::ActionSheetDelegate>(sharedAs<AccountInfoViewController>()),
        std::string("取消"), std::nullopt, std::vector<std::string>{"拍照", "我的相册"});
    sheet->showInView(view());
}

void AccountInfoViewController::actionSheetClickedButtonAtIndex(kit::ActionSheet&, int buttonIndex) {
    auto self = sharedAs<AccountInfoViewController>();
    auto picker = kit::make<kit::ImagePickerController>();
    picker->allowsEditing = true;
    picker->delegate = std::static_pointer_cast<kit::ImagePickerControllerDelegate>(self);
    // An index other than 0 or 1 presents nothing, and the picker made above is dropped.
    if (buttonIndex == 1) {
        picker->sourceType = kit::ImagePickerSourceType::PhotoLibrary;
        presentViewController(picker, true);
    } else if (buttonIndex == 0) {
        // Asked before the source is set, since in UIKit choosing a source the device lacks raises
        // an exception.
        if (!kit::ImagePickerController::isSourceTypeAvailable(kit::ImagePickerSourceType::Camera)) {
            showTextBanner("该设备没有摄像头");
            return;
        }
        picker->sourceType = kit::ImagePickerSourceType::Camera;
        presentViewController(picker, true);
    }
}

void AccountInfoViewController::imagePickerController(kit::ImagePickerController& picker,
                                                      const kit::ImagePickerInfo& info) {
    picker.dismissViewController(true);
    std::weak_ptr<AccountInfoViewController> weak = sharedAs<AccountInfoViewController>();
    // Starts the upload a little after the picker begins to close. The closure holds its own
    // pointer to the image, as info is only lent for this call, and if the screen is gone by then
    // the picture is dropped.
    kit::dispatchAfter(kUploadDelay, [weak, image = info.editedImage] {
        if (auto self = weak.lock()) self->saveImage(image);
    });
}

void AccountInfoViewController::imagePickerControllerDidCancel(kit::ImagePickerController& picker) {
    picker.dismissViewController(true);
}

void AccountInfoViewController::saveImage(const std::shared_ptr<const kit::Image>& image) {
    // Tested again although changeIcon has done so, because an upload may have begun between the
    // sheet and this delayed call.
    if (!avatarGate_.isOpen()) return;
    hearImg = image;
    // A missing image, user id or request ends the attempt quietly before the gate is held, so
    // another picture can be chosen at once.
    if (!image) return;
    const auto userId = signedInUserId();
    if (!userId) return;
    auto request = avatarUploadRequest(*userId, *image);
    if (!request) return;
    // Kept in a member so that the session outlives this method while its task runs.
    uploadSession_ = kit::make<kit::HttpSession>();
    std::weak_ptr<AccountInfoViewController> weak = sharedAs<AccountInfoViewController>();
    // Parsed on the transport's side, so that a big reply does not hold the
    // main loop; uploadFinished() finds it read.
    kit::JsonResponseParser parser;
    // The upload's answer is JSON labelled as text/html, so the parser has to be told to take that
    // type.
    parser.acceptableContentTypes = {"text/html"};
    // The callback carries only a weak pointer to a static function, so an answer that arrives
    // after the screen has gone still updates the user and the stored address.
    const auto task =
        uploadSession_->start(*request, parser.reading(),
                              [weak](const std::shared_ptr<kit::DataTask>& sent,
                                     const kit::HttpResult& result) { uploadFinished(weak, sent, result); });
    avatarGate_.hold(task);
    // Enters the task under its identifier, the same one that uploadFinished hands to lostOutside
    // when no answer can be read.
    ChangeLedger::shared().carriedBy(0, task->identifier());
}

void AccountInfoViewController::uploadFinished(const std::weak_ptr<AccountInfoViewController>& screen,
                                               const std::shared_ptr<kit::DataTask>& task,
                                               const kit::HttpResult& result) {
    // A failed transfer, a reply that was not parsed and a parse without JSON all end as a null
    // json, so one branch below handles the three.
    const auto* parsed = result.ok() ? result.readAs<kit::JsonResponseParser::Reply>() : nullptr;
    const auto* json = parsed != nullptr ? std::get_if<kit::Json>(parsed) : nullptr;
    if (json == nullptr) {
        // No answer to read: the person is told, and may upload again.
        if (task) ChangeLedger::shared().lostOutside(kAvatarUploadPath, task->identifier(), result);
        return;
    }
    const kit::Value reply(*json);
    // In this reply -1 marks success. A missing member reads 0 and so does not count as one; the
    // code then goes straight to the notification at the end.
    if (replyInteger(reply["error"]) == -1) {
        showSuccessBanner(replyMessage(reply));
        const std::optional<std::string> fileName = replyText(reply["filename"]);
        const auto user = currentUser();
        // The user may have logged out during the upload; then nothing is stored. Otherwise the
        // record in memory and the defaults get the same address, so both name the same picture.
        if (fileName && user) {
            const std::string address = imageAddress(*fileName);
            user->userImg = address;
            AppDefaultUtil::sharedInstance()->setDefaultHeaderImageUrl(address);
        }
        if (auto self = screen.lock()) {
            // A presented profile closes: nothing more goes from it.
            if (self->isPresented()) self->avatarGate_.shut();
            // The header cell reads userImg from the current user, so the new address must be
            // stored before this reload.
            self->accountTableView->reloadData();
            // The delay leaves time to read the banner. The screen is looked up afresh afterwards,
            // as it may have been freed or closed in the meantime.
            kit::dispatchAfter(kCloseDelay, [screen] {
                auto later = screen.lock();
                if (later && later->isPresented()) later->dismissViewController(true);
            });
        }
    }
    // Posted after any answer that could be read, also a refused one or one whose screen has gone;
    // only the branch for an unreadable answer returns before it.
    kit::NotificationCenter::defaultCenter().post("update");
}

}  // namespace mw
