/*
 * Builds a dialog from the current skin's parts, looks after an optional third button and carries
 * out the final removal. The third button is a child of the manager, not of the dialog, so
 * attaching, detaching, ordering and visibility are passed on to it by hand after the base class
 * has done its part. Closing with an animation has two stages: TellAppClosing ends the
 * application's record of the dialog, and RemoveAndDelete later disposes of the widget.
 */
#include "KovaAppFramework/widgets/dialogs/SimpleDialog.h"

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/PrecacheImage.h"
#include "KovaAppFramework/widgets/WidgetHost.h"
#include "KovaAppFramework/widgets/WidgetManager.h"

namespace Kova {

SimpleDialog::SimpleDialog(int id, bool isModal, const DualString& header, const DualString& lines,
                           const DualString& footer, int buttonMode)
    : Dialog(nullptr, nullptr, id, isModal, header, lines, footer, NoButtons), mSkin(gDialogSkin)
{
    // The base was given NoButtons because the buttons come from the skin; the real mode must be
    // stored before MakeSkinnedButtons reads it.
    mButtonMode = buttonMode;
    mComponentImage = mSkin->mDialogBackImage;
    MakeSkinnedButtons();
    if (Image* image = mSkin->mButtonImage)
        mButtonHeight = image->mNumRows < 2 ? image->GetHeight() / 3 : image->GetCellHeight();
    SetTitleFont(mSkin->mTitleFont);
    SetBodyFont(mSkin->mBodyFont);
    mContentInsets = Insets{24, 10, 24, 24};
    mSpaceAfterTitle = 20;
    // Called last so that whatever the skin sets on the dialog replaces the defaults above.
    mSkin->InitDialog(this);
}

SimpleDialog::~SimpleDialog()
{
    // The parent holds a bare pointer, so the button has to leave it before being freed.
    if (mThirdButton && mThirdButton->mParent)
        mThirdButton->mParent->RemoveChild(mThirdButton.get());
    mThirdButton.reset();
    mCachedImage.reset();
    mHiddenWidgets.clear();
    mSkinInst.Reset();
    mSkin.Reset();
}

void SimpleDialog::MakeSkinnedButtons()
{
    if (mButtonMode == FooterButton) {
        mYesButton.reset(mSkin->MakeButton(DialogButtonYes, this, DualString(), nullptr));
        mYesButton->mLabel = mFooter;
    } else if (mButtonMode == YesNoButtons || mButtonMode == OkCancelButtons) {
        const bool yesNo = mButtonMode == YesNoButtons;
        mYesButton.reset(mSkin->MakeButton(DialogButtonYes, this, yesNo ? DialogYesLabel : DialogOkLabel, nullptr));
        mNoButton.reset(mSkin->MakeButton(DialogButtonNo, this, yesNo ? DialogNoLabel : DialogCancelLabel, nullptr));
    }
}

std::array<DialogButton*, 3> SimpleDialog::OwnButtons() const
{
    return {mYesButton.get(), mNoButton.get(), mThirdButton.get()};
}

void SimpleDialog::AddThirdButton(const DualString& label, bool swapRows)
{
    if (!mYesButton || !mNoButton || mThirdButton)
        return;
    mThirdButton.reset(mSkin->MakeButton(DialogButtonThird, this, label, nullptr));
    mThirdButtonSwapRows = swapRows;
    LayoutThirdButton();
    // A dialog not yet in a manager gets its button added later by AttachedToManager.
    if (mManager)
        mManager->AddChild(mThirdButton.get());
}

// Works from the current places of the Yes and No buttons. With swapped rows it lifts that pair,
// so a repeated call needs Dialog::Resize to put the pair back first, or the pair would climb
// again.
void SimpleDialog::LayoutThirdButton()
{
    if (!mThirdButton)
        return;
    DialogButton* left = DialogSwapButtons ? mNoButton.get() : mYesButton.get();
    DialogButton* right = DialogSwapButtons ? mYesButton.get() : mNoButton.get();
    const int h = left->mHeight;
    int x = left->mX;
    int w = right->mX + right->mWidth - left->mX;
    // With the pair at y 200, height 30 and gap 10, the new row is at 160. Swapped rows put the
    // pair at 160 and the third button at 200.
    int y = left->mY - mThirdButtonGap - h;
    if (mThirdButtonSwapRows) {
        const int pairY = y;
        y = left->mY;
        left->Move(left->mX, pairY);
        right->Move(right->mX, pairY);
    }
    if (mThirdButtonFitLabel && mButtonMinWidth > 0) {
        // A minimum of 80, a label of 90 and padding of 20 give a width of 110, centred in an
        // inner width of 300 by an offset of 95.
        w = std::max(mButtonMinWidth, mThirdButton->GetLabelWidth() + mButtonLabelPadding);
        const int inner = mWidth - mBackgroundInsets.mLeft - mBackgroundInsets.mRight - mContentInsets.mLeft -
                          mContentInsets.mRight;
        x = mX + mBackgroundInsets.mLeft + mContentInsets.mLeft + (inner - w) / 2;
    }
    mThirdButton->Resize(x, y, w, h);
}

int SimpleDialog::MeasureHeight(int width)
{
    // Counts the extra row only once the third button exists, so add it before measuring.
    return Dialog::MeasureHeight(width) + (mThirdButton ? mButtonHeight + 16 : 0);
}

void SimpleDialog::Resize(int x, int y, int w, int h)
{
    Dialog::Resize(x, y, w, h);
    if (mSkinInst)
        mSkinInst->Resize(x, y, w, h);
    LayoutThirdButton();
}

void SimpleDialog::AttachedToManager(WidgetManager* manager)
{
    Dialog::AttachedToManager(manager);
    if (mThirdButton)
        manager->AddChild(mThirdButton.get());
}

void SimpleDialog::DetachedFromManager(WidgetManager* manager)
{
    Dialog::DetachedFromManager(manager);
    if (mThirdButton)
        manager->RemoveChild(mThirdButton.get());
}

void SimpleDialog::OrderChanged()
{
    Dialog::OrderChanged();
    if (mThirdButton && mManager && mParent == mManager)
        mManager->MoveInFront(mThirdButton.get(), this);
}

void SimpleDialog::SetVisible(bool visible)
{
    if (visible == mVisible)
        return;
    Dialog::SetVisible(visible);
    if (mThirdButton)
        mThirdButton->SetVisible(visible);
}

void SimpleDialog::BlockInput()
{
    // The dialog's own buttons are not its children, so this flag does not reach them and they are
    // switched off one by one.
    mMouseChildren = false;
    for (DialogButton* button : OwnButtons())
        if (button)
            button->mAcceptsMouse = false;
}

void SimpleDialog::TellAppClosing()
{
    GetWidgetHost().KillDialog(mId, false, false);
}

void SimpleDialog::RemoveAndDelete()
{
    // A slide and a fade may end in the same update: queue the deletion once.
    if (mDeleteQueued)
        return;
    mDeleteQueued = true;
    if (mParent)
        mParent->RemoveChild(this);
    // The caller can be this dialog's own Update, which still has code to run on the object, so
    // the deletion is queued.
    GetWidgetHost().SafeDeleteWidget(this);
}

int SimpleDialog::ShowMessage(const DualString& header, const DualString& lines, int buttonMode,
                              const DualString& footer)
{
    WidgetHost& host = GetWidgetHost();
    WidgetManager* manager = host.GetWidgetManager();
    // Remembered before the dialog is added, so that focus can go back there after the answer.
    Widget* focus = manager->mFocusWidget;
    DualString label;
    if (buttonMode == FooterButton)
        label = footer.IsEmpty() ? DialogOkLabel : footer;
    auto* dialog = new SimpleDialog(0, true, header, lines, label, buttonMode);
    const int width = 300;
    dialog->Resize((host.GetWidth() - width) / 2, 50, width, dialog->MeasureHeight(width));
    host.AddDialog(dialog);
    const int result = dialog->RunUntilClosed(false);
    // Kill it only while it is still ours: a nested dialog of the same id may have replaced it.
    if (host.GetDialog(dialog->mId) == dialog)
        host.KillDialog(dialog->mId);
    manager->SetFocus(focus);
    return result;
}

} // namespace Kova
