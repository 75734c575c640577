#pragma once

#include <memory>
#include <string>

#include "kit/ui/action_sheet.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/button.h"
#include "kit/ui/image.h"
#include "kit/widgets/image_picker_controller.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "更换头像": the user's avatar as a large round button, "选择图片" to take or
// pick a new one and "上 传", with the log-out in the bar. A picture picked
// here shows on this screen only: "上 传" sends nothing, so the user's avatar,
// the remembered one and the side menu keep theirs.
//
// The screen is presented; back closes it.
class ChangeIconViewController : public PlainViewController,
                                 public kit::ActionSheetDelegate,
                                 public kit::AlertViewDelegate,
                                 public kit::ImagePickerControllerDelegate,
                                 public HTTPClientDelegate {
  public:
    static constexpr const char* kPlaceholder = "news_image_default";
    static constexpr const char* kNoCamera = "该设备没有摄像头";
    static constexpr double kPickDelay = 0.5;
    static constexpr double kIconSize = 100;

    ~ChangeIconViewController() override;

    // The side menu (the application's) whose container hides its menu after
    // a log-out; not owned.
    std::weak_ptr<kit::ViewController> lefeMenuVc;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void initData();
    void initView();
    void initNavigationBar();
    void initContentView();

    void backClick();
    // The avatar and "选择图片": the sheet offering the camera and the album.
    void changeIconClick();
    // "上 传": nothing leaves the device.
    void yesCLick();
    // The bar's log-out: asks first.
    void canceClick();
    // Shows `image` as the avatar of this screen.
    void saveImage(const std::shared_ptr<const kit::Image>& image);

    void actionSheetClickedButtonAtIndex(kit::ActionSheet& sheet, int buttonIndex) override;
    void imagePickerController(kit::ImagePickerController& picker, const kit::ImagePickerInfo& info) override;
    void imagePickerControllerDidCancel(kit::ImagePickerController& picker) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;

    // The avatar address shown, the current user's when the screen loads.
    std::string logoStr;
    std::shared_ptr<kit::Button> iconView;
    // The picture picked last.
    std::shared_ptr<const kit::Image> hearImg;
    // The screen makes no client; one set here is cancelled on leaving.
    std::shared_ptr<NetWorkClient> requestClient;
};

}  // namespace mw
