/*
 * Shows a table of ready-made form rows. Loading the view builds and fills the cells, stores them
 * in rows_, then creates the table with this object as both data source and delegate. The table's
 * callbacks answer from rows_, and a cell's get-code callback starts a countdown on the button it
 * passes.
 */
#include "input_style_cell_host.h"

#include "kit/ui/image.h"
#include "screen/code_countdown.h"

namespace frontend {

namespace {
constexpr double kRowHeight = 44;
constexpr double kLargeHeadRowHeight = 130;
}  // namespace

InputStyleCellHost::~InputStyleCellHost() = default;

void InputStyleCellHost::viewDidLoad() {
    mw::BaseVC::viewDidLoad();
    setTitle("表单输入行");
    using Cell = mw::InputStyleCell;

    auto name = Cell::initWithStyle(Cell::kTitleValue);
    name->lblLeft()->setText("真实姓名");
    name->lblRight()->setText("张*明");
    auto mail = Cell::initWithStyle(Cell::kTitleInput);
    mail->lblLeft()->setText("邮箱");
    mail->txtInput()->placeholder = "请输入邮箱地址";
    auto password = Cell::initWithStyle(Cell::kTitlePassword);
    password->lblLeft()->setText("登录密码");
    password->txtInput()->placeholder = "6-16位字符";
    auto code = Cell::initWithStyle(Cell::kTitleCode);
    code->lblLeft()->setText("验证码");
    code->txtInput()->placeholder = "短信验证码";
    auto head = Cell::initWithStyle(Cell::kTitleHead);
    head->lblLeft()->setText("头像");
    head->imgHead()->image = kit::Image::named("default_head");
    auto profile = Cell::initWithStyle(Cell::kLargeHead);
    profile->imgHead()->image = kit::Image::named("default_head");
    profile->lblAccount()->setText("demo");
    auto phone = Cell::initWithStyle(Cell::kIconInput, "a");
    phone->txtInput()->placeholder = "您的手机号";
    // The number pad also lowers what InputLimit allows in this field, from 64 to 32 UTF-16 units.
    phone->txtInput()->keyboardType = kit::KeyboardType::NumberPad;
    auto iconPassword = Cell::initWithStyle(Cell::kIconPassword, "aa");
    iconPassword->txtInput()->placeholder = "6-16位字符";
    auto iconCode = Cell::initWithStyle(Cell::kIconCode, "a");
    iconCode->txtInput()->placeholder = "短信验证码";
    // Filled before the table gets its data source, so the row count is right from the first time
    // it is asked for. The position here is the row index: profile is row 5.
    rows_ = {name, mail, password, code, head, profile, phone, iconPassword, iconCode};

    table_ = kit::make<kit::TableView>(view()->bounds(), kit::TableViewStyle::Grouped);
    table_->autoresizingMask = kit::AutoresizingMask::FlexibleWidth | kit::AutoresizingMask::FlexibleHeight;
    auto self = sharedAs<InputStyleCellHost>();
    // The references back are weak because this object owns the table through table_; strong ones
    // would keep both alive for good.
    table_->setDataSource(std::weak_ptr<kit::TableViewDataSource>(self));
    table_->setDelegate(std::weak_ptr<kit::ScrollViewDelegate>(self));
    view()->addSubview(table_);
}

void InputStyleCellHost::onInputCellGetCodeClick(const std::shared_ptr<kit::Button>& button) {
    mw::CodeCountdown::start(button);
}

int InputStyleCellHost::numberOfRowsInSection(kit::TableView&, int) {
    return static_cast<int>(rows_.size());
}

std::shared_ptr<kit::TableViewCell> InputStyleCellHost::cellForRowAtIndexPath(
    kit::TableView&, const kit::IndexPath& indexPath) {
    // Each row has its own lasting cell instead of a recycled one, so what was typed into it stays
    // with it. A row out of range, or a negative one turned huge by the cast, makes at() throw.
    const auto& cell = rows_.at(static_cast<std::size_t>(indexPath.row));
    cell->delegate = std::weak_ptr<mw::InputStyleCellDelegate>(sharedAs<InputStyleCellHost>());
    return cell;
}

double InputStyleCellHost::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath) {
    // The height follows the cell's style and not its position, so the rows can be reordered
    // without a change here.
    return rows_.at(static_cast<std::size_t>(indexPath.row))->cellStyle == mw::InputStyleCell::kLargeHead
               ? kLargeHeadRowHeight
               : kRowHeight;
}

}  // namespace frontend
