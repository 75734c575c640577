/*
 * Builds a form row from a style number: a title or an icon with a divider on the left, and a
 * value, an input or a head picture beside it. init calls setUI, which makes the parts the style
 * needs, with addInput for the inputs, and then lays them out. Parts a style lacks stay null, so
 * the layout and the handlers test for them before use. The password switch is handled inside the
 * row, while a tap on the code button goes to the delegate.
 */
#include "screen/input_style_cell.h"

#include "kit/foundation/format.h"
#include "kit/ui/font.h"
#include "kit/ui/image.h"
#include "kit/ui/text_metrics.h"
#include "screen/theme.h"
#include "screen/ui_button_block.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {
const kit::Color kInputTitleColor = kit::Color::rgb(30, 30, 30);

// Margins of the row.
constexpr double kLeftMargin = 15;
constexpr double kRightMargin = 13;
constexpr double kGap = 10;

constexpr double kTitleWidth = 68;
constexpr double kIconSide = 40;
constexpr double kDividerWidth = 1;
// Half the icon: the divider separates the icon from the input without
// running the row's full height.
constexpr double kDividerHeight = 20;
constexpr double kInputHeight = 36;
constexpr kit::Size kSwitchSize{40, 40};
constexpr kit::Size kCodeButtonSize{80, 36};
constexpr double kSmallHeadSide = 46;
constexpr double kLargeHeadSide = 65;
// How far the large picture's centre sits above the row's middle, which leaves room for the name
// below it.
constexpr double kLargeHeadRise = 10;
constexpr double kHeadCornerRadius = 5;

// Relies on the icon styles being numbered in one run from kIconInput to kIconCode; a new icon
// style has to fall inside that run.
bool isIconStyle(int style) {
    return style >= InputStyleCell::kIconInput && style <= InputStyleCell::kIconCode;
}

// A part of `height` centred vertically in a row of `rowHeight`.
double centredTop(double rowHeight, double height) {
    // A 36-point input in a 44-point row starts at 4. A part taller than the row gets a negative
    // top and sticks out equally above and below.
    return (rowHeight - height) / 2;
}
}  // namespace

// The style is part of the reuse identifier, so a row is not reused for a style whose parts it
// does not have.
InputStyleCell::InputStyleCell(int style, std::optional<std::string> imageName)
    : kit::TableViewCell(kit::TableViewCellStyle::Default, kit::format("InputStyleCell%d", style)),
      iconName(std::move(imageName)),
      cellStyle(style) {}

InputStyleCell::~InputStyleCell() = default;

std::shared_ptr<InputStyleCell> InputStyleCell::initWithStyle(int style) {
    return kit::make<InputStyleCell>(style);
}

std::shared_ptr<InputStyleCell> InputStyleCell::initWithStyle(int style, const std::string& imageName) {
    return kit::make<InputStyleCell>(style, imageName);
}

// The parts are made here and not in the constructor, because addInput needs a shared pointer to
// the row, which an object still under construction cannot give.
void InputStyleCell::init() {
    selectionStyle = kit::TableViewCellSelectionStyle::None;
    setUI();
}

std::shared_ptr<kit::Label> InputStyleCell::createLeftLabel() const {
    return UIInitLabel(kit::Rect(),
                       LabelLook{.font = kit::Font::systemFont(15), .textColor = kInputTitleColor});
}

std::shared_ptr<kit::Label> InputStyleCell::createRightLabel() const {
    return UIInitLabel(kit::Rect(), LabelLook{.font = kit::Font::systemFont(14),
                                              .textColor = kRowValueGrey,
                                              .alignment = kit::TextAlignment::Right});
}

std::shared_ptr<kit::TextField> InputStyleCell::createInputView() const {
    auto field = kit::make<kit::TextField>();
    field->font = kit::Font::systemFont(15);
    return field;
}

std::shared_ptr<kit::ImageView> InputStyleCell::createImageView() const {
    auto image = kit::make<kit::ImageView>();
    image->contentMode = kit::ContentMode::ScaleAspectFill;
    return image;
}

// The divider is a label without text, seen only by its grey background.
std::shared_ptr<kit::Label> InputStyleCell::createVerticalLabel() const {
    return UIInitLabel(kit::Rect(), LabelLook{.background = kit::Color::grayColor()});
}

std::shared_ptr<kit::Button> InputStyleCell::createButton() const {
    auto button = UIInitButton(kit::Rect(), ButtonLook{.font = kit::Font::systemFont(15),
                                                       .titleColor = kBodyText,
                                                       .highlightedTitleColor = kRowValueGrey,
                                                       .background = kit::Color::clear()});
    button->setBackgroundImage(nullptr, kit::ControlState::Normal);
    return button;
}

void InputStyleCell::setUI() {
    const auto content = contentView();
    // Icon styles get this label too and only take it off the row again. layoutSubviews reads its
    // font and treats a null label as a row not yet made, so the pointer has to be set for every
    // style.
    lblLeft_ = createLeftLabel();
    content->addSubview(lblLeft_);

    if (isIconStyle(cellStyle)) {
        lblLeft_->removeFromSuperview();
        iconImageV = createImageView();
        // Without a picture name the icon view stays empty but keeps its place, as the layout uses
        // fixed sizes.
        if (iconName) iconImageV->image = kit::Image::named(*iconName);
        content->addSubview(iconImageV);
        verticalLineL = createVerticalLabel();
        content->addSubview(verticalLineL);
    }

    // Icon styles share the right-hand part with their title counterparts; only the left side,
    // settled above, differs.
    switch (cellStyle) {
        case kTitleValue:
            lblRight_ = createRightLabel();
            content->addSubview(lblRight_);
            break;
        case kTitleInput:
        case kIconInput:
            addInput(false, false);
            break;
        case kTitlePassword:
        case kIconPassword:
            addInput(true, false);
            break;
        case kTitleCode:
        case kIconCode:
            addInput(false, true);
            break;
        case kTitleHead:
            imgHead_ = createImageView();
            content->addSubview(imgHead_);
            break;
        case kLargeHead:
            imgHead_ = createImageView();
            content->addSubview(imgHead_);
            lblAccount_ = createRightLabel();
            lblAccount_->textColor = kBodyText;
            lblAccount_->textAlignment = kit::TextAlignment::Center;
            content->addSubview(lblAccount_);
            break;
        // A style not listed gets no right-hand part.
        default:
            break;
    }

    if (imgHead_) {
        // Aspect fill can draw past the frame, and the rounded corners cut the picture only when
        // it is clipped.
        imgHead_->layer.masksToBounds = true;
        imgHead_->layer.cornerRadius = kHeadCornerRadius;
    }
    layoutSubviews();
}

// The right button is either the switch or the code button, never both; `secure` would win, but
// setUI never passes both as true.
void InputStyleCell::addInput(bool secure, bool withCode) {
    const auto content = contentView();
    txtInput_ = createInputView();
    content->addSubview(txtInput_);
    if (secure) {
        txtInput_->secureTextEntry = true;
        btnRight_ = createButton();
        btnRight_->addTarget(sharedAs<InputStyleCell>(), &InputStyleCell::onShowPwdClick,
                             kit::ControlEvent::TouchUpInside);
        content->addSubview(btnRight_);
        // Needs the field and the button to be in place already, as it returns without setting a
        // picture when either is missing.
        refreshSwitchSecureInputState();
        // Only the size counts here, and likewise for the code button below: layoutSubviews reads
        // it back from the frame and works out the position.
        btnRight_->setFrame(kit::Rect({}, kSwitchSize));
    } else if (withCode) {
        btnRight_ = createButton();
        btnRight_->titleLabel()->textAlignment = kit::TextAlignment::Right;
        btnRight_->setTitle(kGetCodeTitle, kit::ControlState::Normal);
        // The button keeps its block for life: the block must not keep the row.
        std::weak_ptr<InputStyleCell> weak = sharedAs<InputStyleCell>();
        ButtonBlock::addActionHandler(*btnRight_, [weak](int) {
            if (auto cell = weak.lock()) cell->onGetCodeClick(cell->btnRight_);
        });
        content->addSubview(btnRight_);
        btnRight_->setFrame(kit::Rect({}, kCodeButtonSize));
    }
}

void InputStyleCell::onShowPwdClick() {
    if (!txtInput_) return;
    txtInput_->secureTextEntry = !txtInput_->secureTextEntry;
    // The keyboard type is changed when the text becomes readable and is not put back when it is
    // hidden again.
    if (!txtInput_->secureTextEntry) txtInput_->keyboardType = kit::KeyboardType::ASCIICapable;
    refreshSwitchSecureInputState();
    // Only a field already being edited is given the focus, so the switch does not bring up the
    // keyboard by itself.
    if (txtInput_->isEditing()) txtInput_->becomeFirstResponder();
    // Keeps the typed password when editing begins again after a switch.
    txtInput_->clearsOnBeginEditing = false;
}

void InputStyleCell::onGetCodeClick(const std::shared_ptr<kit::Button>& sender) {
    // The delegate is held weakly; once it is gone, a tap does nothing.
    if (auto listener = delegate.lock()) listener->onInputCellGetCodeClick(sender);
}

void InputStyleCell::refreshSwitchSecureInputState() {
    if (!btnRight_ || !txtInput_) return;
    // The picture shows the present state, so it has to be refreshed after each change of
    // `secureTextEntry`.
    btnRight_->setImage(
        kit::Image::named(txtInput_->secureTextEntry ? kPasswordHiddenImage : kPasswordShownImage),
        kit::ControlState::Normal);
}

// Places the existing parts from the content view's bounds alone, so it can run again after any
// change of size. The middle part starts at 15 + 68 + 10 = 93 after a title; after an icon the
// divider is at 15 + 40 + 10 = 65 and the middle part at 65 + 1 + 10 = 76.
void InputStyleCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    if (!lblLeft_) return;  // still being made
    const kit::Rect box = contentView()->bounds();
    const double width = box.width();
    const double height = box.height();

    // Where the middle part starts: after the title, or after the icon's divider.
    double middleLeft = kLeftMargin + kTitleWidth + kGap;
    const double titleHeight = kit::lineHeight(lblLeft_->font());
    lblLeft_->setFrame(kit::Rect(kLeftMargin, centredTop(height, titleHeight), kTitleWidth, titleHeight));
    if (iconImageV) {
        iconImageV->setFrame(kit::Rect(kLeftMargin, centredTop(height, kIconSide), kIconSide, kIconSide));
        const double dividerLeft = kLeftMargin + kIconSide + kGap;
        if (verticalLineL) {
            verticalLineL->setFrame(kit::Rect(dividerLeft, iconImageV->center().y - kDividerHeight / 2,
                                              kDividerWidth, kDividerHeight));
        }
        middleLeft = dividerLeft + kDividerWidth + kGap;
    }

    if (lblRight_) {
        const double valueHeight = kit::lineHeight(lblRight_->font());
        lblRight_->setFrame(kit::Rect(middleLeft, centredTop(height, valueHeight),
                                      std::max(0.0, width - kRightMargin - middleLeft), valueHeight));
    }

    // The input runs up to the right margin or, with a button, to a gap before it. In a row 320
    // wide the code button starts at 320 - 13 - 80 = 227 and the input ends at 217, which leaves
    // 124 after a title.
    double inputRight = width - kRightMargin;
    if (btnRight_) {
        const kit::Size size = btnRight_->frame().size;
        const double buttonLeft = width - kRightMargin - size.width;
        btnRight_->setFrame(kit::Rect(buttonLeft, centredTop(height, size.height), size.width, size.height));
        inputRight = buttonLeft - kGap;
    }
    if (txtInput_) {
        // In a very narrow row the right end can fall left of the start; the width is then 0 and
        // not negative.
        txtInput_->setFrame(kit::Rect(middleLeft, centredTop(height, kInputHeight),
                                      std::max(0.0, inputRight - middleLeft), kInputHeight));
    }

    if (imgHead_ && cellStyle == kTitleHead) {
        imgHead_->setFrame(kit::Rect(width - kRightMargin - kSmallHeadSide,
                                     centredTop(height, kSmallHeadSide), kSmallHeadSide, kSmallHeadSide));
    } else if (imgHead_) {
        // In a row 100 high the centre is at 40, so the picture runs from 7.5 to 72.5 and the name
        // starts at 82.5.
        const double centreY = height / 2 - kLargeHeadRise;
        imgHead_->setFrame(kit::Rect((width - kLargeHeadSide) / 2, centreY - kLargeHeadSide / 2,
                                     kLargeHeadSide, kLargeHeadSide));
        if (lblAccount_) {
            // The row's width with the text centred: centred whatever name it is given later.
            lblAccount_->setFrame(
                kit::Rect(0, imgHead_->frame().maxY() + kGap, width, kit::lineHeight(lblAccount_->font())));
        }
    }
}

void InputStyleCell::describeExtra(kit::Json& out) const {
    kit::TableViewCell::describeExtra(out);
    out["cellStyle"] = cellStyle;
}

}  // namespace mw
