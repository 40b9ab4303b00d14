// Signature checks and resource errors that work from the loading thread as
// well as from the main thread.

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/platform/Platform.h"
#include "OruLib/Buffer.h"
#include "OruLib/FileUtil.h"

namespace Kova {

bool KovaAppBase::CheckSignature(const Buffer& data, const std::string& fileName)
{
    Buffer signature;
    if (!ReadFileToBuffer(fileName + ".sig", signature, false))
        return false;
    return data.Digest().mData == signature.mData;
}

void KovaAppBase::LoadResourceManifest()
{
    if (!ParseResourceManifest("properties/resources.xml"))
        ShowResourceError(true);
}

void KovaAppBase::ShowResourceError(bool exit)
{
    DualString text = GetResourceErrorText();
    if (mPlatform->GetCurrentThreadId() == mMainThreadId) {
        Popup(text, false);
        // A resource that cannot be loaded is a failure: the status says so.
        if (exit)
            ExitNow(1);
        return;
    }
    // Never act on another thread: the text is complete before the flag is raised,
    // and the main loop shows it and shuts down.
    mPendingErrorText = text;
    if (exit)
        mShutdownRequested = true;
}

} // namespace Kova
