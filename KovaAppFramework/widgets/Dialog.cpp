/*
 * Turns button events into a dialog's answer. Accepted ids go to the listener with the dialog's
 * own id, and an activation also sets mResult. RunUntilClosed checks that field between main loop
 * steps.
 */
#include "KovaAppFramework/widgets/Dialog.h"

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/widgets/WidgetManager.h"

namespace Kova {

Dialog::Dialog(Image* frameImage, Image* buttonImage, int id, bool isModal, const DualString& title,
               const DualString& body, const DualString& footer, int buttonMode)
    : mDialogListener(gKovaApp), mFrameImage(frameImage), mButtonImage(buttonImage), mId(id), mIsModal(isModal),
      mTitle(title), mBody(body), mFooter(footer), mButtonMode(buttonMode)
{
}

int Dialog::MeasureHeight(int /*width*/)
{
    return mHeight;
}

int Dialog::RunUntilClosed(bool killAfterwards)
{
    KovaAppBase* app = gKovaApp;
    // Also ends when mManager is null or the loop stops, so the caller can get kNoResult back.
    while (mResult == kNoResult && mManager && app->StepMainLoop()) {
    }
    if (killAfterwards)
        app->KillDialog(mId);
    return mResult;
}

bool Dialog::AcceptsButton(int id) const
{
    return mPassAllButtons || (id >= DIALOG_BUTTON_YES && id <= DIALOG_BUTTON_THIRD);
}

void Dialog::ButtonDown(int id)
{
    if (AcceptsButton(id) && mDialogListener)
        mDialogListener->DialogButtonDown(mId, id);
}

void Dialog::ButtonActivated(int id)
{
    if (!AcceptsButton(id))
        return;
    // Set before the listener runs, so a callback reading mResult sees this answer.
    mResult = id;
    if (mDialogListener)
        mDialogListener->DialogButtonActivated(mId, id);
}

} // namespace Kova
