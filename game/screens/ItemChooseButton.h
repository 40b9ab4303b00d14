#pragma once
// One choice button of the menu-item choice dialog: the offered item's
// sample dish on the button face, an upgrade picture, the item's name and
// description, a highlight for the roulette and a fade in or out.

#include "KovaAppFramework/graphics/Point.h"
#include "KovaAppFramework/graphics/Rect.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "OruLib/RefCount.h"

#include <memory>

namespace Kova {

class Item;
struct ItemChoice;

class ItemChooseButton : public DialogButton {
public:
    /// A hidden button without a choice.
    ItemChooseButton(int id, ButtonListener* listener);
    ~ItemChooseButton() override;

    /// Shows the record (not owned; null hides nothing by itself) and builds
    /// the dish drawn on the face.
    void SetChoice(const ItemChoice* choice);
    /// Starts a fade over mFadeTicks updates.
    void StartFade(bool fadeIn);

    void Update() override;
    /// Idle like a plain button's unless it fades (see the .cpp).
    int GetIdleUpdates() override;
    void Draw(Graphics* g) override;
    void Resize(int x, int y, int w, int h) override;
    using Widget::Resize;
    /// Small-screen layout: the largest font level (3, 2, then 1) whose name
    /// and description fit the button's height; level 1 when none does.
    void MeasureFontLevel();
    /// The font of a small-screen font level and its line spacing (-1: the font's own).
    [[nodiscard]] static Font* LevelFont(int level, int& lineSpacing);

    /// The inside of the face's frame, where the sample dish or the upgrade
    /// picture is drawn, centred.
    Rect mItemArea;
    /// The sample dish is drawn at this scale about its centre to fit the frame.
    float mSampleScale = 1.0f;
    int mFadeTick = 0;
    bool mFadeIn = false;
    int mFadeTicks = 20;
    int mFontLevel = 0; ///< small-screen layout: 1..3, -1 to be measured
    int mHighlight = 0;
    const ItemChoice* mChoice = nullptr;
    RefHandle<Item> mDisplayItem;
    /// The name's and the description's fonts with a white rim, for dark text
    /// on the light card.
    std::unique_ptr<Font> mInkMedium;
    std::unique_ptr<Font> mInkSmall;

private:
    /// The fade's alpha now: 255 without a fade.
    [[nodiscard]] int FadeAlpha() const;
    /// Puts the display item in the middle of the item area, drawn smaller
    /// when it would not fit.
    void PlaceDisplayItem();
    /// Where the sample dish's drawing is centred (the data may nudge it).
    [[nodiscard]] FPoint SampleCentre() const;
    /// The frame, the face, the dish, the upgrade picture and the texts.
    void DrawFace(Graphics* g, int alpha);
    void DrawUpgradePicture(Graphics* g);
    void DrawTexts(Graphics* g, int alpha);
};

} // namespace Kova
