/*
 * Builds one news-type share item for a bid's page and hands it to the share kit's action sheet,
 * whose callback reacts to failure alone.
 */
#include "transfer/loan_detail_share.h"

#include "kit/foundation/encoding.h"
#include "kit/ui/image.h"
#include "kit/widgets/share_kit.h"
#include "net/server_settings.h"
#include "screen/banners.h"

namespace mw {

void shareLoanDetails(const std::string& bidId) {
    kit::ShareContent content;
    content.text = "halvex 7.1.2澜石汇通 我要投资 借款详情";
    content.defaultText = "默认分享内容，没内容时显示";
    content.image = kit::ShareImage::withImage(kit::Image::named("logo"));
    content.title = "借款详情";
    // Escaping keeps a reserved character in the id from ending the bidId value early.
    content.url = serverBaseAddress() + "/front/invest/invest?bidId=" + kit::percentEscape(bidId);
    content.description = "这是一条测试信息";
    content.mediaType = kit::ShareMediaType::News;
    kit::ShareKit::shared().showShareActionSheet(
        nullptr, {}, std::move(content), true, [](const kit::ShareResult& result) {
            if (result.state != kit::ShareState::Failure) return;
            // A failure may carry no error object; the banner then gets an empty text.
            showErrorBanner(result.error ? result.error->message : std::string());
        });
}

}  // namespace mw
