#pragma once

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace orchard {

// What the coin store tells the scene it was opened over, once it has closed.
struct StoreClosed {
    int coins = 0;  // the balance to show
};

// The scene under the coin store or the check-in (the menu's "bg", play's "ToolBar") takes the
// page's return through this component interface: called with what it needs, not sent as a text
// to be parsed back.
class OverlayReturn {
public:
    virtual void BackFromStore(const StoreClosed& closed) = 0;
    virtual void BackFromCheckIn() {}

protected:
    ~OverlayReturn() = default;
};

// The return taker on the object of that name, or null when there is none.
inline OverlayReturn* OverlayReturnOn(engine::Engine& engine, const char* objectName) {
    engine::GameObject* object = engine.Find(objectName);
    return object ? object->GetComponent<OverlayReturn>() : nullptr;
}

}  // namespace orchard
