// Dialogs by id, deferred deletion of widgets, native pop-ups and the small
// native services (web address, clipboard, on-screen keyboard).

#include <algorithm>
#include <cstdio>

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/app/RandomGuard.h"
#include "KovaAppFramework/platform/Platform.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "KovaAppFramework/widgets/dialogs/Dialog.h"
#include "OruLib/FileUtil.h"

namespace Kova {

namespace {

// The loop depth of a deferred deletion that waits for the application's end:
// a dialog killed but kept on the screen for its closing animation deletes
// itself when the animation ends, unless the application ends first.
constexpr int kDeleteAtTheEnd = -1;

// Drops a dialog's wait for the application's end (its animation has queued
// it for deletion, or it is open again).
void ForgetDeleteAtTheEnd(std::list<std::pair<int, Widget*>>& deletes, const Widget* widget)
{
    deletes.remove_if([widget](const auto& entry) { return entry.first == kDeleteAtTheEnd && entry.second == widget; });
}

} // namespace

Dialog* KovaAppBase::NewDialog(int id, bool modal, const DualString& title, const DualString& lines,
                               const DualString& footer, int buttonMode)
{
    return new Dialog(nullptr, nullptr, id, modal, title, lines, footer, buttonMode);
}

Dialog* KovaAppBase::DoDialog(int id, bool modal, const DualString& title, const DualString& lines,
                              const DualString& footer, int buttonMode)
{
    KillDialog(id);
    Dialog* dialog = NewDialog(id, modal, title, lines, footer, buttonMode);
    AddDialog(id, dialog);
    return dialog;
}

Dialog* KovaAppBase::GetDialog(int id)
{
    auto it = mDialogMap.find(id);
    return it == mDialogMap.end() ? nullptr : it->second;
}

void KovaAppBase::AddDialog(Dialog* dialog)
{
    AddDialog(dialog->mId, dialog);
}

void KovaAppBase::AddDialog(int id, Dialog* dialog)
{
    KillDialog(id);
    ForgetDeleteAtTheEnd(mDeferredDeletes, dialog);
    if (dialog->mWidth == 0) {
        int w = mWidth / 2;
        dialog->Resize((mWidth - w) / 2, mHeight / 5, w, dialog->MeasureHeight(w));
    }
    mDialogMap[id] = dialog;
    mDialogList.push_back(dialog);
    bool modal = dialog->IsModal();
    if (modal)
        mWidgetManager->PushModalLayer(dialog);
    mWidgetManager->AddChild(dialog);
    if (dialog->mDefaultFocus)
        mWidgetManager->SetFocus(dialog->mDefaultFocus);
    if (modal) {
        mWidgetManager->SetBaseModalDefault(dialog);
        ModalOpened();
    }
}

bool KovaAppBase::KillDialog(int id, bool removeWidget, bool deleteWidget)
{
    auto it = mDialogMap.find(id);
    if (it == mDialogMap.end())
        return false;
    Dialog* dialog = it->second;
    auto listIt = std::find(mDialogList.begin(), mDialogList.end(), dialog);
    if (listIt != mDialogList.end())
        mDialogList.erase(listIt);
    mDialogMap.erase(it);
    if (removeWidget || deleteWidget)
        mWidgetManager->RemoveChild(dialog);
    if (dialog->IsModal()) {
        ModalClosed();
        mWidgetManager->RemoveBaseModal(dialog);
    }
    if (deleteWidget)
        SafeDeleteWidget(dialog);
    else if (!removeWidget)
        mDeferredDeletes.emplace_back(kDeleteAtTheEnd, dialog);
    return true;
}

bool KovaAppBase::KillDialog(int id)
{
    return KillDialog(id, true, true);
}

bool KovaAppBase::KillDialog(Dialog* dialog)
{
    return KillDialog(dialog->mId);
}

int KovaAppBase::GetDialogCount()
{
    return static_cast<int>(mDialogMap.size());
}

void KovaAppBase::DeleteAllDialogs()
{
    for (auto& entry : mDialogMap) {
        mWidgetManager->RemoveChild(entry.second);
        delete entry.second;
    }
    mDialogMap.clear();
    mDialogList.clear();
}

void KovaAppBase::DialogButtonDown(int dialogId, int buttonId)
{
    if (buttonId == DialogButtonYes)
        ButtonDown(dialogId + 2000);
    else if (buttonId == DialogButtonNo)
        ButtonDown(dialogId + 3000);
}

void KovaAppBase::DialogButtonActivated(int dialogId, int buttonId)
{
    if (buttonId == DialogButtonYes)
        ButtonActivated(dialogId + 2000);
    else if (buttonId == DialogButtonNo)
        ButtonActivated(dialogId + 3000);
}

void KovaAppBase::SafeDeleteWidget(Widget* widget)
{
    ForgetDeleteAtTheEnd(mDeferredDeletes, widget);
    mDeferredDeletes.emplace_back(mLoopDepth, widget);
}

void KovaAppBase::ProcessDeferredDeletes()
{
    // An entry queued inside a nested loop level (depth 2 or more) is deleted
    // only once processing runs at a shallower level: the code that started
    // that nested loop (a modal wait) may still hold the widget until it
    // returns. Entries of the outermost level go at that level.
    NoRandomNumbers guard;
    std::list<Widget*> doomed;
    for (auto it = mDeferredDeletes.begin(); it != mDeferredDeletes.end();) {
        bool ready = it->first > mLoopDepth || (it->first == mLoopDepth && mLoopDepth <= 1);
        if (!ready) {
            ++it;
            continue;
        }
        doomed.push_back(it->second);
        it = mDeferredDeletes.erase(it);
    }
    for (Widget* widget : doomed)
        delete widget;
}

void KovaAppBase::DeleteQueuedWidgets()
{
    // No loop runs any more: whatever still waits for its turn goes now,
    // taken off the screen first if a closing animation kept it there.
    for (auto& entry : mDeferredDeletes) {
        if (entry.first == kDeleteAtTheEnd && entry.second->mParent)
            entry.second->mParent->RemoveChild(entry.second);
        delete entry.second;
    }
    mDeferredDeletes.clear();
}

void KovaAppBase::BeginPopup()
{
    mPlatform->BeginPopup();
    if (!mWindowedActive)
        mPopupInputBlocked = true;
}

void KovaAppBase::EndPopup()
{
    mPlatform->EndPopup();
    mPopupInputBlocked = false;
    mLastTimeCheck = mPlatform->GetTicks();
    mUpdateTimeAcc = 0.0;
    ClearKeyState();
    if (mWidgetManager->mDownButtons != 0) {
        mWidgetManager->ReleaseMouseDown();
        mPlatform->ReleaseMouse();
    }
}

int KovaAppBase::MsgBox(const DualString& text, const DualString& title, int flags)
{
    if (mIsScreenSaver) {
        LogMessage(text);
        return MsgBoxResult_Ok;
    }
    BeginPopup();
    int result = mPlatform->MessageBox(text, title, flags);
    EndPopup();
    return result;
}

void KovaAppBase::Popup(const DualString& text, bool fatal)
{
    if (mIsScreenSaver) {
        LogMessage(text);
        return;
    }
    BeginPopup();
    if (!mShutdown)
        mPlatform->MessageBox(text, GetString("FATAL_ERROR", DualString("FATAL ERROR")), 16);
    EndPopup();
    if (fatal)
        ExitNow(1);
}

bool KovaAppBase::OpenURL(const std::string& url, bool shutdownAfter)
{
    if (mUrlPending && url == mUrlPendingAddress)
        return true;
    mUrlPending = true;
    mUrlPendingAddress = url;
    mUrlShutdownAfter = shutdownAfter;
    // LaunchBrowser never starts a program from text the application was
    // handed; on this platform it reports that it cannot open the address.
    if (!LaunchBrowser(url)) {
        URLOpenFailed(url);
        return false;
    }
    return true;
}

void KovaAppBase::URLOpenFailed(const std::string& /*url*/)
{
    mUrlPending = false;
}

void KovaAppBase::URLOpenSucceeded(const std::string& /*url*/)
{
    mUrlPending = false;
    if (mUrlShutdownAfter)
        Shutdown();
}

void KovaAppBase::SetClipboardText(const DualString& text)
{
    if (!mPlayingDemo)
        mPlatform->SetClipboardText(text);
}

DualString KovaAppBase::GetClipboardText()
{
    DualString text = mPlayingDemo ? DualString() : DualString(mPlatform->GetClipboardText());
    DemoSyncText(text);
    return text;
}

void KovaAppBase::ShowKeyboard(bool show, const DualString& text)
{
    mPlatform->ShowKeyboard(show, text);
}

} // namespace Kova
