#include "kit/testing/environment.h"

#include <stdlib.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

#include "kit/foundation/bundle.h"
#include "kit/foundation/date_format.h"
#include "kit/foundation/notification_center.h"
#include "kit/foundation/run_loop.h"
#include "kit/foundation/sandbox.h"
#include "kit/foundation/secure_store.h"
#include "kit/foundation/user_defaults.h"
#include "kit/net/http_transport.h"
#include "kit/net/reachability.h"
#include "kit/net/reachability_monitor.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/application.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/image_picker_controller.h"
#include "kit/widgets/photo_album.h"
#include "kit/widgets/share_kit.h"

namespace kit::testing {

namespace {
// The sandboxes and key folders live in memory unless TMPDIR names a place:
// the stores write through to disk on the main thread, and on a disk that
// neighbours keep busy (a build, another suite) a rename or sync there waits
// up to a second, which the turn bound would count against the client. A
// phone's flash is its own. A program run by hand so behaves as under CTest.
std::filesystem::path temporaryBase() {
    std::error_code error;
    const char* named = std::getenv("TMPDIR");
    if ((named == nullptr || *named == '\0') && std::filesystem::is_directory("/dev/shm", error))
        return "/dev/shm";
    auto base = std::filesystem::temp_directory_path(error);
    return error ? std::filesystem::path("/tmp") : base;
}

}  // namespace

std::filesystem::path makeTemporaryFolder(const char* stem) {
    const auto base = temporaryBase();
    std::string pattern = (base / (std::string(stem) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder under " + base.string());
    }
    return pattern;
}

Environment::Environment()
    : clock_(std::make_shared<ManualClock>()),
      root_(makeTemporaryFolder("mw-sandbox")),
      keychainRoot_(makeTemporaryFolder("mw-keychain")) {
    Clock::setCurrent(clock_);
    RunLoop& loop = RunLoop::main();
    loop.reset();
    previousBackgroundInline_ = loop.backgroundInline();
    loop.setBackgroundInline(true);
    NotificationCenter::defaultCenter().reset();
    NotificationCenter::defaultCenter().setLogging(true);
    Sandbox::setRoot(root_);
    SecureStore::setKeyFolder(keychainRoot_);
    UserDefaults::standard().reload();
    Bundle::main().clearOverrides();
    TimeZone::resetDevice();
    Application::shared().reset();
    ImageLoader::reset();
    ShareKit::shared().reset();
    // As in the application: no camera, the album writable and empty.
    ImagePickerController::setCameraAvailable(false);
    PhotoAlbum::reset();
    // No test reaches a socket by accident: requests go to a script that
    // answers nothing until the test says so.
    Reachability::setNetworkAvailable(true);
    ReachabilityMonitor::shared().reset();
    previousTransport_ = HttpTransport::setShared(std::make_shared<ScriptedTransport>());
}

Environment::~Environment() {
    // Pending calls may hold the last references to screens and clients: drop
    // them while the rest of the environment is still in place.
    Application::shared().reset();
    ImageLoader::reset();
    ShareKit::shared().reset();
    ImagePickerController::setCameraAvailable(false);
    PhotoAlbum::reset();
    Reachability::setNetworkAvailable(true);
    ReachabilityMonitor::shared().reset();
    // A request still waiting for its answer holds its client, and the client
    // holds the transport: dropping the wait lets both go.
    auto installed = HttpTransport::setShared(previousTransport_);
    if (auto scripted = std::dynamic_pointer_cast<ScriptedTransport>(installed)) scripted->abandonPending();
    RunLoop& loop = RunLoop::main();
    loop.reset();
    loop.setBackgroundInline(previousBackgroundInline_);
    NotificationCenter::defaultCenter().reset();
    NotificationCenter::defaultCenter().setLogging(false);
    Bundle::main().clearOverrides();
    std::error_code error;
    std::filesystem::remove_all(root_, error);
    std::filesystem::remove_all(keychainRoot_, error);
    // Nothing of this test's settings survives into the next one.
    UserDefaults::standard().reload();
    TimeZone::resetDevice();
    Clock::setCurrent(nullptr);
}

void Environment::advance(double seconds) {
    RunLoop::main().advance(seconds);
}

int Environment::drain() {
    return RunLoop::main().drain();
}

void Environment::spendInBackground(double seconds) {
    auto& application = Application::shared();
    application.enterBackground();
    clock_->advance(seconds);
    application.becomeActive();
    drain();
}

void advance(double seconds) {
    RunLoop::main().advance(seconds);
}

}  // namespace kit::testing
