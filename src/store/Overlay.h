#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/Behaviour.h"
#include "engine/Renderers.h"
#include "kit/Presses.h"

namespace orchard::store {

// A pressed button: the click sound and its "btnClicked" state.
void ClickButton(engine::GameObject& button);

// The object of that name on the page's own scene, or null.
engine::GameObject* PageObject(const engine::Behaviour& page, std::string_view name);

// The page's home button: clicked, it calls `leave`.
Press HomePress(const engine::Behaviour& page, const char* homeButton, std::function<void()> leave);

// This frame's press on an overlay page that is not leaving: the back key calls `leave`; a tap
// runs the page's entry for the tapped name.
void HandlePresses(const engine::Behaviour& page, bool leaving, const std::function<void()>& leave, const PressTable& presses);

// An overlay page's coming and going, on its panel's root: the panel grows in when the page
// opens; when it leaves, the panel drops away and the shade behind it fades.
class PageMotion : public engine::Behaviour {
public:
    engine::Ref<engine::SpriteRenderer> shade;

    void Start() override;
    void Update() override;
    void Leave(double seconds);

private:
    float shadeAlpha_ = 0;
    double leaveBegan_ = -1, leaveSeconds_ = 0;
};

// Ends an overlay page: its root objects go at once, and with them the page's scene, so that
// the scene below takes the presses again. Objects another scene made while the page was open
// joined the page's scene (new objects join the last one loaded); they are left alive, and the
// emptied page then only stops taking the presses. Destroys `page`: nothing of it may be used
// after this call.
void CloseOverlay(engine::Behaviour& page, std::initializer_list<const char*> roots);

}  // namespace orchard::store
