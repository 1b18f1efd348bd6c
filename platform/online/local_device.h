#pragma once
// The device id and the persistent data folder on a desktop: the id is 128 random bits in
// hex, made on the first start and kept in "<data>/device_id".

#include <string>

#include "common/result.h"
#include "host/device.h"
#include "host/web_request.h"

namespace tabby {

// A device id is 32 lower-case hex digits (128 random bits).
bool IsDeviceId(const std::string& text);
std::string NewDeviceId();

class FileDeviceIdentity : public DeviceIdentity {
public:
    // Reads the kept id or makes and keeps a new one; fails when the folder cannot be written.
    static Result<std::string> LoadOrCreate(const std::string& dataDir);
    explicit FileDeviceIdentity(std::string id) : id_(std::move(id)) {}
    std::string deviceUniqueIdentifier() const override { return id_; }

private:
    std::string id_;
};

class LocalDataFolder : public DataFolder {
public:
    explicit LocalDataFolder(std::string path) : path_(std::move(path)) {}
    std::string persistentDataPath() const override { return path_; }
    bool Exists(std::string_view path) const override;
    void Delete(std::string_view path) override;
    bool WriteAllBytes(std::string_view path, const std::vector<std::uint8_t>& bytes) override;

private:
    std::string path_;
};

}  // namespace tabby
