#include "KovaAppFramework/platform/SaveFolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "OruLib/FileUtil.h"

namespace Kova {

SaveFolderLock::Result SaveFolderLock::Take(const std::string& folder)
{
    Release();
    // Writers make a missing save folder; the lock goes there first.
    [[maybe_unused]] bool made = CreateFolders(folder);
    // Never through a link, and never waiting on a FIFO in the file's place.
    const int descriptor = open((folder + kFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                                0644);
    if (descriptor < 0)
        return Result::Unavailable;
    struct stat info;
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(descriptor);
        return Result::Unavailable;
    }
    // A record lock belongs to the process: it is not handed to children (the
    // message box's own process), and a process never conflicts with itself.
    struct flock whole = {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (fcntl(descriptor, F_SETLK, &whole) != 0) {
        const int error = errno;
        close(descriptor);
        return error == EACCES || error == EAGAIN ? Result::HeldByAnother : Result::Unavailable;
    }
    mDescriptor = descriptor;
    return Result::Held;
}

void SaveFolderLock::Release()
{
    if (mDescriptor < 0)
        return;
    close(mDescriptor);
    mDescriptor = -1;
}

} // namespace Kova
