#pragma once
// A fixture for tests that touch level 1's board directly: the game started, play now, the
// Go banner over. Level 1 is an L of four cells whose solution runs up a column of three and
// then turns right.
#include <gtest/gtest.h>

#include "board/Manager.h"
#include "tests/flow/game_scenario.h"

namespace tabby::testing {

class LevelOneTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.Start();
        game.TapAndFade("BtnPlayNow");
        game.Seconds(2);
        ASSERT_EQ(board().ListObjHint.size(), 4u);
    }
    Manager& board() { return *Manager::Instance; }
    Vec2 ScreenOf(GameObject* visual) { return game.platform.WorldToScreen(visual->transform()->position()); }

    GameScenario game;
};

}  // namespace tabby::testing
