/*
 * A two-state box that flips on a mouse press and reports the new state to an optional listener.
 * SetChecked changes the same state from code, and Draw shows it with image cells, a pair of
 * images or a drawn box with a cross.
 */
#include "KovaAppFramework/widgets/controls/Checkbox.h"

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/widgets/WidgetHost.h"

namespace Kova {

Checkbox::Checkbox(Image* uncheckedImage, Image* checkedImage, int id, CheckboxListener* listener)
    : mListener(listener), mId(id), mUncheckedImage(uncheckedImage), mCheckedImage(checkedImage)
{
    mHandCursor = true;
}

void Checkbox::SetChecked(bool checked, bool tellListener)
{
    mChecked = checked;
    // The state is stored first, so a listener reading mChecked sees the new value. The call is
    // made even when the value did not change.
    if (tellListener && mListener)
        mListener->CheckboxToggled(mId, checked);
    MarkDirty();
}

void Checkbox::MouseDown(int /*x*/, int /*y*/, int /*button*/, int /*clickCount*/)
{
    if (mClickSoundId >= 0)
        GetWidgetHost().PlaySample(mClickSoundId);
    mChecked = !mChecked;
    if (mListener)
        mListener->CheckboxToggled(mId, mChecked);
    MarkDirty();
}

void Checkbox::Draw(Graphics* g)
{
    // With a checked cell set, mUncheckedImage serves as the sheet for both states.
    if (mCheckedRect.mWidth > 0 && mUncheckedImage) {
        g->DrawImage(mUncheckedImage, 0, 0, mChecked ? mCheckedRect : mUncheckedRect);
        return;
    }
    if (mCheckedImage && mUncheckedImage) {
        g->DrawImage(mChecked ? mCheckedImage : mUncheckedImage, 0, 0);
        return;
    }
    if (mCheckedImage || mUncheckedImage)
        return; // half a pair of images draws nothing
    const int w = mWidth;
    const int h = mHeight;
    g->SetColor(mOutlineColor);
    g->FillRect(0, 0, w, h);
    g->SetColor(mBkgColor);
    g->FillRect(1, 1, w - 2, h - 2);
    if (!mChecked)
        return;
    g->SetColor(mCheckColor);
    // In a 10 by 10 box the strokes join (1, 1) to (8, 8) and (8, 1) to (1, 8), inside the
    // outline.
    g->DrawLine(1, 1, w - 2, h - 2);
    g->DrawLine(w - 2, 1, 1, h - 2);
}

} // namespace Kova
