// The three coats must stay apart, wear stripes that read, and stand out on the board tiles,
// for players with and without red-green colour blindness.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "scene/board/board_colours.h"
#include "tests/art/colour_vision.h"

namespace tabby::test {
namespace {

struct SharmaPair {
    Lab a, b;
    double expected;
};

TEST(Ciede2000, MatchesPublishedReferencePairs) {
    const SharmaPair pairs[] = {
        {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
        {{50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}, 2.3669},
        {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    for (const SharmaPair& pair : pairs) {
        EXPECT_NEAR(Ciede2000(pair.a, pair.b), pair.expected, 1e-4);
        EXPECT_NEAR(Ciede2000(pair.b, pair.a), pair.expected, 1e-4);
    }
}

TEST(Simulate, KeepsGreysAndFoldsRedOntoGreen) {
    for (Deficiency d : {Deficiency::kDeuteranopia, Deficiency::kProtanopia}) {
        const Rgb grey = Simulate({128, 128, 128}, d);
        for (double c : grey) EXPECT_NEAR(c, 128, 1.0);
        const double seen = Ciede2000(ToLab(Simulate({220, 60, 50}, d)), ToLab(Simulate({60, 170, 60}, d)));
        const double normal = Ciede2000(ToLab({220, 60, 50}), ToLab({60, 170, 60}));
        EXPECT_LT(seen, normal / 2);
    }
}

Rgb HexColour(const std::string& hex) {
    return {double(std::stoi(hex.substr(1, 2), nullptr, 16)), double(std::stoi(hex.substr(3, 2), nullptr, 16)),
            double(std::stoi(hex.substr(5, 2), nullptr, 16))};
}

const struct {
    Deficiency deficiency;
    const char* name;
} kVisions[] = {{Deficiency::kNone, "normal vision"},
                {Deficiency::kDeuteranopia, "deuteranopia"},
                {Deficiency::kProtanopia, "protanopia"}};

struct Skin {
    const char* name;
    Rgb body;
    double hintOpacity;
};

class SkinColours : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream file(std::string(TABBY_SOURCE_DIR) + "/assets/art/palette.json");
        ASSERT_TRUE(file) << "assets/art/palette.json is missing";
        const nlohmann::json palette = nlohmann::json::parse(file);
        const auto& f = palette.at("skin_fields");
        auto field = [&](const char* key) { return f.at(key).get<double>(); };
        skins_ = {{"ginger", {field("g1"), field("g2"), field("g3")}, field("a") / 255},
                  {"grey", {field("b1"), field("b2"), field("b3")}, field("a1") / 255},
                  {"brown", {field("y1"), field("y2"), field("y3")}, field("a") / 255}};
        fields_ = f;
        stripe_ = HexColour(palette.at("colours").at("fur_stripe").get<std::string>());
        tile_ = HexColour(palette.at("colours").at("tile").get<std::string>());
        tileEdge_ = HexColour(palette.at("colours").at("tile_edge").get<std::string>());
        backdrop_ = HexColour(palette.at("colours").at("play_backdrop").get<std::string>());
    }

    double Seen(const Rgb& a, const Rgb& b, Deficiency d) const {
        return Ciede2000(ToLab(Simulate(a, d)), ToLab(Simulate(b, d)));
    }

    // A stripe as drawn: the tinted body's stripe grey under the coat colour.
    Rgb StripeOf(const Skin& skin) const {
        Rgb out{};
        for (int k = 0; k < 3; ++k) out[k] = skin.body[k] * stripe_[k] / 255;
        return out;
    }

    std::vector<Skin> skins_;
    nlohmann::json fields_;
    Rgb tile_{}, tileEdge_{}, backdrop_{}, stripe_{};
};

// The numbers are printed so the art README can quote them.
TEST_F(SkinColours, StayDistinctUnderEachDeficiency) {
    for (const auto& c : kVisions) {
        double closestPair = 1e9, closestToTile = 1e9, faintestHint = 1e9;
        for (std::size_t i = 0; i < skins_.size(); ++i) {
            for (std::size_t j = i + 1; j < skins_.size(); ++j) {
                const double apart = Seen(skins_[i].body, skins_[j].body, c.deficiency);
                std::cout << c.name << ": " << skins_[i].name << " vs " << skins_[j].name << " dE2000 " << apart << "\n";
                closestPair = std::min(closestPair, apart);
            }
            closestToTile = std::min(closestToTile, Seen(skins_[i].body, tile_, c.deficiency));
            // the hint layer is the body colour at partial opacity over the tile
            Rgb hint{};
            for (int k = 0; k < 3; ++k) {
                hint[k] = tile_[k] + (skins_[i].body[k] - tile_[k]) * skins_[i].hintOpacity;
            }
            faintestHint = std::min(faintestHint, Seen(hint, tile_, c.deficiency));
        }
        std::cout << c.name << ": closest skins " << closestPair << ", closest skin to tile " << closestToTile
                  << ", faintest hint on tile " << faintestHint << "\n";
        EXPECT_GE(closestPair, 20.0) << c.name;
        EXPECT_GE(closestToTile, 15.0) << c.name;
        EXPECT_GE(faintestHint, 8.0) << c.name;
        // A large board reads at a glance: the tiles stand out from the play screen's backdrop,
        // and the rim between two tiles from both.
        const double tileOnBackdrop = Seen(tile_, backdrop_, c.deficiency);
        const double rimOnTile = Seen(tileEdge_, tile_, c.deficiency);
        std::cout << c.name << ": tile on backdrop " << tileOnBackdrop << ", tile rim on tile " << rimOnTile << "\n";
        EXPECT_GE(tileOnBackdrop, 8.0) << c.name;
        EXPECT_GE(rimOnTile, 10.0) << c.name;
    }
}

// Two-tone fur: the stripes across the back stand apart from the coat under every vision.
TEST_F(SkinColours, StripesReadOnEveryCoat) {
    for (const auto& c : kVisions) {
        for (const Skin& skin : skins_) {
            const double apart = Seen(StripeOf(skin), skin.body, c.deficiency);
            std::cout << c.name << ": " << skin.name << " stripes on the coat dE2000 " << apart << "\n";
            EXPECT_GE(apart, 15.0) << skin.name << ", " << c.name;
        }
    }
}

// The game's own colour fields are the ones the artwork was drawn from.
TEST_F(SkinColours, TheBoardsFieldsAreThePalettes) {
    using namespace BoardColours;
    const struct {
        const char* key;
        float value;
    } fields[] = {{"g1", g1}, {"g2", g2}, {"g3", g3}, {"b1", b1}, {"b2", b2}, {"b3", b3},
                  {"y1", y1}, {"y2", y2}, {"y3", y3}, {"a", a},   {"a1", a1}};
    for (const auto& field : fields) EXPECT_EQ(fields_.at(field.key).get<double>(), field.value) << field.key;
}

}  // namespace
}  // namespace tabby::test
