// tabby-synth: renders note lists to WAV files.
//   tabby-synth --out assets/sound assets/sound/src/*.txt

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "tools/synth/note_list.h"
#include "tools/synth/renderer.h"
#include "tools/synth/wav_file.h"

namespace {

// Parses the whole list before any sound is rendered, so a faulty list writes no file; if a write
// fails, the takes written before it stay on disk.
bool RenderOne(const std::filesystem::path& source, const std::filesystem::path& outDir) {
    std::ifstream in(source);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read\n", source.string().c_str());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto takes = tabby::synth::ParseNoteList(text.str());
    if (!takes) {
        std::fprintf(stderr, "%s: %s\n", source.string().c_str(), takes.error().c_str());
        return false;
    }
    for (const tabby::synth::Take& take : takes.value()) {
        const std::vector<float> samples = tabby::synth::RenderSong(take.song);
        // A list without takes yields one unnamed take: theme.txt becomes theme.wav, while a take
        // named win becomes win.wav whatever its source is called.
        const std::string name = take.name.empty() ? source.stem().string() : take.name;
        const std::filesystem::path target = outDir / (name + ".wav");
        auto written = tabby::synth::WriteWav(target.string(), samples, take.song.sampleRate);
        if (!written) {
            std::fprintf(stderr, "%s\n", written.error().c_str());
            return false;
        }
        // The cast keeps the fraction: 33075 samples at 22050 per second print as 1.50 s.
        std::printf("%s: %.2f s%s, %zu bytes\n", target.string().c_str(),
                    static_cast<double>(samples.size()) / take.song.sampleRate, take.song.loop ? " loop" : "",
                    written.value());
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Renders note lists (see tools/synth/note_list.h) to 16-bit mono WAV files"};
    std::string outDir = ".";
    std::vector<std::string> sources;
    app.add_option("-o,--out", outDir, "folder for the WAV files (named after each note list)")
        ->check(CLI::ExistingDirectory);
    app.add_option("sources", sources, "note list files")->required()->check(CLI::ExistingFile);
    // Returns from main on bad arguments and after the help text.
    CLI11_PARSE(app, argc, argv);
    bool ok = true;
    // RenderOne stands before && so that the remaining sources are still rendered after one has
    // failed, while ok stays false once it is false.
    for (const std::string& source : sources) ok = RenderOne(source, outDir) && ok;
    return ok ? 0 : 1;
}
