#pragma once

#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "kit/KeyFocus.h"
#include "kit/OverlayReturn.h"
#include "kit/Presses.h"

namespace engine {
struct Sprite;
}

namespace orchard {

// The hub of the game, on the object "bg" of the scene "MainMenu": the game tiles, the mode
// page, help, the store and the check-in, the sound switches and the extras. Its first start in
// a run works out the app-store channel and loads the profile.
class MainMenu : public engine::Behaviour, public OverlayReturn {
public:
    static constexpr const char* kSceneName = "MainMenu";
    static constexpr const char* kObjectName = "bg";

    enum class Page { Main = 0, Mode = 1, Store = 2, Help = 3, Register = 4 };

    // Set by the scene.
    engine::Ref<engine::GameObject> Logo2, GameList, ToolBar, btnHome, btnShare, btnHexa, btnGift, Benifit, BtnGameMore,
        HuaWeiLoginTips, redDot, goAudio, goMusic, BonusPanel, btnPrivacy, btnOpinion, opinionPanel;
    std::shared_ptr<const engine::Sprite> AudioOn, AudioOff, MusicOn, MusicOff;
    // The largest scales at which the groups fit the screen's width (the scene works them out
    // from its own layout); the screen-class scales of the start never go above them.
    struct WidthFit {
        float logo = 100, gameList = 1, tools = 1, benifit = 1, bonus = 1;
    } widthFit;
    // The gift offer, from the installation's settings (empty code: none); nothing in the game
    // changes it.
    std::string GiftCode;
    int GiftStartDate = 0;
    int GiftEndData = 0;
    int GiftCoins = 0;

    // Whether today's check-in reward is still to be taken (the red dot); the scene hands in the
    // check-in page's own rule. Without one the menu reads the stored day itself.
    bool (*CheckInDue)(engine::Engine&) = nullptr;

    Page currentPage = Page::Main;
    bool enableTouch = true;
    int logoClicked = 0;

    // Whether the first start of the run has worked out the channel; false again after a
    // failed channel query, so that the next start asks once more.
    static bool Started(engine::Engine& engine);

    MainMenu();
    void Start() override;
    void Update() override;

    // Acts on a tap of the object of that name, as the dispatch of a touch does.
    void Dispatch(const std::string& name);

    engine::Routine GoMode();
    engine::Routine BackFromMode();
    engine::Routine GoHelp();
    engine::Routine BackFromHelp();
    engine::Routine GoStore();
    void BackFromStore();
    // The store's and the check-in's return: the menu is on its main page again.
    void BackFromStore(const StoreClosed& closed) override;
    void BackFromCheckIn() override;
    engine::Routine GoRegister();
    void LeaveFromMenu();
    void BacktoMenu();
    engine::Routine GoLevelSelect();
    engine::Routine Go1010();
    engine::Routine Go2048();
    engine::Routine GoPopStar();
    engine::Routine ToggleAudio();
    engine::Routine ToggleMusic();
    void ShowClassicLocked();
    void ShowChallengeLocked();

    // The extras.
    engine::Routine GetBonus();
    engine::Routine ShowBonus();
    engine::Routine CloseBonus();
    void SetTileEnd();
    engine::Routine DoShare();
    engine::Routine GoHexa();
    engine::Routine GoEnVersion();
    engine::Routine GetWhereAreYou();
    void ButtonPrivacyClicked();
    void ButtonOpinionClicked();
    void ButtonCloseOpinion();
    void ButtonGoGameMoreClicked();

    const KeyFocus& focus() const { return focus_; }
    // The red dot's rule when the scene gives none: a day later than the last one collected.
    static bool StoredCheckInDue(engine::Engine& engine);

private:
    void FirstStart();
    void LayOut();
    void ShowSwitches();
    void BackKey();
    void Keys();
    void FocusRows();
    // The store's and the check-in's page, once closed, hands the presses back.
    void DropClosedOverlays();
    bool LoginGate();
    enum class Modal { None, Opinion, LoginTips };
    Modal ModalNow() const;
    PressTable MakePresses();
    // A game tile: behind the login gate, its "click" trigger, the click sound and its routine.
    void Tile(const std::string& name, engine::Routine (MainMenu::*go)());
    void Button(const char* object, engine::Routine (MainMenu::*go)(), bool freeze, bool click);
    void LogoTapped();
    void ChooseMode(const std::string& banner);
    void ApplyStoreButton();
    void PlayClick();
    void Play(engine::GameObject* object, const char* state);
    void ToolFreeze();
    void ToolBarPlay(const char* state);
    engine::GameObject* Find(const char* name) const;
    engine::Routine LoadScene(std::string scene, double wait);
    void ShowRedDot();
    std::string GiftKey() const;
    // Tells the player, once each, what the store found at its open: another running copy
    // holding the data folder, or progress it had to move aside.
    void TellAboutTheStore();
    std::string TakeStoreNote(std::string_view key);

    PressTable presses_;
    KeyFocus focus_;
    Page focusPage_ = Page::Main;
    // The offer's key that `GetBonus` has just accepted and whose confirmation is awaited; empty
    // when none is, so a confirmation that nobody asked for credits nothing.
    std::string acceptedGift_;
};

}  // namespace orchard
