#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "kit/ui/view_controller.h"
#include "kit/ui/window.h"

namespace kit::testing {

// A screen that writes every lifecycle callback into a log shared by the
// screens of one test, as "name.callback".
class RecordingController : public ViewController {
  public:
    RecordingController(std::string name, std::shared_ptr<std::vector<std::string>> log)
        : name_(std::move(name)), log_(std::move(log)) {}

    void loadView() override {
        record("loadView");
        ViewController::loadView();
    }
    void viewDidLoad() override { record("viewDidLoad"); }
    void viewWillAppear(bool) override { record("willAppear"); }
    void viewDidAppear(bool) override { record("didAppear"); }
    void viewWillDisappear(bool) override { record("willDisappear"); }
    void viewDidDisappear(bool) override { record("didDisappear"); }
    bool navigationShouldPopOnBackButton() override {
        record("shouldPop");
        return allowsPop;
    }

    bool allowsPop = true;
    const std::string& name() const { return name_; }

  private:
    void record(const std::string& what) { log_->push_back(name_ + "." + what); }
    std::string name_;
    std::shared_ptr<std::vector<std::string>> log_;
};

// A fresh application, a visible key window and a log for the screens.
class UiTestCase : public TestCase {
  protected:
    UiTestCase() { Application::shared().reset(); }
    ~UiTestCase() override { Application::shared().reset(); }

    std::shared_ptr<RecordingController> screen(const std::string& name) {
        return kit::make<RecordingController>(name, log);
    }
    // Puts `root` in a visible key window and forgets the log so far.
    std::shared_ptr<Window> show(const std::shared_ptr<ViewController>& root) {
        window = kit::make<Window>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        log->clear();
        return window;
    }
    // The log since the last call.
    std::vector<std::string> take() {
        auto entries = *log;
        log->clear();
        return entries;
    }

    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<Window> window;
};

using Log = std::vector<std::string>;

}  // namespace kit::testing
