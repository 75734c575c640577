#pragma once

#include <optional>
#include <string>

#include "kit/net/data_task.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"

namespace mw {

// The SMS-code button of the sign-up and recovery forms: its checks, then the
// code request (operation 179) naming the picture the user read. A code asked
// for is one text message to the user's phone, so one request is out at a
// time: a tap while one is out does nothing at all.
class SmsCodeRequest {
  public:
    enum class Outcome {
        // A code request is still out: nothing was done.
        Waiting,
        // A check failed; its text shows in a text banner.
        Refused,
        // No picture has come yet, so there is none to name: the form asks
        // for one instead.
        NeedsPicture,
        // The request went out (or the missing network was reported).
        Sent,
    };

    // The button's tap: `pictureId` names the picture shown, none before the
    // first captcha reply; the request carries `tag`.
    Outcome send(NetWorkClient& client, const std::string& phone, const std::string& captchaText,
                 const std::optional<std::string>& pictureId, kit::DataTask::Tag tag);

  private:
    RequestGate gate_;
};

}  // namespace mw
