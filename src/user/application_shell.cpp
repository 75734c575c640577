#include "user/application_shell.h"

#include <utility>

namespace mw {

namespace {
// Function-local, so that an installation made while other statics are still
// being initialised finds it ready.
std::shared_ptr<const ApplicationShell>& installedApplicationShell() {
    static std::shared_ptr<const ApplicationShell> shell;
    return shell;
}
}  // namespace

void ApplicationShell::install(std::shared_ptr<const ApplicationShell> shell) {
    installedApplicationShell() = std::move(shell);
}

const ApplicationShell* ApplicationShell::installed() {
    return installedApplicationShell().get();
}

void showMainContainer() {
    if (const auto* shell = ApplicationShell::installed()) shell->showMainContainer();
}

std::shared_ptr<kit::TabBarController> mainTabs() {
    const auto* shell = ApplicationShell::installed();
    return shell ? shell->tabs() : nullptr;
}

}  // namespace mw
