#pragma once
// Stand-in of the story reader ("properties/story.xml").

#include "game/app/StandIn.h"
#include "OruLib/xml/OruParser.h"

namespace Kova {

class StoryParser : public OruParser, public StandIn
{
public:
    const char* StandInName() const override { return "StoryParser"; }
    /// Nothing is read yet: always loads.
    bool LoadFile(const std::string& path, bool /*showErrors*/) override
    {
        mLastPath = path;
        return true;
    }
    std::string mLastPath; ///< the last file asked for
};

} // namespace Kova
