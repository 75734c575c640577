/*
 * Builds the share sheet and carries it from showing to its single result. init creates the panel
 * and buttons, so it must run before any layout; showIn then fits the sheet to its container. A
 * press goes through select or cancel to finish, which stores the result, takes the sheet down and
 * posts the handler. services_ and serviceButtons_ run in parallel, index by index.
 */
#include "kit/widgets/share_sheet.h"

#include "kit/foundation/run_loop.h"
#include "kit/ui/button.h"
#include "kit/widgets/share_kit.h"

namespace kit {

namespace {
constexpr int kServiceColumns = 4;
constexpr double kCellHeight = 80;
constexpr double kCancelHeight = 50;
constexpr double kCancelGap = 10;
}  // namespace

ShareSheet::ShareSheet(std::vector<ShareService> services, ShareContent content, bool statusBarTips,
                       ShareHandler handler)
    : services_(std::move(services)),
      content_(std::move(content)),
      statusBarTips_(statusBarTips),
      handler_(std::move(handler)) {}

ShareSheet::~ShareSheet() = default;

void ShareSheet::init() {
    backgroundColor = Color::blackColor().withAlpha(0.4);
    panel_ = make<View>();
    panel_->backgroundColor = Color::rgb(245, 245, 245);
    addSubview(panel_);
    // The sheet owns its buttons, and they hold these actions; a strong pointer here would form a
    // cycle and keep the sheet alive.
    const std::weak_ptr<ShareSheet> weak = sharedAs<ShareSheet>();
    for (const ShareService service : services_) {
        auto button = make<Button>();
        button->setTitle(displayName(service), ControlState::Normal);
        button->setTitleColor(Color::darkGrayColor(), ControlState::Normal);
        button->addAction(
            [weak, service](Control&) {
                if (auto sheet = weak.lock()) sheet->select(service);
            },
            ControlEvent::TouchUpInside);
        panel_->addSubview(button);
        serviceButtons_.push_back(button);
    }
    cancelButton_ = make<Button>();
    cancelButton_->setTitle(kCancelTitle, ControlState::Normal);
    cancelButton_->setTitleColor(Color::blackColor(), ControlState::Normal);
    cancelButton_->backgroundColor = Color::whiteColor();
    cancelButton_->addAction(
        [weak](Control&) {
            if (auto sheet = weak.lock()) sheet->cancel();
        },
        ControlEvent::TouchUpInside);
    panel_->addSubview(cancelButton_);
}

void ShareSheet::showIn(const std::shared_ptr<View>& container) {
    container_ = container;
    if (!container) return;
    setFrame(container->bounds());
    container->addSubview(sharedAs<View>());
    layoutSubviews();
}

void ShareSheet::layoutSubviews() {
    const double width = bounds().size.width;
    // Integer division rounded up: 7 services give (7 + 3) / 4 = 2 rows, so the panel is 2 * 80 +
    // 10 + 50 = 220 high. No services give 0 rows.
    const auto rows = static_cast<double>((services_.size() + kServiceColumns - 1) / kServiceColumns);
    const double height = rows * kCellHeight + kCancelGap + kCancelHeight;
    panel_->setFrame(Rect(0, bounds().size.height - height, width, height));
    const double cellWidth = width / kServiceColumns;
    for (std::size_t i = 0; i < serviceButtons_.size(); ++i) {
        // Index 5 lands in column 1 of row 1. The division has to happen on integers, before the
        // cast, to drop the remainder.
        const double column = static_cast<double>(i % kServiceColumns);
        const double row = static_cast<double>(i / kServiceColumns);
        serviceButtons_[i]->setFrame(Rect(column * cellWidth, row * kCellHeight, cellWidth, kCellHeight));
    }
    cancelButton_->setFrame(Rect(0, height - kCancelHeight, width, kCancelHeight));
}

std::shared_ptr<Button> ShareSheet::buttonFor(ShareService service) const {
    for (std::size_t i = 0; i < services_.size(); ++i) {
        // If a service was listed twice, its first button is the one returned.
        if (services_[i] == service) return serviceButtons_[i];
    }
    return nullptr;
}

void ShareSheet::select(ShareService service) {
    // Checked before asking the kit, so a late press doesn't use up an answer scripted for another
    // share.
    if (result_) return;
    finish(ShareKit::shared().answerFor(service));
}

void ShareSheet::cancel() {
    if (result_) return;
    finish(ShareResult{ShareState::Cancel, std::nullopt, std::nullopt});
}

void ShareSheet::finish(ShareResult result) {
    // Stored before the removal, so from here on isShowing() is false and another press is
    // ignored.
    result_ = result;
    // The container may hold the last reference, so this one keeps the sheet alive while its
    // members are still used below.
    auto self = sharedAs<ShareSheet>();
    removeFromSuperview();
    if (!handler_) return;
    // The posted task owns the handler and the result, so it doesn't need the sheet to exist when
    // it runs.
    RunLoop::main().post([handler = std::move(handler_), result = std::move(result)] { handler(result); });
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    handler_ = nullptr;
}

void ShareSheet::describeExtra(Json& out) const {
    Json names = Json::array();
    Json ids = Json::array();
    for (const ShareService service : services_) {
        names.push_back(displayName(service));
        ids.push_back(toString(service));
    }
    out["services"] = names;
    out["serviceIds"] = ids;
    out["statusBarTips"] = statusBarTips_;
    out["content"] = content_.toJson();
    out["showing"] = isShowing();
    if (result_) out["result"] = toString(result_->state);
}

}  // namespace kit
