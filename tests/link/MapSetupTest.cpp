#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "link/FruitItem.h"
#include "link/LevelCheck.h"
#include "link/Map.h"
#include "link/SceneBoardView.h"
#include "scenes/Scenes.h"

namespace orchard {
namespace {

// A rectangular level of code-1 cells, FruitSize 192 so that cells are 1.92 units apart.
LevelData Level(int X, int Y, int add = 0, int stakes = 0, int ice = 0, int hide = 0, int repeat = 4) {
    LevelData d;
    d.XMax = X;
    d.YMax = Y;
    d.MapType.assign(static_cast<std::size_t>(X * Y), 1);
    d.FruitSize = 192;
    d.AddNumber = add;
    d.StakeNumber = stakes;
    d.IceNumber = ice;
    d.HideNumber = hide;
    d.RepeatNumber = repeat;
    d.MoveType = MoveType::Down;
    return d;
}

struct Dealt {
    explicit Dealt(LevelData level, std::uint64_t seed = 1) : engine(Options(seed)), data(std::move(level)), view(engine), map(engine.random(), data, &view) {
        RegisterFruitLinkPrefabs(engine);
        engine.CreateObject("FruitBack");
        map.InitMap();
    }
    static engine::Engine::Options Options(std::uint64_t seed) {
        engine::Engine::Options o;
        o.seed = seed;
        return o;
    }
    int Count(std::int32_t mark) const {
        return static_cast<int>(std::count_if(map.Slots.begin(), map.Slots.end(),
                                              [&](const Slot& s) { return s.occupied() && s.isSpecial == mark; }));
    }
    engine::Engine engine;
    LevelData data;
    SceneBoardView view;
    Map map;
};

// The same deal by the board alone, from the seeded random source: no engine, no objects.
struct DealtModel {
    explicit DealtModel(LevelData level, std::uint64_t seed = 1) : random(seed), data(std::move(level)), map(random, data) {
        map.InitMap();
    }
    int Count(std::int32_t mark) const {
        return static_cast<int>(std::count_if(map.Slots.begin(), map.Slots.end(),
                                              [&](const Slot& s) { return s.occupied() && s.isSpecial == mark; }));
    }
    engine::Random random;
    LevelData data;
    Map map;
};

TEST(Deal, ATwoByTwoGetsFourOnesAndTwoGrassCells) {
    DealtModel d(Level(2, 2));
    for (const Slot& s : d.map.Slots) EXPECT_EQ(s.status, 1);
    EXPECT_EQ(d.map.remainingBlocks, 4);
    EXPECT_EQ(d.map.TotalBlocks, 4);
    EXPECT_EQ(d.Count(Slot::kGrass), 2);
}

TEST(Deal, EachKindIsDealtRepeatNumberTimesAndStakesMayWait) {
    bool stakeWaited = false;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        DealtModel d(Level(4, 4, 4, 2), seed);
        std::map<int, int> kinds;
        int stakes = 0;
        int gridFruits = 0;
        for (const Slot& s : d.map.Slots) {
            if (s.isStake()) ++stakes;
            else ++kinds[s.status], ++gridFruits;
        }
        for (const Slot& w : d.map.SlotsAdd) {
            if (w.isStake()) ++stakes, stakeWaited = true;
            else ++kinds[w.status];
        }
        EXPECT_EQ(stakes, 2);
        EXPECT_EQ(kinds, (std::map<int, int>{{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 2}}));
        EXPECT_EQ(d.map.remainingBlocks, gridFruits);  // fruits on the grid, stakes not counted
        EXPECT_EQ(d.map.RemainingWait, 4);
    }
    EXPECT_TRUE(stakeWaited);
}

TEST(Deal, GrassCountFollowsTheFruitCount) {
    const std::pair<int, int> cases[] = {{4, 2}, {60, 3}, {61, 4}, {120, 6}, {121, 6}, {196, 6}};
    for (auto [fruits, grass] : cases) {
        LevelData level = Level(14, 14);
        for (int i = fruits; i < 196; ++i) level.MapType[static_cast<std::size_t>(i)] = 0;
        DealtModel d(level);
        EXPECT_EQ(d.map.remainingBlocks, fruits);
        EXPECT_EQ(d.Count(Slot::kGrass), grass) << fruits << " fruits";
    }
}

TEST(Deal, SpecialCellsAskingForMoreThanTheFruitsStillDealAndTheLevelIsRefused) {
    LevelData level = Level(4, 2, 0, 0, 5, 3);
    Dealt d(level);  // 8 fruits: 2 grass + 3 hidden + 3 of the 5 ice
    EXPECT_EQ(d.Count(Slot::kGrass), 2);
    EXPECT_EQ(d.Count(Slot::kHidden), 3);
    EXPECT_EQ(d.Count(Slot::kIce), 3);
    EXPECT_EQ(d.map.missingSpecials, 2);
    EXPECT_TRUE(d.engine.log().Contains("special cells left out"));
    EXPECT_FALSE(LevelProblems(level).empty());
    EXPECT_TRUE(LevelProblems(Level(4, 2, 0, 0, 3, 3)).empty());
    // Stakes may take the first cells: ask only for what is left whatever the deal.
    EXPECT_TRUE(LevelProblems(Level(4, 2, 0, 2, 2, 2)).empty());
    EXPECT_FALSE(LevelProblems(Level(4, 2, 0, 2, 3, 2)).empty());
}

TEST(LevelCheck, RefusesShiftsThatLeaveTheGridAndTablesThatOverflow) {
    LevelData rollIn = Level(7, 7);
    rollIn.MoveType = MoveType::RollIn;
    EXPECT_FALSE(LevelProblems(rollIn).empty());
    rollIn.YMax = 8;
    rollIn.MapType.assign(56, 1);
    EXPECT_TRUE(LevelProblems(rollIn).empty());
    LevelData rollOut = Level(1, 4);
    rollOut.MoveType = MoveType::RollOut;
    EXPECT_FALSE(LevelProblems(rollOut).empty());
    EXPECT_FALSE(LevelProblems(Level(15, 15)).empty());     // 225 cells, more than a shuffle holds
    EXPECT_FALSE(LevelProblems(Level(10, 10, 200)).empty()); // 300 tokens
    EXPECT_FALSE(LevelProblems(Level(10, 10, 0, 0, 0, 0, 1)).empty());  // 100 kinds
}

// A level that deals an odd number of some kind can never be cleared; counts a level text may
// give at the int32 limit must not wrap past the limits.
TEST(LevelCheck, RefusesOddKindsAndHugeCounts) {
    EXPECT_TRUE(LevelProblems(Level(4, 3)).empty());        // 12 fruits: three kinds of 4
    EXPECT_FALSE(LevelProblems(Level(5, 3)).empty());       // 15: the fourth kind gets 3
    EXPECT_FALSE(LevelProblems(Level(4, 2, 0, 0, 0, 0, 3)).empty());  // FN 3
    EXPECT_TRUE(LevelProblems(Level(4, 2, 0, 0, 0, 0, 6)).empty());   // 6 and 2
    EXPECT_FALSE(LevelProblems(Level(4, 2, 0, 1)).empty());  // a stake leaves 7 fruits
    for (auto [add, stakes, ice, hide] : {std::array{0, 0, 2147483647, 2147483647}, std::array{2147483647, 0, 0, 0},
                                          std::array{2147483647, 2147483647, 0, 0}, std::array{0, 2147483647, 0, 0}}) {
        const auto problems = LevelProblems(Level(4, 4, add, stakes, ice, hide));
        EXPECT_FALSE(problems.empty()) << add << " " << stakes << " " << ice << " " << hide;
    }
}

TEST(Setup, TilesAndFruitsAreNamedPlacedAndDropIn) {
    LevelData level = Level(3, 2, 1, 1, 1, 1);
    level.MapType[1] = 0;  // (1, 0) has no cell
    Dealt d(level, 4);
    d.map.InitSeg();
    d.map.InitFruits();
    EXPECT_EQ(d.map.GetSlot(1, 0)->status, 0);
    EXPECT_EQ(d.engine.Find("Seg(1,0);"), nullptr);
    int fruits = 0;
    for (const Slot& s : d.map.Slots) {
        if (!s.occupied()) continue;
        ASSERT_TRUE(s.Fruit);
        ASSERT_TRUE(s.Seg);
        engine::GameObject& o = s.Fruit->gameObject();
        const std::string cell = "(" + std::to_string(s.X) + "," + std::to_string(s.Y) + ")";
        EXPECT_EQ(o.name(), s.isStake() ? "stake" + cell + ".1000;" : "fruit" + cell + "." + std::to_string(s.status) + ";");
        EXPECT_EQ(s.Seg->name(), "Seg" + cell + ";");
        const bool even = (s.X + s.Y) % 2 == 0;
        const bool grass = s.isSpecial == Slot::kGrass;
        auto* tile = s.Seg->GetComponent<engine::Animator>();
        EXPECT_EQ(tile->HasPlayed("ToSeg2"), even && !grass);
        EXPECT_EQ(tile->HasPlayed("ToSeg2Grass"), even && grass);
        EXPECT_EQ(tile->HasPlayed("ToSeg1Grass"), !even && grass);
        EXPECT_EQ(s.Fruit->ice(), s.isSpecial == Slot::kIce);
        if (!s.isStake()) {
            ++fruits;
            EXPECT_EQ(o.parent(), d.engine.Find("FruitBack"));
        }
        EXPECT_GT(o.WorldPosition().y, s.Position.y + 9);  // starts above the screen
    }
    EXPECT_EQ(fruits, d.map.remainingBlocks);
    EXPECT_FLOAT_EQ(d.engine.Find("FruitBack")->localScale.x, 1.1f);
    for (int i = 0; i < 25; ++i) d.engine.Step(0.05);
    for (const Slot& s : d.map.Slots)
        if (s.occupied()) {
            EXPECT_LT(engine::Distance(s.Fruit->gameObject().WorldPosition(), s.Position), 1e-3f);
        }
    EXPECT_EQ(d.map.SlotsAdd[0].Fruit->gameObject().WorldPosition(), (engine::Vec2{-10, 12}));
}

TEST(Setup, TemplateNamesAndTheFallOff) {
    EXPECT_EQ(FruitTemplateName(3), "Prefabs/FruitItem03");
    EXPECT_EQ(FruitTemplateName(12), "Prefabs/FruitItem12");
    engine::Engine engine;
    RegisterFruitLinkPrefabs(engine);
    // Every kind a level may deal has a face.
    for (int kind : {1, kMostFruitKinds}) EXPECT_TRUE(engine.resources().HasTemplate(FruitTemplateName(kind))) << kind;
    engine::GameObject* o = engine.Instantiate(FruitTemplateName(7));
    ASSERT_NE(o, nullptr);
    auto* fruit = o->GetComponent<FruitItem>();
    ASSERT_NE(fruit, nullptr);
    fruit->SetIce(true);
    EXPECT_TRUE(fruit->ice());
    fruit->Drop();
    EXPECT_EQ(fruit->gravity, -1);
    for (int i = 0; i < 200 && fruit->gravity != 0; ++i) engine.Step(0.02);
    EXPECT_EQ(fruit->gravity, 0);
    EXPECT_LT(o->WorldPosition().y, FruitItem::kFallFloor);
}

}  // namespace
}  // namespace orchard
