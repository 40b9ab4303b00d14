// A triangle strip's count is of triangles: it reads count + 2 vertices and
// draws nothing for a count below 1 or without vertices.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Image.h"

using namespace Kova;

namespace {

// Records the triangles handed to it.
class TriangleImage : public Image {
public:
    std::vector<std::vector<float>> mTriangles; // x of each corner
    TriangleImage()
    {
        mWidth = 64;
        mHeight = 64;
    }
    void BlitTriangles(Image*, const TriVertex (*triangles)[3], int count, const Rect&, const Color&, int, float, float,
                       bool) override
    {
        for (int t = 0; t < count; ++t)
            mTriangles.push_back({triangles[t][0].x, triangles[t][1].x, triangles[t][2].x});
    }
};

TEST(TriangleStripTest, CountIsOfTriangles)
{
    TriangleImage dest;
    Image texture;
    texture.mWidth = texture.mHeight = 8;
    Graphics g(&dest);
    // Exactly count + 2 vertices on the heap, so a read past them is caught.
    auto vertices = std::make_unique<TriVertex[]>(4);
    for (int i = 0; i < 4; ++i)
        vertices[size_t(i)].x = float(i);
    g.DrawTexturedTriangleStrip(&texture, vertices.get(), 2);
    ASSERT_EQ(dest.mTriangles.size(), 2u);
    EXPECT_EQ(dest.mTriangles[0], (std::vector<float>{0, 1, 2}));
    EXPECT_EQ(dest.mTriangles[1], (std::vector<float>{1, 2, 3}));

    dest.mTriangles.clear();
    g.DrawTexturedTriangleStrip(&texture, vertices.get(), 0);
    g.DrawTexturedTriangleStrip(&texture, vertices.get(), -5);
    g.DrawTexturedTriangleStrip(&texture, nullptr, 3);
    EXPECT_TRUE(dest.mTriangles.empty());
}

} // namespace
