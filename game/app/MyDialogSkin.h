#pragma once
// The game's dialog skin: the game's pictures, fonts, colours and click sound
// for every dialog and dialog control, and for each dialog a companion that
// draws the frame, two sparkles beside the text and two robots beside the
// title. The loading thread makes it the current skin once the language
// fonts are chosen.

#include "KovaAppFramework/widgets/skin/DialogSkin.h"

#include <memory>
#include <vector>

namespace Kova {

class SimpleDialog;

/// One sparkle: its centre in dialog coordinates and its picture cell (0..5).
struct DialogSparkle
{
    int mX = 0;
    int mY = 0;
    int mCell = 0;
};

/// The decorations of one dialog.
class MyDialogSkinInst : public DialogSkinInst
{
public:
    /// The dialog with this id shows neither sparkles nor robots.
    static constexpr int kPlainDialogId = 7;
    /// The placed sparkles stand this far in from the dialog's sides, between
    /// the frame and the content insets, clear of the body text and the buttons.
    static constexpr int kSparkleInset = 28;

    explicit MyDialogSkinInst(SimpleDialog* dialog);

    /// Places the sparkles at the first size that has room for them, and keeps
    /// placed sparkles in the side margins of every later size.
    void Resize(int x, int y, int width, int height) override;
    /// The frame, the sparkles and the robots beside the title.
    void BeforeDraw(Graphics* g) override;

    /// Empties the sparkles and places two, once, when the dialog is big enough:
    /// one in each side margin, at a random height.
    void PlaceSparkles();
    /// Adds a sparkle of its own; the random placement no longer runs.
    void AddSparkle(int x, int y, int cell);
    /// Stops the random placement; the sparkles placed so far stay.
    void DisableSparkles() { mSparklesEnabled = 0; }
    /// Whether a sparkle's cell box overlaps a cell-sized box centred on (x, y).
    bool SparkleOverlaps(int x, int y) const;

    SimpleDialog* mDialog;
    int mSparklesEnabled;   ///< random placement still due while above 0
    std::vector<DialogSparkle> mSparkles;
    bool mSparklesInMargins = false; ///< the sparkles are the placed ones, kept in the side margins
    int mLastWidth;
    int mLastHeight;
    bool mBigTitleFont = false;  ///< the title was switched to the big menu font

private:
    /// Moves placed sparkles, left then right, into the side margins of this width.
    void KeepSparklesInTheMargins(int width);
    void DrawRobots(Graphics* g);
};

/// The game's skin; its pictures and fonts belong to the resource manager.
class MyDialogSkin : public DialogSkin
{
public:
    /// Fills the skin's slots from the resource globals (which must be extracted).
    MyDialogSkin();
    ~MyDialogSkin() override;

    DialogButton* MakeButton(int id, ButtonListener* listener, const DualString& label, Font* font) override;
    SimpleCheckbox* MakeCheckbox(const DualString& label, int id, CheckboxListener* listener) override;
    EditWidget* MakeEditWidget(int id, EditListener* listener) override;
    SimpleLabel* MakeLabel(const DualString& text, Font* font) override;
    Listbox* MakeListbox(int id, ListListener* listener) override;
    ListWidget* MakeListWidget(int id, ListListener* listener) override;
    ScrollbarWidget* MakeScrollbar(int id, ScrollListener* listener) override;
    void InitDialog(SimpleDialog* dialog) override;
    /// Widens the dialog for its title; a title too wide for the screen gets the big menu font first.
    void FitDialog(SimpleDialog* dialog) override;

private:
    /// Labels and checkbox texts: dark on the light dialog, so the label font
    /// with a white rim (its black rim smudges dark letters).
    std::unique_ptr<Font> mLabelFont;
};

} // namespace Kova
