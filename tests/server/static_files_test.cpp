// The web bundle served beside the API: only the files that were in the folder at start,
// "/" as the page, the compressed twin only to clients that take gzip, 304 on a matching
// ETag, and the right content types, both from the table and through a real socket.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "server/http/static_files.h"
#include "tests/server/raw_socket.h"
#include "tests/server/server_process.h"

namespace tabby::server::testing {
namespace {

namespace fs = std::filesystem;

// The parent folders are made first because an ofstream creates the file but no folders. The
// stream is a temporary, so it is flushed and closed when its statement ends, and the bytes can be
// read back as soon as this returns.
void WriteFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// A small bundle inside a folder that also holds a file the site must never hand out.
class Bundle {
public:
    Bundle() {
        std::string pattern = (fs::temp_directory_path() / "tabby-web-test-XXXXXX").string();
        // mkdtemp overwrites the X's in place and creates the folder, so pattern has to be
        // writable and root_ can be taken from it only afterwards.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        // This sits in root_, one level above site(), exactly where a path such as
        // "/../secret.txt" would lead if it were simply joined to the bundle folder.
        WriteFile(root_ / "secret.txt", "not for the web");
        WriteFile(site() / "index.html", "<!doctype html>page");
        // Not real gzip data: the text only marks which of the two files was sent, and the tests
        // expect it back byte for byte.
        WriteFile(site() / "index.html.gz", "GZ-page");
        // The length is given because the bytes start with a NUL; built from the bare literal, the
        // string would be empty.
        WriteFile(site() / "tabby.wasm", std::string("\0asm\1\0\0\0", 8));
        WriteFile(site() / "tabby.wasm.gz", "GZ-wasm");
        WriteFile(site() / "game.js", "'use strict';");
        WriteFile(site() / "art" / "cat.svg", "<svg/>");
        WriteFile(site() / "sound" / "win.ogg", "OggS");
        WriteFile(site() / "fonts" / "Quicksand-Bold.ttf", "ttf");
        WriteFile(site() / "notes.weird", "?");
    }
    ~Bundle() {
        // The overload taking an error_code reports a failed removal there instead of throwing,
        // and an exception leaving a destructor would end the whole test run.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    fs::path site() const { return root_ / "bundle"; }

private:
    fs::path root_;
};

TEST(StaticFilesTest, AnswersOnlyKnownFilesWithTheirTypeAndEncoding) {
    Bundle bundle;
    auto site = StaticFiles::Load(bundle.site().string());
    ASSERT_TRUE(site) << site.error();
    struct Case {
        const char* path;
        const char* accept_encoding;
        int status;
        const char* content_type;
        const char* encoding;
        // A std::string rather than a const char* like the rest, since the wasm body has NULs in
        // it and comparing it as a C string would stop at the first one.
        std::string body;
    };
    // Rows differ in one thing at a time where they can: "/tabby.wasm" gives its twin for "gzip"
    // but the file itself for "deflate", and "/index.html?v=3" gives the same answer as "/", so
    // the query plays no part in the lookup.
    const Case cases[] = {
        {"/", "", 200, "text/html; charset=utf-8", "", "<!doctype html>page"},
        {"/", "gzip, deflate, br", 200, "text/html; charset=utf-8", "gzip", "GZ-page"},
        {"/index.html?v=3", "gzip", 200, "text/html; charset=utf-8", "gzip", "GZ-page"},
        {"/tabby.wasm", "gzip", 200, "application/wasm", "gzip", "GZ-wasm"},
        {"/tabby.wasm", "deflate", 200, "application/wasm", "", std::string("\0asm\1\0\0\0", 8)},
        // No twin on disk: the file itself, whatever the client takes.
        {"/game.js", "gzip", 200, "text/javascript; charset=utf-8", "", "'use strict';"},
        {"/art/cat.svg", "", 200, "image/svg+xml", "", "<svg/>"},
        {"/sound/win.ogg", "gzip", 200, "audio/ogg", "", "OggS"},
        {"/fonts/Quicksand-Bold.ttf", "", 200, "font/ttf", "", "ttf"},
        {"/notes.weird", "", 200, "application/octet-stream", "", "?"},
        // The twins are not files of the site, and nothing outside the folder is.
        {"/index.html.gz", "gzip", 404, "text/plain; charset=utf-8", "", "not found"},
        {"/../secret.txt", "", 404, "text/plain; charset=utf-8", "", "not found"},
        {"/art/../../secret.txt", "", 404, "text/plain; charset=utf-8", "", "not found"},
        {"/%2e%2e/secret.txt", "", 404, "text/plain; charset=utf-8", "", "not found"},
        {"/art/../index.html", "", 404, "text/plain; charset=utf-8", "", "not found"},
        {"//index.html", "", 404, "text/plain; charset=utf-8", "", "not found"},
        {"/art", "", 404, "text/plain; charset=utf-8", "", "not found"},
        {"/art/", "", 404, "text/plain; charset=utf-8", "", "not found"},
        {"/INDEX.HTML", "", 404, "text/plain; charset=utf-8", "", "not found"},
        {"", "", 404, "text/plain; charset=utf-8", "", "not found"},
    };
    for (const Case& c : cases) {
        // The last argument is the tag the client already holds; left empty, it keeps 304 out of
        // this table.
        StaticAnswer answer = site.value().Find(c.path, c.accept_encoding, "");
        EXPECT_EQ(answer.status, c.status) << c.path;
        EXPECT_EQ(answer.content_type, c.content_type) << c.path;
        EXPECT_EQ(answer.content_encoding, c.encoding) << c.path << " " << c.accept_encoding;
        EXPECT_EQ(answer.body, c.body) << c.path << " " << c.accept_encoding;
        // "no-cache" lets a client keep the file but makes it ask again before each use, which is
        // when the ETag pays off; a 404 is not to be kept at all.
        EXPECT_EQ(answer.cache_control, c.status == 200 ? "no-cache" : "no-store") << c.path;
        // Both sides are booleans, so this demands a tag on every 200 and none on a 404.
        EXPECT_EQ(answer.etag.empty(), c.status != 200) << c.path;
    }
}

TEST(StaticFilesTest, AMatchingETagIsAnsweredWithoutTheBody) {
    Bundle bundle;
    auto site = StaticFiles::Load(bundle.site().string());
    ASSERT_TRUE(site) << site.error();
    const StaticAnswer page = site.value().Find("/", "gzip", "");
    const StaticAnswer wasm = site.value().Find("/tabby.wasm", "gzip", "");
    ASSERT_FALSE(page.etag.empty());
    EXPECT_NE(page.etag, wasm.etag);
    const std::string tag(page.etag);

    // The tag came from "/" and is offered for "/index.html": both paths name one page, so it must
    // match. The encoding is kept the same as in the request that gave the tag.
    const StaticAnswer again = site.value().Find("/index.html", "gzip", tag);
    EXPECT_EQ(again.status, 304);
    EXPECT_TRUE(again.body.empty());
    EXPECT_EQ(again.etag, tag);
    // Another file's tag, or a stale one, gets the whole file.
    EXPECT_EQ(site.value().Find("/tabby.wasm", "gzip", tag).status, 200);
    // The inner quotes belong to the tag, as HTTP writes an ETag with them.
    EXPECT_EQ(site.value().Find("/", "", "\"0-1\"").status, 200);
    EXPECT_EQ(site.value().Find("/", "", "\"0-1\"").body, "<!doctype html>page");
}

// Load reports a refusal through its result, not by throwing. The three cases are a path that does
// not exist, a path that is a file, and a folder without its page.
TEST(StaticFilesTest, AFolderThatCannotBeAPageIsRefused) {
    Bundle bundle;
    EXPECT_FALSE(StaticFiles::Load((bundle.site() / "missing").string()));
    EXPECT_FALSE(StaticFiles::Load((bundle.site() / "game.js").string()));
    // The twin index.html.gz stays behind, so this also shows that a compressed copy alone does
    // not count as the page.
    fs::remove(bundle.site() / "index.html");
    auto without_page = StaticFiles::Load(bundle.site().string());
    ASSERT_FALSE(without_page);
    EXPECT_NE(without_page.error().find("index.html"), std::string::npos) << without_page.error();
}

// Gives the value of a header field, or "" if the head lacks it. The name is matched with its
// exact case, and the line break put before it keeps "Type" from matching inside "Content-Type".
std::string Field(const RawResponse& response, const std::string& name) {
    const std::string key = "\r\n" + name + ": ";
    const size_t at = response.head.find(key);
    if (at == std::string::npos) return "";
    const size_t start = at + key.size();
    // After "HTTP/1.1 200 OK" (15 characters), "Vary" is found at 15 and its key is 8 long, so the
    // value starts at 23 and runs to the next line break. With no further break, the count is huge
    // and substr stops at the end of the head.
    return response.head.substr(start, response.head.find("\r\n", start) - start);
}

TEST(StaticFilesTest, TheServerHandsOutTheBundleBesideTheApi) {
    Bundle bundle;
    ServerProcess server({"--web", bundle.site().string()});
    // Each call opens its own connection and writes the path exactly as given, with no client
    // library to tidy up "/../" first. "Connection: close" has the server hang up after answering,
    // which is what ReadUntilClosed waits for. Every line in fields must bring its own line break,
    // since the one added last ends the head.
    const auto get = [&](const std::string& path, const std::string& fields) {
        RawSocket socket(server.port());
        socket.Send("GET " + path + " HTTP/1.1\r\nHost: t\r\nConnection: close\r\n" + fields + "\r\n");
        auto responses = ParseResponses(socket.ReadUntilClosed(std::chrono::milliseconds(3000)));
        return responses.empty() ? RawResponse{} : responses.front();
    };

    RawResponse page = get("/", "Accept-Encoding: gzip\r\n");
    ASSERT_EQ(page.status, 200) << page.head;
    EXPECT_EQ(page.body, "GZ-page");
    EXPECT_EQ(Field(page, "Content-Encoding"), "gzip");
    EXPECT_EQ(Field(page, "Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(Field(page, "Cache-Control"), "no-cache");
    // Tells caches between server and client that the body depends on this request field; without
    // it one could hand gzip bytes to a client that cannot read them.
    EXPECT_EQ(Field(page, "Vary"), "Accept-Encoding");
    const std::string tag = Field(page, "ETag");
    ASSERT_FALSE(tag.empty()) << page.head;

    RawResponse cached = get("/", "Accept-Encoding: gzip\r\nIf-None-Match: " + tag + "\r\n");
    EXPECT_EQ(cached.status, 304) << cached.head;
    EXPECT_TRUE(cached.body.empty());

    RawResponse wasm = get("/tabby.wasm", "");
    EXPECT_EQ(wasm.status, 200);
    EXPECT_EQ(Field(wasm, "Content-Type"), "application/wasm");
    // Field gives "" for an absent header, so this checks that the plain file is not labelled as
    // compressed.
    EXPECT_EQ(Field(wasm, "Content-Encoding"), "");
    EXPECT_EQ(wasm.body, std::string("\0asm\1\0\0\0", 8));

    // Any status but 200 will do here, unlike the table's strict 404; the body is searched as
    // well, so the file's text may not appear under another status either.
    for (const char* outside : {"/../secret.txt", "/%2e%2e/secret.txt", "/art/../../secret.txt"}) {
        RawResponse refused = get(outside, "");
        EXPECT_NE(refused.status, 200) << outside;
        EXPECT_EQ(refused.body.find("not for the web"), std::string::npos) << outside;
    }
    // The API is still the API.
    RawResponse health = get("/v1/health", "");
    EXPECT_EQ(health.status, 200) << health.head;
    // rfind with position 0 can match only at the very start, making this a prefix test that still
    // passes if a charset follows the type.
    EXPECT_EQ(Field(health, "Content-Type").rfind("application/json", 0), 0u) << health.head;
}

}  // namespace
}  // namespace tabby::server::testing
