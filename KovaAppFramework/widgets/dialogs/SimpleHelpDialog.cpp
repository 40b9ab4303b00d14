/*
 * Shows lines of text side by side in columns. AddLine appends to the column SetColumn last chose,
 * Layout measures the columns and sizes the dialog, and Draw paints them with the widths Layout
 * stored. Layout must therefore run after the last AddLine and before drawing, since unmeasured
 * columns have width 0 and would be drawn over each other.
 */
#include "KovaAppFramework/widgets/dialogs/SimpleHelpDialog.h"

#include <algorithm>

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/widgets/WidgetHost.h"

namespace Kova {

// The footer is the literal "Ok", not the translatable Ok label.
SimpleHelpDialog::SimpleHelpDialog(int id, const DualString& header)
    : SimpleDialog(id, true, header, DualString(), DualString("Ok"), FooterButton)
{
}

void SimpleHelpDialog::SetColumn(int column)
{
    mCurColumn = std::clamp(column, 0, kColumnCount - 1);
}

void SimpleHelpDialog::AddLine(const DualString& text)
{
    mColumns[mCurColumn].push_back(text);
}

void SimpleHelpDialog::Layout(bool centre)
{
    EnsureFonts();
    int width = mBackgroundInsets.mLeft + mBackgroundInsets.mRight + mContentInsets.mLeft + mContentInsets.mRight;
    size_t rows = 0;
    for (int c = 0; c < kColumnCount; ++c) {
        int widest = 0;
        for (const DualString& line : mColumns[c])
            widest = std::max(widest, mBodyFont->StringWidth(line));
        mColumnWidths[c] = mColumns[c].empty() ? 0 : widest + 10;
        width += mColumnWidths[c];
        rows = std::max(rows, mColumns[c].size());
    }
    // The longest column sets the height, so columns of 4, 7 and 2 lines add 7 line heights.
    const int height = Dialog::MeasureHeight(width) + static_cast<int>(rows) * mBodyFont->GetHeight() + 10;
    int x = mX;
    int y = mY;
    if (centre) {
        x = (GetWidgetHost().GetWidth() - width) / 2;
        y = (GetWidgetHost().GetHeight() - height) / 2;
    }
    Resize(x, y, width, height);
}

void SimpleHelpDialog::Draw(Graphics* g)
{
    SimpleDialog::Draw(g);
    if (mAnimDir != 0 && mCachedImage)
        return; // the picture already holds the columns
    g->SetFont(mBodyFont.get());
    g->SetColor(GetColor(1));
    int x = mBackgroundInsets.mLeft + mContentInsets.mLeft;
    const int lineHeight = mBodyFont->GetHeight();
    for (int c = 0; c < kColumnCount; ++c) {
        // Restarting at the same height keeps lines of equal index level across the columns.
        int y = mTextBottom;
        for (const DualString& line : mColumns[c]) {
            g->DrawString(line, x, y);
            y += lineHeight;
        }
        x += mColumnWidths[c];
    }
}

} // namespace Kova
