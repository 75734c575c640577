#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "kit/ui/view_controller.h"
#include "signin/registration_view_controller.h"
#include "signin/retrieve_password_view_controller.h"

namespace mw::page_over_the_form {

// A page the login forms push over themselves with one of their buttons,
// "注册" or "忘记密码": the login in flight goes on under it.
struct PageOverTheForm {
    const char* name;
    const char* button;
    bool (*opened)(const std::shared_ptr<kit::ViewController>& page);
};

inline void PrintTo(const PageOverTheForm& page, std::ostream* out) {
    *out << page.name;
}

inline auto registrationAndRecovery() {
    return ::testing::Values(
        PageOverTheForm{"Registration", "注册",
                        [](const std::shared_ptr<kit::ViewController>& page) {
                            return std::dynamic_pointer_cast<RegistrationViewController>(page) != nullptr;
                        }},
        PageOverTheForm{"Recovery", "忘记密码", [](const std::shared_ptr<kit::ViewController>& page) {
                            return std::dynamic_pointer_cast<RetrievePasswordViewController>(page) != nullptr;
                        }});
}

inline std::string nameOf(const ::testing::TestParamInfo<PageOverTheForm>& info) {
    return info.param.name;
}

}  // namespace mw::page_over_the_form
