/*
 * Gives tests of month-grouped lists a common setup: the constructor fixes zone, server address,
 * network and user, then present puts a screen in a window and runs its pending work. A test
 * answers requests with respondLast, checks what was sent with lastSent, and reads the table back
 * as plain strings and counts. Screen must offer listView and titleForHeaderInSection, and Cell
 * the labels titleLabel, moneyLabel and timeLabel. The helpers that read the table dereference
 * screen, so present has to come first.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/date_format.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/window.h"

namespace mw::testing {

// A month-grouped bill list (Screen, its rows drawn by Cell) over the
// scripted transport, with a logged-in user, in GMT+8; what its table and
// the requests show.
template <class Screen, class Cell>
class MonthBillListTest : public kit::testing::TestCase {
  protected:
    using Params = std::map<std::string, std::string>;
    using Texts = std::vector<std::string>;

    MonthBillListTest() : zone_(kit::TimeZone::gmt8()) {
        kit::Application::shared().reset();
        kit::Bundle::main().overrideSetting("serverBaseAddress", "http://server.test");
        kit::Reachability::setNetworkAvailable(true);
        logIn();
    }
    ~MonthBillListTest() override {
        // Requests a test left unanswered are given up while the transport still exists, since
        // members are destroyed after this body has run.
        transport->abandonPending();
        kit::Reachability::setNetworkAvailable(true);
        kit::Application::shared().reset();
    }

    void logIn() {
        auto delegate = kit::make<AppDelegate>();
        delegate->userInfo = kit::make<UserInfo>();
        delegate->userInfo->userId = "10086";
        kit::Application::shared().setDelegate(delegate);
    }
    // `screen` in `holder`, presented over a first screen of a new window.
    void present(std::shared_ptr<Screen> shown, std::shared_ptr<kit::NavigationController> holder) {
        root = kit::make<kit::ViewController>();
        window = kit::make<kit::Window>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        drain();
        screen = std::move(shown);
        container = std::move(holder);
        root->presentViewController(container, false);
        drain();
    }
    // Answers the newest request, at index count() - 1, so at least one must have been sent.
    void respondLast(const std::string& body) {
        transport->respond(transport->count() - 1, 200, "text/plain", body);
        drain();
    }
    Params lastSent() const {
        Params params;
        // The _t and _s parameters are left out, so a test can compare the whole map with the
        // parameters it expects.
        for (const auto& [key, value] : transport->request(transport->count() - 1).query) {
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }

    // A section without a header title gives "(none)", which keeps one entry per section, in step
    // with rowCounts.
    Texts titles() {
        Texts out;
        for (int section = 0; section < screen->listView->numberOfSections(); ++section)
            out.push_back(screen->titleForHeaderInSection(*screen->listView, section).value_or("(none)"));
        return out;
    }
    std::vector<int> rowCounts() {
        std::vector<int> out;
        for (int section = 0; section < screen->listView->numberOfSections(); ++section)
            out.push_back(screen->listView->numberOfRowsInSection(section));
        return out;
    }
    std::shared_ptr<Cell> cell(int section, int index) {
        screen->listView->layoutIfNeeded();
        // A row the table has no cell for is scrolled to the top without animation and asked for
        // again. The result is null if there is still no cell or it is not a Cell.
        if (!screen->listView->cellForRowAtIndexPath({section, index}))
            screen->listView->scrollToRowAtIndexPath({section, index}, kit::TableViewScrollPosition::Top,
                                                     false);
        return std::dynamic_pointer_cast<Cell>(screen->listView->cellForRowAtIndexPath({section, index}));
    }
    // Title, amount and date of a row.
    Texts texts(int section, int index) {
        auto shown = cell(section, index);
        if (!shown) return {};
        return {shown->titleLabel->text(), shown->moneyLabel->text(), shown->timeLabel->text()};
    }
    static std::string imageName(const std::shared_ptr<kit::ImageView>& view) {
        return view->image ? view->image->name() : "";
    }
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }

    // Declared first, so it is built before the other members and destroyed after them.
    kit::ScopedDeviceTimeZone zone_;
    kit::testing::ScopedScriptedTransport transport;
    kit::testing::Driver driver;
    std::shared_ptr<kit::ViewController> root;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<kit::NavigationController> container;
    std::shared_ptr<Screen> screen;
};

}  // namespace mw::testing
