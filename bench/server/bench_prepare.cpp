// server_bench_prepare PORT PLAYERS STATIC_DIR [PATH BODY]...
// Logs PLAYERS benchmark players in (each with a name, a score and some user data), prints
// their session tokens comma-separated, and saves the answer to each PATH/BODY call under
// STATIC_DIR/PATH so the static ceiling serves answers of the same size.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "server/http/http_client.h"

int main(int argc, char** argv) {
    if (argc < 4 || (argc - 4) % 2 != 0) {
        std::cerr << "usage: server_bench_prepare PORT PLAYERS STATIC_DIR [PATH BODY]...\n";
        return 2;
    }
    tabby::server::HttpClient client("http://127.0.0.1:" + std::string(argv[1]));
    int players = std::stoi(argv[2]);
    std::filesystem::path static_dir = argv[3];
    auto post = [&](const std::string& path, const nlohmann::json& body, const std::string& token) {
        tabby::server::HttpReply reply = client.Post(path, body.dump(), token);
        if (reply.status != 200) throw std::runtime_error(path + " failed: " + reply.body);
        return reply.body;
    };

    std::string tokens;
    std::string first_token;
    for (int i = 0; i < players; ++i) {
        std::string reply = post("/v1/login/device", {{"title_id", "tabby"}, {"device_id", "bench-player-" + std::to_string(i)}}, "");
        std::string token = nlohmann::json::parse(reply)["session_token"];
        post("/v1/account/display-name", {{"display_name", "Bench cat " + std::to_string(i)}}, token);
        post("/v1/statistics/update", {{"name", "Default"}, {"value", (i * 7919) % 10000}}, token);
        post("/v1/user-data/set",
             {{"data", {{"KilnDataGiftCode", "H4sIAAAAAAAACqtWyk6tVLJSMjJR0lFKTy1RsgJRSZlKtQBMvcJPHQAAAA=="},
                        {"coins", "300"},
                        {"level", std::to_string(i % 240)}}}},
             token);
        if (i == 0) first_token = token;
        tokens += (i ? "," : "") + token;
    }
    for (int a = 4; a < argc; a += 2) {
        std::string path = argv[a];
        std::string body = argv[a + 1];
        // Numbered bodies (see request.lua) are sampled with the number 1.
        if (body.find('%') != std::string::npos) {
            char filled[1024];
            std::snprintf(filled, sizeof(filled), body.c_str(), 1);
            body = filled;
        }
        std::filesystem::path file = static_dir / path.substr(1);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << post(path, nlohmann::json::parse(body), first_token);
    }
    std::cout << tokens << "\n";
    return 0;
}
