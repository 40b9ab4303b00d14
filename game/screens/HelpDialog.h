#pragma once
// The how-to-play dialog: ten illustrated help pages shown one at a time,
// with arrows that page round and a close button. A developer key switches
// to pages laid out from marked-up entries of the string table.

#include "KovaAppFramework/graphics/Rect.h"
#include "KovaAppFramework/widgets/dialogs/SimpleDialog.h"

#include <memory>
#include <vector>

namespace Kova {

class Font;
class TouchScrollHelper;

class HelpDialog : public SimpleDialog
{
public:
    static constexpr int kId = 10;
    static constexpr int kPrevId = 0;
    static constexpr int kNextId = 1;
    static constexpr int kPicturePages = 10;
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 520;
    static constexpr int kCloseWidth = 165;

    HelpDialog();
    ~HelpDialog() override;

    /// Makes the page holder and the arrows anew, keeping the current page.
    void CreateControls();
    /// The page list of the current mode.
    void BuildPages();
    /// Pages by delta, round the ends.
    void TurnPage(int delta);
    int GetPageCount() const;
    int GetCurrentPage() const;
    /// The page text between the arrows ("Page 3 of 10").
    DualString GetPageText() const;

    void DetachedFromManager(WidgetManager* manager) override;
    void Update() override;
    /// Only the animated mark-up page and a rebuild of the screens change with
    /// its updates: the picture pages rest as the dialog does.
    int GetIdleUpdates() override;
    void Draw(Graphics* g) override;
    void Resize(int x, int y, int w, int h) override;
    using SimpleDialog::Resize;
    void DrawPage(Graphics* g, int pageSet, int page) override;
    /// Only the developer key 'n' (mark-up pages on and off); other keys are ignored.
    void KeyChar(uint16_t ch) override;
    void ButtonActivated(int id) override;

    bool mMarkupPages = false;
    Rect mPageRect;
    DialogButton* mNextButton = nullptr;
    std::vector<int> mPageSets;
    std::vector<int> mSubPages;
    DialogButton* mPrevButton = nullptr;
    TouchScrollHelper* mScroller = nullptr;
    int mUpdateCount = 0; ///< drives the animated pictures of the mark-up pages

private:
    void DeleteControls();
    void DrawPicturePage(Graphics* g);
    void DrawMarkupPages(Graphics* g);
    void DrawFrame(Graphics* g, const Rect& rect);

    /// The page label's font with a white rim: dark text on the light page.
    std::unique_ptr<Font> mInkLabel;
};

} // namespace Kova
