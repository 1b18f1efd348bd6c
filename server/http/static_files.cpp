/*
 * Loads a folder of files into memory and answers lookups from that map alone. Load walks the tree
 * once, gives each file its media type, tag and any .gz twin, and fails as a whole on the first
 * error it meets. Find then only reads, choosing between 404, 304, gzip and plain bytes; the
 * bodies it returns are views into the map, so the StaticFiles must outlive its answers.
 */
#include "server/http/static_files.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

namespace tabby::server {
namespace {

namespace fs = std::filesystem;

std::string_view ContentType(const fs::path& file) {
    static const std::map<std::string, std::string_view, std::less<>> kTypes = {
        {".html", "text/html; charset=utf-8"}, {".js", "text/javascript; charset=utf-8"},
        {".wasm", "application/wasm"},         {".data", "application/octet-stream"},
        {".json", "application/json"},         {".svg", "image/svg+xml"},
        {".png", "image/png"},                 {".ttf", "font/ttf"},
        {".ogg", "audio/ogg"},                 {".css", "text/css; charset=utf-8"},
        {".ico", "image/x-icon"},              {".txt", "text/plain; charset=utf-8"}};
    // Only the last extension counts, and case matters: ".PNG" falls to the octet-stream default.
    const auto found = kTypes.find(file.extension().string());
    return found == kTypes.end() ? std::string_view("application/octet-stream") : found->second;
}

Result<std::string> ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{"cannot read " + file.string()};
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool AcceptsGzip(std::string_view accept_encoding) {
    // Good enough for browsers: they list "gzip" plainly when they take it.
    return accept_encoding.find("gzip") != std::string_view::npos;
}

}  // namespace

Result<StaticFiles> StaticFiles::Load(const std::string& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) return Error{"--web: " + folder + " is not a folder"};
    StaticFiles site;
    // increment(error) reports a failure instead of throwing; the loop then ends, and the check
    // after it rejects the partial listing.
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        // A .gz file is not served under its own name, only as the twin of the file beside it.
        if (!it->is_regular_file() || it->path().extension() == ".gz") continue;
        auto bytes = ReadAll(it->path());
        if (!bytes) return Error{bytes.error()};
        File file;
        file.bytes = std::move(bytes).value();
        file.content_type = ContentType(it->path());
        fs::path twin = it->path();
        twin += ".gz";
        if (fs::is_regular_file(twin)) {
            auto gz = ReadAll(twin);
            if (!gz) return Error{gz.error()};
            file.gzipped = std::move(gz).value();
        }
        std::ostringstream tag;
        // std::hex stays in force for the size too: a 255-byte file's tag ends in -ff. The quotes
        // are part of the value, as If-None-Match carries them.
        tag << '"' << std::hex << std::hash<std::string>{}(file.bytes) << '-' << file.bytes.size() << '"';
        file.etag = tag.str();
        // generic_string gives forward slashes, so js/app.js under the folder becomes
        // "/js/app.js".
        site.files_.emplace("/" + fs::relative(it->path(), folder).generic_string(), std::move(file));
    }
    if (error) return Error{"--web: cannot list " + folder + ": " + error.message()};
    // Find sends "/" to this entry, so a site without it is refused at load.
    if (site.files_.find("/index.html") == site.files_.end()) return Error{"--web: " + folder + " has no index.html"};
    return site;
}

StaticAnswer StaticFiles::Find(std::string_view path, std::string_view accept_encoding,
                               std::string_view if_none_match) const {
    const size_t query = path.find('?');
    if (query != std::string_view::npos) path = path.substr(0, query);
    if (path == "/") path = "/index.html";
    const auto found = files_.find(path);
    if (found == files_.end()) return {404, "not found", "text/plain; charset=utf-8", {}, "no-store", {}};
    const File& file = found->second;
    // Names are not versioned, so the browser asks again each time and a 304 saves the body.
    StaticAnswer answer{200, file.bytes, file.content_type, {}, "no-cache", file.etag};
    // This comes before the gzip choice, so a 304 carries neither a body nor an encoding.
    if (!if_none_match.empty() && if_none_match == file.etag) {
        answer.status = 304;
        answer.body = {};
        return answer;
    }
    if (!file.gzipped.empty() && AcceptsGzip(accept_encoding)) {
        answer.body = file.gzipped;
        answer.content_encoding = "gzip";
    }
    return answer;
}

}  // namespace tabby::server
