/*
 * Builds on the shared message list: questionSwitches() fills the settings that the constructor
 * hands to the base class, so only the opening of a row is coded here. A chosen row is looked up
 * in dataArrays, and its message id is given to a new detail screen, which is then pushed.
 */
#include "messages/borrowimg_questions_view_controller.h"

#include "kit/ui/navigation_controller.h"
#include "messages/bq_detail_view_controller.h"

namespace mw {

namespace {
MessageListViewController::Switches questionSwitches() {
    MessageListViewController::Switches switches;
    switches.title = BorrowimgQuestionsViewController::kTitle;
    switches.listOperation = BorrowimgQuestionsViewController::kListOperation;
    switches.deleteOperation = BorrowimgQuestionsViewController::kDeleteOperation;
    switches.reloadNotification = BorrowimgQuestionsViewController::kReloadNotification;
    switches.letterBox = true;
    switches.pageUserKey = "user_id";
    switches.questionRows = true;
    switches.confirmsDelete = false;
    switches.successLeavesEditingAnimated = true;
    return switches;
}
}  // namespace

BorrowimgQuestionsViewController::BorrowimgQuestionsViewController()
    : MessageListViewController(questionSwitches()) {}

BorrowimgQuestionsViewController::~BorrowimgQuestionsViewController() = default;

void BorrowimgQuestionsViewController::openRow(int row) {
    // Rows count from 0: with three loaded, 0 to 2 pass, while 3 returns here before it could
    // index past the end.
    if (row < 0 || static_cast<std::size_t>(row) >= dataArrays.size()) return;
    auto detail = kit::make<BQDetailViewController>();
    detail->bidId = dataArrays[static_cast<std::size_t>(row)]->messageId;
    if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}

}  // namespace mw
