/*
 * Builds a fixed profile header in code and, under it, a table that links to four list screens.
 * viewDidLoad fills the caption and menu vectors, then initView dresses the bar, builds the header
 * and creates the table, which asks this controller for its cells and sizes. The section number
 * ties the menu together: it picks the title in dataArr and, on a tap, the screen from
 * screenForSection that is pushed on the navigation controller.
 */
#include "account/membership_details_view_controller.h"

#include "account/borrow_list_view_controller.h"
#include "account/investment_list_view_controller.h"
#include "account/newest_dynamic_view_controller.h"
#include "account/one_line_measure.h"
#include "account/other_attention_user_view_controller.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/text_metrics.h"
#include "kit/widgets/image_loader.h"
#include "screen/color_tools.h"
#include "screen/framed_form_look.h"
#include "screen/image_address.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {

// Line i sits at 45 + 25 * i, so the fifth starts at 145 and ends at 170, inside the header's 180.
// A sixth would end at 195 and need a taller header.
constexpr double kDetailLineTop = 45;
constexpr double kDetailLineHeight = 25;
constexpr double kButtonSize = 30;

// Both states get the same picture, so selecting the button does not change its image.
std::shared_ptr<kit::Button> addPictureButton(kit::View& parent, const kit::Rect& frame, const char* image) {
    auto button = UIInitButton(frame, ButtonLook{}, std::nullopt, &parent);
    button->setImage(kit::Image::named(image), kit::ControlState::Normal);
    button->setImage(kit::Image::named(image), kit::ControlState::Selected);
    return button;
}

}  // namespace

MembershipDetailsViewController::~MembershipDetailsViewController() = default;

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<MembershipDetailsViewController::ProfileLine>&
MembershipDetailsViewController::profileLines() {
    static const std::vector<ProfileLine> lines = {
        {"注册时间:", "2014-6-6", 145, 120},
        {"籍贯:", "广东 深圳", 120, 120},
        {"居住地:", "深圳宝安", 130, 120},
        {"最近登录:", "2014-6-10 15:15:15", 145, 200},
        {"个人统计:", "10条借款记录,79条投标记录", 145, 200},
    };
    return lines;
}

// The order is tied to the case numbers in screenForSection: moving a title here without moving
// its case would open the wrong list.
const std::vector<std::string>& MembershipDetailsViewController::menuTitles() {
    static const std::vector<std::string> titles = {"最近动态", "关注用户", "借款列表", "投资列表"};
    return titles;
}

// initData has to run before initView, because buildHeader indexes titleArr and the table takes
// its section count from dataArr.
void MembershipDetailsViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
}

void MembershipDetailsViewController::initData() {
    // Clearing first keeps a second call from doubling the captions. titleArr must stay as long as
    // profileLines(), since buildHeader reads both with one index.
    titleArr.clear();
    for (const ProfileLine& line : profileLines()) titleArr.emplace_back(line.caption);
    dataArr = menuTitles();
}

void MembershipDetailsViewController::initView() {
    initNavigationBar();
    // The header is placed from the top of the screen, right under the bar.
    extendedLayoutIncludesOpaqueBars = true;
    view()->backgroundColor = kPageBackground;
    buildHeader();

    const auto self = sharedAs<MembershipDetailsViewController>();
    // The header ends at 64 + 180 = 244, so a menu top of 248 leaves a gap of 4.
    ListView = kit::make<kit::TableView>(kit::Rect(0, kMenuTop, view()->bounds().width(), kMenuHeight),
                                         kit::TableViewStyle::Grouped);
    // The four sections need 4 * (2 + 45 + 2) = 196 of the 300 available, so the rows fit without
    // scrolling. More rows or larger gaps have to be checked against that height.
    ListView->scrollEnabled = false;
    ListView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    ListView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    view()->addSubview(ListView);
}

void MembershipDetailsViewController::buildHeader() {
    const auto self = sharedAs<MembershipDetailsViewController>();
    const double width = view()->bounds().width();
    headerView = kit::make<kit::View>(kit::Rect(0, kHeaderTop, width, kHeaderHeight));
    headerView->backgroundColor = kit::Color::whiteColor();
    view()->addSubview(headerView);

    avatarView = kit::make<kit::ImageView>(kit::Rect(10, 10, 60, 60));
    // Half of the 60 by 60 frame makes the picture a circle; clipping is what cuts the image to
    // it.
    avatarView->layer.cornerRadius = 30;
    avatarView->clipsToBounds = true;
    kit::ImageLoader::setImage(*avatarView, imageAddress(std::string(kSampleAvatar)), kAvatarPlaceholder);
    headerView->addSubview(avatarView);

    attentionBtn = kit::Button::withType(kit::ButtonType::Custom);
    attentionBtn->setFrame(kit::Rect(10, 75, 60, 20));
    attentionBtn->setTitle("+加关注", kit::ControlState::Normal);
    attentionBtn->titleLabel()->setFont(kit::Font::boldSystemFont(12));
    attentionBtn->backgroundColor = kBorrowGreen;
    attentionBtn->layer.cornerRadius = 3;
    attentionBtn->clipsToBounds = true;
    attentionBtn->addTarget(self, &MembershipDetailsViewController::AttentionBtnClick,
                            kit::ControlEvent::TouchUpInside);
    headerView->addSubview(attentionBtn);

    const kit::Font nicknameFont = kit::Font::systemFont(16);
    nicknameLabel =
        UIInitLabel(kit::Rect(kNicknameX, 10, width, 30),
                    LabelLook{.font = nicknameFont, .textColor = kFigureBlue, .background = std::nullopt},
                    kSampleNickname, headerView.get());
    // The label's frame is as wide as the header and says nothing about where the text ends, so
    // the text is measured by itself. The font must be the label's own, or the badge and buttons
    // would drift from the name.
    const double nicknameWidth = kit::textSize(kSampleNickname, nicknameFont, kOneLineMeasureWidth).width;

    // If the nickname measured 64, the badge would start at 80 + 64 + 15 = 159, the report button
    // at 204 and the mail button at 244. With widths of 35 and 30, that leaves 10 between
    // neighbours.
    levelView = kit::make<kit::ImageView>(kit::Rect(kNicknameX + nicknameWidth + kBadgeGap, 15, 35, 20));
    levelView->image = kit::Image::named("level_aa");
    headerView->addSubview(levelView);

    reportBtn = addPictureButton(
        *headerView, kit::Rect(kNicknameX + nicknameWidth + kReportGap, 10, kButtonSize, kButtonSize),
        "loan_report");
    reportBtn->addTarget(self, &MembershipDetailsViewController::reportBtnClick,
                         kit::ControlEvent::TouchUpInside);
    mailBtn = addPictureButton(*headerView,
                               kit::Rect(kNicknameX + nicknameWidth + kMailGap, 10, kButtonSize, kButtonSize),
                               "Loan_mail");
    mailBtn->addTarget(self, &MembershipDetailsViewController::mailBtnClick,
                       kit::ControlEvent::TouchUpInside);

    const auto& lines = profileLines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const double y = kDetailLineTop + kDetailLineHeight * static_cast<double>(i);
        // The caption's frame spans 80 to 200 while the values start between 120 and 145, so the
        // two frames overlap. valueX has to clear the caption's text, not its frame, and needs
        // adjusting when a caption grows.
        UIInitLabel(kit::Rect(kNicknameX, y, 120, kDetailLineHeight),
                    LabelLook{.font = kit::Font::boldSystemFont(14),
                              .textColor = kit::Color::darkGrayColor(),
                              .background = std::nullopt},
                    titleArr[i], headerView.get());
        // Only the final line, i = 4 of five, gets the smaller font; a line added after it would
        // take over that size.
        const bool last = i + 1 == lines.size();
        UIInitLabel(kit::Rect(lines[i].valueX, y, lines[i].valueWidth, kDetailLineHeight),
                    LabelLook{.font = kit::Font::boldSystemFont(last ? 13 : 14),
                              .textColor = kit::Color::lightGrayColor(),
                              .background = std::nullopt},
                    lines[i].value, headerView.get());
    }
}

void MembershipDetailsViewController::initNavigationBar() {
    setTitle("会员详情");
    // The bar belongs to the navigation controller and is shared by the screens on its stack, so
    // these settings outlast this page until another screen changes them. The title and back item
    // below are set even without a controller.
    if (auto navigation = navigationController()) {
        dressAccountBar(*navigation->navigationBar());
        navigation->navigationBar()->translucent = false;
    }
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<MembershipDetailsViewController>(),
                          &MembershipDetailsViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void MembershipDetailsViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(false);
}

void MembershipDetailsViewController::AttentionBtnClick() {}

void MembershipDetailsViewController::reportBtnClick() {}

void MembershipDetailsViewController::mailBtnClick() {}

// One section per menu entry, each with a single row, makes the section number the menu index and
// lets the section gaps separate the rows.
int MembershipDetailsViewController::numberOfSectionsInTableView(kit::TableView&) {
    return static_cast<int>(dataArr.size());
}

int MembershipDetailsViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> MembershipDetailsViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    // A reused cell may still show another section's title, so text, font and colour are set again
    // on every call, not just on creation.
    auto cell = table.dequeueReusableCell(kCellIdentifier);
    if (!cell) cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Default, kCellIdentifier);
    cell->accessoryType = kit::TableViewCellAccessoryType::DisclosureIndicator;
    const auto section = static_cast<std::size_t>(indexPath.section);
    // The cast turns a negative section into a huge number, so this one comparison covers both
    // ends of the range and gives an empty title.
    cell->textLabel()->setText(section < dataArr.size() ? dataArr[section] : std::string());
    cell->textLabel()->setFont(kit::Font::boldSystemFont(15));
    cell->textLabel()->textColor = kit::Color::darkGrayColor();
    return cell;
}

double MembershipDetailsViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

// Header and footer gaps add up: neighbouring rows stand 2 + 2 = 4 apart.
double MembershipDetailsViewController::heightForHeaderInSection(kit::TableView&, int) {
    return kSectionGap;
}

double MembershipDetailsViewController::heightForFooterInSection(kit::TableView&, int) {
    return kSectionGap;
}

// Makes a new screen on each call, so a list opened twice starts afresh. A section outside 0 to 3
// gives nullptr, which didSelectRowAtIndexPath takes as nothing to open.
std::shared_ptr<kit::ViewController> MembershipDetailsViewController::screenForSection(int section) const {
    switch (section) {
        case 0:
            return kit::make<NewestDynamicViewController>();
        case 1:
            return kit::make<OtherAttentionUserViewController>();
        case 2:
            return kit::make<BorrowListViewController>();
        case 3:
            return kit::make<InvestmentListViewController>();
        default:
            return nullptr;
    }
}

void MembershipDetailsViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& indexPath) {
    // Deselecting comes before the early return, so the row does not stay highlighted even when
    // there is no screen to push.
    table.deselectRowAtIndexPath(indexPath, true);
    const auto screen = screenForSection(indexPath.section);
    if (!screen) return;
    if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
}

}  // namespace mw
