/*
 * Draws a table of audit results, one row per material with its name, a state picture with its
 * text, and a button for viewing the material. Loading the view only prepares a blank page;
 * addAuditRows() then sizes it, builds the rows and hands the buttons back, since no touch action
 * is attached here.
 */
#include "invest/material_audit_subject_view_controller.h"

#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {

// Both pointers refer to string literals, so they stay valid after lookOf() returns.
struct StateLook {
    const char* image;
    const char* text;
    kit::Color color;
};

// Matches the whole string exactly, and an empty status falls through to the last look. The text
// shown can differ from the status: "审核中" reads "待审核" on screen.
StateLook lookOf(const std::string& auditStatus) {
    if (auditStatus == "通过审核") return {"loan_pass", "通过", kBorrowGreen};
    if (auditStatus == "审核中") return {"loan_wait", "待审核", kit::Color::grayColor()};
    return {"loan_nopass", "未通过", kit::Color::grayColor()};
}

}  // namespace

MaterialAuditSubjectViewController::~MaterialAuditSubjectViewController() = default;

void MaterialAuditSubjectViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initView();
}

void MaterialAuditSubjectViewController::initView() {
    view()->backgroundColor = kit::Color::whiteColor();
    view()->setFrame(kit::Rect(0, 0, 1000, 260));
}

std::vector<std::shared_ptr<kit::Button>> MaterialAuditSubjectViewController::addAuditRows(
    const std::vector<Subject>& subjects) {
    // If this call is what loads the view, initView() runs here, before the new frame is set, so
    // its 260 pt height cannot replace the one computed from the rows.
    const auto page = view();
    page->setFrame(kit::Rect(0, 0, 1000, 30 * static_cast<double>(subjects.size()) + 25));
    std::vector<std::shared_ptr<kit::Button>> buttons;
    for (std::size_t i = 0; i < subjects.size(); ++i) {
        const Subject& subject = subjects[i];
        const double k = kRowSpacing * static_cast<double>(i);
        // Button, image and label of a row share this tag, so it identifies the row and not a
        // single view; the third row's views all carry 102.
        const int tag = kRowTagBase + static_cast<int>(i);

        UIInitLabel(kit::Rect(10, k + 5, 100, 30),
                    LabelLook{.font = kit::Font::systemFont(13),
                              .alignment = kit::TextAlignment::Center,
                              .background = std::nullopt},
                    subject.name, page.get());

        auto look = kit::make<kit::Button>(kit::ButtonType::System, kit::Rect(250, k + 5, 80, 30));
        look->tag = tag;
        look->setTitleColor(kit::Color::grayColor(), kit::ControlState::Normal);
        // A missing path is enough to block the picture, whatever the flag says. A path that is
        // present but empty still counts as a picture, and any flag other than exactly "0" leaves
        // it visible.
        if (!subject.imgpath || subject.isVisible == "0") {
            look->setTitle("不可见", kit::ControlState::Normal);
            look->userInteractionEnabled = false;
        } else {
            look->setTitle("查看", kit::ControlState::Normal);
        }
        page->addSubview(look);
        // Blocked buttons are returned too, which keeps position i in the result equal to subject
        // i.
        buttons.push_back(look);

        const StateLook state = lookOf(subject.auditStatus);
        auto image = kit::make<kit::ImageView>(kit::Rect(130, k + 8, 25, 25));
        image->tag = tag;
        image->image = kit::Image::named(state.image);
        page->addSubview(image);
        auto label = kit::make<kit::Label>(kit::Rect(165, k, 40, 40));
        label->tag = tag;
        label->setFont(arialBold(13));
        label->textColor = state.color;
        label->setText(state.text);
        page->addSubview(label);
    }
    return buttons;
}

}  // namespace mw
