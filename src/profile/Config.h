#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Engine;
class Prefs;
class Log;
}

namespace orchard {

// The one player profile: coins, progress and best results per mode, sound switches, rating
// state, plus the per-process switches worked out from the device and the app-store channel.
// Writable properties persist to the preference store at once under their own names.
class Config {
public:
    static constexpr int kLevelsPerMode = 100;
    using Records = std::array<std::int32_t, kLevelsPerMode>;

    // The profile of this engine, bound to its store and language when first asked for and
    // gone with it.
    static Config& Of(engine::Engine& engine);

    void SetStore(engine::Prefs* store) { store_ = store; }
    engine::Prefs* Store() const { return store_; }
    // Where the load says which stored values it repaired or replaced; none when null.
    void SetLog(engine::Log* log) { log_ = log; }
    // The device language as the platform reports it ("zh", "zh_TW", "en_GB", ...).
    void SetSystemLanguage(std::string language) { systemLanguage_ = std::move(language); }
    const std::string& SystemLanguage() const { return systemLanguage_; }

    bool loaded = false;
    bool ShowGift = false;
    std::string ChannelString = "Undefined";
    std::string Logs;
    Records RecordMode1{};
    Records RecordMode2{};
    Records RecordMode3{};
    bool isPad = false;
    bool isFullScreen = false;
    bool isLongScreen = false;

    int AdStatus() const { return adStatus; }
    void SetAdStatus(int value) { adStatus = value; }
    bool EnterFirstLevel() const { return enterFirstLevel; }
    void SetEnterFirstLevel(bool value);
    bool Rated() const { return rated; }
    void SetRated(bool value);
    int RateDate() const { return rateData; }
    void SetRateDate(int value);
    int LastCoinDate() const { return lastCoinDate; }
    void SetLastCoinDate(int value);
    bool AudioOn() const { return audioOn; }
    void SetAudioOn(bool value);
    bool MusicOn() const { return musicOn; }
    void SetMusicOn(bool value);
    int MyStar() const { return myStar; }
    void SetMyStar(int value);
    int MyCoin() const { return myCoin; }
    // Sets the stored balance as it is; play, tools, the store, gifts, the check-in and the
    // rating go through the wallet below instead.
    void SetMyCoin(int value);
    // The wallet: every credit and spend of coins. The balance stays between 0 and the largest
    // int whatever is added (a negative credit takes no coins below 0). Credit gives the new
    // balance; Spend takes `price` only when the balance holds it and tells whether it did.
    int Credit(int coins);
    bool Spend(int price);
    // A coin purchase asked of the native side and not yet reported: its coins, stored under
    // kPendingPurchaseKey when the payment is asked, so that the report credits them once,
    // whatever page is open when it comes, in this run or a later one.
    static constexpr const char* kPendingPurchaseKey = "PendingPurchase";
    int PendingPurchase() const;
    // Records the purchase of `coins` as asked (0: none is).
    void RecordPurchase(int coins);
    // Credits the pending purchase and ends its record in one transaction, so that a report
    // pays once; gives the coins credited (0 when none was pending).
    int CompletePurchase();
    int MyHint() const { return myHint; }
    void SetMyHint(int value);
    int MyBomb() const { return myBomb; }
    void SetMyBomb(int value);
    int MyRefresh() const { return myRefresh; }
    void SetMyRefresh(int value);
    int MyAddTime() const { return myAddTime; }
    void SetMyAddTime(int value);
    int CurrentMode() const { return curretMode; }
    void SetCurrentMode(int value);
    int CurrentLevel() const { return currentLevel; }
    void SetCurrentLevel(int value);
    int MaxLevelMode1() const { return maxLevelMode1; }
    void SetMaxLevelMode1(int value);
    int MaxLevelMode2() const { return maxLevelMode2; }
    void SetMaxLevelMode2(int value);
    int MaxLevelMode3() const { return maxLevelMode3; }
    void SetMaxLevelMode3(int value);

    // Derived on every read.
    bool IsChinese() const;
    bool IsSupportIAP() const;
    bool SupportVideoAds() const;
    bool canShare() const { return false; }
    int StarMode() const;
    int ScoreMode() const;

    bool IsLoaded() const { return loaded; }
    void LoadAll();
    void SaveRecord(int mode);
    void Save() {}

    // Sets (never clears) the screen-class flags from the screen's size in pixels.
    void SetScreenClass(float width, float height);

    // The records of a mode (1 to 3), or null for any other mode.
    Records* RecordsOf(int mode);
    const Records* RecordsOf(int mode) const;
    // stars x 1000000 + hundredths left x 100 + combo. Each part is held inside its own field
    // (stars 0 to 3, hundredths 0 to 9999, combo 0 to 99), so a long level never runs into the
    // stars field.
    static std::int32_t RecordValue(int stars, int hundredthsLeft, int combo);

private:
    void Persist(std::string_view key, int value);
    // The body of LoadAll; false when some value could not be read as it stood (and was repaired).
    bool LoadStoredValues();
    bool LoadRecords(int mode);
    void Repaired(std::string_view key, std::string_view why);
    void ConvertLegacyStocks();
    const Records& CurrentRecords() const;

    engine::Prefs* store_ = nullptr;
    engine::Log* log_ = nullptr;
    std::string systemLanguage_ = "en";

    int adStatus = 1;
    bool enterFirstLevel = false;
    bool rated = false;
    int rateData = 0;
    int lastCoinDate = 0;
    bool audioOn = true;
    bool musicOn = true;
    int myStar = 0;
    int myCoin = 0;
    int myHint = 0;
    int myBomb = 0;
    int myRefresh = 0;
    int myAddTime = 0;
    int curretMode = 1;
    int currentLevel = 1;
    int maxLevelMode1 = 1;
    int maxLevelMode2 = 0;
    int maxLevelMode3 = 0;
};

}  // namespace orchard
