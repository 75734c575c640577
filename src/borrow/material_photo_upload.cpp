/*
 * Leads a photo from the source sheet through the picker to a multipart upload, and tells the
 * delegate at the pick and again when the server has named the file. The steps join through
 * callbacks that hold the helper weakly, so they fall away if the screen releases it. task_ marks
 * the upload whose answer still counts, while gate_ follows the transfer itself; drop() clears the
 * first alone, so a dropped upload can keep the sheet away until it ends.
 */
#include "borrow/material_photo_upload.h"

#include <optional>
#include <utility>

#include "kit/foundation/clock.h"
#include "kit/foundation/date_format.h"
#include "kit/foundation/format.h"
#include "kit/foundation/json.h"
#include "kit/foundation/run_loop.h"
#include "kit/net/json_response_parser.h"
#include "kit/net/multipart.h"
#include "net/change_ledger.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"

namespace mw {

MaterialPhotoUpload::~MaterialPhotoUpload() = default;

// ---- Choosing

void MaterialPhotoUpload::choosePhoto(const std::shared_ptr<kit::ViewController>& screen) {
    if (!isReady() || !screen) return;
    screen_ = screen;
    auto sheet = kit::make<kit::ActionSheet>(kSheetTitle, weakAs<MaterialPhotoUpload>(), std::nullopt,
                                             std::string(kCancelTitle),
                                             std::vector<std::string>{kCameraTitle, kAlbumTitle});
    sheet->showInView(screen->view());
}

void MaterialPhotoUpload::actionSheetClickedButtonAtIndex(kit::ActionSheet& sheet, int buttonIndex) {
    // Matched by title, so the order of the buttons does not matter; the cancel button fits
    // neither case and nothing happens.
    const std::string title = sheet.buttonTitleAtIndex(buttonIndex);
    if (title == kCameraTitle) {
        if (!kit::ImagePickerController::isSourceTypeAvailable(kit::ImagePickerSourceType::Camera)) {
            showErrorBanner(kNoCameraMessage);
            return;
        }
        presentPicker(kit::ImagePickerSourceType::Camera);
    } else if (title == kAlbumTitle) {
        presentPicker(kit::ImagePickerSourceType::PhotoLibrary);
    }
}

void MaterialPhotoUpload::presentPicker(kit::ImagePickerSourceType source) {
    // The screen may have gone while the sheet was open; screen_ does not keep it alive.
    auto screen = screen_.lock();
    if (!screen) return;
    auto picker = kit::make<kit::ImagePickerController>();
    picker->sourceType = source;
    picker->allowsEditing = true;
    picker->delegate = weakAs<MaterialPhotoUpload>();
    screen->presentViewController(picker, true);
}

void MaterialPhotoUpload::imagePickerController(kit::ImagePickerController& picker,
                                                const kit::ImagePickerInfo& info) {
    picker.dismissViewController(true);
    // Keeps isReady() false through the half second in which no task exists yet.
    pickWaiting_ = true;
    std::weak_ptr<MaterialPhotoUpload> weak = weakAs<MaterialPhotoUpload>();
    kit::dispatchAfter(kUploadDelay, [weak, image = info.editedImage] {
        auto self = weak.lock();
        if (!self) return;
        // Cleared before saveImage, where the gate takes over once the upload starts; without a
        // picture the sheet can come again.
        self->pickWaiting_ = false;
        self->saveImage(image);
    });
}

void MaterialPhotoUpload::imagePickerControllerDidCancel(kit::ImagePickerController& picker) {
    picker.dismissViewController(true);
}

// ---- Uploading

void MaterialPhotoUpload::saveImage(const std::shared_ptr<const kit::Image>& image) {
    // What is still on its way belongs to a picture no longer shown.
    drop();
    // The pick is told before the upload starts, after drop() has silenced the earlier one. With
    // no picture the earlier upload stays dropped and none follows.
    if (auto listener = delegate.lock()) listener->photoPicked(image);
    if (image) upload(*image);
}

void MaterialPhotoUpload::drop() {
    // Not cancelled: the server may be storing it already, and a transfer cut
    // off there would leave its outcome unknown. It ends on its own, unheard.
    task_ = nullptr;
}

void MaterialPhotoUpload::upload(const kit::Image& image) {
    const std::optional<std::string> jpeg = image.jpegData(jpegQuality_);
    if (!jpeg) return;
    kit::MultipartFormData form;
    form.addField("type", "1");
    // HH counts 24 hours, so 21:05:07 ends the name in 210507.jpg.
    const std::string fileName =
        kit::formatDate(kit::Clock::current().now(), "yyyyMMddHHmmss", kit::TimeZone::device()) + ".jpg";
    form.addFile("imgFile", fileName, "image/jpeg", *jpeg);
    if (!session_) session_ = kit::make<kit::HttpSession>();
    std::weak_ptr<MaterialPhotoUpload> weak = weakAs<MaterialPhotoUpload>();
    // Parsed on the transport's side, so that a big reply does not hold the
    // main loop; uploadFinished() finds it read.
    kit::JsonResponseParser parser;
    // The reply is JSON in content but is accepted under the label text/html, which the parser has
    // to be told.
    parser.acceptableContentTypes = {"text/html"};
    kit::HttpRequest request =
        form.request(kit::format("%@%@", serverBaseAddress(), std::string(kUploadPath)));
    // An upload stores a file on the server: it is never sent twice.
    request.ownConnection = true;
    task_ =
        session_->start(std::move(request), parser.reading(),
                        [weak](const std::shared_ptr<kit::DataTask>& task, const kit::HttpResult& result) {
                            if (auto self = weak.lock()) self->uploadFinished(task, result);
                        });
    gate_.hold(task_);
    ChangeLedger::shared().carriedBy(0, task_->identifier());
}

void MaterialPhotoUpload::uploadFinished(const std::shared_ptr<kit::DataTask>& task,
                                         const kit::HttpResult& result) {
    // A dropped upload answers nothing.
    if (!task || task != task_) return;
    // Cleared first, so isUploading() is already false when a banner or the delegate's call
    // follows.
    task_ = nullptr;
    // A failed transfer and a reply that did not parse both leave json null and share one path
    // below.
    const auto* parsed = result.ok() ? result.readAs<kit::JsonResponseParser::Reply>() : nullptr;
    const auto* json = parsed != nullptr ? std::get_if<kit::Json>(parsed) : nullptr;
    if (json == nullptr) {
        // No answer to read: the person is told, and may upload again.
        ChangeLedger::shared().lostOutside(kUploadPath, task->identifier(), result);
        return;
    }
    const kit::Value reply(*json);
    if (!isSuccess(reply)) {
        showErrorBanner(replyMessage(reply));
        return;
    }
    const std::optional<std::string> fileName = replyText(reply["filename"]);
    // Without a name there is nothing a later request could refer to, so a success lacking one
    // shows no banner and tells the delegate nothing.
    if (!fileName || fileName->empty()) return;
    if (showsSuccessMessage) showSuccessBanner(replyMessage(reply));
    if (auto listener = delegate.lock()) listener->photoUploaded(*fileName);
}

}  // namespace mw
