#pragma once

#include <memory>
#include <string>

#include "kit/foundation/object.h"
#include "kit/net/data_task.h"
#include "kit/net/http_session.h"
#include "kit/ui/action_sheet.h"
#include "kit/ui/image.h"
#include "kit/ui/view_controller.h"
#include "kit/widgets/image_picker_controller.h"
#include "net/change_kind.h"
#include "net/request_gate.h"

namespace mw {

// What a screen hears from its MaterialPhotoUpload; both are optional.
class MaterialPhotoUploadDelegate {
  public:
    virtual ~MaterialPhotoUploadDelegate() = default;
    // A photo was picked (null: the picker gave no edited picture); its
    // upload starts right after this returns.
    virtual void photoPicked(const std::shared_ptr<const kit::Image>& /*image*/) {}
    // The server stored the picture last picked under `fileName`.
    virtual void photoUploaded(const std::string& /*fileName*/) {}
};

// The photo of a borrowing material (or of a loan) that a borrower's screen
// takes: the sheet "选择图片" over the screen, the camera or the album in a
// picker that lets the user crop, and, half a second after the picker has
// closed, the upload of the cropped picture as a JPEG of the screen's quality.
//
// The upload is a multipart POST of base + "/app/uploadPhoto" ("type" "1",
// then the file "imgFile" named by the device's local time) through a plain
// session: like the avatar's, it is not a signed service request; the server
// keeps the file and a later signed request names it. A picture saved while
// an upload is still in flight replaces it, so the name the delegate hears is
// always that of the picture the screen shows; the one it replaces is not
// cut off, only no longer heard. A refusal shows the server's "msg"; a
// transport failure shows nothing.
//
// From the pick until its upload has ended the sheet does not come again: a
// second tap on the screen's upload button does nothing meanwhile. An upload
// whose reply was lost may have been stored: nothing here reads that back,
// so the sheet comes again only on the screen opened anew.
//
// The screen owns this helper; the helper holds the screen and the delegate
// weakly.
class MaterialPhotoUpload : public kit::Object,
                            public kit::ActionSheetDelegate,
                            public kit::ImagePickerControllerDelegate {
  public:
    static constexpr const char* kUploadPath = kLoanPhotoUploadPath;
    static constexpr const char* kSheetTitle = "选择图片";
    static constexpr const char* kCameraTitle = "拍照";
    static constexpr const char* kAlbumTitle = "从手机相册选择";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kNoCameraMessage = "该设备没有摄像头";
    static constexpr double kUploadDelay = 0.5;

    explicit MaterialPhotoUpload(double jpegQuality) : jpegQuality_(jpegQuality) {}
    ~MaterialPhotoUpload() override;

    std::weak_ptr<MaterialPhotoUploadDelegate> delegate;
    // Also show a success's "msg" as a success banner (a screen whose upload
    // is the user's step of its own).
    bool showsSuccessMessage = false;

    double jpegQuality() const { return jpegQuality_; }

    // Whether a photo may be chosen now: none picked is waiting for its
    // upload, and no upload is on its way.
    bool isReady() const { return !pickWaiting_ && gate_.isOpen(); }
    // Shows the sheet in `screen`'s view (nothing unless isReady()); a
    // picker is presented from `screen`.
    void choosePhoto(const std::shared_ptr<kit::ViewController>& screen);
    // Tells the delegate of the pick, then uploads the picture (nothing
    // without one), dropping any upload still in flight.
    void saveImage(const std::shared_ptr<const kit::Image>& image);
    // Drops the upload in flight, if any: it goes on to its end, and the
    // delegate hears nothing of it.
    void drop();
    bool isUploading() const { return task_ != nullptr; }

    // kit::ActionSheetDelegate.
    void actionSheetClickedButtonAtIndex(kit::ActionSheet& sheet, int buttonIndex) override;
    // kit::ImagePickerControllerDelegate.
    void imagePickerController(kit::ImagePickerController& picker, const kit::ImagePickerInfo& info) override;
    void imagePickerControllerDidCancel(kit::ImagePickerController& picker) override;

  private:
    void presentPicker(kit::ImagePickerSourceType source);
    void upload(const kit::Image& image);
    void uploadFinished(const std::shared_ptr<kit::DataTask>& task, const kit::HttpResult& result);

    double jpegQuality_;
    std::weak_ptr<kit::ViewController> screen_;
    std::shared_ptr<kit::HttpSession> session_;
    std::shared_ptr<kit::DataTask> task_;
    RequestGate gate_;
    // A pick made, its upload not yet sent (the half second after the picker).
    bool pickWaiting_ = false;
};

}  // namespace mw
