#include "KovaAppFramework/widgets/profiles/ProfileHost.h"

#include "OruLib/Buffer.h"
#include "OruLib/FileUtil.h"

namespace Kova {

bool ProfileHost::ReadUserFile(const std::string& name, std::vector<uint8_t>& bytes, bool& fromOlder)
{
    fromOlder = false;
    Buffer buffer;
    if (!ReadFileToBuffer(GetUserDataFolder() + name, buffer))
        return false;
    const uint8_t* data = buffer.GetDataStart();
    bytes.assign(data, data + buffer.ByteSize());
    return true;
}

bool ProfileHost::WriteUserFile(const std::string& name, const uint8_t* data, int32_t size)
{
    return WriteFileBytes(GetUserDataFolder() + name, data, size);
}

bool ProfileHost::DeleteUserFile(const std::string& name)
{
    return RemoveFile(GetUserDataFolder() + name);
}

bool ProfileHost::UserFileExists(const std::string& name)
{
    return FileExists(GetUserDataFolder() + name);
}

void ProfileHost::ListUserFolder(const std::string& folder, std::vector<std::string>& names)
{
    ListFolder(GetUserDataFolder() + folder, names, false);
}

void ProfileHost::CopyToMirror(const std::string&)
{
    // A single user-data location has no older copy to bring over.
}

} // namespace Kova
