/*
 * Creates UI objects in code, giving each a name, a RectTransform and the components its kind
 * needs. The helpers stack: node places a bare object, panel adds an Image to a node, and button
 * adds a Button and a caption child to a panel. Label, button and slider return the component, so
 * callers reach the object through gameObject().
 */
#include "scenes/UiBuilder.h"

#include <algorithm>

namespace scenes::ui {

using namespace platform::ui;

GameObject* canvas(Scene& scene, const std::string& name, int sortOrder) {
    GameObject* o = scene.createObject(name);
    o->addComponent<Canvas>()->sortOrder = sortOrder;
    o->addComponent<RectTransform>()->fill();
    return o;
}

GameObject* node(Scene& scene, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position,
                 Vec2 size) {
    GameObject* o = scene.createObject(name, parent);
    o->addComponent<RectTransform>()->place(anchor, position, size);
    return o;
}

GameObject* fill(Scene& scene, GameObject* parent, const std::string& name, float inset) {
    GameObject* o = scene.createObject(name, parent);
    o->addComponent<RectTransform>()->fill(inset);
    return o;
}

GameObject* panel(Scene& scene, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position,
                  Vec2 size, Color color, float cornerRadius) {
    GameObject* o = node(scene, parent, name, anchor, position, size);
    auto* img = o->addComponent<Image>();
    img->color = color;
    img->cornerRadius = cornerRadius;
    return o;
}

Label* label(Scene& scene, GameObject* parent, const std::string& name, const std::string& text, Vec2 anchor,
             Vec2 position, Vec2 size, float fontSize, Color color) {
    GameObject* o = node(scene, parent, name, anchor, position, size);
    auto* l = o->addComponent<Label>();
    l->text = text;
    l->fontSize = fontSize;
    l->color = color;
    return l;
}

Button* button(Scene& scene, GameObject* parent, const std::string& name, const std::string& caption,
               Vec2 anchor, Vec2 position, Vec2 size, Color color, float fontSize) {
    // The radius of 16 is only a start: callers fetch this Image and override it, as the menu does
    // for Play with 75, half its height of 150.
    GameObject* o = panel(scene, parent, name, anchor, position, size, color, 16);
    auto* b = o->addComponent<Button>();
    // An empty caption creates no child, so a search for a Label under such a button finds none
    // from here.
    if (!caption.empty()) {
        // For a 520 by 150 button the margin is min(30, 41.6) = 30 a side, so sizeDelta.x becomes
        // -60.
        GameObject* t = scene.createObject(name + "Caption", o);
        // Clear of the button's ends, which may be rounded into a pill: a caption that fills its button
        // to the edge reads as spilling out of it.
        t->addComponent<RectTransform>()->fill().sizeDelta.x = -2 * std::min(size.y * 0.2f, size.x * 0.08f);
        auto* l = t->addComponent<Label>();
        l->text = caption;
        l->fontSize = fontSize;
        l->bold = true;
    }
    return b;
}

Slider* slider(Scene& scene, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position,
               Vec2 size) {
    GameObject* o = node(scene, parent, name, anchor, position, size);
    return o->addComponent<Slider>();
}

}  // namespace scenes::ui
