#pragma once
/// A one-line text entry. The field is edited while focused: beginEdit() focuses it (a pointer press on it
/// does the same, and only one field is focused at a time), typeText() and backspace() change the text, and
/// endEdit() unfocuses it and runs `onEndEdit` with the text. A press anywhere else also ends the edit.
/// Typing keeps the text within `characterLimit` characters (UTF-8 code points; 0 = no limit) and drops
/// control characters and invalid UTF-8. The field shows its text through `textComponent` and enables
/// `placeholder` only while the text is empty; both are optional Texts, usually children of the field. An
/// input field always catches the pointer over its rectangle.

#include "platform/scene/Reflection.h"
#include "platform/ui/UiElement.h"

#include <string>
#include <string_view>

namespace orbit {

class UiState;
class Text;

class InputField : public UiElement {
public:
    std::string text;         ///< the entered text, UTF-8
    int characterLimit = 0;   ///< most characters typing may reach; 0 or less: no limit
    bool interactable = true; ///< refuses focus while false
    Ref<Text> textComponent;  ///< shows the text, when set
    Ref<Text> placeholder;    ///< enabled only while the text is empty, when set
    MethodBinding onEndEdit;  ///< run with the text when an edit ends

    /// Focuses the field (ending any other field's edit); false when it is not interactable or not active.
    bool beginEdit();
    /// Appends typed text while focused, up to the character limit; returns how many characters were taken.
    int typeText(std::string_view utf8);
    /// Removes the last character while focused; false when not focused or empty.
    bool backspace();
    /// Unfocuses the field and runs onEndEdit with the text; false (and nothing runs) when not focused.
    bool endEdit();
    bool isFocused() const { return focused_; }
    /// Characters in the text (UTF-8 code points).
    int characterCount() const;

    bool isRaycastTarget() const override { return true; }
    void OnEnable() override;
    /// Hiding a focused field drops the focus without running onEndEdit.
    void OnDisable() override;
    /// Keeps textComponent and placeholder in line with text, which code may set directly.
    void LateUpdate() override;

    static void Describe(TypeBuilder<InputField>& type);

private:
    friend class UiState;

    void syncShownText();

    bool focused_ = false;
};

} // namespace orbit
