#include "profile/Config.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace orchard {
namespace {

int AsInt(bool value) { return value ? 1 : 0; }

// A stored value of the profile: how to read it for writing, and how to assign it when loaded
// (null for derived values, which are written on first start but never read back).
struct StoredValue {
    std::string_view key;
    int (*read)(const Config&);
    void (*assign)(Config&, int);
};

// In the order LoadAll goes through them; a bool is true exactly when its entry is 1.
const StoredValue kStoredValues[] = {
    {"AdStatus", [](const Config& c) { return c.AdStatus(); }, [](Config& c, int v) { c.SetAdStatus(v); }},
    {"EnterFirstLevel", [](const Config& c) { return AsInt(c.EnterFirstLevel()); },
     [](Config& c, int v) { c.SetEnterFirstLevel(v == 1); }},
    {"Rated", [](const Config& c) { return AsInt(c.Rated()); }, [](Config& c, int v) { c.SetRated(v == 1); }},
    {"RateDate", [](const Config& c) { return c.RateDate(); }, [](Config& c, int v) { c.SetRateDate(v); }},
    {"LastCoinDate", [](const Config& c) { return c.LastCoinDate(); }, [](Config& c, int v) { c.SetLastCoinDate(v); }},
    {"AudioOn", [](const Config& c) { return AsInt(c.AudioOn()); }, [](Config& c, int v) { c.SetAudioOn(v == 1); }},
    {"MusicOn", [](const Config& c) { return AsInt(c.MusicOn()); }, [](Config& c, int v) { c.SetMusicOn(v == 1); }},
    {"MyStar", [](const Config& c) { return c.MyStar(); }, [](Config& c, int v) { c.SetMyStar(v); }},
    {"MyCoin", [](const Config& c) { return c.MyCoin(); }, [](Config& c, int v) { c.SetMyCoin(v); }},
    {"MyHint", [](const Config& c) { return c.MyHint(); }, [](Config& c, int v) { c.SetMyHint(v); }},
    {"MyBomb", [](const Config& c) { return c.MyBomb(); }, [](Config& c, int v) { c.SetMyBomb(v); }},
    {"MyRefresh", [](const Config& c) { return c.MyRefresh(); }, [](Config& c, int v) { c.SetMyRefresh(v); }},
    {"MyAddTime", [](const Config& c) { return c.MyAddTime(); }, [](Config& c, int v) { c.SetMyAddTime(v); }},
    {"CurrentMode", [](const Config& c) { return c.CurrentMode(); }, [](Config& c, int v) { c.SetCurrentMode(v); }},
    {"CurrentLevel", [](const Config& c) { return c.CurrentLevel(); }, [](Config& c, int v) { c.SetCurrentLevel(v); }},
    {"MaxLevelMode1", [](const Config& c) { return c.MaxLevelMode1(); },
     [](Config& c, int v) { c.SetMaxLevelMode1(v); }},
    {"MaxLevelMode2", [](const Config& c) { return c.MaxLevelMode2(); },
     [](Config& c, int v) { c.SetMaxLevelMode2(v); }},
    {"MaxLevelMode3", [](const Config& c) { return c.MaxLevelMode3(); },
     [](Config& c, int v) { c.SetMaxLevelMode3(v); }},
    {"IsSupportIAP", [](const Config& c) { return AsInt(c.IsSupportIAP()); }, nullptr},
    {"ScoreMode", [](const Config& c) { return c.ScoreMode(); }, nullptr},
    {"StarMode", [](const Config& c) { return c.StarMode(); }, nullptr},
    {"IsChinese", [](const Config& c) { return AsInt(c.IsChinese()); }, nullptr},
    {"SupportVideoAds", [](const Config& c) { return AsInt(c.SupportVideoAds()); }, nullptr},
    {"canShare", [](const Config& c) { return AsInt(c.canShare()); }, nullptr},
};

bool IsNumberSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A signed decimal int32 with optional white space around it; anything else, an empty text or
// a value out of range is refused.
std::optional<std::int32_t> ParseInt32(std::string_view text) {
    while (!text.empty() && IsNumberSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsNumberSpace(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > kLimit) return std::nullopt;
    }
    if (!negative && magnitude == kLimit) return std::nullopt;
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

// The balance stays between 0 and the largest int instead of wrapping.
int Saturated(std::int64_t coins) {
    return static_cast<int>(std::clamp<std::int64_t>(coins, 0, std::numeric_limits<int>::max()));
}

// Old saves may hold any stock; a negative stock takes no coins below 0.
int StockValue(int stock, int price) {
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{stock} * price, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

bool StartsWithChineseCode(std::string_view language) {
    if (language.size() < 2) return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(language[0]) != 'z' || lower(language[1]) != 'h') return false;
    // "zh", "zh_TW", "zh-Hant", "zh.UTF-8"; not another code that merely starts with the letters.
    if (language.size() == 2) return true;
    const char next = lower(language[2]);
    return next < 'a' || next > 'z';
}

}  // namespace

Config& Config::Of(engine::Engine& engine) {
    return engine.Shared<Config>([&engine] {
        auto config = std::make_unique<Config>();
        config->SetStore(&engine.prefs());
        config->SetLog(&engine.log());
        config->SetSystemLanguage(engine.platform().language);
        return config;
    });
}

void Config::Persist(std::string_view key, int value) {
    if (store_) store_->SetInt(key, value);
}

void Config::SetEnterFirstLevel(bool value) {
    enterFirstLevel = value;
    Persist("EnterFirstLevel", AsInt(value));
}

void Config::SetRated(bool value) {
    rated = value;
    Persist("Rated", AsInt(value));
}

void Config::SetRateDate(int value) {
    rateData = value;
    Persist("RateDate", value);
}

void Config::SetLastCoinDate(int value) {
    lastCoinDate = value;
    Persist("LastCoinDate", value);
}

void Config::SetAudioOn(bool value) {
    audioOn = value;
    Persist("AudioOn", AsInt(value));
}

void Config::SetMusicOn(bool value) {
    musicOn = value;
    Persist("MusicOn", AsInt(value));
}

void Config::SetMyStar(int value) {
    myStar = value;
    Persist("MyStar", value);
}

void Config::SetMyCoin(int value) {
    myCoin = value;
    Persist("MyCoin", value);
}

int Config::Credit(int coins) {
    SetMyCoin(Saturated(std::int64_t{myCoin} + coins));
    return myCoin;
}

bool Config::Spend(int price) {
    if (price < 0 || myCoin < price) return false;
    SetMyCoin(myCoin - price);
    return true;
}

int Config::PendingPurchase() const { return store_ ? store_->GetInt(kPendingPurchaseKey, 0) : 0; }

void Config::RecordPurchase(int coins) {
    if (!store_) return;
    if (coins != 0) store_->SetInt(kPendingPurchaseKey, coins);
    else store_->DeleteKey(kPendingPurchaseKey);
}

int Config::CompletePurchase() {
    if (!store_) return 0;
    const int coins = PendingPurchase();
    if (coins <= 0) {
        if (store_->HasKey(kPendingPurchaseKey)) store_->DeleteKey(kPendingPurchaseKey);
        if (log_) log_->Info("profile: a payment report with no purchase pending credits nothing");
        return 0;
    }
    // Added to the stored balance, not to one a scene never loaded.
    if (!IsLoaded()) LoadAll();
    {
        engine::PrefsBatch batch(*store_);
        Credit(coins);
        store_->DeleteKey(kPendingPurchaseKey);
    }
    if (log_) log_->Info("profile: a purchase of " + std::to_string(coins) + " coins credited");
    return coins;
}

void Config::SetMyHint(int value) {
    myHint = value;
    Persist("MyHint", value);
}

void Config::SetMyBomb(int value) {
    myBomb = value;
    Persist("MyBomb", value);
}

void Config::SetMyRefresh(int value) {
    myRefresh = value;
    Persist("MyRefresh", value);
}

void Config::SetMyAddTime(int value) {
    myAddTime = value;
    Persist("MyAddTime", value);
}

void Config::SetCurrentMode(int value) {
    curretMode = value;
    Persist("CurrentMode", value);
}

void Config::SetCurrentLevel(int value) {
    currentLevel = value;
    Persist("CurrentLevel", value);
}

void Config::SetMaxLevelMode1(int value) {
    maxLevelMode1 = value;
    Persist("MaxLevelMode1", value);
}

void Config::SetMaxLevelMode2(int value) {
    maxLevelMode2 = value;
    Persist("MaxLevelMode2", value);
}

void Config::SetMaxLevelMode3(int value) {
    maxLevelMode3 = value;
    Persist("MaxLevelMode3", value);
}

bool Config::IsChinese() const {
    const std::string& language = systemLanguage_;
    return StartsWithChineseCode(language) || language == "Chinese" || language == "ChineseSimplified" ||
           language == "ChineseTraditional";
}

bool Config::IsSupportIAP() const {
    if (!IsChinese()) return false;
    for (std::string_view channel : {"oppo", "xiaomi", "lenovo", "jinli", "360", "vivo"})
        if (ChannelString == channel) return true;
    return false;
}

bool Config::SupportVideoAds() const {
    return ChannelString == "baidu" || ChannelString == "qq" || ChannelString.starts_with("gc_");
}

const Config::Records& Config::CurrentRecords() const {
    if (curretMode == 2) return RecordMode2;
    if (curretMode == 3) return RecordMode3;
    return RecordMode1;
}

int Config::StarMode() const {
    int stars = 0;
    for (std::int32_t record : CurrentRecords()) stars += record / 1000000;
    return stars;
}

int Config::ScoreMode() const {
    int score = 0;
    for (std::int32_t record : CurrentRecords()) {
        const int hundredths = (record % 1000000) / 100;
        // Whole seconds left, floored in single precision (a negative record floors downward).
        const int seconds = static_cast<int>(std::floor(static_cast<float>(hundredths) / 100.0f));
        score += (record / 1000000) * 100 + (record % 100) * 10 + seconds * seconds;
    }
    return score;
}

void Config::LoadAll() {
    if (!store_) return;
    // The load swallows its own failures (a store that throws): it leaves `loaded` false, so
    // that the next scene start tries again. What it writes persists together: coins without
    // the zeroed stock they came from would be paid again after a kill.
    engine::PrefsBatch batch(*store_);
    try {
        LoadStoredValues();
        loaded = true;
        // A balance below 0 is no balance a player can have (older builds could wrap it).
        if (MyCoin() < 0) {
            Repaired("MyCoin", "was below 0; set to 0");
            SetMyCoin(0);
        }
        ConvertLegacyStocks();
    } catch (const std::exception&) {
    }
}

void Config::Repaired(std::string_view key, std::string_view why) {
    if (log_) log_->Warning("profile: " + std::string(key) + " " + std::string(why));
}

bool Config::LoadStoredValues() {
    // Each value on its own: one that cannot be read never keeps the others from loading.
    for (const StoredValue& value : kStoredValues) {
        if (!store_->HasKey(value.key)) {
            store_->SetInt(value.key, value.read(*this));
            continue;
        }
        if (!value.assign) continue;
        // Two different fallbacks tell an int entry from one of another type.
        const int a = store_->GetInt(value.key, 0), b = store_->GetInt(value.key, 1);
        if (a == b) {
            value.assign(*this, a);
            continue;
        }
        // A number kept as text (another hand wrote it) is still that number.
        if (const auto parsed = ParseInt32(store_->GetString(value.key, "x"))) {
            value.assign(*this, *parsed);
            Repaired(value.key, "was stored as text; read as its number");
        } else {
            value.assign(*this, value.read(*this));
            Repaired(value.key, "could not be read; replaced by its default");
        }
    }
    bool all = true;
    for (int mode = 1; mode <= 3; ++mode)
        if (!LoadRecords(mode)) all = false;
    return all;
}

bool Config::LoadRecords(int mode) {
    Records& records = *RecordsOf(mode);
    const std::string key = "RecordMode" + std::to_string(mode);
    if (!store_->HasKey(key)) {
        records.fill(0);
        SaveRecord(mode);
        return true;
    }
    // Every piece that reads is assigned; one that does not keeps the value it replaces, and
    // the stored text stays as it is until the next record of the mode is saved.
    const std::string text = store_->GetString(key, "\x01");
    std::string_view rest = text;
    bool whole = true;
    for (std::size_t index = 0;; ++index) {
        const std::size_t end = rest.find(';');
        if (index >= records.size()) {
            whole = false;
            break;
        }
        if (const auto value = ParseInt32(rest.substr(0, end)))
            records[index] = *value;
        else
            whole = false;
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    if (!whole) Repaired(key, "has pieces that could not be read; those levels keep their values");
    return whole;
}

void Config::ConvertLegacyStocks() {
    if (MyHint() != 0) {
        Credit(StockValue(MyHint(), 100));
        SetMyHint(0);
    }
    if (MyBomb() != 0) {
        Credit(StockValue(MyBomb(), 300));
        SetMyBomb(0);
    }
    if (MyRefresh() != 0) {
        Credit(StockValue(MyRefresh(), 300));
        SetMyRefresh(0);
    }
    if (MyAddTime() != 0) {
        Credit(StockValue(MyAddTime(), 900));
        SetMyAddTime(0);
    }
}

void Config::SaveRecord(int mode) {
    const Records* records = RecordsOf(mode);
    if (!records || !store_) return;
    std::string text = std::to_string((*records)[0]);
    for (std::size_t i = 1; i < records->size(); ++i) {
        text += ';';
        text += std::to_string((*records)[i]);
    }
    store_->SetString("RecordMode" + std::to_string(mode), text);
}

void Config::SetScreenClass(float width, float height) {
    // A window not yet laid out reports no size; it says nothing about the screen's shape.
    if (!(width > 0.0f) || !(height > 0.0f) || !std::isfinite(width) || !std::isfinite(height)) return;
    const float r = height / width;
    if (r < 1.5f)
        isPad = true;
    else if (r >= 2.1f)
        isLongScreen = true;
    else if (r >= 1.95f)
        isFullScreen = true;
}

Config::Records* Config::RecordsOf(int mode) {
    switch (mode) {
        case 1: return &RecordMode1;
        case 2: return &RecordMode2;
        case 3: return &RecordMode3;
        default: return nullptr;
    }
}

const Config::Records* Config::RecordsOf(int mode) const {
    switch (mode) {
        case 1: return &RecordMode1;
        case 2: return &RecordMode2;
        case 3: return &RecordMode3;
        default: return nullptr;
    }
}

std::int32_t Config::RecordValue(int stars, int hundredthsLeft, int combo) {
    return std::clamp(stars, 0, 3) * 1000000 + std::clamp(hundredthsLeft, 0, 9999) * 100 + std::clamp(combo, 0, 99);
}

}  // namespace orchard
