// Every sprite of the art manifest, loaded the way the game loads it (SDL_image's SVG
// rasteriser), and the fonts shipped with it.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace tabby::test {
namespace {

const std::string kArtDir = std::string(TABBY_SOURCE_DIR) + "/assets/art/";
const std::string kFontDir = std::string(TABBY_SOURCE_DIR) + "/assets/fonts/";

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

struct Pixel {
    int r, g, b, a;
};

std::string ReadText(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Pixels per manifest unit at which a sprite is rasterised for checking.
double TestScale(const nlohmann::json& sprite) { return sprite.at("unit") == "world" ? 100.0 : 0.25; }

Surface Rasterise(const std::string& file, int width) {
    SDL_RWops* source = SDL_RWFromFile((kArtDir + file).c_str(), "rb");
    if (source == nullptr) return nullptr;
    SDL_Surface* loaded = IMG_LoadSizedSVG_RW(source, width, 0);
    SDL_RWclose(source);
    if (loaded == nullptr) return nullptr;
    Surface rgba(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
    SDL_FreeSurface(loaded);
    return rgba;
}

Pixel At(const SDL_Surface* s, int x, int y) {
    const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

class ArtManifest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::ifstream file(kArtDir + "manifest.json");
        ASSERT_TRUE(file) << "assets/art/manifest.json is missing";
        sprites_ = nlohmann::json::parse(file).at("sprites");
    }

public:
    static const nlohmann::json* Find(const std::string& name) {
        for (const auto& s : sprites_) {
            if (s.at("name") == name) return &s;
        }
        return nullptr;
    }

    static Surface Load(const nlohmann::json& sprite) {
        const double width = sprite.at("size")[0].get<double>() * TestScale(sprite);
        return Rasterise(sprite.at("file"), static_cast<int>(std::lround(width)));
    }

protected:
    static nlohmann::json sprites_;
};
nlohmann::json ArtManifest::sprites_;

TEST_F(ArtManifest, ListsEveryDrawingOnceWithSaneFields) {
    ASSERT_FALSE(sprites_.empty());
    std::set<std::string> names, files;
    for (const auto& s : sprites_) {
        const std::string name = s.at("name");
        EXPECT_TRUE(names.insert(name).second) << name << " appears twice";
        EXPECT_TRUE(files.insert(s.at("file").get<std::string>()).second) << name << " shares its file";
        EXPECT_TRUE(s.at("unit") == "world" || s.at("unit") == "canvas") << name;
        EXPECT_GT(s.at("size")[0].get<double>(), 0) << name;
        EXPECT_GT(s.at("size")[1].get<double>(), 0) << name;
        for (int i = 0; i < 2; ++i) {
            EXPECT_GE(s.at("pivot")[i].get<double>(), 0) << name;
            EXPECT_LE(s.at("pivot")[i].get<double>(), 1) << name;
        }
        EXPECT_FALSE(s.at("role").get<std::string>().empty()) << name;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kArtDir)) {
        if (entry.path().extension() != ".svg") continue;
        const std::string relative = std::filesystem::relative(entry.path(), kArtDir).generic_string();
        EXPECT_TRUE(files.count(relative)) << relative << " is not in the manifest";
    }
}

// The rasteriser skips what it does not know without a word, so such markup must not appear.
TEST_F(ArtManifest, UsesOnlyWhatTheRasteriserDraws) {
    const char* unsupported[] = {"<text", "<filter", "<mask", "<clipPath", "<use", "<symbol",
                                 "<style", "<pattern", "<image", "<foreignObject", "filter="};
    for (const auto& s : sprites_) {
        const std::string svg = ReadText(kArtDir + s.at("file").get<std::string>());
        for (const char* tag : unsupported) EXPECT_EQ(svg.find(tag), std::string::npos) << s.at("file") << " uses " << tag;
        // the drawing's own box must have the manifest's proportions
        double x = 0, y = 0, w = 0, h = 0;
        const std::size_t at = svg.find("viewBox=\"");
        ASSERT_NE(at, std::string::npos) << s.at("file");
        ASSERT_EQ(std::sscanf(svg.c_str() + at + 9, "%lf %lf %lf %lf", &x, &y, &w, &h), 4) << s.at("file");
        const double size = s.at("size")[1].get<double>() / s.at("size")[0].get<double>();
        EXPECT_NEAR(h / w, size, 0.01) << s.at("file");
    }
}

TEST_F(ArtManifest, EverySpriteRastersNonBlankAtItsAspect) {
    for (const auto& s : sprites_) {
        Surface surface = Load(s);
        ASSERT_TRUE(surface) << s.at("file") << ": " << IMG_GetError();
        const double expectedHeight = s.at("size")[1].get<double>() * TestScale(s);
        EXPECT_NEAR(surface->h, expectedHeight, 1.0) << s.at("name");
        long covered = 0;
        for (int y = 0; y < surface->h; ++y) {
            for (int x = 0; x < surface->w; ++x) covered += At(surface.get(), x, y).a > 16;
        }
        EXPECT_GE(covered * 100, static_cast<long>(surface->w) * surface->h) << s.at("name") << " is (almost) blank";
    }
}

// The renderer multiplies tinted sprites by the skin colour, so any hue in them would be wrong.
TEST_F(ArtManifest, TintedSpritesAreGreyscale) {
    int tinted = 0;
    for (const auto& s : sprites_) {
        if (!s.at("tinted").get<bool>()) continue;
        ++tinted;
        Surface surface = Load(s);
        ASSERT_TRUE(surface) << s.at("file");
        int worst = 0;
        for (int y = 0; y < surface->h; ++y) {
            for (int x = 0; x < surface->w; ++x) {
                const Pixel p = At(surface.get(), x, y);
                if (p.a > 0) worst = std::max({worst, std::abs(p.r - p.g), std::abs(p.g - p.b)});
            }
        }
        EXPECT_LE(worst, 3) << s.at("name");
    }
    EXPECT_GE(tinted, 10);  // four connectors, four hint connectors, the hint dot, the start piece
}

struct Reach {
    const char* direction;
    int dx, dy;
};
constexpr Reach kReaches[] = {{"left", -1, 0}, {"right", 1, 0}, {"up", 0, -1}, {"down", 0, 1}};

struct Pinned {
    Surface surface;
    int x = 0, y = 0;  // the pivot, in pixels
    int Alpha(int dx, int dy) const { return At(surface.get(), x + dx, y + dy).a; }
};

Pinned LoadPinned(const nlohmann::json* sprite) {
    if (sprite == nullptr) return {};
    Pinned p{ArtManifest::Load(*sprite)};
    if (p.surface) {
        p.x = static_cast<int>(sprite->at("pivot")[0].get<double>() * p.surface->w);
        p.y = static_cast<int>(sprite->at("pivot")[1].get<double>() * p.surface->h);
    }
    return p;
}

// Only the later cell of each pair along the path shows its connector, so a connector must
// cover the whole way from its own centre to the neighbour's (100 pixels away here).
TEST_F(ArtManifest, ConnectorsReachTheNeighbourCentre) {
    for (const Reach& r : kReaches) {
        const Pinned bar = LoadPinned(Find(std::string("connector_") + r.direction));
        ASSERT_TRUE(bar.surface) << r.direction;
        for (int step : {0, 50, 97}) EXPECT_GT(bar.Alpha(r.dx * step, r.dy * step), 200) << r.direction << " at " << step;
        // behind its own centre the bar ends in a round cap of radius 28
        EXPECT_LT(bar.Alpha(-r.dx * 29, -r.dy * 29), 40) << r.direction;
    }
}

// The paws of a bend poke out on the side away from both neighbours the body goes to, past
// the body's half width (28 pixels here), and nowhere else.
TEST_F(ArtManifest, BendPawsPokeOutOnTheOuterSideOfTheirBend) {
    const struct {
        const char* bend;
        int sx, sy;  // the outer side: +1 right / down, -1 left / up
    } bends[] = {{"left_up", 1, 1}, {"right_up", -1, 1}, {"left_down", 1, -1}, {"right_down", -1, -1}};
    for (const auto& b : bends) {
        const Pinned paws = LoadPinned(Find(std::string("paws_") + b.bend));
        ASSERT_TRUE(paws.surface) << b.bend;
        long outer = 0, elsewhere = 0;
        for (int y = -paws.y; y < paws.surface->h - paws.y; ++y) {
            for (int x = -paws.x; x < paws.surface->w - paws.x; ++x) {
                if (std::max(std::abs(x), std::abs(y)) <= 29 || paws.Alpha(x, y) < 128) continue;
                // past the body on the outer side of one arm, within the other arm's width
                const bool out = (x * b.sx > 29 && y * b.sy > -29) || (y * b.sy > 29 && x * b.sx > -29);
                (out ? outer : elsewhere) += 1;
            }
        }
        EXPECT_GT(outer, 100) << b.bend;
        EXPECT_EQ(elsewhere, 0) << b.bend;
    }
}

// Hint connectors meet their neighbour's at the cell edge and leave the centre to the dot.
TEST_F(ArtManifest, HintConnectorsRunToTheCellEdgeAndLeaveTheCentreFree) {
    for (const Reach& r : kReaches) {
        const Pinned dash = LoadPinned(Find(std::string("hint_connector_") + r.direction));
        ASSERT_TRUE(dash.surface) << r.direction;
        const int edge = dash.surface->w / 2 - 1;
        EXPECT_GT(dash.Alpha(r.dx * edge, r.dy * edge), 200) << r.direction;
        EXPECT_EQ(dash.Alpha(0, 0), 0) << r.direction;
        EXPECT_EQ(dash.Alpha(-r.dx * edge, -r.dy * edge), 0) << r.direction;
    }
    const nlohmann::json* dot = Find("hint_dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_LT(dot->at("size")[0].get<double>() / 2, 0.2);  // stays clear of the dashes, which start at 0.2
}

// The cat's own artwork is drawn in the same colour the body is tinted with.
TEST_F(ArtManifest, CatArtworkWearsItsSkinsBodyColour) {
    std::ifstream file(kArtDir + "palette.json");
    const nlohmann::json fields = nlohmann::json::parse(file).at("skin_fields");
    const char* keys[3][3] = {{"g1", "g2", "g3"}, {"b1", "b2", "b3"}, {"y1", "y2", "y3"}};
    for (int skin = 0; skin < 3; ++skin) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02X%02X%02X", fields.at(keys[skin][0]).get<int>(),
                      fields.at(keys[skin][1]).get<int>(), fields.at(keys[skin][2]).get<int>());
        int pieces = 0;
        for (const std::string prefix : {"resting_cat_", "tail_", "cat_head_"}) {
            for (const auto& s : sprites_) {
                const std::string name = s.at("name");
                if (name.rfind(prefix + std::to_string(skin) + (prefix == "resting_cat_" ? "" : "_"), 0) != 0) continue;
                ++pieces;
                EXPECT_NE(ReadText(kArtDir + s.at("file").get<std::string>()).find(hex), std::string::npos)
                    << name << " does not use " << hex;
            }
        }
        EXPECT_EQ(pieces, 1 + 4 + 6) << "skin " << skin << ": resting cat, four tails, six head frames";
    }
}

TEST(Fonts, LoadWithTheirLicencesAndDrawTheBannerWords) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    const struct {
        const char* font;
        const char* licence;
    } fonts[] = {{"Quicksand-Bold.ttf", "Quicksand-LICENSE.txt"}, {"DejaVuSans-Bold.ttf", "DejaVu-LICENSE.txt"}};
    for (const auto& f : fonts) {
        EXPECT_TRUE(std::filesystem::exists(kFontDir + f.licence)) << f.licence;
        TTF_Font* font = TTF_OpenFont((kFontDir + f.font).c_str(), 48);
        ASSERT_NE(font, nullptr) << f.font << ": " << TTF_GetError();
        for (const char* word : {"Perfect!", "Go!", "Master 60", "You got 25 coins"}) {
            Surface text(TTF_RenderUTF8_Blended(font, word, SDL_Color{255, 255, 255, 255}));
            ASSERT_TRUE(text) << f.font << " " << word;
            EXPECT_GT(text->w, 48) << f.font << " " << word;
        }
        TTF_CloseFont(font);
    }
    TTF_Font* symbols = TTF_OpenFont((kFontDir + "DejaVuSans-Bold.ttf").c_str(), 48);
    ASSERT_NE(symbols, nullptr);
    for (Uint32 symbol : {0x2605u, 0x2190u, 0x00D7u}) EXPECT_TRUE(TTF_GlyphIsProvided32(symbols, symbol)) << symbol;
    TTF_CloseFont(symbols);
    TTF_Quit();
}

}  // namespace
}  // namespace tabby::test
