/*
 * Wraps one MaterialPhotoUpload and adds the subject to its result on the way back to the screen.
 * init() must run before a photo is chosen, since it makes this object the uploader's delegate.
 */
#include "borrow/subject_photo_upload.h"

#include <utility>

namespace mw {

SubjectPhotoUpload::SubjectPhotoUpload(std::string subject, double jpegQuality)
    : subject_(std::move(subject)), upload_(kit::make<MaterialPhotoUpload>(jpegQuality)) {
    // The form's photo is the user's own step: its success is told.
    upload_->showsSuccessMessage = true;
}

SubjectPhotoUpload::~SubjectPhotoUpload() = default;

void SubjectPhotoUpload::init() {
    upload_->delegate = weakAs<SubjectPhotoUpload>();
}

void SubjectPhotoUpload::choosePhoto(const std::shared_ptr<kit::ViewController>& screen) {
    upload_->choosePhoto(screen);
}

void SubjectPhotoUpload::photoUploaded(const std::string& fileName) {
    // A screen that is already gone is simply not told.
    if (auto listener = delegate.lock()) listener->subjectPhotoUploaded(subject_, fileName);
}

}  // namespace mw
