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
    // Renames a user file over any file of the new name, durably; true on success.
    virtual bool RenameUserFile(const std::string& from, const std::string& to);
    // True when the user file exists (readable or not).
    virtual bool UserFileExists(const std::string& name);
    // Copies a user file from the older location to the newer one.
    virtual void CopyToMirror(const std::string& name);
    // The names of the entries of a user-data folder (folder relative to the
    // user-data folder, ending in '/'), whatever they are.
    [[nodiscard]] virtual std::vector<std::string> ListUserFolder(const std::string& folder);

    // Copies the bytes of a user file that could not be read aside, under
    // the first free name of name.damaged, name.damaged2, ..., and tells the
    // player. False when no copy could be written, or when the file is a link
    // (to a file that may be anything of the player's): the file is then left
    // alone, and that is told.
    [[nodiscard]] bool SetAsideDamaged(const std::string& name, const std::vector<uint8_t>& bytes);
    // Tells the player that a user file exists but cannot be read at all, so
    // it is left alone.
    void NoteUnreadable(const std::string& name);
    // Notes that a save of a user file left alone was not written, so the
    // latest progress is not saved (told once, counted as a failing save).
    void NoteWithheld(const std::string& name);
    // Tells the player that a player file the list did not name is listed
    // again under that name.
    void NoteRestored(const std::string& name, const DualString& listedAs);
    // Tells the player that the file of a listed player who was saved is gone.
    void NoteMissing(const std::string& name, const DualString& player);
    // WriteUserFile of a save; a failure is told to the player with the system's reason.
    [[nodiscard]] bool WriteSaveFile(const std::string& name, const uint8_t* data, int32_t size);

    // Puts the settings values on the disk now; false when they could not be
    // written (told). Without a settings file (here) they stay in memory.
    virtual bool SaveSettingsFile() { return true; }

    // Settings values; the reads are false when the value is missing.
    [[nodiscard]] virtual bool ReadRegistryText(const std::string& name, DualString& value) = 0;
    [[nodiscard]] virtual bool ReadRegistryInt(const std::string& name, int32_t& value) = 0;
    virtual void WriteRegistryText(const std::string& name, const DualString& value) = 0;
    virtual void WriteRegistryInt(const std::string& name, int32_t value) = 0;
};

} // namespace Kova
