/*
 * Shows a borrower's details as a table of titles and values and offers ways to tender for the bid
 * or share it. The rows pair titleArr with borowerInfoArr by position, and rowValue masks or
 * translates a value according to its place in the list. Replies come in through the client's
 * delegate, where borrowerFactTexts turns codes into names with the lists sent in the same reply.
 * Tendering and sharing both need a logged-in user and otherwise lead to the re-login prompt.
 */
#include "invest/borrower_information_view_controller.h"

#include <array>

#include "funds/authorise_name_cell.h"
#include "invest/tender_once_view_controller.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/format.h"
#include "kit/foundation/text.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_controller.h"
#include "kit/widgets/share_kit.h"
#include "net/reply.h"
#include "screen/banners.h"
#include "screen/borrower_lines.h"
#include "screen/data_helper.h"
#include "screen/framed_form_look.h"
#include "screen/main_screen.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"

namespace mw {

namespace {

// The order is the code: educationName reads code 1 as the first entry and 7 as the last.
constexpr std::array<const char*, 7> kEducations = {"小学", "初中", "高中", "大专", "本科", "硕士", "博士"};

// The first name `list` gives the code, or nothing.
std::optional<std::string> nameById(const kit::Value& list, const kit::Value& code) {
    const auto names = namesWithId(list, code);
    if (names.empty()) return std::nullopt;
    return names.front();
}

// `pattern` with the value, or the empty text without one.
std::string factText(const char* pattern, const std::optional<std::string>& value) {
    // Without a value the caption is dropped too, so no line ends in a bare colon.
    return value ? kit::format(pattern, *value) : std::string();
}

}  // namespace

BorrowerInformationViewController::~BorrowerInformationViewController() = default;

void BorrowerInformationViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    initData();
    initView();
}

void BorrowerInformationViewController::viewWillDisappear(bool animated) {
    BaseVC::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

void BorrowerInformationViewController::initData() {
    dataArr.clear();
    titleArr = {"姓名", "性别", "年龄", "户口所在省份", "户口所在城市", "最高学历", "婚姻情况"};
    // borrowerID is copied here, while the view loads, so it must be set before that. The
    // similarly named borrowId is a separate value, read only when the tender screen is opened.
    borrowerFactsParameters = {{"OPT", "3"}, {"body", ""}, {"id", borrowerID}};
    // Made once, so running initData again keeps the same client and delegate.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::static_pointer_cast<HTTPClientDelegate>(sharedAs<BorrowerInformationViewController>());
    }
}

void BorrowerInformationViewController::initView() {
    const auto self = sharedAs<BorrowerInformationViewController>();
    const kit::Size screen = mainScreenSize();
    setTitle("借款人信息");
    view()->backgroundColor = kPageBackground;
    borrowerTableV = UIInitTableView(view(), self, self, kit::TableViewStyle::Plain,
                                     kit::TableViewCellSeparatorStyle::SingleLine,
                                     kit::Rect(0, 0, screen.width, screen.height));
    borrowerTableV->backgroundColor = kit::Color::clear();
    DataHelper::setExtraCellLineHidden(borrowerTableV);
}

void BorrowerInformationViewController::initNavigationBar() {
    setTitle("借款人信息");
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<BorrowerInformationViewController>(),
                          &BorrowerInformationViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void BorrowerInformationViewController::backClick() {
    // Cancels before the pop starts; viewWillDisappear cancels again as the screen goes.
    if (requestClient) requestClient->cancel();
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void BorrowerInformationViewController::tenderBtnClick() {
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<BorrowerInformationViewController>());
        return;
    }
    auto navigation = navigationController();
    if (!navigation) return;
    auto tender = kit::make<TenderOnceViewController>();
    tender->borrowId = borrowId;
    navigation->pushViewController(tender, true);
}

void BorrowerInformationViewController::ShareClick() {
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<BorrowerInformationViewController>());
        return;
    }
    kit::ShareContent content;
    content.text = "Halvex 7.1.2 我要投资 借款详情";
    content.defaultText = "默认分享内容，没内容时显示";
    content.image = kit::ShareImage::withImage(kit::Image::named("logo"));
    content.title = "借款详情";
    content.url = kit::Bundle::main().setting(kShareLinkSetting);
    content.description = "这是一条测试信息";
    content.mediaType = kit::ShareMediaType::News;
    kit::ShareKit::shared().showShareActionSheet(
        nullptr, {}, std::move(content), true, [](const kit::ShareResult& result) {
            // Success and cancelling pass without a message; only a failure shows a banner. The
            // block captures nothing from the screen, so it may run after the screen is gone.
            if (result.state != kit::ShareState::Failure) return;
            showErrorBanner(result.error ? result.error->message : std::string());
        });
}

// ---- Rows

std::string BorrowerInformationViewController::educationName(const std::string& code) {
    const int value = kit::intValue(code);
    // Checked before the subtraction below, so codes such as 0 or 8 give the "not set" text
    // instead of indexing outside the array.
    if (value < 1 || value > static_cast<int>(kEducations.size())) return "未设置";
    return kEducations[static_cast<std::size_t>(value - 1)];
}

std::string BorrowerInformationViewController::rowValue(const std::vector<std::string>& values,
                                                        std::size_t row) {
    // A row past the end of the values gives an empty text.
    if (row >= values.size()) return {};
    const std::string& value = values[row];
    if (row == 0) {
        const std::size_t length = kit::text::length16(value);
        // Must come before length - 1, which for an empty name would wrap round to a huge unsigned
        // count of asterisks.
        if (length == 0) return {};
        // Keeps the first UTF-16 unit and hides the rest at equal length: a name of three
        // characters becomes its first one and "**".
        return kit::text::substring16(value, 0, 1) + std::string(length - 1, '*');
    }
    // The education code is found by its distance from the end: with seven values it is row 5,
    // matching the sixth title. Adding to row avoids size - 2, which would wrap for a single
    // value.
    if (row + 2 == values.size()) return educationName(value);
    return value;
}

int BorrowerInformationViewController::numberOfRowsInSection(kit::TableView&, int) {
    // Counts the values, not the titles, so the table is empty until borowerInfoArr is filled.
    return static_cast<int>(borowerInfoArr.size());
}

std::shared_ptr<kit::TableViewCell> BorrowerInformationViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    // The cast gives null both when no cell is waiting and when it has another type; either way a
    // new one is made.
    auto cell = std::dynamic_pointer_cast<AuthoriseNameCell>(table.dequeueReusableCell(kCellIdentifier));
    if (!cell) {
        cell = kit::make<AuthoriseNameCell>(kit::TableViewCellStyle::Default, kCellIdentifier);
        cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    cell->titleL->setText(row < titleArr.size() ? titleArr[row] : std::string());
    // Every row sets its value, so a reused cell never keeps another row's.
    cell->infoL->setText(rowValue(borowerInfoArr, row));
    return cell;
}

// ---- The borrower's facts

std::vector<std::string> BorrowerInformationViewController::borrowerFactTexts(const kit::Value& reply) {
    std::vector<std::string> texts = borrowerPersonLines(reply);
    // The keys are looked up exactly as spelled here, so tidying a spelling would change which
    // field is read. A fact without a name is still added, as an empty text, so the later ones
    // keep their positions.
    texts.push_back(factText("户口所在省份: %@", nameById(reply["provinceList"], reply["registedPlacePro"])));
    texts.push_back(factText("户口所在地: %@", nameById(reply["cityList"], reply["registedPlaceCity"])));
    texts.push_back(factText("最高学历: %@", nameById(reply["educationsList"], reply["higtestEdu"])));
    texts.push_back(factText("婚姻情况: %@", nameById(reply["maritalsList"], reply["maritalStatus"])));
    texts.push_back(factText("购房情况: %@", nameById(reply["housesList"], reply["housrseStatus"])));
    texts.push_back(factText("购车情况: %@", nameById(reply["carList"], reply["CarStatus"])));
    return texts;
}

void BorrowerInformationViewController::httpResponseSuccess(NetWorkClient&,
                                                            const std::shared_ptr<kit::DataTask>& task,
                                                            const kit::Json& reply) {
    const kit::Value answer(reply);
    // Checked before the tag, so a refusal of any request shows its message, while a successful
    // reply goes on only with the borrower facts tag.
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    if (!task || !task->hasTag(kBorrowerFacts)) return;
    const auto texts = borrowerFactTexts(answer);
    // Positions 1 and 2 exist whatever the reply holds, because borrowerFactTexts itself adds six
    // texts after the person lines.
    dataArr.push_back(texts[1]);
    dataArr.push_back(texts[2]);
    borrowerTableV->reloadData();
}

void BorrowerInformationViewController::networkError() {
    showErrorBanner("无可用网络");
}

}  // namespace mw
