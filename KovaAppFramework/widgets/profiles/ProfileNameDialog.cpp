/*
 * Builds an OK/Cancel dialog around one edit field and reads the typed text as a tidied name. The
 * field comes from the skin, or is made here when the skin answers null, and it must exist before
 * Resize can place it. Return in the field takes the same path as the OK button. GetName
 * normalises on each read, so the field itself keeps what was typed.
 */
#include "KovaAppFramework/widgets/profiles/ProfileNameDialog.h"

#include <cwctype>

#include "KovaAppFramework/widgets/WidgetManager.h"
#include "KovaAppFramework/widgets/controls/EditWidget.h"
#include "KovaAppFramework/widgets/profiles/ProfileMgr.h"

namespace Kova {

int gProfileNameMaxLength = 12;

namespace {
constexpr int kNameRowHeight = 40;
constexpr int kFieldGap = 16;

// Codes up to 127 are tested directly; only higher ones go to iswspace, whose answer depends on
// the C locale.
bool IsWhite(uint32_t ch)
{
    return ch == ' ' || (ch >= 9 && ch <= 13) || (ch > 127 && std::iswspace(static_cast<wint_t>(ch)));
}
} // namespace

ProfileNameDialog::ProfileNameDialog(bool rename, ProfileMgr* mgr)
    : SimpleDialog(0, true, DualString(), DualString(), DualString(), OkCancelButtons), mMgr(mgr)
{
    mBody = ProfileMgr::GetProfileString(mgr, 8);
    mTitle = ProfileMgr::GetProfileString(mgr, rename ? 9 : 10);
    mNameEdit = mSkin->MakeEditWidget(0, this);
    if (!mNameEdit) {
        mNameEdit = new EditWidget(0, this);
        if (mSkin->mControlFont)
            mNameEdit->SetFont(mSkin->mControlFont);
        // Only the height counts here: Resize keeps it and takes position and width from the
        // buttons.
        mNameEdit->Resize(0, 0, 0, mSkin->mControlFont ? mSkin->mControlFont->GetHeight() + 4 : 20);
    }
    mNameEdit->mMaxChars = gProfileNameMaxLength;
    mNameEdit->mSubstituteChar = '?';
    mNameEdit->mKeyboardData = 1;
    Resize(mX, mY, 400, 170);
    mSkin->FitDialog(this);
    AddChild(mNameEdit);
}

ProfileNameDialog::~ProfileNameDialog()
{
    RemoveAllChildren(true, false);
}

void ProfileNameDialog::AttachedToManager(WidgetManager* manager)
{
    SimpleDialog::AttachedToManager(manager);
    manager->SetFocus(mNameEdit);
}

void ProfileNameDialog::EditTextEntered(int /*id*/, DualString& /*text*/)
{
    ButtonActivated(DialogButtonYes);
}

DualString ProfileNameDialog::NormaliseName(const DualString& text)
{
    DualString collapsed;
    uint32_t previous = ' '; // so leading spaces go too
    for (int32_t i = 0; i < text.Length(); ++i) {
        const uint32_t ch = text.CharAt(i);
        // Only ' ' is collapsed: "  Ann   Lee " becomes "Ann Lee " here and "Ann Lee" after the
        // trim, while two tabs inside a name both stay.
        if (!(ch == ' ' && previous == ' '))
            collapsed.AppendChar(ch);
        previous = ch;
    }
    int32_t first = 0;
    int32_t end = collapsed.Length();
    while (first < end && IsWhite(collapsed.CharAt(first)))
        ++first;
    // Text of white space alone ends with first == end, which gives an empty name.
    while (end > first && IsWhite(collapsed.CharAt(end - 1)))
        --end;
    return collapsed.Substr(first, end - first);
}

DualString ProfileNameDialog::GetName()
{
    return NormaliseName(mNameEdit->mString);
}

int ProfileNameDialog::MeasureHeight(int width)
{
    return SimpleDialog::MeasureHeight(width) + kNameRowHeight;
}

void ProfileNameDialog::Resize(int x, int y, int w, int h)
{
    SimpleDialog::Resize(x, y, w, h);
    if (!mNameEdit)
        return;
    DialogButton* ok = GetOkButton();
    DialogButton* cancel = GetCancelButton();
    if (!ok || !cancel)
        return;
    // The buttons sit in the manager's coordinates; the field is a child of the dialog.
    const int left = ok->mX;
    const int right = cancel->mX + cancel->mWidth;
    // With OK at y 200 and a field 20 high, top is 200 - 16 - 20 = 164; in a dialog at y 50 the
    // field goes to 114.
    const int top = ok->mY - kFieldGap - mNameEdit->mHeight;
    mNameEdit->Resize(left - mX, top - mY, right - left, mNameEdit->mHeight);
}

} // namespace Kova
