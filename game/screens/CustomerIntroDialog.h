#pragma once
// The introduction of one customer character: its picture in a framed
// window, its name, a description, what it likes and a note on how it
// behaves, all from the string table. The dialog widens until its text fits
// in less than 540 pixels of height. The begin-level screen uses only its
// content drawing for the information box under the character boxes.

#include "KovaAppFramework/graphics/Rect.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/widgets/dialogs/SimpleDialog.h"
#include "OruLib/DualString.h"

#include <memory>

namespace Kova {

class BeginLevelCharWidget;
class CustomerAnim;
class Image;

class CustomerIntroDialog : public SimpleDialog {
public:
    /// The dialog's id.
    static constexpr int kId = 14;
    /// The customer types the dialog presents (0..kLastType).
    static constexpr int kLastType = 20;

    /// A modal dialog with one button; a type of 0 or more is shown at once.
    explicit CustomerIntroDialog(int type);
    ~CustomerIntroDialog() override;

    /// Shows the type (clamped to 0..20) and sizes the dialog for its texts.
    void SetCustomerType(int type);
    /// Shows the type of the box (and its NEW mark); with none, keeps the type.
    void ShowCharacter(BeginLevelCharWidget* box);
    /// Draws the whole content at (x, y) in a box of the size; returns the
    /// height the content needs (at least the given height).
    int DrawContent(Graphics* g, int x, int y, int width, int height);

    void Draw(Graphics* g) override;
    void Update() override;
    /// Its own update steps what it shows: the loop wakes for each one.
    int GetIdleUpdates() override { return 0; }
    /// Developer keys: digits, "r", "m" and "n" step through the types.
    void KeyChar(uint16_t ch) override;

    BeginLevelCharWidget* mCharWidget = nullptr;
    std::unique_ptr<CustomerAnim> mAnim;
    /// The running texts' and the labels' fonts with a white rim, for dark
    /// text on the light box.
    std::unique_ptr<Font> mInkSmall;
    std::unique_ptr<Font> mInkMedium;
    int mType = 0;
    Image* mPicture = nullptr;
    Rect mCellRect;
    DualString mDescription;
    int mContentHeight = 0;
    int mShownType = 0;
    DualString mLikes;
    DualString mName;
    int mPictureShiftX = 0;
    DualString mNote;

private:
    /// Whether the remembered box shows a NEW mark.
    [[nodiscard]] bool ShowsNewMark() const;
    /// The picture window: picture (and overlay) clipped, NEW mark, frame.
    void DrawPictureWindow(Graphics* g);
    /// The text column; returns the y under its last line.
    int DrawTextColumn(Graphics* g, int width);
    /// Tries the widths in turn until the dialog is less than 540 high.
    void FitSize();
    /// Re-centres the dialog across the screen.
    void Recentre();
};

} // namespace Kova
