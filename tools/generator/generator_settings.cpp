/*
 * Turns the settings JSON into a GeneratorSettings or an Error. Read and RequireRange throw on the
 * first bad field, and ParseGeneratorSettings catches that and returns the message as an Error.
 * Every field must be present: the defaults in the structs never stand in for a missing key.
 */
#include "tools/generator/generator_settings.h"

#include <nlohmann/json.hpp>

#include "common/board_grid.h"
#include "common/level_numbering.h"

namespace tabby {

namespace {

using Json = nlohmann::json;

template <class T>
void Read(const Json& object, const char* key, T& into) {
    // contains is also false when the value is not an object, so a root such as [1] is reported as
    // missing "seed".
    if (!object.contains(key)) throw std::runtime_error(std::string("missing \"") + key + "\"");
    const Json& value = object.at(key);
    // A number written as 4.0 is refused too, since it is parsed as floating point.
    if (!value.is_number_integer()) throw std::runtime_error(std::string("\"") + key + "\" is not an integer");
    into = value.get<T>();
}

void RequireRange(const char* what, long long value, long long low, long long high) {
    if (value < low || value > high) {
        throw std::runtime_error(std::string("\"") + what + "\" must be within " + std::to_string(low) + ".." +
                                 std::to_string(high));
    }
}

PackGeneration ReadPack(const Json& object) {
    PackGeneration pack;
    Read(object, "minCells", pack.minCells);
    Read(object, "maxCells", pack.maxCells);
    Read(object, "maxSolutions", pack.maxSolutions);
    Read(object, "shapesPerLevel", pack.shapesPerLevel);
    Read(object, "growPerMille", pack.growPerMille);
    Read(object, "extraStarts", pack.extraStarts);
    Read(object, "minHoles", pack.minHoles);
    // minCells is checked first because it is the lower bound for maxCells: with 12 and 11 the
    // error says that "maxCells" must be at least 12.
    RequireRange("minCells", pack.minCells, 1, kBoardCells);
    RequireRange("maxCells", pack.maxCells, pack.minCells, kBoardCells);
    RequireRange("maxSolutions", pack.maxSolutions, 1, 1000000);
    RequireRange("shapesPerLevel", pack.shapesPerLevel, 1, 1000000);
    RequireRange("growPerMille", pack.growPerMille, 1, 1000);
    RequireRange("extraStarts", pack.extraStarts, 0, 63);
    RequireRange("minHoles", pack.minHoles, 0, 62);
    return pack;
}

}  // namespace

Result<GeneratorSettings> ParseGeneratorSettings(const std::string& text) {
    try {
        const Json root = Json::parse(text);
        GeneratorSettings settings;
        Read(root, "seed", settings.seed);
        Read(root, "solutionLimit", settings.solutionLimit);
        Read(root, "nodeBudget", settings.nodeBudget);
        RequireRange("solutionLimit", settings.solutionLimit, 1, 1000000000);
        RequireRange("nodeBudget", settings.nodeBudget, 0, 1000000000000);
        // The order matters: at would throw on a missing key, and an object also has a size, so
        // the type is tested before the count.
        if (!root.contains("packs") || !root.at("packs").is_array() || root.at("packs").size() != kPackCount) {
            return Error{"generator settings: \"packs\" must list " + std::to_string(kPackCount) + " packs"};
        }
        for (size_t i = 0; i < root.at("packs").size(); ++i) {
            try {
                settings.packs.push_back(ReadPack(root.at("packs").at(i)));
            } catch (const std::exception& e) {
                // Caught here and not by the outer handler, so the message can carry the pack's
                // number, counted from 1: generator settings: pack 2: missing "minHoles".
                return Error{"generator settings: pack " + std::to_string(i + 1) + ": " + e.what()};
            }
        }
        return settings;
    } catch (const std::exception& e) {
        return Error{std::string("generator settings: ") + e.what()};
    }
}

}  // namespace tabby
