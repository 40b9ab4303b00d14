#pragma once
// Reads the story file ("properties/story.xml"): stories of panels, each
// panel a list of narration texts and speech bubbles, the first of which
// may carry the panel's picture. The story screen asks for panels by index.

#include "OruLib/RefCount.h"
#include "OruLib/xml/OruParser.h"
#include "game/progress/StoryElement.h"

#include <string>
#include <vector>

namespace Kova {

/// The texts and bubbles of one panel, in file order.
using StoryPanel = std::vector<RefHandle<StoryElement>>;

class StoryParser : public OruParser {
public:
    StoryParser();

    /// Reads the file; on failure nothing of it is kept.
    bool LoadFile(const std::string& path, bool showErrors) override;
    /// Forgets every story.
    void Reset();
    /// The panels of the story; 0 for an index outside the file.
    [[nodiscard]] int GetPanelCount(int story) const;
    /// The elements of the panel, or null when either index is outside the file.
    [[nodiscard]] const StoryPanel* GetPanel(int story, int panel) const;
    /// The stories read; story i is the i-th Story element of the file.
    [[nodiscard]] int GetStoryCount() const { return static_cast<int>(mStories.size()); }

protected:
    void ParseDocument() override;

private:
    using Story = std::vector<StoryPanel>;

    bool ReadElement();
    void ParseStory();
    void ParsePanel(Story& story);
    void ParseChild(StoryPanel& panel);

    std::vector<Story> mStories;
};

} // namespace Kova
