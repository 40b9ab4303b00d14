#pragma once
// The look of the skinned dialog kit: the images, fonts and click sound that
// skinned dialogs and controls are drawn with, and the factory that makes
// those controls already dressed. Exactly one skin is current (gDialogSkin);
// every SimpleDialog holds a reference to the skin it was built with, so a
// replaced skin lives on until its last dialog is gone.

#include "KovaAppFramework/widgets/WidgetContainer.h"
#include "OruLib/DualString.h"
#include "OruLib/RefCount.h"

namespace Kova {

class ButtonListener;
class CheckboxListener;
class ComboBox;
class DialogButton;
class EditListener;
class EditWidget;
class Font;
class Graphics;
class Image;
class ListListener;
class ListWidget;
class Listbox;
class ScrollListener;
class ScrollbarWidget;
class SimpleCheckbox;
class SimpleDialog;
class SimpleLabel;
class Slider;
class SliderListener;

/// A pointer the skin may or may not own: an owned object is deleted when it
/// is replaced or when the skin dies, a borrowed one (a resource) never.
template <class T> class SkinOwned {
public:
    SkinOwned() = default;
    SkinOwned(const SkinOwned&) = delete;
    SkinOwned& operator=(const SkinOwned&) = delete;
    ~SkinOwned() { Drop(); }

    /// Stores object, deleting the previous one first when it was owned.
    void Set(T* object, bool owned)
    {
        if (object != mObject)
            Drop();
        mObject = object;
        mOwned = owned && object != nullptr;
    }
    T* Get() const { return mObject; }
    bool IsOwned() const { return mOwned; }
    operator T*() const { return mObject; }
    T* operator->() const { return mObject; }

private:
    friend class DialogSkin;
    void Drop()
    {
        if (mOwned)
            delete mObject;
        mObject = nullptr;
        mOwned = false;
    }

    T* mObject = nullptr;
    bool mOwned = false;
};

/// Per-dialog companion of a skin: decorations drawn, animated and laid out
/// with the dialog. The base does nothing; a derived skin supplies its own.
class DialogSkinInst : public RefCount {
public:
    ~DialogSkinInst() override = default;
    /// Each update of the dialog.
    virtual void Update() {}
    /// Updates of the dialog that change nothing of the skin (see Widget::GetIdleUpdates); a skin
    /// whose Update does anything answers for itself.
    virtual int GetIdleUpdates() { return kIdleForever; }
    /// Before and after the dialog draws itself.
    virtual void BeforeDraw(Graphics* /*g*/) {}
    virtual void AfterDraw(Graphics* /*g*/) {}
    /// The dialog was resized.
    virtual void Resize(int /*x*/, int /*y*/, int /*width*/, int /*height*/) {}
};

/// The factory and look of every skinned control and dialog. The caller owns
/// each widget it makes and adds it to its container.
class DialogSkin : public RefCount {
public:
    DialogSkin() = default;
    /// Deletes the owned fonts, then the owned images.
    ~DialogSkin() override = default;

    /// A skinned text button: the button image's cells, the label in font (mControlFont when null).
    virtual DialogButton* MakeButton(int id, ButtonListener* listener, const DualString& label, Font* font);
    /// A checkbox on mCheckboxImage (null: drawn in code) with the click sound.
    virtual SimpleCheckbox* MakeCheckbox(const DualString& label, int id, CheckboxListener* listener);
    /// MakeCheckbox in radio form (a filled square when checked).
    virtual SimpleCheckbox* MakeRadioButton(const DualString& label, int id, CheckboxListener* listener);
    /// A combo box built with this skin.
    virtual ComboBox* MakeComboBox(int id, ListListener* listener);
    /// An edit field in mControlFont, as high as the font plus 4.
    virtual EditWidget* MakeEditWidget(int id, EditListener* listener);
    /// A slider on the track and thumb images, as high as the thumb when there is one.
    virtual Slider* MakeSlider(int id, SliderListener* listener);
    /// A static label in font (mControlFont when null).
    virtual SimpleLabel* MakeLabel(const DualString& text, Font* font);
    /// A list box built with this skin.
    virtual Listbox* MakeListbox(int id, ListListener* listener);
    /// A list widget in mControlFont.
    virtual ListWidget* MakeListWidget(int id, ListListener* listener);
    /// A scrollbar 16 pixels wide.
    virtual ScrollbarWidget* MakeScrollbar(int id, ScrollListener* listener);
    /// A dialog button on the image.
    virtual DialogButton* MakeImageButton(Image* image, int id, ButtonListener* listener);
    /// Run at the end of every SimpleDialog constructor.
    virtual void InitDialog(SimpleDialog* /*dialog*/) {}
    /// Adapts a dialog to the skin once its size is known.
    virtual void FitDialog(SimpleDialog* /*dialog*/) {}

    /// MakeButton with image standing in for mButtonImage during the call.
    DialogButton* MakeButtonWithImage(Image* image, int id, ButtonListener* listener, const DualString& label,
                                      Font* font);

    /// Releases the current skin; gDialogSkin becomes null.
    static void ReleaseCurrent();
    /// Makes a new DialogSkinDef current and returns it.
    static DialogSkin* GetDefault();

    SkinOwned<Image> mDialogBackImage; ///< frame image of every skinned dialog
    SkinOwned<Image> mButtonImage;     ///< cell strip of skinned text buttons
    SkinOwned<Image> mSliderTrackImage;
    SkinOwned<Image> mSliderThumbImage;
    SkinOwned<Image> mCheckboxImage; ///< two-state strip; null: the checkbox draws itself
    SkinOwned<Image> mListboxImage;  ///< list box frame; null: none
    SkinOwned<Font> mBodyFont;
    SkinOwned<Font> mControlFont; ///< default of buttons, labels, edit fields and lists
    SkinOwned<Font> mTitleFont;
    int mClickSoundId = -1; ///< played by skinned buttons and checkboxes; -1 none

protected:
    /// Sets the button's cells and size from mButtonImage's rows.
    void SetButtonCells(DialogButton* button);
};

/// The built-in look, drawn in code at construction; it reads no files.
class DialogSkinDef : public DialogSkin {
public:
    DialogSkinDef();

    DialogButton* MakeButton(int id, ButtonListener* listener, const DualString& label, Font* font) override;
    EditWidget* MakeEditWidget(int id, EditListener* listener) override;
    ListWidget* MakeListWidget(int id, ListListener* listener) override;

private:
    void DrawImages();
};

/// The current skin (null at start).
extern RefHandle<DialogSkin> gDialogSkin;

} // namespace Kova
