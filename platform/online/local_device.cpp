/*
 * Keeps a device's identity in a small text file and carries out file operations for the data
 * folder. LoadOrCreate reads the first line, and IsDeviceId decides whether it is kept or
 * NewDeviceId replaces it, so a damaged file leads to a new id rather than an error. The folder
 * operations use the path as given and do not join it to the folder's own path.
 */
#include "platform/online/local_device.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace tabby {

namespace fs = std::filesystem;

bool IsDeviceId(const std::string& text) {
    return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::string NewDeviceId() {
    std::random_device entropy;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) id += kHex[entropy() % 16];
    return id;
}

Result<std::string> FileDeviceIdentity::LoadOrCreate(const std::string& dataDir) {
    fs::path file = fs::path(dataDir) / "device_id";
    std::ifstream in(file);
    std::string kept;
    // The whole line must match: a trailing space or carriage return makes it 33 characters, and
    // the id is replaced.
    if (in && std::getline(in, kept) && IsDeviceId(kept)) return kept;
    // Missing or unreadable: a new device as far as the backend can tell. Written to a side
    // file and renamed, so a kill mid-write never leaves half an id.
    std::string id = NewDeviceId();
    fs::path temporary = file;
    temporary += ".new";
    {
        // The stream lives in its own block so that it is closed before the rename.
        std::ofstream out(temporary, std::ios::trunc);
        out << id << "\n";
        if (!out.flush()) return Error{"cannot write " + temporary.string()};
    }
    std::error_code error;
    fs::rename(temporary, file, error);
    if (error) return Error{"cannot keep the device id in " + file.string() + ": " + error.message()};
    return id;
}

bool LocalDataFolder::Exists(std::string_view path) const {
    std::error_code error;
    return fs::exists(fs::path(path), error);
}

void LocalDataFolder::Delete(std::string_view path) {
    std::error_code error;
    // A file that is already gone is no error, and other failures are dropped.
    fs::remove(fs::path(path), error);
}

bool LocalDataFolder::WriteAllBytes(std::string_view path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(fs::path(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

}  // namespace tabby
