#pragma once
// What the player profiles need of the application: the user files (relative
// to the user-data folder) and two settings values. The application object
// implements it; tests use a fake.
#include <cstdint>
#include <string>
#include <vector>

#include "OruLib/DualString.h"

namespace Kova {

class ProfileHost {
public:
    virtual ~ProfileHost() = default;

    // Reads a whole user file; fromOlder tells that it came from the older
    // location while a newer one is configured. False when it cannot be read.
    [[nodiscard]] virtual bool ReadUserFile(const std::string& name, std::vector<uint8_t>& bytes, bool& fromOlder);
    // Writes a whole user file crash-safely (temporary file, flush, rename).
    [[nodiscard]] virtual bool WriteUserFile(const std::string& name, const uint8_t* data, int32_t size);
    // Removes a user file; true when it is gone.
    virtual bool DeleteUserFile(const std::string& name);
    // True when the user file exists (readable or not).
    virtual bool UserFileExists(const std::string& name);
    // The names of the files in a folder of the user data.
    virtual void ListUserFolder(const std::string& folder, std::vector<std::string>& names);
    // Copies a user file from the older location to the newer one.
    virtual void CopyToMirror(const std::string& name);

    // Settings values; the reads are false when the value is missing.
    [[nodiscard]] virtual bool ReadRegistryText(const std::string& name, DualString& value) = 0;
    [[nodiscard]] virtual bool ReadRegistryInt(const std::string& name, int32_t& value) = 0;
    virtual void WriteRegistryText(const std::string& name, const DualString& value) = 0;
    virtual void WriteRegistryInt(const std::string& name, int32_t value) = 0;
};

} // namespace Kova
