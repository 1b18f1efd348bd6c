#pragma once
// Downloads of a URL (http, https or file) and the files of the application's persistent
// data folder. A request is filled in on the main thread when it finishes.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tabby {

struct WebRequest {
    std::string url;
    bool isDone = false;
    std::string error;  // empty on success
    std::vector<std::uint8_t> bytes;
};

class WebDownloader {
public:
    virtual ~WebDownloader() = default;
    virtual std::shared_ptr<const WebRequest> Get(std::string url) = 0;
};

class DataFolder {
public:
    virtual ~DataFolder() = default;
    virtual std::string persistentDataPath() const = 0;
    virtual bool Exists(std::string_view path) const = 0;
    virtual void Delete(std::string_view path) = 0;
    // Replaces the file; false when it cannot be written (a missing folder, for one).
    virtual bool WriteAllBytes(std::string_view path, const std::vector<std::uint8_t>& bytes) = 0;
};

}  // namespace tabby
