#pragma once

#include <memory>

#include "kit/ui/view.h"

namespace kit {

class ViewController;

// The window: the root of a view tree. It is hidden until made visible, like
// the platform's, and its root controller's view fills it. Setting the root of
// a visible window makes the old root disappear and the new one appear.
class Window : public View {
  public:
    Window();
    explicit Window(const Rect& frame);
    ~Window() override;

    std::string className() const override { return "UIWindow"; }
    Window* window() const override { return const_cast<Window*>(this); }

    const std::shared_ptr<ViewController>& rootViewController() const { return rootViewController_; }
    void setRootViewController(std::shared_ptr<ViewController> controller);

    // Shows the window, makes it the application's key window and brings the
    // root controller on screen.
    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;
    // Hides or shows the window; the root controller disappears or appears with it.
    void setHidden(bool hidden);

    // Higher levels lie above lower ones (normal 0, alert 2000, status bar 1000).
    double windowLevel = 0;
    static constexpr double levelNormal = 0;
    static constexpr double levelStatusBar = 1000;
    static constexpr double levelAlert = 2000;

    // The controller the user sees: the end of the root's presentation chain.
    std::shared_ptr<ViewController> topViewController() const;

    void describeExtra(Json& out) const override;

  private:
    void showRoot();
    std::shared_ptr<ViewController> rootViewController_;
};

}  // namespace kit
