/*
 * Draws the selected line in a box and leaves the list itself to a popup that reports back here. A
 * press opens or closes the popup, LineClicked stores the choice and passes it to the listener,
 * and PopupClosed notes the update in which the list went away. The popup owns the lines, so the
 * selection is only an index checked against its line count.
 */
#include "game/app/TozzleCombo.h"

#include "game/app/DrawUtils.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/widgets/skin/DialogSkin.h"
#include "KovaAppFramework/widgets/controls/PopupList.h"

namespace Kova {

TozzleCombo::TozzleCombo(int id, TozzleComboListener* listener) : mId(id), mListener(listener)
{
    mHandCursor = true;
    mPopup = std::make_unique<PopupList>(id, this, gDialogSkin.Get());
}

TozzleCombo::~TozzleCombo() = default;

void TozzleCombo::AddLine(const DualString& text)
{
    mPopup->AddLine(text, false);
}

void TozzleCombo::Clear()
{
    mPopup->RemoveAll();
    mSelected = 0;
}

void TozzleCombo::SetSelected(int line)
{
    if (line < 0 || line >= mPopup->GetLineCount())
        return;
    mSelected = line;
    MarkDirty();
}

void TozzleCombo::Draw(Graphics* g)
{
    g->SetColor(Color(255, 255, 255));
    g->FillRect(0, 0, mWidth, mHeight);
    Font* font = FONT_SMALL;
    // After Clear the selection is 0 with no lines, so this test fails and only the box and its
    // frame are drawn.
    if (font && mSelected >= 0 && mSelected < mPopup->GetLineCount())
    {
        g->SetFont(font);
        g->SetColor(Color(0, 0, 0));
        // The height is the top of the centred line plus the ascent: a box 30 high and a font 20
        // high with ascent 15 give 5 + 15 = 20.
        DrawStringCentered(*g, mPopup->GetStringAt(mSelected), mWidth / 2,
                           (mHeight - font->GetHeight()) / 2 + font->GetAscent());
    }
    g->SetColor(Color(0, 0, 0));
    g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
}

void TozzleCombo::MouseDown(int /*x*/, int /*y*/, int /*clickCount*/)
{
    // The click that just closed the list must not open it again.
    if (mUpdateCount == mCloseCount)
        return;
    if (mPopup->IsShown())
    {
        mPopup->Close();
        return;
    }
    if (!mManager)
        return;
    const Point at = GetAbsolutePosition();
    // The manager shows the list, so the position must be absolute; adding mHeight puts it at the
    // box's lower edge.
    mPopup->Show(mManager, at.mX, at.mY + mHeight, mWidth, kMaxListHeight, nullptr);
}

void TozzleCombo::LineClicked(int /*listId*/, int line, int value)
{
    // SetSelected marks dirty only for a line that exists, so this call redraws in the other case
    // too.
    MarkDirty();
    SetSelected(line);
    if (mListener)
        mListener->ComboSelected(mId, line, value);
}

void TozzleCombo::PopupClosed(int /*listId*/)
{
    // MouseDown ignores a press while mUpdateCount still equals this value; once the counter moves
    // on, a press can open the list again.
    mCloseCount = mUpdateCount;
}

} // namespace Kova
