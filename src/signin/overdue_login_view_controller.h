#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/json.h"
#include "kit/ui/button.h"
#include "kit/ui/control.h"
#include "kit/ui/switch.h"
#include "kit/widgets/check_box.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/plain_view_controller.h"
#include "signin/login_window_delegate.h"
#include "signin/login_window_text_field.h"

namespace mw {

// The older password login: framed fields, the remembered names in a
// drop-down, a switch that shows or hides the password and "记住密码", which
// decides whether the login is remembered on the device at all. It sends the
// password login's request and adopts its reply the same way, then simply
// closes: no gesture setup follows.
class OverdueLoginViewController : public PlainViewController,
                                   public HTTPClientDelegate,
                                   public LoginWindowDelegate,
                                   public kit::CheckBoxDelegate {
  public:
    // The kind of the one request the screen sends, carried by its task's tag.
    static constexpr int kRequestLogin = 1;
    // The bar items' tags.
    static constexpr int kTagClose = 1;
    static constexpr int kTagRegistration = 2;

    OverdueLoginViewController() = default;
    ~OverdueLoginViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    std::shared_ptr<LoginWindowTextField> nameWindow;
    std::shared_ptr<LoginWindowTextField> passWindow;
    // On: the password is hidden.
    std::shared_ptr<kit::Switch> rightSwitch;
    // "记住密码".
    std::shared_ptr<kit::CheckBox> check;
    // Made on the first login tap.
    std::shared_ptr<NetWorkClient> requestClient;
    // The remembered login names as they were when the form was built.
    std::vector<std::string> NameListArr;

    // The login button.
    void signClick();
    // Close (tag 1) and registration (tag 2).
    void butClick(int tag);
    void getBackPassword();
    void switchAction(kit::Switch& sender);
    // Typing a name empties the password: it belonged to the name before.
    void changeValue();
    // Ends editing in the text fields lying directly on the screen's view.
    void ControlAction();
    // Remembers (or forgets) the login that just succeeded and closes.
    void loginSuccess();

    // LoginWindowDelegate: a name chosen in the drop-down.
    void shiftAccount(const std::string& name) override;
    // kit::CheckBoxDelegate: "记住密码" ticked or not.
    void didSelectedCheckBox(kit::CheckBox& checkBox, bool checked) override;

    // HTTPClientDelegate.
    void startRequest() override;
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

    bool isLoading() const { return isLoading_; }
    // The invisible control behind the form.
    const std::shared_ptr<kit::Control>& backgroundControl() const { return backgroundControl_; }

  private:
    void initNavigationBar();
    void initContentView();
    // Empties what a remembered login left, gesture code included.
    void forgetLogin();

    std::shared_ptr<kit::Control> backgroundControl_;
    bool isLoading_ = false;
    // The login in flight as it was sent (the password as cipher text): what
    // a success remembers, even when the fields were edited meanwhile.
    std::string sentName_;
    std::string sentCipherPassword_;
};

}  // namespace mw
