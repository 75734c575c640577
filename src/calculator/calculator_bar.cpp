/*
 * Gives the calculator screens the look of the account screens by passing on to dressAccountBar
 * and accountButtonGreen, so a change there shows here too.
 */
#include "calculator/calculator_bar.h"

#include "kit/ui/navigation_controller.h"
#include "screen/framed_form_look.h"

namespace mw {

void dressCalculatorBar(kit::ViewController& screen, const std::string& title) {
    screen.setTitle(title);
    if (auto navigation = screen.navigationController()) dressAccountBar(*navigation->navigationBar());
}

kit::Color calculatorButtonGreen() {
    return accountButtonGreen();
}

}  // namespace mw
