/*
 * Builds a fixed form table out of ready-made row cells, with the action button in the table's
 * footer. Loading runs in a set order: the table, then the rows, whose list setter sizes the
 * header and footer, then the button, which needs that footer. Edits in the phone, password and
 * code inputs arrive at one handler, which trims them to the limit of their row. The last
 * countdown is remembered through a weak reference to its button, and the captcha's validity is
 * read from that.
 */
#include "screen/base_account_input_vc.h"

#include "kit/foundation/text.h"
#include "kit/ui/application.h"
#include "kit/ui/label.h"
#include "kit/ui/navigation_bar.h"
#include "screen/code_countdown.h"
#include "screen/main_screen.h"
#include "screen/theme.h"

namespace mw {

namespace {
constexpr double kNoSectionSpace = 0.1;
constexpr double kButtonInset = 12;
constexpr double kButtonTop = 24;
constexpr double kButtonHeight = 44;

// The first `limit` UTF-16 units of `text`, or one fewer when the cut would
// split a character in two.
std::string cutToLimit(const std::string& text, std::size_t limit) {
    // The last unit to be kept is examined: a high surrogate there (D800 to DBFF) has its other
    // half beyond the cut. With a limit of 16 and an emoji at indices 15 and 16, index 15 is a
    // high surrogate, so 15 units are kept. The limit must be at least 1, or limit - 1 would wrap
    // round.
    const char16_t last = kit::text::characterAt16(text, limit - 1);
    const bool splitsPair = last >= 0xD800 && last <= 0xDBFF;
    return kit::text::substringTo16(text, splitsPair ? limit - 1 : limit);
}
}  // namespace

BaseAccountInputVC::~BaseAccountInputVC() = default;

void BaseAccountInputVC::viewDidLoad() {
    BaseVC::viewDidLoad();
    createTableView();
    doInitSubUI();
    if (hasAddActionButton()) doAddActionButton();
}

void BaseAccountInputVC::createTableView() {
    auto self = sharedAs<BaseAccountInputVC>();
    tableBody = kit::make<kit::TableView>(kit::Rect({}, view()->bounds().size), kit::TableViewStyle::Grouped);
    // The page owns the table through tableBody, so the table gets only weak references back;
    // strong ones could keep both alive.
    tableBody->setDataSource(std::weak_ptr<kit::TableViewDataSource>(self));
    tableBody->setDelegate(std::weak_ptr<kit::ScrollViewDelegate>(self));
    tableBody->scrollEnabled = false;
    tableBody->backgroundColor = kPageBackground;
    view()->addSubview(tableBody);
}

void BaseAccountInputVC::doInitSubUI() {
    setCellPhone(InputStyleCell::initWithStyle(InputStyleCell::kIconInput, "a"));
    setCellPwd(InputStyleCell::initWithStyle(InputStyleCell::kIconPassword, "aa"));
    // Both rows must exist by now, because the list copies their pointers.
    setListItems({cellPhone_, cellPwd_});
    cellPhone_->txtInput()->placeholder = "您的手机号";
    cellPwd_->txtInput()->placeholder = "6-16位字符";
    cellPhone_->txtInput()->keyboardType = kit::KeyboardType::NumberPad;
    // The table keeps to the page's edges whatever size the page takes.
    tableBody->setFrame(view()->bounds());
    tableBody->autoresizingMask =
        kit::AutoresizingMask::FlexibleWidth | kit::AutoresizingMask::FlexibleHeight;
}

void BaseAccountInputVC::setListItems(std::vector<std::shared_ptr<InputStyleCell>> rows) {
    listItems_ = std::move(rows);
    // Runs after the list is stored, because the default totalHeight counts its rows. Before
    // createTableView the list is only stored and nothing is laid out.
    innerInitTableHeadAndFoot();
}

void BaseAccountInputVC::setCellPhone(std::shared_ptr<InputStyleCell> row) {
    cellPhone_ = std::move(row);
    watchInput(cellPhone_);
}

void BaseAccountInputVC::setCellPwd(std::shared_ptr<InputStyleCell> row) {
    cellPwd_ = std::move(row);
    watchInput(cellPwd_);
}

void BaseAccountInputVC::setCellCode(std::shared_ptr<InputStyleCell> row) {
    cellCode_ = std::move(row);
    watchInput(cellCode_);
}

// Accepts an empty row, which merely clears the slot. A row that has been replaced keeps its
// handler, but textFieldDidChange no longer matches its input and ignores it.
void BaseAccountInputVC::watchInput(const std::shared_ptr<InputStyleCell>& row) {
    if (!row || !row->txtInput()) return;
    auto self = sharedAs<BaseAccountInputVC>();
    const auto& input = row->txtInput();
    // Setting the same row again would otherwise register the handler twice.
    input->removeTarget(self, &BaseAccountInputVC::textFieldDidChange, kit::ControlEvent::EditingChanged);
    input->addTarget(self, &BaseAccountInputVC::textFieldDidChange, kit::ControlEvent::EditingChanged);
}

void BaseAccountInputVC::innerInitTableHeadAndFoot() {
    if (!tableBody) return;
    const double width = mainScreenSize().width;
    const double head = headViewHeight();
    if (!tableBody->tableHeaderView() && head > 0) {
        auto header = kit::make<kit::View>(kit::Rect(0, 0, width, head));
        header->backgroundColor = kit::Color::clear();
        tableBody->setTableHeaderView(header);
    }
    // Only the first call sizes the footer; a later list with another number of rows leaves its
    // height as it was.
    if (!tableBody->tableFooterView()) {
        // The footer takes what the bars, header and rows leave. On a 568-point screen with bars
        // of 20 and 44 points, a head of 12 and two rows of 44, that is 568 - 20 - 44 - 12 - 88 =
        // 404.
        const double applicationHeight = mainScreenSize().height - kit::Application::statusBarHeight;
        auto footer = kit::make<kit::View>(
            kit::Rect(0, 0, width, applicationHeight - kit::NavigationBar::barHeight - head - totalHeight()));
        footer->backgroundColor = kit::Color::clear();
        tableBody->setTableFooterView(footer);
    }
}

void BaseAccountInputVC::doAddActionButton() {
    btnAction = createButtonWithTitleBlueBG(kActionTitle);
    btnAction->addTarget(sharedAs<BaseAccountInputVC>(), &BaseAccountInputVC::onActionButtonClick,
                         kit::ControlEvent::TouchUpInside);
    const auto footer = tableBody ? tableBody->tableFooterView() : nullptr;
    // Without a footer the button is still made and wired, but it has no frame and no place on the
    // page.
    if (!footer) return;
    // A footer 320 points wide gives a button of 296, with 12 clear on each side; the flexible
    // width keeps those margins when the footer is resized.
    btnAction->setFrame(
        kit::Rect(kButtonInset, kButtonTop, footer->bounds().width() - 2 * kButtonInset, kButtonHeight));
    btnAction->autoresizingMask = kit::AutoresizingMask::FlexibleWidth;
    footer->addSubview(btnAction);
}

void BaseAccountInputVC::textFieldDidChange(kit::TextField& textField) {
    std::size_t limit = 0;
    // The row is recognised by the identity of its input, so an empty slot is skipped and the
    // first match decides the limit.
    if (cellPhone_ && cellPhone_->txtInput().get() == &textField) {
        limit = kPhoneLimit;
    } else if (cellPwd_ && cellPwd_->txtInput().get() == &textField) {
        limit = kPasswordLimit;
    } else if (cellCode_ && cellCode_->txtInput().get() == &textField) {
        limit = kCodeLimit;
    } else {
        return;
    }
    // Length and cut both count UTF-16 units. A pasted 13-digit phone number keeps its first 11
    // digits, while text within the limit is not written back.
    if (kit::text::length16(textField.text()) > limit) textField.setText(cutToLimit(textField.text(), limit));
}

void BaseAccountInputVC::startCountdown() {
    const auto button = cellCode_ ? cellCode_->btnRight() : nullptr;
    // State is recorded only after a start is accepted, so a refused one leaves the countdown
    // already remembered in force.
    if (!button || !CodeCountdown::start(button)) return;
    countdownButton_ = button;
    countdownStarted_ = true;
}

bool BaseAccountInputVC::isValidCaptcha() const {
    // Before the first accepted start there is nothing to expire, so the answer is true.
    if (!countdownStarted_) return true;
    // The countdown holds its button until it ends: a button gone has ended.
    const auto button = countdownButton_.lock();
    return button && CodeCountdown::isRunning(*button);
}

std::shared_ptr<kit::Button> BaseAccountInputVC::createButtonWithTitle(
    const std::string& title, std::shared_ptr<const kit::Image> backgroundImage) {
    auto button = kit::Button::withType(kit::ButtonType::Custom);
    button->setTitle(title, kit::ControlState::Normal);
    button->titleLabel()->setFont(kit::Font::systemFont(15));
    button->setTitleColor(kBrandRed, kit::ControlState::Normal);
    button->titleLabel()->textColor = kBrandRed;
    if (backgroundImage) button->setBackgroundImage(std::move(backgroundImage), kit::ControlState::Normal);
    return button;
}

std::shared_ptr<kit::Button> BaseAccountInputVC::createButtonWithTitle(const std::string& title,
                                                                       const kit::Color& backgroundColor) {
    auto button = kit::Button::withType(kit::ButtonType::Custom);
    button->setTitle(title, kit::ControlState::Normal);
    button->titleLabel()->setFont(kit::Font::systemFont(18));
    button->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Normal);
    button->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Disabled);
    button->backgroundColor = backgroundColor;
    // Clips the button's content to the rounded corners.
    button->layer.masksToBounds = true;
    button->layer.cornerRadius = 4;
    return button;
}

std::shared_ptr<kit::Button> BaseAccountInputVC::createButtonWithTitleBlueBG(const std::string& title) {
    return createButtonWithTitle(title, kBrandRed);
}

std::shared_ptr<kit::Button> BaseAccountInputVC::createButtonWithTitleCleanBG(const std::string& title,
                                                                              const kit::Font& font) {
    auto button = kit::Button::withType(kit::ButtonType::Custom);
    button->setTitle(title, kit::ControlState::Normal);
    button->setTitleColor(kBodyText, kit::ControlState::Normal);
    button->backgroundColor = kit::Color::clear();
    button->titleLabel()->setFont(font);
    return button;
}

std::shared_ptr<kit::Button> BaseAccountInputVC::createButtonWithTitleCleanBG(const std::string& title) {
    return createButtonWithTitleCleanBG(title, kit::Font::systemFont(15));
}

int BaseAccountInputVC::numberOfRowsInSection(kit::TableView&, int) {
    return static_cast<int>(listItems_.size());
}

// Cells are not recycled: each index hands out its own cell from listItems_, so typed text stays
// with its row. The list must hold no null rows, as the cell is dereferenced here.
std::shared_ptr<kit::TableViewCell> BaseAccountInputVC::cellForRowAtIndexPath(
    kit::TableView&, const kit::IndexPath& indexPath) {
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(listItems_.size())) return nullptr;
    const auto& cell = listItems_[static_cast<std::size_t>(indexPath.row)];
    // Set when the row is handed out, so rows that a deriving screen puts in the list are
    // connected as well.
    cell->delegate = std::weak_ptr<InputStyleCellDelegate>(sharedAs<BaseAccountInputVC>());
    return cell;
}

double BaseAccountInputVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

double BaseAccountInputVC::heightForHeaderInSection(kit::TableView&, int) {
    return kNoSectionSpace;
}

double BaseAccountInputVC::heightForFooterInSection(kit::TableView&, int) {
    return kNoSectionSpace;
}

void BaseAccountInputVC::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    // Clears the highlight at once, since a tap on a form row selects nothing.
    tableView.deselectRowAtIndexPath(indexPath, false);
}

}  // namespace mw
