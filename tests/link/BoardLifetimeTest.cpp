// View tests: a shift routine on the scene outliving the board it waits on.
#include <gtest/gtest.h>

#include <memory>

#include "SceneBoardFixture.h"
#include "engine/Behaviour.h"

using orchard::Map;
using orchard::testing::BoardFixture;

TEST(BoardLifetime, AShiftWaitingOnItsBoardEndsWhenTheBoardGoes) {
    BoardFixture board(
        R"(
        1 .
        2 .
    )",
        "", 1, orchard::MoveType::Down);
    const engine::Vec2 before = board.map.GetSlot(0, 1)->Fruit->gameObject().WorldPosition();
    auto doomed = std::make_unique<Map>(board.engine.random(), board.data, &board.view);
    doomed->Slots = board.map.Slots;
    auto& owner = board.engine.CreateObject("Playground").AddComponent<engine::Behaviour>();
    owner.StartRoutine(orchard::ShiftAfterWait(*doomed));
    doomed.reset();  // a retry or a scene change while the shift waits its 0.4 s
    board.Settle(1);
    EXPECT_EQ(board.map.GetSlot(0, 1)->Fruit->gameObject().WorldPosition(), before);
}
