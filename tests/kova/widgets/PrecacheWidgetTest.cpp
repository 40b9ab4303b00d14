// Precaching a widget tree: every software image it draws gets its textures
// built in 3D, with the filters and positions real drawing uses.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/GraphicsHost.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/widgets/PrecacheWidget.h"
#include "KovaAppFramework/widgets/Widget.h"

namespace {

using namespace Kova;

class CountingHost : public GraphicsHost {
public:
    bool Is3D() const override { return mIs3D; }
    void CreateImageTextures(MemoryImage& image) override { mPrepared.push_back(&image); }
    bool mIs3D = false;
    std::vector<MemoryImage*> mPrepared;
};

// Draws its image stretched and notes the state it was drawn with.
class ImageWidget : public Widget {
public:
    ImageWidget(MemoryImage* image, int x, int y) : mImage(image) { Resize(x, y, 10, 10); }
    void Draw(Graphics* g) override
    {
        g->DrawImageStretched(mImage, -5000, -5000, 20, 20); // far outside: the huge clip keeps it
        mOffsetX = g->mOffsetX;
        mNearest = g->mNearestStretch;
        mBilinear = g->mBilinear;
    }
    MemoryImage* mImage;
    float mOffsetX = -1;
    bool mNearest = false;
    bool mBilinear = false;
};

TEST(PrecacheWidgetTest, PreparesEveryImageOfTheTreeIn3DOnly)
{
    CountingHost host;
    ImageRegistry::Get().SetHost(&host);
    MemoryImage parentImage, childImage;
    parentImage.Create(4, 4);
    childImage.Create(4, 4);
    ImageWidget parent(&parentImage, 30, 40), child(&childImage, 5, 6);
    parent.AddChild(&child);

    PrecacheWidget(&parent);
    EXPECT_TRUE(host.mPrepared.empty()) << "nothing to build without 3D";
    EXPECT_TRUE(child.mNearest);
    EXPECT_FALSE(child.mBilinear);

    host.mIs3D = true;
    PrecacheWidget(&parent);
    EXPECT_EQ(host.mPrepared, (std::vector<MemoryImage*>{&parentImage, &childImage}));
    EXPECT_FLOAT_EQ(parent.mOffsetX, 30);
    EXPECT_FLOAT_EQ(child.mOffsetX, 35);
    EXPECT_FALSE(child.mNearest);
    EXPECT_TRUE(child.mBilinear);

    PrecacheWidget(nullptr);
    parent.RemoveChild(&child);
    ImageRegistry::Get().SetHost(nullptr);
}

} // namespace
