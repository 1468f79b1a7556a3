/*
 * Keeps a string of UTF-8 edited one code point at a time and mirrors it into the optional Text
 * components. beginEdit() sets the focus flag that typeText(), backspace() and endEdit() require,
 * and without it they return at once. Focus is held twice, in focused_ and in the engine's
 * UiState, so gaining and losing it updates both. Each edit ends in syncShownText(), and
 * LateUpdate() repeats that for changes made directly to the text.
 */
#include "platform/ui/InputField.h"

#include "platform/Log.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiState.h"

#include <cstdint>

namespace orbit {
namespace {

// Tests for the bit pattern 10xxxxxx, which UTF-8 uses only for bytes after the first of a
// sequence.
bool isContinuation(unsigned char byte) {
    return (byte & 0xC0U) == 0x80U;
}

/// Length of the valid UTF-8 sequence starting at `at` and its code point, or 0 for an invalid one.
std::size_t decodeOne(std::string_view text, std::size_t at, std::uint32_t& codePoint) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    // The smallest code point that needs this many bytes. C0 80, for instance, decodes to 0, which
    // is below 0x80, so it is refused as overlong.
    std::uint32_t minimum = 0;
    if (lead < 0x80U) {
        codePoint = lead;
        return 1;
    }
    if ((lead & 0xE0U) == 0xC0U) {
        length = 2;
        minimum = 0x80;
        codePoint = lead & 0x1FU;
    } else if ((lead & 0xF0U) == 0xE0U) {
        length = 3;
        minimum = 0x800;
        codePoint = lead & 0x0FU;
    } else if ((lead & 0xF8U) == 0xF0U) {
        length = 4;
        minimum = 0x10000;
        codePoint = lead & 0x07U;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the input is invalid; this check also keeps the loop below
    // inside the text.
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!isContinuation(byte)) {
            return 0;
        }
        // Each further byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        codePoint = (codePoint << 6U) | (byte & 0x3FU);
    }
    // Overlong forms, UTF-16 surrogates and values past Unicode are not text.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

} // namespace

bool InputField::beginEdit() {
    if (!interactable || !isActiveAndEnabled()) {
        return false;
    }
    if (focused_) {
        return true;
    }
    if (UiState* ui = UiState::of(engine())) {
        ui->setFocusedField(this);
    }
    focused_ = true;
    return true;
}

int InputField::typeText(std::string_view utf8) {
    if (!focused_) {
        return 0;
    }
    int count = characterCount();
    int taken = 0;
    std::size_t at = 0;
    while (at < utf8.size()) {
        std::uint32_t codePoint = 0;
        const std::size_t length = decodeOne(utf8, at, codePoint);
        if (length == 0) {
            // Skips a single byte, so a valid character right after a broken sequence is still
            // found.
            ++at;
            continue;
        }
        // Covers C0, DEL and C1 controls, so line breaks and tabs are dropped too; they do not
        // count towards the limit.
        const bool control = codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
        if (!control) {
            if (characterLimit > 0 && count >= characterLimit) {
                break;
            }
            text.append(utf8.substr(at, length));
            ++count;
            ++taken;
        }
        at += length;
    }
    syncShownText();
    return taken;
}

bool InputField::backspace() {
    if (!focused_ || text.empty()) {
        return false;
    }
    std::size_t cut = text.size() - 1;
    // Steps back to the lead byte so no partial sequence remains: for C3 A9 it moves from A9 to C3
    // and erases both.
    while (cut > 0 && isContinuation(static_cast<unsigned char>(text[cut]))) {
        --cut;
    }
    text.erase(cut);
    syncShownText();
    return true;
}

bool InputField::endEdit() {
    if (!focused_) {
        return false;
    }
    // Cleared before onEndEdit runs, so a handler that calls endEdit() again gets false instead of
    // running itself twice.
    focused_ = false;
    if (UiState* ui = UiState::of(engine())) {
        ui->clearFocusedField(this);
    }
    syncShownText();
    // An empty method name means nothing is bound and is no error. A failed invoke is only logged;
    // the edit has ended either way.
    if (!onEndEdit.method.empty() && !onEndEdit.invoke(text)) {
        log().warning("InputField '" + gameObject().path() + "': end-edit binding '" + onEndEdit.method +
                      "' has lost its target");
    }
    return true;
}

int InputField::characterCount() const {
    int count = 0;
    // Counts every byte that is not a continuation byte, so "aé" (three bytes) gives 2.
    for (const char c : text) {
        count += isContinuation(static_cast<unsigned char>(c)) ? 0 : 1;
    }
    return count;
}

void InputField::OnEnable() {
    syncShownText();
}

void InputField::OnDisable() {
    if (focused_) {
        focused_ = false;
        if (UiState* ui = UiState::of(engine())) {
            ui->clearFocusedField(this);
        }
    }
}

void InputField::LateUpdate() {
    syncShownText();
}

void InputField::syncShownText() {
    if (Text* shown = textComponent.get()) {
        shown->text = text;
    }
    if (Text* hint = placeholder.get()) {
        hint->setEnabled(text.empty());
    }
}

void InputField::Describe(TypeBuilder<InputField>& type) {
    type.field("text", &InputField::text)
        .field("characterLimit", &InputField::characterLimit)
        .field("interactable", &InputField::interactable)
        .field("textComponent", &InputField::textComponent)
        .field("placeholder", &InputField::placeholder)
        .field("onEndEdit", &InputField::onEndEdit);
}

ORBIT_REGISTER_COMPONENT(InputField);

} // namespace orbit
