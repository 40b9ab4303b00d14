/*
 * Keeps a map pop-up in step with the marker selected on mScreen: the selection, reveal state and
 * profile are read from the screen when needed, while the tail's three points are stored.
 * Resizing, zooming and rebuilding the screens recompute those points through ComputeOvalPointer,
 * and drawing turns them into a picture that is kept until a point changes. Two coordinate spaces
 * meet here: mPointer is in screen coordinates, while buttons and texts use the dialog's own.
 * Setting a new selection triggers nothing in this code, so UpdatePointer and UpdateButtons must
 * be called after it.
 */
#include "game/screens/MapDialog.h"

#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/GraphicsUtil.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/controls/SimpleLabelButton.h"
#include "game/app/GameButtons.h"
#include "game/app/MyApp.h"
#include "game/app/NumberFormats.h"
#include "game/app/TozzleProfile.h"
#include "game/levels/LevelSettings.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "game/screens/InkFont.h"
#include "game/screens/MapScreen.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Kova {

namespace {

constexpr uint32_t kMapDialogTextColor = 0x454442;
/// The tail's colour: white, mostly see-through.
constexpr int kPointerAlpha = 96;
/// The oval inside the picture's edge that the tail starts from.
constexpr float kOvalInset = 5.0f;
/// The refinement's step: two degrees.
constexpr double kStep = 0.034906585;
constexpr double kHalfPi = 1.57079632679489661923;
/// Picture pixels at or below this alpha are not part of the dialog for clicks.
constexpr uint32_t kHitAlpha = 0xC0;
/// A sample score and rating for the developer's preview.
constexpr int kPreviewScore = 234;
constexpr int kPreviewRating = 4;
constexpr int kStarSize = 16;

/// The oval's slope at the angle against the slope of the line from there
/// to the tip (both with y up); false where either is undefined.
bool SlopeDifference(double phi, float cx, float cy, float ra, float rb, Point tip, double& difference)
{
    const double s = std::sin(phi), c = std::cos(phi);
    // Screen y grows downwards, so the sine is subtracted: a positive one puts the point above the
    // centre.
    const double px = cx + ra * c, py = cy - rb * s;
    const double dx = tip.mX - px;
    // The oval's tangent is vertical where the sine is zero, and the line to the tip is vertical
    // where dx is zero; both would divide by almost nothing below.
    if (std::fabs(s) < 1e-9 || std::fabs(dx) < 1e-9)
        return false;
    const double oval = (c / s) * (-rb / ra);
    const double line = (py - tip.mY) / dx;
    // Slopes of opposite sign are rejected even when both are nearly flat, where their small
    // difference would otherwise pass for a good match.
    if ((oval >= 0) != (line >= 0))
        return false;
    difference = std::fabs(oval - line);
    return true;
}

/// The base point from the start angle towards theta.
Point RefineBase(double start, double theta, float cx, float cy, float ra, float rb, Point tip)
{
    // The walk can go either way round the oval. From a start 90 degrees off theta it tries 46
    // angles, two degrees apart, and keeps the one where the line to the tip comes closest to the
    // tangent.
    const double direction = theta >= start ? 1.0 : -1.0;
    double best = start, bestDifference = 0.0;
    bool found = false;
    for (double phi = start; (phi - theta) * direction <= 1e-9; phi += direction * kStep) {
        double difference = 0.0;
        if (SlopeDifference(phi, cx, cy, ra, rb, tip, difference) && (!found || difference < bestDifference)) {
            found = true;
            best = phi;
            bestDifference = difference;
        }
    }
    // When no angle had comparable slopes, best is still the start angle, so a base point comes
    // back in any case.
    return Point(int(cx + ra * std::cos(best)), int(cy - rb * std::sin(best)));
}

/// Word-wraps the text into lines no wider than each line's width.
std::vector<std::string> WrapLines(const std::string& text, Font* font, const std::vector<int>& widths)
{
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word, line;
    while (words >> word) {
        const std::string candidate = line.empty() ? word : line + " " + word;
        // Lines past the end of the list reuse the last width. The list must not be empty, or
        // size() - 1 would wrap round and the index would run past its end.
        const int width = widths[std::min(lines.size(), widths.size() - 1)];
        // A word wider than the line is not split: with the line still empty it is taken whole and
        // stands alone if the next word does not fit.
        if (!line.empty() && font->StringWidth(DualString(candidate)) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

} // namespace

bool ComputeOvalPointer(float cx, float cy, float a, float b, Point tip, std::array<Point, 3>& out)
{
    const float ra = a - kOvalInset, rb = b - kOvalInset;
    // An oval of ten pixels or less has no room for a tail (and would divide by zero).
    if (ra <= 0.0f || rb <= 0.0f)
        return false;
    // Angles are measured with y up. For a centre of (200, 200) and a tip at (300, 100) theta is
    // 45 degrees, so the two bases are searched from -45 up and from 135 down to 45. On a false
    // return above, out is left untouched.
    const double theta = std::atan2(double(cy - tip.mY), double(tip.mX - cx));
    out[0] = tip;
    out[1] = RefineBase(theta - kHalfPi, theta, cx, cy, ra, rb, tip);
    out[2] = RefineBase(theta + kHalfPi, theta, cx, cy, ra, rb, tip);
    return true;
}

MapDialog::MapDialog(MapScreen* screen)
    : SimpleDialog(kId, false, DualString(), DualString(), DualString(), 0), mScreen(screen)
{
    // The buttons must exist before the Resize at the end, which places them. That Resize also
    // reads the screen's mSelected, so the screen must have set it before making this dialog.
    MakeButtons();
    mInkMedium = MakeInkFont(FONT_MEDIUM);
    mInkSmall = MakeInkFont(FONT_SMALL);
    mComponentImage = IMAGE_MAP_DIALOG;
    mStretchFrame = true;
    mBackgroundInsets = Insets{};
    mClip = false;
    const int w = IMAGE_MAP_DIALOG ? IMAGE_MAP_DIALOG->GetWidth() : 300;
    const int h = IMAGE_MAP_DIALOG ? IMAGE_MAP_DIALOG->GetHeight() : 190;
    Resize(100, 100, w, h);
}

MapDialog::~MapDialog()
{
    // The buttons belong to the unique_ptrs, which are destroyed before the base class, so they
    // are unlinked first to leave no dangling children.
    RemoveChild(mPlayButton.get());
    RemoveChild(mReplayButton.get());
}

// Also replaces existing buttons when the strings change; the old ones leave the child list before
// the assignments delete them. Both new buttons report the same id to the screen, which therefore
// has to tell play from replay by its own state. They still need PlaceButtons for their position
// and UpdateButtons for their visibility.
void MapDialog::MakeButtons()
{
    RemoveChild(mPlayButton.get());
    RemoveChild(mReplayButton.get());
    const auto make = [&](int text) {
        std::unique_ptr<SimpleLabelButton> button(MakeShadowedLabelButton(
            FONT_MAINMENU_BUTTON_SMALL, MapScreen::kPlayId, mScreen, GameStrings::Get(text), 10, 128));
        SetRedLabelColors(button.get());
        AddChild(button.get());
        return button;
    };
    mPlayButton = make(StringId::kMapPlay);
    mReplayButton = make(StringId::kMapReplay);
}

void MapDialog::PlaceButtons()
{
    const auto place = [&](SimpleLabelButton* button, int text) {
        if (!button)
            return;
        // Centred, then shifted by offsets stored with the string, 0 if absent. A 100 by 30 button
        // in a 300 by 190 dialog lands at (100, 144) before the offsets.
        const int x = GameStrings::GetInt(text, "xoff", 0) + (mWidth - button->mWidth) / 2;
        const int y = mHeight + GameStrings::GetInt(text, "yoff", 0) - button->mHeight - 16;
        button->Resize(x, y, button->mWidth, button->mHeight);
    };
    place(mPlayButton.get(), StringId::kMapPlay);
    place(mReplayButton.get(), StringId::kMapReplay);
}

void MapDialog::Resize(int x, int y, int w, int h)
{
    SimpleDialog::Resize(x, y, w, h);
    PlaceButtons();
    UpdatePointer();
}

void MapDialog::UpdateButtons()
{
    const bool revealing = mScreen->mRevealTicks > 0;
    mPlayButton->SetVisible(!revealing && mScreen->mSelectedIsCurrent);
    mReplayButton->SetVisible(!revealing && !mScreen->mSelectedIsCurrent);
    MarkDirty();
}

void MapDialog::ZoomFromMarker()
{
    const MapMarker* marker = mScreen->mSelected;
    // The marker's screen position is the zoom's centre; with nothing selected a point far off to
    // the left stands in.
    mZoomCenter = marker ? FPoint(float(marker->mX), float(marker->mY)) : FPoint(-1000.0f, 0.0f);
    mAnimSteps = 15;
    ZoomIn();
    // Comes after ZoomIn so that the tail is computed for the shrunken oval of the running zoom,
    // not for the full one.
    UpdatePointer();
}

void MapDialog::UpdatePointer()
{
    // Cleared first, so that leaving early, with no marker selected, also leaves no tail to draw.
    mPointerValid = false;
    const MapMarker* marker = mScreen ? mScreen->mSelected : nullptr;
    if (!marker)
        return;
    float a = mWidth / 2.0f, b = mHeight / 2.0f;
    float cx = mX + a, cy = mY + b;
    // During the zoom the oval is smaller and sits round the animation's centre. At step 5 of 15 a
    // 300 by 190 dialog has half-sizes of 50 and about 31.7 instead of 150 and 95; at step 0 they
    // are zero and there is no tail.
    if (IsZoomingIn() && mAnimSteps > 0) {
        const float k = float(mAnimStep) / float(mAnimSteps);
        a *= k;
        b *= k;
        cx = mX + mAnimCenter.mX;
        cy = mY + mAnimCenter.mY;
    }
    mPointerValid = ComputeOvalPointer(cx, cy, a, b, Point(marker->mX, marker->mY), mPointer);
}

void MapDialog::Update()
{
    // Taken before the base class advances the animation, so the update that ends the zoom still
    // recomputes the tail, now at full size.
    const bool wasZooming = IsZoomingIn();
    SimpleDialog::Update();
    if (gRebuildScreens) {
        MakeButtons();
        UpdatePointer();
        UpdateButtons();
        MarkDirty();
        // The picture may have a new size after a rebuild. This Resize is also what places the
        // buttons just made.
        if (mComponentImage)
            Resize(mX, mY, mComponentImage->GetWidth(), mComponentImage->GetHeight());
    }
    if (wasZooming)
        UpdatePointer();
}

int MapDialog::GetIdleUpdates()
{
    return gRebuildScreens ? 0 : SimpleDialog::GetIdleUpdates();
}

bool MapDialog::IsHitAt(int x, int y)
{
    auto* picture = dynamic_cast<MemoryImage*>(mComponentImage);
    if (!picture || mWidth <= 0 || mHeight <= 0)
        return false;
    // Scales the click from the dialog's size to the picture's: x = 75 in a dialog 150 wide reads
    // column 150 of a picture 300 wide. The pixel's alpha is its top byte.
    const int px = x * picture->GetWidth() / mWidth, py = y * picture->GetHeight() / mHeight;
    return (GetImagePixel(picture, px, py) >> 24) > kHitAlpha;
}

bool MapDialog::ShowsIn(const Graphics& g) const
{
    // Zooming, it is drawn round the marker instead of its bounds.
    if (IsZoomingIn() || g.IsRectVisible(0, 0, mWidth, mHeight))
        return true;
    if (!mPointerValid)
        return false;
    // The box is in screen coordinates and the clip test in the dialog's, hence the subtraction
    // below: a tail starting at x = 90 beside a dialog at 100 is tested from -13, edge included.
    const Rect tail = PointerBounds();
    // The tail's smoothed edge reaches a pixel or two past its corners.
    constexpr int kEdge = 3;
    return g.IsRectVisible(tail.mX - mX - kEdge, tail.mY - mY - kEdge, tail.mWidth + 2 * kEdge,
                           tail.mHeight + 2 * kEdge);
}

Rect MapDialog::PointerBounds() const
{
    int minX = mPointer[0].mX, maxX = minX, minY = mPointer[0].mY, maxY = minY;
    for (const Point& p : mPointer) {
        minX = std::min(minX, p.mX);
        maxX = std::max(maxX, p.mX);
        minY = std::min(minY, p.mY);
        maxY = std::max(maxY, p.mY);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void MapDialog::Draw(Graphics* g)
{
    // A part of the screen drawn again elsewhere skips its layout and texts.
    if (mScreen->mRevealTicks > 0 || !ShowsIn(*g))
        return;
    // The tail goes under the oval, which covers its base, since the base points lie inside the
    // picture's edge. The texts wait until the zoom is over because they are laid out for the full
    // size.
    DrawPointer(g);
    SimpleDialog::Draw(g);
    if (!IsZoomingIn())
        DrawLevelTexts(g);
}

void MapDialog::DrawPointer(Graphics* g)
{
    if (!mPointerValid || mRenderingCache)
        return;
    // Filling a smoothed polygon is repeated only when one of the three points has moved;
    // otherwise the stored picture is drawn again.
    if (mPointer != mDrawnPointer) {
        mDrawnPointer = mPointer;
        mPointerImage.reset();
    }
    // The pointer is in screen coordinates; the dialog draws in its own.
    g->PushState();
    g->Translate(-mX, -mY);
    if (!mPointerImage) {
        const Rect tail = PointerBounds();
        if (tail.mWidth < 2 || tail.mHeight < 2) {
            g->PopState();
            return;
        }
        mPointerImage = std::make_unique<MemoryImage>();
        // The box holds distances between points, so it needs one pixel more each way: corners at
        // x = 10 and x = 50 give a width of 40 but touch 41 columns.
        mPointerImage->Create(tail.mWidth + 1, tail.mHeight + 1);
        Graphics pg(mPointerImage.get());
        pg.Translate(-tail.mX, -tail.mY);
        pg.SetColor(Color(255, 255, 255, kPointerAlpha));
        pg.FillPolygonAA(mPointer.data(), 3, true);
        mPointerImagePos = Point(tail.mX, tail.mY);
    }
    g->DrawImage(mPointerImage.get(), mPointerImagePos.mX, mPointerImagePos.mY);
    g->PopState();
}

void MapDialog::DrawLevelTexts(Graphics* g)
{
    const MapMarker* marker = mScreen->mSelected;
    if (!marker || !marker->mLevel)
        return;
    const LevelSettings& level = *marker->mLevel;
    // Counts from 0 within the current map and is what the profile is asked with; the title shows
    // it plus one.
    const int index = level.mLevelIndex - mScreen->mLevelIndexOffset;
    TozzleProfile* profile = mScreen->mProfile;
    // A score of 0 means no result yet: the title then stands 10 pixels lower and neither best
    // score nor stars are drawn.
    const int score = gMapDialogPreview ? kPreviewScore : profile ? profile->GetLevelScore(index) : 0;
    const bool scored = score > 0;

    if (!mInkMedium || !mInkSmall)
        return;
    g->SetColor(Color(kMapDialogTextColor));
    g->SetFont(mInkMedium.get());
    DrawCenteredLine(g, scored ? 36 : 46,
                     GameStrings::Format(StringId::kMapLevelTitle, DualString(std::to_string(index + 1))));

    const DualString description = LevelDescription();
    if (!description.IsEmpty())
        DrawDescription(g, description, scored);
    if (!scored)
        return;
    // Set again because, without a description, the title's larger font would still be active.
    g->SetColor(Color(kMapDialogTextColor));
    g->SetFont(mInkSmall.get());
    DrawCenteredLine(g, 96, GameStrings::Format(StringId::kMapBestScore, FormatMoney(score, true)));
    const int rating = gMapDialogPreview ? kPreviewRating : profile ? int(profile->GetLevelRating(index)) : 0;
    // The cast above drops any fraction and this caps the row at five. Four stars in a dialog 300
    // wide start at x = 118 and follow every 16 pixels.
    const int stars = std::min(rating, 5);
    if (stars <= 0 || !IMAGE_MAP_STAR)
        return;
    for (int k = 0; k < stars; ++k)
        g->DrawImage(IMAGE_MAP_STAR, (mWidth - stars * kStarSize) / 2 + k * kStarSize, 100);
}

DualString MapDialog::LevelDescription() const
{
    const MapMarker* marker = mScreen->mSelected;
    if (!marker || !marker->mLevel)
        return DualString();
    const LevelSettings& level = *marker->mLevel;
    const int stage = level.mStage - mScreen->mStageOffset;
    if (stage < 1 || stage > kMapStages)
        return DualString();
    const TozzleProfile* profile = mScreen->mProfile;
    const bool second = profile && profile->mCurGame > 0;
    // The string ids must run without gaps, stage by stage. With the 15 markers a stage of the map
    // layout, level 3 of stage 2 is entry 15 + 2 = 17 after the base. A profile whose mCurGame is
    // above 0 reads from the second set.
    const int entry = (second ? StringId::kLevelDescriptionSecond : StringId::kLevelDescriptionBase) +
                      (stage - 1) * kMarkersPerStage + (level.mStageLevel - 1);
    return GameStrings::Format(StringId::kMapLevelDescription, GameStrings::Get(entry));
}

std::vector<MapDialog::DescriptionLine> MapDialog::LayOutDescription(const DualString& text, bool scored) const
{
    // The description is drawn a size up from the tiny font and with a white
    // rim, so that it reads on the oval; the narrower lines at the top follow
    // the oval's curve.
    std::vector<DescriptionLine> out;
    Font* font = DescriptionFont();
    if (!font)
        return out;
    // In a dialog 300 wide the lines may take 216, 244 and 256 pixels with a score. Without one
    // the text starts lower and the widths shrink downwards instead: 252, 244 and 228.
    const std::vector<int> indents = scored ? std::vector<int>{42, 28, 22} : std::vector<int>{24, 28, 36};
    std::vector<int> widths;
    for (int indent : indents)
        widths.push_back(mWidth - 2 * indent);
    const int top = scored ? 40 : 62;
    const std::vector<std::string> lines = WrapLines(text.ToUtf8(), font, widths);
    for (size_t i = 0; i < lines.size(); ++i) {
        DescriptionLine line;
        line.mText = DualString(lines[i]);
        line.mWidth = font->StringWidth(line.mText);
        line.mX = (mWidth - line.mWidth) / 2;
        // The ascent turns the line's top into its baseline; the third line without a score has
        // its top at 62 + 28 = 90.
        line.mBaseline = top + font->GetAscent() + int(i) * kDescriptionSpacing;
        out.push_back(line);
    }
    return out;
}

void MapDialog::DrawDescription(Graphics* g, const DualString& text, bool scored)
{
    Font* font = DescriptionFont();
    if (!font)
        return;
    // Must be the font LayOutDescription measured with, or the lines would be off centre.
    g->SetFont(font);
    g->SetColor(Color(kMapDialogTextColor));
    for (const DescriptionLine& line : LayOutDescription(text, scored))
        g->DrawString(line.mText, line.mX, line.mBaseline);
}

} // namespace Kova
