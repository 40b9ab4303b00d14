#pragma once
// The screen between stages: a dark background holding the story dialog
// and a skip link. Opened by the application for a story and a replay flag
// (the story was chosen again from the map rather than reached in play).

#include "KovaAppFramework/widgets/Widget.h"
#include "KovaAppFramework/widgets/controls/ButtonListener.h"

#include <memory>

namespace Kova {

class HyperlinkWidget;
class MyApp;
class StoryDialog;

class StoryScreen : public Widget, public ButtonListener {
public:
    /// Clears the player's pending story and loads the "Story" pictures.
    StoryScreen(MyApp* app, int story, bool replay);
    ~StoryScreen() override;

    void AttachedToManager(WidgetManager* manager) override;
    void DetachedFromManager(WidgetManager* manager) override;
    void Draw(Graphics* g) override;
    void ButtonActivated(int id) override;

    /// Shows the dialog's current panel again.
    void RestartPanel();
    /// The open story dialog, or null.
    [[nodiscard]] StoryDialog* GetDialog() const;

    MyApp* mApp;
    bool mReplay;
    int mStory;
    std::unique_ptr<HyperlinkWidget> mSkipLink;
};

} // namespace Kova
