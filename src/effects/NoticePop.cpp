/*
 * Animates a notice as a function of its age. The first OnEnable captures the texts' sizes and
 * colours and the rect's position; each later step computes the look from those captured values
 * and the age, never from the previous frame's result. OnDisable writes the captured values back.
 */
#include "effects/NoticePop.h"

#include "platform/Mathf.h"
#include "platform/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <cmath>

namespace orbit {
namespace {

constexpr float kSettleSeconds = 0.2f;
constexpr float kFadeFrom = 0.6f;

void collectTexts(Transform& transform, std::vector<Text*>& into) {
    for (Text* text : transform.gameObject().getComponents<Text>()) {
        into.push_back(text);
    }
    for (int i = 0; i < transform.childCount(); ++i) {
        collectTexts(transform.child(i), into);
    }
}

} // namespace

// Runs once, before apply has changed anything, so what it stores is the unanimated look.
void NoticePop::capture() {
    std::vector<Text*> found;
    collectTexts(gameObject().transform(), found);
    for (Text* text : found) {
        texts_.push_back({text->ref<Text>(), text->fontSize, text->color});
    }
    if (const UiRect* rect = gameObject().getComponent<UiRect>()) {
        home_ = rect->anchoredPosition;
    }
    captured_ = true;
}

void NoticePop::apply() {
    // A duration of zero or less counts as finished, which gives an alpha of 0 and the full rise.
    const float shown = seconds > 0.0f ? Mathf::Clamp01(age_ / seconds) : 1.0f;
    const float settle = 1.0f - Mathf::Clamp01(age_ / kSettleSeconds);
    // Squaring makes the shrink slow down as it ends: with pop 0.3 at 0.1 s, settle is 0.5 and the
    // scale 1.075.
    const float scale = 1.0f + pop * settle * settle;
    // With seconds at 2, an age of 1.6 gives shown 0.8 and alpha 1 - 0.2 / 0.4 = 0.5.
    const float alpha = shown < kFadeFrom ? 1.0f : 1.0f - (shown - kFadeFrom) / (1.0f - kFadeFrom);
    // Eases out: quick at first, then drifting.
    const float risen = rise * (1.0f - (1.0f - shown) * (1.0f - shown));
    for (const ShownText& shownText : texts_) {
        if (Text* text = shownText.text.get()) {
            // Rounded to a whole size and kept at 1 or more, whatever the scale.
            text->fontSize =
                std::max(1, static_cast<int>(std::lround(static_cast<float>(shownText.fontSize) * scale)));
            text->color = shownText.color;
            text->color.a = shownText.color.a * alpha;
        }
    }
    if (UiRect* rect = gameObject().getComponent<UiRect>()) {
        rect->anchoredPosition = {home_.x, home_.y + risen};
    }
}

void NoticePop::OnEnable() {
    if (!captured_) {
        capture();
    }
    age_ = 0.0f;
    // Applied at once, so the notice does not wait for the first Update to take its starting look.
    apply();
}

void NoticePop::Update() {
    age_ += time().deltaTime();
    apply();
}

void NoticePop::OnDisable() {
    age_ = 0.0f;
    for (const ShownText& shownText : texts_) {
        if (Text* text = shownText.text.get()) {
            text->fontSize = shownText.fontSize;
            text->color = shownText.color;
        }
    }
    if (UiRect* rect = gameObject().getComponent<UiRect>()) {
        rect->anchoredPosition = home_;
    }
}

void NoticePop::Describe(TypeBuilder<NoticePop>& type) {
    type.field("seconds", &NoticePop::seconds).field("rise", &NoticePop::rise).field("pop", &NoticePop::pop);
}
ORBIT_REGISTER_COMPONENT(NoticePop);

} // namespace orbit
