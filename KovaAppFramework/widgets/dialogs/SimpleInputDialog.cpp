/*
 * Asks the player for a line of text, optionally remembered in the settings. ShowInputDialog
 * builds and sizes the dialog, fills the field, adds it to the host and waits in RunUntilClosed.
 * An entered text and the Ok button both pass through ButtonActivated, which stores the text
 * before the base class handles the answer.
 */
#include "KovaAppFramework/widgets/dialogs/SimpleInputDialog.h"

#include <algorithm>

#include "KovaAppFramework/widgets/WidgetHost.h"
#include "KovaAppFramework/widgets/WidgetManager.h"

namespace Kova {

SimpleInputDialog::SimpleInputDialog(int id, bool isModal, const DualString& header, const DualString& lines,
                                     const DualString& footer, int buttonMode)
    : SimpleDialog(id, isModal, header, lines, footer, buttonMode), mEdit(mSkin->MakeEditWidget(0, this))
{
    AddChild(mEdit.get());
}

SimpleInputDialog::~SimpleInputDialog()
{
    // AddChild was given a plain pointer while mEdit owns the field, so the field is unlinked
    // before the member is destroyed.
    RemoveChild(mEdit.get());
}

void SimpleInputDialog::SetRegistryName(const DualString& name)
{
    mRegistryKey = DualString("SimpleInputDialog_");
    mRegistryKey += name;
    DualString remembered;
    // Read as a wide-capable text: characters above 255 come back as they were typed.
    if (GetWidgetHost().ReadRegistryText(mRegistryKey.ToNarrow(), remembered)) {
        mEdit->SetText(remembered, true, true);
        mEdit->SelectAll();
    }
}

DualString SimpleInputDialog::GetText() const
{
    return mEdit->mString;
}

void SimpleInputDialog::AttachedToManager(WidgetManager* manager)
{
    SimpleDialog::AttachedToManager(manager);
    manager->SetFocus(mEdit.get());
}

void SimpleInputDialog::Resize(int x, int y, int w, int h)
{
    SimpleDialog::Resize(x, y, w, h);
    // Without an Ok button there is nothing to place the field against, so it keeps its former
    // bounds.
    if (!mYesButton)
        return;
    const int left = mBackgroundInsets.mLeft + mContentInsets.mLeft;
    // Subtracting mY makes the button's position relative to the dialog: a button at 300 in a
    // dialog at 50 puts the field's bottom at 226, 24 above the button.
    const int bottom = mYesButton->mY - mY - 24;
    const int width = mWidth - left - mContentInsets.mRight - mBackgroundInsets.mRight;
    mEdit->Resize(left, bottom - mEdit->mHeight, width, mEdit->mHeight);
}

int SimpleInputDialog::MeasureHeight(int width)
{
    return SimpleDialog::MeasureHeight(width) + 40;
}

void SimpleInputDialog::ButtonActivated(int id)
{
    // Stored wide when it must be: a narrow copy would turn characters above 255 into "?".
    if (id == DialogButtonYes && !mRegistryKey.IsEmpty())
        GetWidgetHost().WriteRegistryText(mRegistryKey.ToNarrow(), GetText());
    SimpleDialog::ButtonActivated(id);
}

void SimpleInputDialog::EditTextEntered(int /*id*/, DualString& /*text*/)
{
    ButtonActivated(DialogButtonYes);
}

namespace {
/// Keeps the application from hearing about the input dialog's buttons.
DialogListener gSilentListener;
} // namespace

bool ShowInputDialog(DualString& text, const DualString& header, const DualString& lines, int bodyJustify,
                     const DualString& registryName, int minWidth)
{
    WidgetHost& host = GetWidgetHost();
    WidgetManager* manager = host.GetWidgetManager();
    // Attaching the dialog moves the focus to its edit field, so the former focus is kept here and
    // put back at the end.
    Widget* focus = manager->mFocusWidget;
    auto* dialog = new SimpleInputDialog(0, true, header, lines, DualString(), OkCancelButtons);
    dialog->mDialogListener = &gSilentListener;
    dialog->mTextJustify = bodyJustify;
    const int width = std::max(dialog->mWidth, minWidth);
    // The width is settled first because the height is measured from it. With mWidth 300, minWidth
    // 400 and a host 800 wide, the dialog is 400 wide at x 200.
    dialog->Resize((host.GetWidth() - width) / 2, 50, width, dialog->MeasureHeight(width));
    if (!registryName.IsEmpty())
        dialog->SetRegistryName(registryName);
    // This must follow SetRegistryName, which would otherwise overwrite the caller's text with the
    // remembered one.
    if (!text.IsEmpty()) {
        dialog->mEdit->SetText(text, true, true);
        dialog->mEdit->SelectAll();
    }
    host.AddDialog(dialog);
    const int result = dialog->RunUntilClosed(false);
    // On any other result the caller's text stays as it was.
    if (result == DialogButtonYes)
        text = dialog->GetText();
    // Kill it only while it is still ours: a nested dialog of the same id may have replaced it.
    if (host.GetDialog(dialog->mId) == dialog)
        host.KillDialog(dialog->mId);
    manager->SetFocus(focus);
    return result == DialogButtonYes;
}

} // namespace Kova
