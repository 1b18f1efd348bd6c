// The play scene wires every reference field of the controllers, and a scene that misses
// one gets an error naming it instead of a controller that skips its work.

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "audio/ManagerMusic.h"
#include "flow/GiftOpen.h"
#include "flow/ManagerCanvas.h"
#include "host/host_error.h"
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

// The reference fields a controller's header declares: pointers that start as nullptr, and
// lists of pointers (named "field[]", the way References() names them). Private members
// (a trailing underscore) are the controller's own state.
std::set<std::string> DeclaredReferences(const std::string& header) {
    std::ifstream in(std::string(TABBY_SOURCE_DIR) + "/" + header);
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    static const std::regex pointer(R"(\n\s+\w+\*\s+(\w+)\s*=\s*nullptr;)");
    static const std::regex list(R"(\n\s+std::vector<\w+\*>\s+(\w+);)");
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), pointer); it != std::sregex_iterator(); ++it) {
        if (!std::string((*it)[1]).ends_with('_')) names.insert((*it)[1]);
    }
    for (auto it = std::sregex_iterator(source.begin(), source.end(), list); it != std::sregex_iterator(); ++it) {
        names.insert(std::string((*it)[1]) + "[]");
    }
    return names;
}

std::set<std::string> Listed(const std::vector<AuthoredReference>& references) {
    std::set<std::string> names;
    for (const AuthoredReference& reference : references) names.insert(reference.name);
    return names;
}

std::string NotListed(const std::set<std::string>& declared, const std::set<std::string>& listed) {
    std::string names;
    for (const std::string& name : declared) {
        if (listed.count(name) == 0) names += name + " ";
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

// A field added to a controller without joining its References() would go unchecked, and a
// scene that forgot it would fail only when the field is first used.
TEST_F(WiringTest, EveryReferenceFieldAControllerDeclaresIsChecked) {
    Start({Square(1)});
    struct Case {
        const char* header;
        std::set<std::string> listed;
        std::set<std::string> filledAtStart;  // lists the controller builds itself
    };
    const Case cases[] = {
        {"flow/ManagerCanvas.h", Listed(canvas().References()), {"Level[]"}},
        {"wallet/ManagerShop.h", Listed(ManagerShop::Instance->References()), {}},
        {"audio/ManagerMusic.h", Listed(ManagerMusic::Instance->References()), {}},
    };
    for (const Case& c : cases) {
        std::set<std::string> declared = DeclaredReferences(c.header);
        ASSERT_GT(declared.size(), 2u) << c.header << " was not read";
        for (const std::string& own : c.filledAtStart) EXPECT_EQ(declared.erase(own), 1u) << c.header << ": " << own;
        EXPECT_EQ(NotListed(declared, c.listed), "") << c.header;
    }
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
    // A part that would play the music controller's sound names it rather than staying quiet.
    GiftOpen* gift = runtime.FindObjectOfType<GiftOpen>(true);
    ASSERT_NE(gift, nullptr);
    EXPECT_THROW(gift->SoundOpen(), HostError);
}

}  // namespace
}  // namespace tabby::testing
