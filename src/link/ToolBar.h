#pragma once

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Renderers.h"
#include "kit/OverlayReturn.h"

namespace orchard {

class Playground;

// The bar above the board: pause button, level and coin counters, and the time bar with its
// two star markers. Its animator shows the bomb's states ("Idle", "PendingBomb", "SelectBomb").
// The store over play tells it when it has closed, with the balance.
class ToolBar : public engine::Behaviour, public OverlayReturn {
public:
    // The play controller of this scene, which the store's return lets go on.
    engine::Ref<Playground> play;
    engine::Ref<engine::GameObject> btnPause;
    engine::Ref<engine::Label> MyCoinLabel;
    engine::Ref<engine::Label> LevelLabel;
    engine::Ref<engine::GameObject> Star2;
    engine::Ref<engine::GameObject> Star3;

    int Level() const { return level_; }
    void SetLevel(int level);
    int MyCoin() const { return coins_; }
    void SetMyCoin(int coins);
    // The store has closed: the balance it reports, and play's clock runs again.
    void BackFromStore(const StoreClosed& closed) override;

    // Fits the bar to a screen `f` times as wide as 3:4 for its height: the bar stretches
    // across and shrinks less in height, and its round pieces (holders marked upright by the
    // scene, so that their own animations stay free) keep their shape.
    void FitScreen(float f);
    void AddUpright(engine::GameObject& piece) { upright_.emplace_back(&piece); }

private:
    int level_ = 0;
    int coins_ = 0;
    std::vector<engine::Ref<engine::GameObject>> upright_;
};

}  // namespace orchard
