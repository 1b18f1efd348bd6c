// server_bench_staleness PORT_A PORT_B ROUNDS
// How long a score posted through one server process takes to show in another's
// leaderboard (they share one PostgreSQL database): posts a new value through A, then asks
// B for the player's row until it shows that value. Prints the delay's p50, p99 and most.
#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/http/http_client.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: server_bench_staleness PORT_A PORT_B ROUNDS\n";
        return 2;
    }
    tabby::server::HttpClient a("http://127.0.0.1:" + std::string(argv[1]));
    tabby::server::HttpClient b("http://127.0.0.1:" + std::string(argv[2]));
    int rounds = std::stoi(argv[3]);
    auto post = [](tabby::server::HttpClient& client, const std::string& path, const nlohmann::json& body,
                   const std::string& token) {
        tabby::server::HttpReply reply = client.Post(path, body.dump(), token);
        if (reply.status != 200) throw std::runtime_error(path + " failed: " + reply.body);
        return nlohmann::json::parse(reply.body);
    };
    std::string token = post(a, "/v1/login/device", {{"title_id", "tabby"}, {"device_id", "staleness-probe"}}, "")
                            ["session_token"];
    std::vector<double> delays_ms;
    for (int round = 1; round <= rounds; ++round) {
        int value = 1000000 + round;
        post(a, "/v1/statistics/update", {{"name", "Default"}, {"value", value}}, token);
        auto posted = std::chrono::steady_clock::now();
        for (;;) {
            nlohmann::json rows =
                post(b, "/v1/leaderboard/around", {{"statistic", "Default"}, {"max_count", 1}}, token)["rows"];
            if (!rows.empty() && rows[0]["value"] == value) break;
            if (std::chrono::steady_clock::now() - posted > std::chrono::seconds(10)) {
                std::cerr << "B never showed the value of round " << round << "\n";
                return 1;
            }
        }
        delays_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - posted).count());
    }
    std::sort(delays_ms.begin(), delays_ms.end());
    auto at = [&](double q) { return delays_ms[static_cast<size_t>(q * static_cast<double>(delays_ms.size() - 1))]; };
    std::cout << "p50 " << at(0.5) << " ms, p99 " << at(0.99) << " ms, most " << delays_ms.back() << " ms over "
              << rounds << " rounds\n";
    return 0;
}
