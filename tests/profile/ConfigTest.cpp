/*
 * Checks the player profile in Config: how its fields load from a key-value store and persist to
 * it, how bad values are repaired, and how stars, score, purchase and screen flags are derived. A
 * storage test typically seeds a memory store, binds it with SetStore, calls LoadAll and then
 * compares both the fields and the store, because loading also writes back. Config is handed a
 * plain pointer, so the store has to be bound before anything can persist and has to outlive its
 * use. Two store subclasses observe writes: one counts them, the other notes integers written
 * outside a batch. The last test repeats the round trip on disk with SQLite.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/SqlitePrefs.h"
#include "profile/Config.h"

namespace fs = std::filesystem;
using orchard::Config;

namespace {

// Counts writes, so that "writes nothing" can be checked.
class CountingPrefs : public engine::MemoryPrefs {
public:
    // Counts the call and still stores the value, so tests can read the entry back as with the
    // plain memory store.
    void SetInt(std::string_view key, int value) override {
        ++writes;
        MemoryPrefs::SetInt(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override {
        ++writes;
        MemoryPrefs::SetString(key, value);
    }
    // Includes writes made by the test itself through this store, so a check for zero works only
    // while nothing has been seeded in the same test.
    int writes = 0;
};

// Builds the record text form, with a separator between pieces and none at the end: {"5", "x"}
// gives "5;x". A trailing separator would read back as one more, empty piece.
std::string Joined(const std::vector<std::string>& pieces) {
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) out += (i ? ";" : "") + pieces[i];
    return out;
}

std::string Zeros(int count) { return Joined(std::vector<std::string>(static_cast<std::size_t>(count), "0")); }

// GoogleTest builds a new fixture for each test, so no entry, field or write count carries over
// from one test to the next.
class ConfigTest : public ::testing::Test {
protected:
    // Binding happens before the test body, so a setter called there writes straight through to
    // the counting store.
    void SetUp() override { config.SetStore(&store); }

    // Declared before config, so it is destroyed after it and the pointer config holds stays valid
    // for config's whole life.
    CountingPrefs store;
    Config config;
};

// With an empty store, LoadAll has to create the entries itself. The language and channel are set
// first because IsChinese and IsSupportIAP are computed from them and stored too; this pair makes
// both 1.
TEST_F(ConfigTest, FirstLaunchWritesEveryKeyWithItsDefault) {
    config.SetSystemLanguage("zh_CN");
    config.ChannelString = "oppo";
    config.LoadAll();

    EXPECT_TRUE(config.IsLoaded());
    const std::vector<std::pair<std::string, int>> expected = {
        {"AdStatus", 1},     {"EnterFirstLevel", 0}, {"Rated", 0},         {"RateDate", 0},
        {"LastCoinDate", 0}, {"AudioOn", 1},         {"MusicOn", 1},       {"MyStar", 0},
        {"MyCoin", 0},       {"MyHint", 0},          {"MyBomb", 0},        {"MyRefresh", 0},
        {"MyAddTime", 0},    {"CurrentMode", 1},     {"CurrentLevel", 1},  {"MaxLevelMode1", 1},
        {"MaxLevelMode2", 0}, {"MaxLevelMode3", 0},  {"IsSupportIAP", 1},  {"ScoreMode", 0},
        {"StarMode", 0},     {"IsChinese", 1},       {"SupportVideoAds", 0}, {"canShare", 0},
    };
    for (const auto& [key, value] : expected) {
        EXPECT_TRUE(store.HasKey(key)) << key;
        // The fallback of -100 matches no expected value, so an entry that can't be read as an
        // integer fails here instead of passing for a stored 0.
        EXPECT_EQ(store.GetInt(key, -100), value) << key;
    }
    const std::string zeros = Zeros(Config::kLevelsPerMode);
    // 100 values have 99 separators between them. This checks the helper's own result before the
    // three record texts are compared with it.
    EXPECT_EQ(std::count(zeros.begin(), zeros.end(), ';'), 99);
    for (const char* key : {"RecordMode1", "RecordMode2", "RecordMode3"}) EXPECT_EQ(store.GetString(key), zeros) << key;
    // The channel is an input that the program supplies at each start, so it leaves no entry
    // behind.
    EXPECT_FALSE(store.HasKey("ChannelString"));
    EXPECT_EQ(config.MyCoin(), 0);
    EXPECT_EQ(config.MaxLevelMode1(), 1);
    EXPECT_EQ(config.MaxLevelMode2(), 0);
}

// Flags are true for exactly 1: the 2 under AudioOn and the -1 under EnterFirstLevel both load as
// false, while the 1 under Rated loads as true.
TEST_F(ConfigTest, StoredValuesLoadThroughTheSettersAndOnlyOneIsTrue) {
    store.SetInt("AdStatus", 0);
    store.SetInt("AudioOn", 2);
    store.SetInt("MusicOn", 0);
    store.SetInt("Rated", 1);
    store.SetInt("EnterFirstLevel", -1);
    store.SetInt("MaxLevelMode2", 37);
    store.SetInt("CurrentLevel", 12);
    store.SetString("MyCoin", "500");   // an entry of the wrong type keeps the current value
    store.SetInt("StarMode", 999);      // derived values are never read back
    store.SetInt("IsChinese", 1);
    // The store is already bound, so this setter also writes 8 under MyCoin. Field and entry both
    // hold 8 when LoadAll runs.
    config.SetMyCoin(8);
    config.LoadAll();

    EXPECT_EQ(config.AdStatus(), 0);
    EXPECT_FALSE(config.AudioOn());
    EXPECT_FALSE(config.MusicOn());
    EXPECT_TRUE(config.Rated());
    EXPECT_FALSE(config.EnterFirstLevel());
    EXPECT_EQ(config.MaxLevelMode2(), 37);
    EXPECT_EQ(config.CurrentLevel(), 12);
    EXPECT_EQ(config.MyCoin(), 8);
    EXPECT_EQ(store.GetInt("AudioOn"), 0);  // the setter wrote the loaded value back as 0/1
    EXPECT_EQ(config.StarMode(), 0);
    // No language was set, so the value computed from it is false although the store holds 1.
    EXPECT_FALSE(config.IsChinese());
    // An existing entry of a derived value is left as it was, neither read nor overwritten by the
    // load.
    EXPECT_EQ(store.GetInt("StarMode"), 999);
}

// Each row calls one setter and names the entry it must change. The values differ from the
// first-launch defaults, so a setter that wrote a default would be noticed. MyCoin with -3 shows
// that the plain setter doesn't clamp; Credit and the load do that.
TEST_F(ConfigTest, SettersPersistUnderTheirNamesExceptAdStatus) {
    struct Case {
        const char* key;
        // The lambdas in the table capture nothing, which is what lets them convert to this plain
        // function pointer.
        void (*set)(Config&);
        int stored;
    };
    const Case cases[] = {
        {"EnterFirstLevel", [](Config& c) { c.SetEnterFirstLevel(true); }, 1},
        {"Rated", [](Config& c) { c.SetRated(true); }, 1},
        {"RateDate", [](Config& c) { c.SetRateDate(5000); }, 5000},
        {"LastCoinDate", [](Config& c) { c.SetLastCoinDate(31); }, 31},
        {"AudioOn", [](Config& c) { c.SetAudioOn(false); }, 0},
        {"MusicOn", [](Config& c) { c.SetMusicOn(false); }, 0},
        {"MyStar", [](Config& c) { c.SetMyStar(4); }, 4},
        {"MyCoin", [](Config& c) { c.SetMyCoin(-3); }, -3},
        {"MyHint", [](Config& c) { c.SetMyHint(5); }, 5},
        {"MyBomb", [](Config& c) { c.SetMyBomb(6); }, 6},
        {"MyRefresh", [](Config& c) { c.SetMyRefresh(7); }, 7},
        {"MyAddTime", [](Config& c) { c.SetMyAddTime(8); }, 8},
        {"CurrentMode", [](Config& c) { c.SetCurrentMode(3); }, 3},
        {"CurrentLevel", [](Config& c) { c.SetCurrentLevel(42); }, 42},
        {"MaxLevelMode1", [](Config& c) { c.SetMaxLevelMode1(9); }, 9},
        {"MaxLevelMode2", [](Config& c) { c.SetMaxLevelMode2(10); }, 10},
        {"MaxLevelMode3", [](Config& c) { c.SetMaxLevelMode3(11); }, 11},
    };
    for (const auto& c : cases) {
        // A new store and profile for each row keep one setter's entry from hiding that another
        // setter wrote nothing.
        engine::MemoryPrefs prefs;
        Config profile;
        profile.SetStore(&prefs);
        c.set(profile);
        EXPECT_EQ(prefs.GetInt(c.key, -100), c.stored) << c.key;
    }

    config.SetAdStatus(0);
    EXPECT_EQ(config.AdStatus(), 0);
    EXPECT_FALSE(store.HasKey("AdStatus"));
    // The table above used its own stores, so the fixture's counter is still 0 here, and the
    // AdStatus setter must not have raised it.
    EXPECT_EQ(store.writes, 0);

    Config unbound;  // no store: the fields still change
    unbound.SetMyCoin(12);
    // Saving and loading without a store must return quietly and leave the fields alone, so the 12
    // coins are still there afterwards.
    unbound.SaveRecord(1);
    unbound.LoadAll();
    EXPECT_EQ(unbound.MyCoin(), 12);
}

// Loading turns leftover helper stocks into coins at fixed rates: 100 for a hint, 300 for a bomb
// or a refresh, 900 for added time. Here 50 + 2 * 100 + 1 * 900 = 1150. Fields and entries of the
// stocks both drop to 0, which is what stops a later load from paying again.
TEST_F(ConfigTest, OldStocksBecomeCoinsInOrder) {
    store.SetInt("MyHint", 2);
    store.SetInt("MyAddTime", 1);
    store.SetInt("MyCoin", 50);
    config.LoadAll();
    EXPECT_EQ(config.MyCoin(), 1150);
    EXPECT_EQ(config.MyHint(), 0);
    EXPECT_EQ(config.MyAddTime(), 0);
    EXPECT_EQ(store.GetInt("MyCoin"), 1150);
    EXPECT_EQ(store.GetInt("MyHint", -1), 0);
    EXPECT_EQ(store.GetInt("MyAddTime", -1), 0);

    engine::MemoryPrefs all;
    Config profile;
    profile.SetStore(&all);
    for (const char* key : {"MyHint", "MyBomb", "MyRefresh", "MyAddTime"}) all.SetInt(key, 1);
    profile.LoadAll();
    // One of each stock, so each rate appears once in the sum and a changed rate shows up in the
    // total of 1600.
    EXPECT_EQ(profile.MyCoin(), 100 + 300 + 300 + 900);
    EXPECT_EQ(all.GetInt("MyBomb", -1), 0);
    EXPECT_EQ(all.GetInt("MyRefresh", -1), 0);
    profile.LoadAll();  // a second load finds nothing left to convert
    EXPECT_EQ(profile.MyCoin(), 1600);
}

// The balance is repaired before the stock's worth is added and clamped after it. With -400 coins
// and one hint the balance first becomes 0, then 100. The largest row adds 1000000 * 900 =
// 900000000, which fits an int, but the sum with the balance doesn't.
TEST_F(ConfigTest, ConvertingOldStocksKeepsTheBalanceBetweenZeroAndTheLargestInt) {
    const struct {
        int coins;
        const char* stock;
        int count;
        int expected;
    } cases[] = {
        {INT_MAX - 10, "MyAddTime", 1000000, INT_MAX},
        {50, "MyBomb", -1000, 0},           // a stock below 0 takes no coins below 0
        {-400, "MyHint", 1, 100},           // a wrapped balance counts as none
        {INT_MIN, "MyRefresh", INT_MIN, 0},
        {-7, "MyAddTime", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stock);
        engine::MemoryPrefs prefs;
        Config profile;
        profile.SetStore(&prefs);
        prefs.SetInt("MyCoin", c.coins);
        prefs.SetInt(c.stock, c.count);
        profile.LoadAll();
        EXPECT_EQ(profile.MyCoin(), c.expected);
        EXPECT_EQ(prefs.GetInt("MyCoin"), c.expected);
        // The stock is cleared even when its count was negative or its worth was cut off at the
        // limit.
        EXPECT_EQ(prefs.GetInt(c.stock, -1), 0);
    }
}

// Notes the writes made outside a batch.
class BatchWatchingPrefs : public engine::MemoryPrefs {
public:
    // Notes the key and still writes it. Text entries aren't noted, as the coins and stocks this
    // watches for are integers.
    void SetInt(std::string_view key, int value) override {
        if (depth == 0) unbatched.emplace_back(key);
        MemoryPrefs::SetInt(key, value);
    }
    // A counter instead of a flag, so that ending an inner batch doesn't make the rest of an outer
    // one look unbatched.
    void BeginBatch() override { ++depth; }
    bool EndBatch() override {
        --depth;
        return true;
    }
    int depth = 0;
    std::vector<std::string> unbatched;
};

TEST_F(ConfigTest, AConvertedStockAndItsCoinsPersistTogether) {
    // Coins written without their stock's zero would be paid again after a kill.
    BatchWatchingPrefs prefs;
    Config profile;
    profile.SetStore(&prefs);
    prefs.SetInt("MyHint", 2);
    prefs.SetInt("MyBomb", 1);
    // The seeding writes above were made outside a batch and are on the list, so it has to be
    // emptied before the load under test.
    prefs.unbatched.clear();
    profile.LoadAll();
    EXPECT_EQ(profile.MyCoin(), 500);
    // MyCoin had no entry, so writing its default during the load counts as well: it too has to
    // fall inside a batch.
    for (const char* key : {"MyCoin", "MyHint", "MyBomb"})
        EXPECT_EQ(std::count(prefs.unbatched.begin(), prefs.unbatched.end(), key), 0) << key;
}

// The wallet keeps the balance between 0 and the largest int whatever is added or spent.
TEST_F(ConfigTest, TheWalletSaturatesAndSpendsOnlyWhatTheBalanceHolds) {
    struct Case {
        int balance, credit, after;
    } cases[] = {
        {INT_MAX, 1, INT_MAX}, {INT_MAX - 299, 300, INT_MAX}, {INT_MAX, INT_MAX, INT_MAX},
        {5, -10, 0},           {0, INT_MIN, 0},               {10, 5, 15},
    };
    for (const auto& c : cases) {
        config.SetMyCoin(c.balance);
        EXPECT_EQ(config.Credit(c.credit), c.after) << c.balance << " + " << c.credit;
        EXPECT_EQ(store.GetInt("MyCoin"), c.after);
    }
    config.SetMyCoin(100);
    // A refused spend must leave the balance untouched, which the check for 100 below confirms. A
    // negative price is refused as well, since subtracting it would add coins. Spending the exact
    // balance is allowed.
    EXPECT_FALSE(config.Spend(101));
    EXPECT_FALSE(config.Spend(-1));
    EXPECT_EQ(config.MyCoin(), 100);
    EXPECT_TRUE(config.Spend(100));
    EXPECT_EQ(config.MyCoin(), 0);

    // Old stocks convert through it too: a stock worth more than the largest int, and a
    // check-in's worth after it.
    engine::MemoryPrefs prefs;
    Config profile;
    profile.SetStore(&prefs);
    // 30000000 hints are worth 3000000000 coins, above the largest int of 2147483647, so the first
    // stock alone fills the balance and the second must not wrap it.
    prefs.SetInt("MyHint", 30000000);
    prefs.SetInt("MyBomb", INT_MAX);
    profile.LoadAll();
    EXPECT_EQ(profile.MyCoin(), INT_MAX);
    EXPECT_EQ(profile.Credit(300), INT_MAX);
}

TEST_F(ConfigTest, RecordStringsFillTheirArrayFromTheFront) {
    // A marker other than 0 shows which elements the load wrote: the text has two pieces, so index
    // 2 must still hold 5.
    config.RecordMode2.fill(5);
    store.SetString("RecordMode2", "1000000;2000000");
    // White space around a piece and a leading plus are accepted, so these read as 3051217 and -4.
    store.SetString("RecordMode3", " +3051217 ;\t-4\n");
    store.SetInt("CurrentMode", 2);
    config.LoadAll();

    ASSERT_TRUE(config.IsLoaded());
    EXPECT_EQ(config.RecordMode2[0], 1000000);
    EXPECT_EQ(config.RecordMode2[1], 2000000);
    EXPECT_EQ(config.RecordMode2[2], 5);  // past the last piece nothing changes
    EXPECT_EQ(config.RecordMode3[0], 3051217);
    EXPECT_EQ(config.RecordMode3[1], -4);
    EXPECT_EQ(store.GetString("RecordMode2"), "1000000;2000000");  // an existing key is not rewritten

    // The leftover 5s have to go before the sums are checked. Each counts as a combo field of 5,
    // worth 50 points, so 98 of them would add 4900 to the score.
    config.RecordMode2.fill(0);
    config.RecordMode2[0] = 1000000;
    config.RecordMode2[1] = 2000000;
    EXPECT_EQ(config.StarMode(), 3);
    EXPECT_EQ(config.ScoreMode(), 300);
}

// A record packs stars * 1000000, hundredths of a second left * 100, and a two-digit combo. Its
// score is 100 a star, 10 a combo step and the square of the whole seconds left. 3512017 splits
// into 3, 5120 and 17, giving 300 + 170 + 51 * 51 = 3071.
TEST_F(ConfigTest, StarAndScoreSumTheCurrentModesRecords) {
    struct Case {
        int record;
        int stars, score;
    };
    const Case cases[] = {
        {3512017, 3, 300 + 170 + 51 * 51},  // 51.2 s left, combo field 17
        {3051217, 3, 300 + 170 + 5 * 5},    // 5.12 s left
        {0, 0, 0},
        {1000099, 1, 100 + 990},
        {2999999, 2, 200 + 990 + 99 * 99},
        {-500, 0, 1},  // floor(-0.05) is -1, whose square counts
        {-3051217, -3, -300 - 170 + 6 * 6},
    };
    for (const auto& c : cases) {
        Config profile;
        // The other 99 records are 0 and add nothing, so the sums are those of this single record.
        profile.RecordMode1[7] = c.record;
        EXPECT_EQ(profile.StarMode(), c.stars) << c.record;
        EXPECT_EQ(profile.ScoreMode(), c.score) << c.record;
    }

    Config profile;
    profile.RecordMode1[0] = 1000000;
    profile.RecordMode2[0] = 2000000;
    profile.RecordMode3[0] = 3000000;
    // Each mode's array holds a different star count, so the sum tells which one was read. Modes
    // outside 1 to 3 fall back to the first: 0, 4 and -2 all give 1 star.
    const std::pair<int, int> modes[] = {{1, 1}, {2, 2}, {3, 3}, {0, 1}, {4, 1}, {-2, 1}};
    for (const auto& [mode, stars] : modes) {
        profile.SetCurrentMode(mode);
        EXPECT_EQ(profile.StarMode(), stars) << mode;
        EXPECT_EQ(profile.ScoreMode(), stars * 100) << mode;
    }

    // The largest regular record in all 100 levels: 11091 points each, 1109100 together.
    for (auto& record : profile.RecordMode1) record = 3999999;
    profile.SetCurrentMode(1);
    EXPECT_EQ(profile.StarMode(), 300);
    EXPECT_EQ(profile.ScoreMode(), 100 * (300 + 990 + 9801));
}

// One value that cannot be read never stops the others: the pieces of a record text that read
// are kept, the rest of the profile loads and is repaired, and the log names each key once.
TEST_F(ConfigTest, AnUnreadableValueNeverStopsTheRestOfTheLoad) {
    const std::vector<std::string> pieces101(101, "7");
    struct Case {
        const char* name;
        std::string text;
        int firstValue;  // RecordMode2[0] after the load
    };
    const Case cases[] = {
        {"bad piece", "5;x;7", 5},
        {"empty string", "", -1},
        {"empty piece", "5;;7", 5},
        {"trailing separator", "5;", 5},
        {"overflow", "5;2147483648", 5},
        {"hex", "0x10", -1},
        {"inner space", "1 2", -1},
        {"101 pieces", Joined(pieces101), 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::MemoryPrefs prefs;
        engine::Log log;
        Config profile;
        profile.SetStore(&prefs);
        profile.SetLog(&log);
        // Marks the array so that an element the load didn't write shows as -1, apart from any
        // value the texts could give.
        profile.RecordMode2.fill(-1);
        profile.RecordMode3[0] = 33;
        prefs.SetInt("MyCoin", 40);
        prefs.SetInt("MyHint", 1);
        prefs.SetString("RecordMode1", "11;12");
        prefs.SetString("RecordMode2", c.text);
        prefs.SetString("RecordMode3", "99");
        profile.LoadAll();

        EXPECT_TRUE(profile.IsLoaded());
        EXPECT_EQ(profile.RecordMode1[1], 12);
        EXPECT_EQ(profile.RecordMode2[0], c.firstValue);
        EXPECT_EQ(profile.RecordMode3[0], 99);  // the load went on past the bad text
        // 40 coins plus one hint at 100. The conversion runs after the record texts are read, or
        // at least in spite of them.
        EXPECT_EQ(profile.MyCoin(), 140);       // and converted the old stock
        EXPECT_EQ(profile.MyHint(), 0);
        EXPECT_EQ(prefs.GetString("RecordMode2"), c.text);  // kept until the mode's next record
        // Counts log lines that mention the key. A text with several bad pieces, or too many,
        // still has to produce a single line.
        EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                                [](const std::string& l) { return l.find("RecordMode2") != std::string::npos; }),
                  1);
    }

    // A record text that cannot be read beside a negative balance and a number kept as text:
    // the balance is repaired, the text read as its number, each named once, no value logged.
    engine::MemoryPrefs prefs;
    engine::Log log;
    Config profile;
    profile.SetStore(&prefs);
    profile.SetLog(&log);
    prefs.SetString("RecordMode1", "3000000;x");
    prefs.SetInt("MyCoin", -500);
    // An integer kept as text is still usable when the text is a number; "many" isn't one, so
    // MyStar keeps its 0 and that 0 is stored.
    prefs.SetString("MaxLevelMode1", "7");
    prefs.SetString("MyStar", "many");
    profile.LoadAll();
    ASSERT_TRUE(profile.IsLoaded());
    EXPECT_EQ(profile.MyCoin(), 0);
    EXPECT_EQ(prefs.GetInt("MyCoin", -1), 0);
    EXPECT_EQ(profile.RecordMode1[0], 3000000);
    EXPECT_EQ(profile.MaxLevelMode1(), 7);
    EXPECT_EQ(prefs.GetInt("MaxLevelMode1", -1), 7);  // stored back as the number it is
    EXPECT_EQ(profile.MyStar(), 0);
    EXPECT_EQ(prefs.GetInt("MyStar", -1), 0);
    for (const char* key : {"RecordMode1", "MyCoin", "MaxLevelMode1", "MyStar"})
        EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                                [key](const std::string& l) { return l.find(key) != std::string::npos; }),
                  1)
            << key;
    // Log lines name the key but must not carry the player's value.
    EXPECT_FALSE(log.Contains("-500"));

    // With more than 100 pieces the first 100 are kept.
    engine::MemoryPrefs many;
    Config other;
    other.SetStore(&many);
    std::vector<std::string> numbered;
    // Each piece holds its position counted from 1, so index 99 must be 100, and a load that kept
    // the last 100 would show 2 at index 0.
    for (int i = 1; i <= 101; ++i) numbered.push_back(std::to_string(i));
    many.SetString("RecordMode1", Joined(numbered));
    other.LoadAll();
    EXPECT_TRUE(other.IsLoaded());
    EXPECT_EQ(other.RecordMode1[0], 1);
    EXPECT_EQ(other.RecordMode1[99], 100);
    // The default for the second mode is still written, so the load didn't stop at the oversized
    // text.
    EXPECT_TRUE(many.HasKey("RecordMode2"));

    // An integer entry under a record key is a record that cannot be read; the rest loads.
    engine::MemoryPrefs typed;
    Config third;
    third.SetStore(&typed);
    typed.SetInt("RecordMode1", 3000000);
    typed.SetInt("MyCoin", 9);
    third.LoadAll();
    EXPECT_TRUE(third.IsLoaded());
    EXPECT_EQ(third.MyCoin(), 9);
}

// No text here contains a separator, so each is a single piece and its result lands in the first
// element. A rejected piece leaves the marker -77 there. Both ends of the 32-bit range are
// accepted and the next value beyond each is rejected.
TEST_F(ConfigTest, RecordPiecesAreDecimalInt32WithOptionalSpaceAndSign) {
    struct Case {
        std::string piece;
        bool ok;
        int value;
    };
    const Case cases[] = {
        {"0", true, 0},
        {"-0", true, 0},
        {"+17", true, 17},
        {" \t42\r\n ", true, 42},
        {"\v\f-8", true, -8},
        {"2147483647", true, INT_MAX},
        {"-2147483648", true, INT_MIN},
        {"000000000000000123", true, 123},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"-", false, 0},
        {"+-1", false, 0},
        {"- 1", false, 0},
        {"1.5", false, 0},
        {"1e3", false, 0},
        {"12a", false, 0},
        {"\xef\xbc\x91", false, 0},  // a full-width digit one
        {std::string("1\0", 2), false, 0},
    };
    for (const auto& c : cases) {
        engine::MemoryPrefs prefs;
        Config profile;
        profile.SetStore(&prefs);
        profile.RecordMode1[0] = -77;
        prefs.SetString("RecordMode1", c.piece);
        profile.LoadAll();
        EXPECT_TRUE(profile.IsLoaded()) << '"' << c.piece << '"';
        EXPECT_EQ(profile.RecordMode1[0], c.ok ? c.value : -77) << '"' << c.piece << '"';
    }
}

// A mode without an array must cause no write and give a null pointer, so callers of RecordsOf
// have to check it for modes outside 1 to 3.
TEST_F(ConfigTest, SaveRecordWritesTheTextFormOfModesOneToThreeOnly) {
    config.SaveRecord(0);
    config.SaveRecord(4);
    config.SaveRecord(-1);
    EXPECT_EQ(store.writes, 0);
    EXPECT_EQ(config.RecordsOf(0), nullptr);
    EXPECT_EQ(config.RecordsOf(4), nullptr);

    config.RecordMode3[0] = 3051217;
    config.RecordMode3[1] = -5;
    config.RecordMode3[99] = INT_MIN;
    config.SaveRecord(3);
    const std::string text = store.GetString("RecordMode3");
    // Two set values, 97 zeros and the last value make the full 100 pieces: the whole array is
    // written, not just the part in use.
    EXPECT_EQ(text, "3051217;-5;" + Zeros(97) + ";-2147483648");
    // The pointer leads to the profile's own array, so a change through it changes the profile.
    EXPECT_EQ(config.RecordsOf(3), &config.RecordMode3);

    // The text form loads back to the same array.
    Config again;
    again.SetStore(&store);
    again.LoadAll();
    EXPECT_EQ(again.RecordMode3, config.RecordMode3);
}

// Purchases need both a Chinese language and a listed channel. The code zh counts in either letter
// case, alone or before "_" or "-", so "zha" fails; the full names must match in case. Channels
// match exactly: a capital letter or a trailing space is enough to fail.
TEST_F(ConfigTest, ChineseAndStoreChannelsDecideInAppPurchase) {
    struct Case {
        const char* language;
        const char* channel;
        bool chinese, iap;
    };
    const Case cases[] = {
        {"zh", "oppo", true, true},
        {"zh_CN", "xiaomi", true, true},
        {"zh_TW", "lenovo", true, true},
        {"zh-Hant", "jinli", true, true},
        {"ZH_cn", "360", true, true},
        {"Chinese", "vivo", true, true},
        {"ChineseSimplified", "oppo", true, true},
        {"ChineseTraditional", "oppo", true, true},
        {"zh", "Vivo", true, false},
        {"zh", "OPPO", true, false},
        {"zh", "oppo ", true, false},
        {"zh", "baidu", true, false},
        {"zh", "Undefined", true, false},
        {"en", "oppo", false, false},
        {"en_GB", "vivo", false, false},
        {"English", "xiaomi", false, false},
        {"zha", "oppo", false, false},
        {"", "oppo", false, false},
        {"chinese", "oppo", false, false},
    };
    for (const auto& c : cases) {
        // No store and no load here: both answers are worked out from the current language and
        // channel when asked.
        Config profile;
        profile.SetSystemLanguage(c.language);
        profile.ChannelString = c.channel;
        EXPECT_EQ(profile.IsChinese(), c.chinese) << c.language;
        EXPECT_EQ(profile.IsSupportIAP(), c.iap) << c.language << " " << c.channel;
    }
}

// Two channel names match in full, and "gc_" matches as a prefix, even with nothing after it. Case
// counts, and the prefix must stand at the start, so "xgc_" fails.
TEST_F(ConfigTest, VideoAdsFollowTheChannelOnly) {
    const std::pair<const char*, bool> cases[] = {
        {"baidu", true}, {"qq", true},   {"gc_x", true},       {"gc_", true},    {"GC_x", false},
        {"Baidu", false}, {"qq2", false}, {"xgc_", false},      {"gc", false},    {"Undefined", false},
    };
    for (const char* language : {"en", "zh"}) {
        for (const auto& [channel, expected] : cases) {
            Config profile;
            profile.SetSystemLanguage(language);
            profile.ChannelString = channel;
            EXPECT_EQ(profile.SupportVideoAds(), expected) << channel << " " << language;
        }
    }
}

// The class depends on height divided by width: below 1.5 is a pad, from 1.95 a full screen, from
// 2.1 a long screen, and between 1.5 and 1.95 none. The rows with a width of 1000 sit on these
// limits: 1499 is a pad, 1500 isn't. A zero side sets no flag, although a height of 0 would give a
// ratio below 1.5.
TEST_F(ConfigTest, ScreenClassFromTheHeightToWidthRatio) {
    struct Case {
        float width, height;
        bool pad, full, longScreen;
    };
    const Case cases[] = {
        {720, 1280, false, false, false},
        {1536, 2048, true, false, false},
        {1080, 2160, false, true, false},
        {1080, 2340, false, false, true},
        {1000, 1500, false, false, false},
        {1000, 1499, true, false, false},
        {1000, 1950, false, true, false},
        {1000, 2100, false, false, true},
        {2048, 1536, true, false, false},
        {0, 1280, false, false, false},
        {720, 0, false, false, false},
    };
    for (const auto& c : cases) {
        Config profile;
        profile.SetScreenClass(c.width, c.height);
        EXPECT_EQ(profile.isPad, c.pad) << c.width << "x" << c.height;
        EXPECT_EQ(profile.isFullScreen, c.full) << c.width << "x" << c.height;
        EXPECT_EQ(profile.isLongScreen, c.longScreen) << c.width << "x" << c.height;
    }

    // Flags are set, never cleared.
    config.SetScreenClass(1536, 2048);
    config.SetScreenClass(1080, 2340);
    config.SetScreenClass(720, 1280);
    EXPECT_TRUE(config.isPad);
    EXPECT_TRUE(config.isLongScreen);
    EXPECT_FALSE(config.isFullScreen);
}

// Each part is clamped before packing so that it can't spill into its neighbour: stars to 0..3,
// hundredths to 0..9999, combo to 0..99. For 2, 100 and 150 that gives 2000000 + 100 * 100 + 99 =
// 2010099.
TEST_F(ConfigTest, RecordValueKeepsEachPartInItsField) {
    struct Case {
        int stars, hundredths, combo;
        std::int32_t expected;
    };
    const Case cases[] = {
        {3, 5120, 17, 3512017},  {1, 0, 0, 1000000},     {2, 9999, 99, 2999999}, {3, 10000, 0, 3999900},
        {3, 123456, 0, 3999900}, {1, -50, 0, 1000000},   {2, 100, 150, 2010099}, {2, 100, -4, 2010000},
        {7, 0, 0, 3000000},      {-1, 100, 0, 10000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Config::RecordValue(c.stars, c.hundredths, c.combo), c.expected)
            << c.stars << " " << c.hundredths << " " << c.combo;
}

// Even rounds build valid texts and check each kept value; odd rounds build arbitrary ones and
// check that loading and summing still return.
TEST_F(ConfigTest, RandomRecordStringsNeverBreakTheLoad) {
    // The fixed seed repeats the same sequence on each run, so a failing round can be reproduced.
    std::mt19937 random(20170101);
    // The separator appears four times to be drawn more often, which gives many short and empty
    // pieces.
    const std::string alphabet = "0123456789;;;;-+ \tx.\n";
    auto draw = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };

    for (int round = 0; round < 400; ++round) {
        engine::MemoryPrefs prefs;
        Config profile;
        profile.SetStore(&prefs);
        std::vector<std::int32_t> values;
        std::string text;
        const bool wellFormed = round % 2 == 0;
        if (wellFormed) {
            const int count = draw(1, 110);
            std::vector<std::string> pieces;
            for (int i = 0; i < count; ++i) {
                // The cast spreads the draws over the whole 32-bit range, negative values
                // included, so records far outside the regular format are covered.
                values.push_back(static_cast<std::int32_t>(random()));
                pieces.push_back(std::to_string(values.back()));
            }
            text = Joined(pieces);
        } else {
            const int length = draw(0, 1200);
            for (int i = 0; i < length; ++i) text += alphabet[static_cast<std::size_t>(draw(0, static_cast<int>(alphabet.size()) - 1))];
        }
        prefs.SetString("RecordMode1", text);
        profile.LoadAll();

        if (wellFormed) {
            // Up to 110 pieces are drawn, more than the array holds, so the comparison stops at
            // its 100 elements.
            const std::size_t kept = std::min<std::size_t>(values.size(), Config::kLevelsPerMode);
            EXPECT_TRUE(profile.IsLoaded()) << text;
            for (std::size_t i = 0; i < kept; ++i) ASSERT_EQ(profile.RecordMode1[i], values[i]) << text;
        }
        // Whatever was read, the derived values stay computable.
        profile.StarMode();
        profile.ScoreMode();
    }
}

TEST(ConfigOnDisk, ProfileSurvivesARestart) {
    // The process id keeps runs at the same time apart. Ids can be reused, so a directory left by
    // an earlier run is removed first.
    const fs::path dir = fs::temp_directory_path() / ("orchard-config-" + std::to_string(getpid()));
    fs::remove_all(dir);
    engine::Log log;
    {
        // The inner scope stands for one run of the program: profile is destroyed first, then the
        // store, so the second open starts from what reached the disk.
        auto prefs = engine::SqlitePrefs::Open(dir, log);
        Config profile;
        profile.SetStore(prefs.get());
        profile.LoadAll();
        profile.SetMyCoin(250);
        profile.SetAudioOn(false);
        profile.RecordMode1[0] = Config::RecordValue(3, 5120, 0);
        // The record arrays are plain fields, so assigning an element stores nothing until
        // SaveRecord writes the mode; the two setters above write by themselves.
        profile.SaveRecord(1);
    }
    {
        auto prefs = engine::SqlitePrefs::Open(dir, log);
        Config profile;
        profile.SetStore(prefs.get());
        profile.LoadAll();
        EXPECT_TRUE(profile.IsLoaded());
        EXPECT_EQ(profile.MyCoin(), 250);
        EXPECT_FALSE(profile.AudioOn());
        EXPECT_EQ(profile.RecordMode1[0], 3512000);
        EXPECT_EQ(profile.StarMode(), 3);
    }
    // The profile was given no log, so this shows that neither opening of the database reported
    // anything.
    EXPECT_TRUE(log.Lines().empty());
    fs::remove_all(dir);
}

}  // namespace
