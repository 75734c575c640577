#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/button.h"
#include "kit/ui/text_field.h"
#include "kit/widgets/combo_box.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/plain_view_controller.h"
#include "security/safe_question.h"

namespace mw {

// "安全问题设置", the setting: three drop-down pickers over the server's
// question list (operation 107), each offering every question but the ones
// the other two show, and an answer field under each; the choice is saved
// with operation 108 (the question ids and the answers as cipher text), then
// announced with "updatelist" "0" and the stack returns to its root.
class SetSafeQuestionViewController : public PlainViewController,
                                      public HTTPClientDelegate,
                                      public kit::TextFieldDelegate,
                                      public kit::ComboBoxDelegate {
  public:
    // The kinds of request, carried by each task's tag.
    static constexpr int kRequestList = 0;
    static constexpr int kRequestSave = 1;
    static constexpr int kFirstPickerTag = 1000;
    static constexpr const char* kUnchosen = "- 请选择 -";

    ~SetSafeQuestionViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // Gives each picker every question except those the other two show, and
    // sizes its open list to its rows. `chosen` and `sender` are the text
    // just picked and its picker, or absent when no pick caused the rebuild.
    void setSeclectTable(const std::string* chosen, kit::ComboBox* sender);
    void sureBtnClick();
    void backClick();
    void ControlAction();

    // kit::ComboBoxDelegate.
    void didChangeComboBoxValue(kit::ComboBox& comboBox, int selectedIndex) override;
    // kit::TextFieldDelegate.
    bool textFieldShouldReturn(kit::TextField& textField) override;

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;

    // The question list: the texts, and the records they stand for, in the
    // same order.
    std::vector<std::string> questionArrays;
    std::vector<SafeQuestion> questionId;
    // The rows each picker offers.
    std::vector<std::string> questionArrays1, questionArrays2, questionArrays3;
    // The id of the question each picker shows; 0 until a pick.
    std::int64_t questionId1 = 0, questionId2 = 0, questionId3 = 0;
    std::shared_ptr<kit::ComboBox> questionComboBox1, questionComboBox2, questionComboBox3;
    std::shared_ptr<kit::TextField> textfield1, textfield2, textfield3;
    std::shared_ptr<kit::Button> sureBtn;
    // The kind of the latest request sent (replies are read by their task's tag).
    int requestType = kRequestList;
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    void initNavigationBar();
    void initView();
    void requestData();
    void saveQuestions();
    std::shared_ptr<NetWorkClient> client();
    void readList(const kit::Value& reply);

    RequestGate saveGate_;
};

}  // namespace mw
