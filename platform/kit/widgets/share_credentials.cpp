/*
 * Fills the share credentials from a bundle's settings, one key per field, with no check here for
 * empty values.
 */
#include "kit/widgets/share_credentials.h"

#include "kit/foundation/bundle.h"

namespace kit {

ShareCredentials ShareCredentials::fromSettings(const Bundle& bundle) {
    ShareCredentials credentials;
    credentials.appKey = bundle.setting("shareAppKey");
    // The keys spell "wechat" in lower case where the fields write "weChat", so a key can't be
    // worked out from its field's name.
    credentials.weChatAppId = bundle.setting("wechatAppId");
    credentials.weChatAppSecret = bundle.setting("wechatAppSecret");
    credentials.sinaWeiboAppKey = bundle.setting("sinaWeiboAppKey");
    credentials.sinaWeiboAppSecret = bundle.setting("sinaWeiboAppSecret");
    credentials.sinaWeiboRedirectUri = bundle.setting("sinaWeiboRedirectUri");
    credentials.qzoneAppId = bundle.setting("qzoneAppId");
    credentials.qzoneAppKey = bundle.setting("qzoneAppKey");
    credentials.qqAppId = bundle.setting("qqAppId");
    return credentials;
}

ShareCredentials ShareCredentials::fromSettings() {
    return fromSettings(Bundle::main());
}

}  // namespace kit
