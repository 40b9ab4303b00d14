#pragma once
// The level dialog of the map: one speech-oval picture next to the selected
// stage with a translucent tail pointing at the selected marker, showing the
// level's title, description, best score and stars above a play button (the
// current level) or a replay button (an earlier one).

#include "KovaAppFramework/graphics/Point.h"
#include "KovaAppFramework/graphics/Rect.h"
#include "KovaAppFramework/widgets/dialogs/SimpleDialog.h"

#include "KovaAppFramework/graphics/fonts/Font.h"
#include "OruLib/DualString.h"

#include <array>
#include <memory>
#include <vector>

namespace Kova {

class MapScreen;
class MemoryImage;
class SimpleLabelButton;

class MapDialog : public SimpleDialog {
public:
    /// The dialog's id in the application's dialog table.
    static constexpr int kId = 7;

    explicit MapDialog(MapScreen* screen);
    ~MapDialog() override;

    void Update() override;
    /// Still unless it zooms, slides or the screens are rebuilt.
    int GetIdleUpdates() override;
    void Draw(Graphics* g) override;
    void Resize(int x, int y, int w, int h) override;
    using SimpleDialog::Resize;
    /// Only where the oval picture is solid (alpha above 0xC0).
    bool IsHitAt(int x, int y) override;

    /// Recomputes the tail from the oval to the selected marker.
    void UpdatePointer();
    /// Shows the play or the replay button, or neither during a reveal.
    void UpdateButtons();
    /// Zooms the dialog in from the selected marker.
    void ZoomFromMarker();
    /// Whether the zoom-in runs.
    [[nodiscard]] bool IsZoomingIn() const { return mAnimDir > 0 && !mAnimFade; }
    /// Whether the dialog or its tail may show inside the clip of g.
    [[nodiscard]] bool ShowsIn(const Graphics& g) const;

    std::unique_ptr<SimpleLabelButton> mPlayButton;
    std::unique_ptr<SimpleLabelButton> mReplayButton;
    MapScreen* mScreen;
    std::array<Point, 3> mPointer{}; ///< tip, base 1, base 2
    bool mPointerValid = false;
    std::array<Point, 3> mDrawnPointer{};
    std::unique_ptr<MemoryImage> mPointerImage;
    Point mPointerImagePos;
    /// The pop-up's fonts with a white rim, for its dark texts on the light oval.
    std::unique_ptr<Font> mInkMedium;
    std::unique_ptr<Font> mInkSmall;

    /// One line of a level description as it is drawn.
    struct DescriptionLine
    {
        DualString mText;
        int mX = 0;        ///< left end, in the dialog
        int mBaseline = 0; ///< in the dialog
        int mWidth = 0;
    };
    /// The description's lines: word-wrapped in the narrower widths that
    /// follow the oval's curve and centred (below the title, and above the
    /// best score when the level has one).
    [[nodiscard]] std::vector<DescriptionLine> LayOutDescription(const DualString& text, bool scored) const;
    /// The font the description is drawn in (null before the fonts load).
    [[nodiscard]] Font* DescriptionFont() const { return mInkSmall.get(); }
    /// Line step of the description.
    static constexpr int kDescriptionSpacing = 14;
    /// The selected level's description as the oval shows it (empty when the
    /// level has none).
    [[nodiscard]] DualString LevelDescription() const;

private:
    void MakeButtons();
    void PlaceButtons();
    void DrawPointer(Graphics* g);
    /// The box round the tail's three points, in screen coordinates (its
    /// width and height are the distances between its extreme points).
    [[nodiscard]] Rect PointerBounds() const;
    void DrawLevelTexts(Graphics* g);
    void DrawDescription(Graphics* g, const DualString& text, bool scored);
};

/// The tail of a speech oval: the tip and the two base points on the oval
/// (centre cx, cy, half-sizes a, b of its picture) where the tail meets it
/// tangentially; false when the oval is too small for one.
[[nodiscard]] bool ComputeOvalPointer(float cx, float cy, float a, float b, Point tip, std::array<Point, 3>& out);

} // namespace Kova
