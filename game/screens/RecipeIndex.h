#pragma once
// One page of the recipe index: a heading and two columns of links, each
// showing one recipe of the owning dialog, with a tick before the items the
// player has already put on the menu.

#include "KovaAppFramework/widgets/Widget.h"
#include "KovaAppFramework/widgets/controls/ButtonListener.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Kova {

class Font;
class HyperlinkWidget;
class TutorialDialog;

class RecipeIndex : public Widget, public ButtonListener
{
public:
    RecipeIndex(TutorialDialog* dialog, int pageNumber);
    ~RecipeIndex() override;

    void Draw(Graphics* g) override;
    void Resize(int x, int y, int w, int h) override;
    using Widget::Resize;
    /// A link was clicked: the click sound and the recipe of its list position.
    void ButtonActivated(int id) override { LinkActivated(id); }
    /// The click sound, then the dialog shows the recipe at list position id.
    void LinkActivated(int id);

    /// Replaces the links by one per name; ids are first, first + 1, ...
    void SetLinks(const std::vector<DualString>& names, int first, const std::vector<uint8_t>& ticked);
    /// Whether a link of this page carries the list position.
    bool HasLinkFor(int position) const;
    /// The widths of the two columns.
    void Measure();

    TutorialDialog* mDialog;
    std::vector<uint8_t> mTicked;
    int mPageNumber;
    std::vector<HyperlinkWidget*> mLinks;
    int mLeftWidth = 0;
    int mRightWidth = 0;

private:
    void PlaceLinks();

    // Dark ink in a white rim: the small fonts' black rim swallows dark letters.
    std::unique_ptr<Font> mLinkFont;
    std::unique_ptr<Font> mHeadingFont;
};

} // namespace Kova
