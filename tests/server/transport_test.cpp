// The HTTP transport on a hostile network: ambiguous framing, early refusal of large
// bodies, pipelining, slow and idle clients and connection caps, all through real sockets.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "server/http/http_client.h"
#include "tests/server/raw_socket.h"
#include "tests/server/server_process.h"

namespace tabby::server::testing {
namespace {

using std::chrono::milliseconds;

// Each test starts its own server process with the flags it needs and talks to it through raw
// sockets, so malformed bytes go out exactly as written. Requests are plain strings, mostly built
// by Post. The answers are read either until the server closes or until a given number has
// arrived, then split by ParseResponses and checked for status, error code and count. The count
// matters as much as the status: one answer too many means that the server read body bytes as a
// request. The timing tests shorten the server's deadlines by flag, so that they finish within
// seconds.
constexpr milliseconds kAnswerWait{3000};
// A request that must never be answered when it follows a refused one on the same connection.
constexpr std::string_view kSmuggled = "GET /v1/health HTTP/1.1\r\nHost: t\r\n\r\n";

// Each line in fields must bring its own CRLF, since only the blank line that ends the head is
// added here. No Content-Length is worked out from body, so a case can declare a length that
// disagrees with what it sends.
std::string Post(std::string_view fields, std::string_view body) {
    return "POST /v1/remote-settings/get HTTP/1.1\r\nHost: t\r\n" + std::string(fields) + "\r\n" + std::string(body);
}

// Parsing runs with exceptions off: a body that is not JSON gives a discarded value, which is no
// object, and the result is "". The caller's comparison then fails with a readable message instead
// of a throw.
std::string ErrorCodeOf(const RawResponse& response) {
    nlohmann::json body = nlohmann::json::parse(response.body, nullptr, false);
    return body.is_object() && body.contains("error") ? body["error"].value("code", "") : "";
}

TEST(TransportTest, AmbiguousFramingIsRefusedAndTheConnectionClosed) {
    ServerProcess server;
    struct Case {
        const char* what;
        std::string request;
    };
    // Several bodies are chosen so that a lenient reading would succeed. "0\r\n\r\n" is five
    // bytes, so in the first two cases length and chunked end the body at the same place, and it
    // is the pair of headers itself that must be refused. The chunk size 10000000000000002 is 2^64
    // + 2 in hex; kept in 64 bits it would wrap to 2, just the length of "{}".
    const Case cases[] = {
        {"length and chunked", Post("Content-Length: 5\r\nTransfer-Encoding: chunked\r\n", "0\r\n\r\n")},
        {"chunked and length", Post("Transfer-Encoding: chunked\r\nContent-Length: 5\r\n", "0\r\n\r\n")},
        {"two different lengths", Post("Content-Length: 2\r\nContent-Length: 4\r\n", "{}{}")},
        {"a signed length", Post("Content-Length: +2\r\n", "{}")},
        {"a length with letters", Post("Content-Length: 2abc\r\n", "{}")},
        {"a space before the colon", Post("Content-Length : 2\r\n", "{}")},
        {"a folded line", Post("X-Note: one\r\n two\r\nContent-Length: 2\r\n", "{}")},
        {"a folded line with a tab", Post("Content-Length: 2\r\nX-Note: one\r\n\ttwo\r\n", "{}")},
        {"chunked twice", Post("Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n", "0\r\n\r\n")},
        {"chunked, chunked", Post("Transfer-Encoding: chunked, chunked\r\n", "0\r\n\r\n")},
        {"an unknown coding", Post("Transfer-Encoding: gzip\r\n", "{}")},
        {"an unknown coding before chunked", Post("Transfer-Encoding: gzip, chunked\r\n", "0\r\n\r\n")},
        {"an unknown coding with a length", Post("Transfer-Encoding: identity\r\nContent-Length: 2\r\n", "{}")},
        {"a chunk size that is not hex", Post("Transfer-Encoding: chunked\r\n", "zz\r\n{}\r\n0\r\n\r\n")},
        {"a chunk size past 64 bits", Post("Transfer-Encoding: chunked\r\n", "10000000000000002\r\n{}\r\n0\r\n\r\n")},
        {"a chunk size with a bare LF", Post("Transfer-Encoding: chunked\r\n", "2\n{}\r\n0\r\n\r\n")},
        {"chunk data without its CRLF", Post("Transfer-Encoding: chunked\r\n", "2\r\n{}XX0\r\n\r\n")},
        {"a header line with a bare LF", Post("X-Note: one\nContent-Length: 2\r\n", "{}")},
        {"a bare CR in a field", Post("X-Note: one\rtwo\r\nContent-Length: 2\r\n", "{}")},
    };
    for (const Case& c : cases) {
        RawSocket socket(server.port());
        // The second request goes out in the same send, so it already lies behind the bad one when
        // the server refuses. If the server went on reading after its 400, a second answer would
        // show up and the count below would be 2.
        socket.Send(c.request + std::string(kSmuggled));
        std::string received = socket.ReadUntilClosed(kAnswerWait);
        std::vector<RawResponse> responses = ParseResponses(received);
        EXPECT_TRUE(socket.closed()) << c.what;
        // An assertion that ends the test, because responses[0] is read next and must exist. The
        // received bytes are printed, as the count alone would not tell what the server took for a
        // request.
        ASSERT_EQ(responses.size(), 1u) << c.what << "\n" << received;
        EXPECT_EQ(responses[0].status, 400) << c.what;
        EXPECT_EQ(ErrorCodeOf(responses[0]), "bad_request") << c.what;
    }
    // The same connection shape, well framed, is served and kept open.
    RawSocket good(server.port());
    good.Send(Post("Transfer-Encoding: chunked\r\n", "2\r\n{}\r\n0\r\n\r\n") + std::string(kSmuggled));
    // Reads by count, not until the close: this connection is meant to stay open, so waiting for
    // its end would use up the whole wait.
    std::vector<RawResponse> responses = ParseResponses(good.ReadResponses(2, kAnswerWait));
    ASSERT_EQ(responses.size(), 2u);
    EXPECT_EQ(responses[0].status, 200);
    EXPECT_EQ(responses[1].status, 200);
    EXPECT_FALSE(good.closed());
}

TEST(TransportTest, AnOversizedBodyIsRefusedBeforeItIsSent) {
    ServerProcess server({"--max-body-bytes", "1000"});
    Client client(server.port());
    std::string token = client.Login("phone-1");
    struct Case {
        const char* what;
        std::string head_and_start;  // the body is never finished
    };
    const std::string bearer = "Authorization: Bearer " + token + "\r\n";
    // With a limit of 1000, each case passes it by declaration alone. 7d0 is 2000 in hex, and no
    // data follows it. 258 is 600: the first chunk fits and is sent in full, the second brings the
    // sum to 1200 and only its size line is sent. The server has to add up chunk sizes as they are
    // announced.
    const Case cases[] = {
        {"a declared length", Post("Content-Length: 5000\r\n", "")},
        {"a declared length, with a session", Post(bearer + "Content-Length: 5000\r\n", "")},
        {"a chunk over the limit", Post("Transfer-Encoding: chunked\r\n", "7d0\r\n")},
        {"chunks adding up past the limit",
         Post(bearer + "Transfer-Encoding: chunked\r\n", "258\r\n" + std::string(600, ' ') + "\r\n258\r\n")},
    };
    for (const Case& c : cases) {
        RawSocket socket(server.port());
        socket.Send(c.head_and_start);
        // The client sends nothing more, so a server that waited for the rest of the body before
        // judging it would give no 413 here.
        std::vector<RawResponse> responses = ParseResponses(socket.ReadUntilClosed(kAnswerWait));
        EXPECT_TRUE(socket.closed()) << c.what;
        ASSERT_EQ(responses.size(), 1u) << c.what;
        EXPECT_EQ(responses[0].status, 413) << c.what;
        EXPECT_EQ(ErrorCodeOf(responses[0]), "too_large") << c.what;
    }
}

TEST(TransportTest, PipelinedRequestsAreAnsweredInOrder) {
    ServerProcess server;
    RawSocket socket(server.port());
    // Five requests in one send, answered 200, 200, 404, 405 and 200. The unknown call carries a
    // body of two bytes that must still be consumed, or "{}" would stick to the front of the next
    // request line. The refusals in the middle are well framed, so they must not close the
    // connection; the last request asks for that itself, which ends the read below.
    socket.Send("GET /v1/health HTTP/1.1\r\nHost: t\r\n\r\n" + Post("Content-Length: 2\r\n", "{}") +
                "POST /v1/no-such-call HTTP/1.1\r\nHost: t\r\nContent-Length: 2\r\n\r\n{}" +
                "GET /v1/remote-settings/get HTTP/1.1\r\nHost: t\r\n\r\n" +
                "GET /v1/health HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n");
    std::vector<RawResponse> responses = ParseResponses(socket.ReadUntilClosed(kAnswerWait));
    std::vector<int> statuses;
    for (const RawResponse& response : responses) statuses.push_back(response.status);
    EXPECT_EQ(statuses, (std::vector<int>{200, 200, 404, 405, 200}));
    EXPECT_TRUE(socket.closed());
}

TEST(TransportTest, JsonAnswersIgnoreRangeAndHeadHasNoBody) {
    ServerProcess server;
    RawSocket socket(server.port());
    socket.Send("GET /v1/health HTTP/1.1\r\nHost: t\r\nRange: bytes=0-1\r\n\r\n"
                "HEAD /v1/health HTTP/1.1\r\nHost: t\r\n\r\n"
                "GET /v1/health HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n");
    // The flags mark which answer belongs to a HEAD request. That answer declares a Content-Length
    // but sends no such bytes, so without the flag the parser would take the start of the third
    // answer for its body.
    std::vector<RawResponse> responses = ParseResponses(socket.ReadUntilClosed(kAnswerWait), {false, true, false});
    ASSERT_EQ(responses.size(), 3u);
    EXPECT_EQ(responses[0].status, 200);
    EXPECT_EQ(nlohmann::json::parse(responses[0].body, nullptr, false)["ok"], true);
    EXPECT_EQ(responses[0].head.find("Content-Range"), std::string::npos);
    // HEAD: the GET answer's status and length, and no body (else the third answer would not parse).
    EXPECT_EQ(responses[1].status, 200);
    // The expected length comes from the third answer, a plain GET of the same address, so the
    // test does not fix the size of the health reply.
    EXPECT_NE(responses[1].head.find("Content-Length: " + std::to_string(responses[2].body.size())),
              std::string::npos);
    EXPECT_TRUE(responses[1].body.empty());
    EXPECT_EQ(responses[2].status, 200);
}

TEST(TransportTest, ABodyWithANulOrTrailingBytesIsBadJsonAndWritesNothing) {
    ServerProcess server;
    Client client(server.port());
    std::string token = client.Login("phone-1");
    // The NUL is added as a separate char because a string built from a literal stops at the first
    // one. The first and third bodies are valid JSON up to the NUL, so code treating the body as a
    // C string would accept them. The last two are valid up to the closing brace, so a parser
    // stopping after the first value would.
    const std::string bodies[] = {
        std::string(R"({"data":{"k":"v"}})") + '\0',
        std::string(R"({"data":{"k":"v)") + '\0' + R"("}})",
        std::string(R"({"data":{"k":"v"}})") + '\0' + "junk",
        R"({"data":{"k":"v"}} {"data":{"k":"w"}})",
        R"({"data":{"k":"v"}}x)",
    };
    for (const std::string& body : bodies) {
        Reply reply = client.PostRaw("/v1/user-data/set", body, token);
        EXPECT_EQ(reply.status, 400) << body;
        EXPECT_EQ(reply.code(), "bad_json") << body;
    }
    // One read after the loop covers all five bodies, since a single stored one would leave "k"
    // behind.
    EXPECT_TRUE(client.Post("/v1/user-data/get", {}, token).body["data"].empty());
}

TEST(TransportTest, SlowAndIdleClientsDoNotHoldUpOthers) {
    ServerProcess server({"--head-timeout-ms", "2000"});
    // Connections sending their heads a line at a time, and connections idling after a request.
    std::vector<RawSocket> slow;
    for (int i = 0; i < 100; ++i) {
        slow.emplace_back(server.port());
        slow.back().Send("POST /v1/remote-settings/get HTTP/1.1\r\n");
    }
    std::vector<RawSocket> idle;
    for (int i = 0; i < 64; ++i) {
        idle.emplace_back(server.port());
        idle.back().Send("GET /v1/health HTTP/1.1\r\nHost: t\r\n\r\n");
        // Waiting for the answer puts each connection in the idle state before the next step;
        // otherwise some might still be in the middle of a request.
        ASSERT_EQ(ParseResponses(idle.back().ReadResponses(1, kAnswerWait)).size(), 1u);
    }
    for (RawSocket& socket : slow) socket.Send("Host: t\r\n");
    // Well inside the slow heads' deadline, a normal client is answered.
    HttpClient normal(BaseUrl(server.port()), /*timeout_seconds=*/1);
    EXPECT_EQ(normal.Post("/v1/remote-settings/get", "{}").status, 200);
    // Trickling on does not stretch the head's deadline: every slow connection is closed.
    auto until = std::chrono::steady_clock::now() + milliseconds(3500);
    // Lines arrive every 250 ms, far more often than the 2000 ms limit, so a timer restarted by
    // each read would never run out. The loop lasts 3500 ms, well past a deadline counted once per
    // head.
    while (std::chrono::steady_clock::now() < until) {
        for (RawSocket& socket : slow) socket.Send("X-More: 1\r\n");
        std::this_thread::sleep_for(milliseconds(250));
    }
    int still_open = 0;
    for (RawSocket& socket : slow) still_open += socket.ClosedWithin(milliseconds(10)) ? 0 : 1;
    EXPECT_EQ(still_open, 0);
}

TEST(TransportTest, AnIdleKeptAliveConnectionIsClosed) {
    ServerProcess server({"--keep-alive-timeout-ms", "300"});
    RawSocket socket(server.port());
    socket.Send("GET /v1/health HTTP/1.1\r\nHost: t\r\n\r\n");
    // The wait is far longer than the 300 ms timeout, which leaves room for a loaded machine.
    EXPECT_TRUE(socket.ClosedWithin(milliseconds(2000)));
}

TEST(TransportTest, ConnectionsOverACapAreClosedUnanswered) {
    // All connections come from this one process, so a cap of 3 per address and a cap of 3 in
    // total are reached by the same steps.
    for (const char* flag : {"--max-connections", "--max-connections-per-address"}) {
        ServerProcess server({flag, "3"});
        std::vector<RawSocket> held;
        for (int i = 0; i < 3; ++i) {
            held.emplace_back(server.port());
            held.back().Send("GET /v1/health HTTP/1.1\r\nHost: t\r\n\r\n");
            // The answer proves that the connection was accepted and holds its place before the
            // next one is opened.
            ASSERT_EQ(ParseResponses(held.back().ReadResponses(1, kAnswerWait)).size(), 1u) << flag;
        }
        RawSocket over(server.port());
        over.Send(std::string(kSmuggled));
        // The refusal is a bare close: not even an error status is sent.
        EXPECT_TRUE(ParseResponses(over.ReadUntilClosed(kAnswerWait)).empty()) << flag;
        EXPECT_TRUE(over.closed()) << flag;
        // A place given back can be taken again.
        held.pop_back();
        // Dropping the socket closes the client's end only; the pause lets the server notice and
        // free the place before the next connection arrives.
        std::this_thread::sleep_for(milliseconds(100));
        RawSocket again(server.port());
        again.Send("GET /v1/health HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n");
        EXPECT_EQ(ParseResponses(again.ReadUntilClosed(kAnswerWait)).size(), 1u) << flag;
    }
}

}  // namespace
}  // namespace tabby::server::testing
