// The play scene wires every reference field of the controllers, and a scene that misses
// one gets an error naming it instead of a controller that skips its work.

#include <string>

#include "audio/ManagerMusic.h"
#include "flow/ManagerCanvas.h"
#include "scene/gameplay_scene.h"
#include "tests/board/board_fixture.h"
#include "wallet/ManagerShop.h"

namespace tabby::testing {
namespace {

std::string Unset(const std::vector<AuthoredReference>& references) {
    std::string names;
    for (const AuthoredReference& reference : references) {
        if (reference.value == nullptr) names += std::string(reference.name) + " ";
    }
    return names;
}

class WiringTest : public BoardTest {
protected:
    bool LoggedError(const std::string& part) { return runtime.log().ContainsPart(part, LogLevel::Error); }
};

TEST_F(WiringTest, ThePlaySceneSetsEveryReferenceOfTheControllers) {
    Start({Square(1)});
    EXPECT_EQ(Unset(canvas().References()), "");
    EXPECT_EQ(Unset(ManagerShop::Instance->References()), "");
    EXPECT_EQ(Unset(ManagerMusic::Instance->References()), "");
    EXPECT_EQ(canvas().btnMenuPacks.size(), 4u);
    EXPECT_EQ(canvas().objLevels.size(), 4u);
}

TEST_F(WiringTest, AMissingReferenceIsNamedAndLeavesNoHalfWiredController) {
    runtime.scenes().Register(kGamePlayScene, [](Runtime& rt) {
        BuildGamePlayScene(rt, GamePlaySceneOptions{{Square(1)}, ServiceLinks{}});
        rt.FindObjectOfType<ManagerShop>(true)->objNotAds = nullptr;
        rt.FindObjectOfType<ManagerMusic>(true)->catMove.clear();
    });
    runtime.scenes().LoadScene(kGamePlayScene);
    RunFrames(2);
    EXPECT_TRUE(LoggedError("ManagerShop: not set in the scene: objNotAds"));
    EXPECT_TRUE(LoggedError("ManagerMusic: not set in the scene: catMove[]"));
    EXPECT_EQ(ManagerShop::Instance, nullptr);
    EXPECT_EQ(ManagerMusic::Instance, nullptr);
    EXPECT_NE(ManagerCanvas::Instance, nullptr) << "the others start as usual";
}

}  // namespace
}  // namespace tabby::testing
