/*
 * Shows one message box at a time and reports which button was tapped. The parts start switched
 * off; show() turns on the ones the caller asked for, lays the buttons out around the anchor, and
 * stores the listener with its two message names. From then on update() follows the first touch,
 * and a tap that starts and ends on the same kind of button hides the box before the message goes
 * out. The visible flag gates the whole cycle: while it is false, touches are ignored and hide()
 * does nothing.
 */
#include "menu/widgets/PopupBehaviour.h"

#include "menu/framework/MenuInput.h"
#include "menu/gui/DynamicGUIElement.h"
#include "menu/gui/Globals.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/gui/GuiText.h"
#include "engine/gui/GuiTexture.h"
#include "engine/render/Screen.h"

namespace menu {

void PopupBehaviour::registerFields(engine::FieldList<PopupBehaviour>& f) {
    f.field("background", &PopupBehaviour::background)
        .field("backgroundLeft", &PopupBehaviour::backgroundLeft)
        .field("backgroundRight", &PopupBehaviour::backgroundRight)
        .field("backgroundOverlay", &PopupBehaviour::backgroundOverlay)
        .field("headerText", &PopupBehaviour::headerText)
        .field("mainText", &PopupBehaviour::mainText)
        .field("okButton", &PopupBehaviour::okButton)
        .field("okLargeButton", &PopupBehaviour::okLargeButton)
        .field("okLargeButtonText", &PopupBehaviour::okLargeButtonText)
        .field("cancelButton", &PopupBehaviour::cancelButton)
        .field("mainTextWrapWidth", &PopupBehaviour::mainTextWrapWidth)
        .field("okLargeButtonWidth", &PopupBehaviour::okLargeButtonWidth)
        .field("cancelOkSpacingX", &PopupBehaviour::cancelOkSpacingX);
}

void PopupBehaviour::awake() {
    gui::Globals::setChildrenActive(transform(), false);
    visible = false;
    // The widths are laid out on the reference screen like every other element, so they grow
    // with the same factor as the buttons they sit between.
    gui::DynamicGUIElement::updateUpwardsScaling(engine::Screen::size());
    // Read after the call above, so that any change it makes to the factor is picked up. On other
    // screen types the factor is 1 and the widths stay as the fields gave them; with a factor of 2
    // a wrap width of 100 becomes 200.
    const float scale = gui::Globals::isHighResScreenType() ? gui::DynamicGUIElement::IPHONE4_UPWARDS_SCALING.x : 1.0f;
    mainTextWrapWidth *= scale;
    okLargeButtonWidth *= scale;
    cancelOkSpacingX *= scale;
    if (!headerText || !mainText) engine::Log::error("Popup '" + sceneObject().name() + "' lacks its header or main text");
    if (!okButton || !cancelButton) engine::Log::error("Popup '" + sceneObject().name() + "' lacks its OK or Cancel button");
}

// Accepts null, so a popup can leave out optional parts such as the side backgrounds or the
// overlay.
void PopupBehaviour::setShown(engine::SceneObject* object, bool shown) {
    if (object) object->setActive(shown);
}

void PopupBehaviour::show(const std::string& header, const std::string& text, bool showOkButton,
                          const std::string& okButtonText, bool showCancelButton, engine::SceneObject* newListener,
                          const std::string& okCallback, const std::string& cancelCallback) {
    // The frame and texts need switching on only when the popup was hidden. The buttons below are
    // set on each call, because replaced content may want a different set of them.
    if (!visible) {
        visible = true;
        setShown(background, true);
        setShown(backgroundLeft, true);
        setShown(backgroundRight, true);
        setShown(backgroundOverlay, true);
        if (headerText) setShown(&headerText->sceneObject(), true);
        if (mainText) setShown(&mainText->sceneObject(), true);
    }
    // The wide button needs both a label and an object to show it. If either is missing, a
    // requested OK falls back to the plain button, so the two OK variants are never on together.
    const bool wide = showOkButton && !okButtonText.empty() && okLargeButton;
    const bool plain = showOkButton && !wide;
    if (cancelButton) setShown(&cancelButton->sceneObject(), showCancelButton);
    if (okButton) setShown(&okButton->sceneObject(), plain);
    if (okLargeButton) setShown(&okLargeButton->sceneObject(), wide);
    if (okLargeButtonText) {
        setShown(&okLargeButtonText->sceneObject(), wide);
        okLargeButtonText->setText(okButtonText);
    }

    // Changes only the x of the inset and keeps its y, width and height. Here x is the button's
    // left edge counted from its anchor, so minus half a width centres it there.
    auto setX = [](engine::GuiTexture* button, float x) {
        if (!button) return;
        glm::vec4 inset = button->pixelInset();
        inset.x = x;
        button->setPixelInset(inset);
    };
    const float cancelWidth = cancelButton ? cancelButton->pixelInset().z : 0.0f;
    const float okWidth = okButton ? okButton->pixelInset().z : 0.0f;
    // The wide button's own laid-out width where it has one, so the pair and the lone button
    // come out centred on every screen shape.
    if (okLargeButton && okLargeButton->pixelInset().z > 0.0f) okLargeButtonWidth = okLargeButton->pixelInset().z;
    if (wide && showCancelButton) {
        // The pair is centred as one block. With a Cancel of 60, a gap of 16 and a wide OK of 120
        // the total is 196: Cancel runs from -98 to -38 and OK from -22 to 98. The label goes to
        // 98 - 60 = 38, the middle of the OK button.
        const float total = cancelWidth + cancelOkSpacingX + okLargeButtonWidth;
        setX(cancelButton, -total / 2.0f);
        setX(okLargeButton, total / 2.0f - okLargeButtonWidth);
        if (okLargeButtonText) okLargeButtonText->setPixelOffset({total / 2.0f - okLargeButtonWidth / 2.0f, okLargeButtonText->pixelOffset().y});
    } else if (wide) {
        // Centred by its own width on every screen shape.
        setX(okLargeButton, -okLargeButtonWidth / 2.0f);
        if (okLargeButtonText) okLargeButtonText->setPixelOffset({0.0f, okLargeButtonText->pixelOffset().y});
    } else if (plain && showCancelButton) {
        // Here the gap is centred on the anchor, not the pair. With a gap of 16 and a Cancel of
        // 60, Cancel runs from -68 to -8 and OK starts at 8.
        setX(cancelButton, -cancelOkSpacingX / 2.0f - cancelWidth);
        setX(okButton, cancelOkSpacingX / 2.0f);
    } else if (plain) {
        setX(okButton, -okWidth / 2.0f);
    } else if (showCancelButton) {
        setX(cancelButton, -cancelWidth / 2.0f);
    }

    if (headerText) headerText->setText(header);
    if (mainText) {
        mainText->setText(text);
        // Wrapping works on the text the element holds, so it has to follow setText().
        gui::Globals::wrapGuiText(*mainText, mainTextWrapWidth);
    }
    listener = newListener;
    okCallbackName = okCallback;
    cancelCallbackName = cancelCallback;
    // A touch that began before the popup appeared never counts as a tap on it.
    touchStartPos = glm::vec2(-1.0e9f);
}

// Sends no message and leaves the stored listener alone; a caller that closes the popup itself
// gets no answer from it. The next show() overwrites listener and names.
void PopupBehaviour::hide() {
    if (!visible) return;
    gui::Globals::setChildrenActive(transform(), false);
    visible = false;
}

// Both the start and the end of the touch must lie on the button, so sliding onto it or off it
// does not count. The check for being active rules out the OK variant that is not in use.
bool PopupBehaviour::onButton(const engine::GuiTexture* button, const glm::vec2& end) const {
    if (!button || !button->sceneObject().activeInHierarchy()) return false;
    return gui::Globals::EnlargedHitTest(*button, touchStartPos, 1.0f, 1.0f) &&
           gui::Globals::EnlargedHitTest(*button, end, 1.0f, 1.0f);
}

void PopupBehaviour::update() {
    if (!visible) return;
    const engine::Touch* touch = MenuInput::firstTouch();
    if (!touch) return;
    if (touch->phase == engine::TouchPhase::Began) {
        touchStartPos = touch->position;
        return;
    }
    if (touch->phase != engine::TouchPhase::Ended) return;
    const glm::vec2 end = touch->position;
    std::string callback;
    // Both OK variants answer with the same message; the listener cannot tell which one was shown.
    if (onButton(okButton, end) || onButton(okLargeButton, end)) {
        callback = okCallbackName;
    } else if (onButton(cancelButton, end)) {
        callback = cancelCallbackName;
    } else {
        return;
    }
    touchStartPos = glm::vec2(-1.0e9f);
    // The popup is closed and its listener forgotten before the message is sent. The receiver may
    // call show() again from its handler, and clearing these afterwards would wipe out the new
    // popup. The callback name is a local copy for the same reason.
    hide();
    engine::SceneObject* target = listener;
    listener = nullptr;
    // With no listener, a destroyed one or an empty message name, the tap just closes the popup.
    if (target && !target->isDestroyed() && !callback.empty()) target->sendMessage(callback);
}

}  // namespace menu
