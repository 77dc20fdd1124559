/*
 * Rewrites the label on every update from the focused button's description or the text saved in
 * start(), so text set on the label later is overwritten.
 */
#include "platform/ui/FocusCaption.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Label.h"

namespace platform::ui {

void FocusCaption::start() {
    if (auto* label = gameObject().getComponent<Label>()) idle = label->text;
}

void FocusCaption::update() {
    auto* label = gameObject().getComponent<Label>();
    if (!label) return;
    FocusNavigator& nav = Engine::current().focus();
    Button* b = nav.ringVisible() ? nav.focused() : nullptr;
    // Calling an empty std::function throws, hence the test of describe itself.
    std::string said = b && b->describe ? b->describe() : std::string();
    label->text = said.empty() ? idle : said;
}

}  // namespace platform::ui
