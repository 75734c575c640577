/*
 * Fetches and shows a single question. initView builds the bar, the heading and an empty text
 * label, requset asks the server for the question named by bidId, and showMessage writes the reply
 * into the labels. showMessage uses contentLabel without a check, so initView must have run before
 * a reply is shown.
 */
#include "messages/bq_detail_view_controller.h"

#include <algorithm>

#include "common/server_time_text.h"
#include "kit/foundation/format.h"
#include "messages/mail_bar.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/re_login.h"
#include "screen/string_size.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"

namespace mw {

namespace {
constexpr double kFontSize = 14;
constexpr double kTextLimit = 9999;
}  // namespace

BQDetailViewController::~BQDetailViewController() = default;

void BQDetailViewController::initView() {
    installLetterBar();
    // mailBarItem deduces one type from both the target and the action, so the screen is passed as
    // the base class through which replyClick is named.
    navigationItem()->setRightBarButtonItem(mailBarItem(
        "upload _documents_btn", sharedAs<SMDetailViewController>(), &SMDetailViewController::replyClick));
    auto page = view();
    page->backgroundColor = kit::Color::whiteColor();
    addLetterHeading(*page);
    // The frame starts empty because the height depends on the text; showMessage sets it.
    contentLabel = UIInitLabel(kit::Rect(), LabelLook{.font = kit::Font::systemFont(kFontSize)},
                               std::string(), page.get());
    contentLabel->setNumberOfLines(0);
    contentLabel->setLineBreakMode(kit::LineBreak::CharWrapping);
}

void BQDetailViewController::requset() {
    // With no current user nothing is requested and the re-login takes over.
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<SMDetailViewController>());
        return;
    }
    client().requestGet(kServicePath,
                        kit::Parameters{{"OPT", std::to_string(kind().loadOperation)},
                                        {"body", ""},
                                        {"id", kit::format("%ld", static_cast<long>(bidId))}},
                        kLoadMessage);
}

void BQDetailViewController::showMessage(const kit::Value& reply) {
    const kit::Value question = reply["bidQuestion"];
    titleLabel->setText(displayText(reply["bidNo"]));
    timeLabel->setText(serverTimeText(question["time"], kTimeFormat));
    // Kept before the name line is built, which dereferences it; inName() also reads it.
    otherName = displayText(question["name"]);
    inBoxNameLabel->setText(kit::format(kind().nameLine.c_str(), *otherName));
    contentLabel->setText(kit::format("    %@", displayText(question["content"])));
    const double width = view()->bounds().width() - 20;
    // Measured after the text is set, at the width the label will get. A view 320 wide gives 300,
    // leaving 10 on each side; a measured height of 40 gives a frame 45 high.
    const double height =
        std::min(StringSize::heightWithFont(contentLabel->text(), arial(kFontSize), width), kTextLimit);
    contentLabel->setFrame(kit::Rect(10, 145, width, height + 5));
}

}  // namespace mw
