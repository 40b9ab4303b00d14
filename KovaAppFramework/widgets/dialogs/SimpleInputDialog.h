#pragma once
// A skinned dialog with one edit field, and ShowInputDialog, which runs one
// modally and can remember the last confirmed text in the settings.

#include <memory>

#include "KovaAppFramework/widgets/controls/EditListener.h"
#include "KovaAppFramework/widgets/controls/EditWidget.h"
#include "KovaAppFramework/widgets/dialogs/SimpleDialog.h"

namespace Kova {

/// A SimpleDialog with an edit field above its buttons; Return confirms.
class SimpleInputDialog : public SimpleDialog, public EditListener {
public:
    /// The dialog must have buttons (the field is placed above them).
    SimpleInputDialog(int id, bool isModal, const DualString& header, const DualString& lines, const DualString& footer,
                      int buttonMode);
    ~SimpleInputDialog() override;

    /// Remembers confirmed texts under "SimpleInputDialog_" + name and shows the one stored.
    void SetRegistryName(const DualString& name);
    /// The field's text.
    DualString GetText() const;

    void AttachedToManager(WidgetManager* manager) override;
    void Resize(int x, int y, int w, int h) override;
    using SimpleDialog::Resize;
    int MeasureHeight(int width) override;
    /// Ok (1000) stores the text when a name is set, then answers as a Dialog does.
    void ButtonActivated(int id) override;
    void EditTextEntered(int id, DualString& text) override;

    std::unique_ptr<EditWidget> mEdit;
    DualString mRegistryKey; ///< empty: the text is not remembered
};

/// Runs an input dialog (Ok and Cancel) until it is answered; on Ok text
/// receives the typed text and the answer is true. A non-empty text is shown
/// in place of a remembered one.
bool ShowInputDialog(DualString& text, const DualString& header, const DualString& lines, int bodyJustify,
                     const DualString& registryName, int minWidth);

} // namespace Kova
