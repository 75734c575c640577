#pragma once

#include <memory>
#include <string>

#include "borrow/material_photo_upload.h"
#include "kit/foundation/object.h"
#include "kit/ui/view_controller.h"

namespace mw {

// What a SubjectPhotoUpload tells its screen.
class SubjectPhotoUploadDelegate {
  public:
    virtual ~SubjectPhotoUploadDelegate() = default;
    // The server stored the photo of `subject` under `fileName`.
    virtual void subjectPhotoUploaded(const std::string& subject, const std::string& fileName) = 0;
};

// The photo of one audit subject: a MaterialPhotoUpload of its own, so that
// the photos of different subjects go up side by side, none waiting for or
// dropping another's, and each stored name comes back with the subject it
// belongs to. While its photo is on its way the subject offers no new one.
//
// The screen owns one per subject; this holds the screen's delegate weakly.
class SubjectPhotoUpload : public kit::Object, public MaterialPhotoUploadDelegate {
  public:
    SubjectPhotoUpload(std::string subject, double jpegQuality);
    ~SubjectPhotoUpload() override;

    void init();

    std::weak_ptr<SubjectPhotoUploadDelegate> delegate;

    // Shows the sheet "选择图片" in `screen`'s view, unless this subject's
    // photo is still on its way.
    void choosePhoto(const std::shared_ptr<kit::ViewController>& screen);

    // MaterialPhotoUploadDelegate.
    void photoUploaded(const std::string& fileName) override;

  private:
    std::string subject_;
    std::shared_ptr<MaterialPhotoUpload> upload_;
};

}  // namespace mw
