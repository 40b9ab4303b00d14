// The built-in look: plain black frames with white outlines, grey buttons
// and a navy slider thumb, all drawn here so that no file is needed.

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/fonts/SysFont.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "KovaAppFramework/widgets/skin/DialogSkin.h"

namespace Kova {

namespace {

/// A new image of that size; the name is only a label, nothing is read or written.
MemoryImage* NewSkinImage(const char* name, int width, int height)
{
    auto* image = new MemoryImage();
    image->Create(width, height);
    image->mFilePath = name;
    return image;
}

Font* NewSysFont(const char* face, int pointSize)
{
    return SysFont::Create(face, pointSize, false, false, false).release();
}

} // namespace

DialogSkinDef::DialogSkinDef()
{
    mTitleFont.Set(NewSysFont("Arial", 14), true);
    mBodyFont.Set(NewSysFont("Tahoma", 8), true);
    mControlFont.Set(NewSysFont("Arial", 10), true);
    DrawImages();
}

void DialogSkinDef::DrawImages()
{
    MemoryImage* back = NewSkinImage("@DialogBack.png", 100, 100);
    Graphics g(back);
    g.SetColor(Color(0, 0, 0));
    g.FillRect(0, 0, 100, 100);
    g.SetColor(Color::White);
    g.DrawRect(0, 0, 99, 99);
    mDialogBackImage.Set(back, true);

    MemoryImage* button = NewSkinImage("@DialogButton.png", 33, 72);
    Graphics b(button);
    const uint32_t fills[] = {0x404040, 0x808080, 0xFFFFFF}; // normal, hover, pressed
    for (int cell = 0; cell < 3; ++cell) {
        const int y = cell * 24;
        b.SetColor(Color(fills[cell]));
        b.FillRect(0, y, 33, 24);
        b.SetColor(Color::White);
        b.DrawRect(0, y, 32, 23);
    }
    mButtonImage.Set(button, true);

    MemoryImage* track = NewSkinImage("@Slider.png", 30, 4);
    Graphics t(track);
    t.SetColor(Color::White);
    t.FillRect(5, 0, 20, 2);
    t.SetColor(Color(0x808080u));
    t.FillRect(5, 2, 20, 2);
    mSliderTrackImage.Set(track, true);

    MemoryImage* thumb = NewSkinImage("@SliderThumb.png", 24, 24);
    Graphics h(thumb);
    h.SetColor(Color(0x000080u));
    h.FillRect(0, 0, 24, 24);
    h.SetColor(Color::White);
    h.DrawRect(0, 0, 23, 23);
    mSliderThumbImage.Set(thumb, true);
}

DialogButton* DialogSkinDef::MakeButton(int id, ButtonListener* listener, const DualString& label, Font* font)
{
    DialogButton* button = DialogSkin::MakeButton(id, listener, label, font);
    button->SetColor(0, Color::White);
    button->SetColor(1, Color(0, 0, 0));
    button->SetColor(6, Color(0, 0, 0));
    button->SetColor(7, Color(0x808080u));
    return button;
}

} // namespace Kova
