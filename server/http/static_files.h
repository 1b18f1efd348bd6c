#pragma once
// A folder of files served beside the API (the web build: tabby-server --web DIR). Every file
// is read once at start, so a request can only ever name a file that was there: no path from
// a client reaches the file system. A file with a ".gz" twin is sent compressed to clients
// that accept gzip.

#include <map>
#include <string>
#include <string_view>

#include "common/result.h"

namespace tabby::server {

struct StaticAnswer {
    int status = 404;
    std::string_view body;  // points into the loaded site
    std::string_view content_type;
    std::string_view content_encoding;  // "gzip" or empty
    std::string_view cache_control;
    std::string_view etag;
};

class StaticFiles {
public:
    static Result<StaticFiles> Load(const std::string& folder);

    // The answer to GET `path` ("/" is "/index.html"); `accept_encoding` and `if_none_match`
    // are the request's fields.
    StaticAnswer Find(std::string_view path, std::string_view accept_encoding, std::string_view if_none_match) const;
    size_t size() const { return files_.size(); }

private:
    struct File {
        std::string bytes;
        std::string gzipped;  // empty: no compressed twin
        std::string content_type;
        std::string etag;
    };
    std::map<std::string, File, std::less<>> files_;  // by path, "/index.html"
};

}  // namespace tabby::server
