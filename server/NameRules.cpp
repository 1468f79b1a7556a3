/*
 * Turns a submitted name into either a refusal or the composed text to hold. checkName tries the
 * cheap exact ban first, then UTF-8 validity, then the length and character rules, and last the
 * look-alike comparison, whose keys serve for comparing and are not what is held. The steps depend
 * on their order: ICU conversion comes after the validity check, and the later rules judge the
 * composed form. The look-alike checker and the banned keys are built on first use and then shared
 * read-only. Failures inside ICU are thrown as std::runtime_error, not reported as refusals.
 */
#include "server/NameRules.h"

#include "online/BannedNames.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>
#include <unicode/utf16.h>
#include <unordered_set>

namespace orbit::server {
namespace {

// Needed because ICU's fromUTF8 does not fail on malformed bytes but puts U+FFFD in their place,
// so bad input would otherwise pass as a different name. Empty text is valid here; refusalOf turns
// it away.
bool validUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t point = 0;
        if (lead < 0x80) {
            // Leads C0 and C1 could begin nothing but overlong two-byte forms, so starting at C2
            // spares that length a check further down.
            point = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            point = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            point = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            point = lead & 0x07;
        } else {
            return false;
        }
        // i + extra is the index of the sequence's last byte. With E2 82 at the end of the text, i
        // = 0, extra = 2 and size = 2, so the cut-off sequence is refused before the loop reads
        // past the end.
        if (i + static_cast<std::size_t>(extra) >= text.size()) {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            point = (point << 6) | (next & 0x3F);
        }
        // The lead byte alone cannot rule these out: E0 80 AF decodes to 0x2F, which is below
        // 0x800 and so overlong; ED A0 80 gives the surrogate 0xD800; F4 90 80 80 gives 0x110000,
        // past the last code point.
        const bool overlong = (extra == 2 && point < 0x800) || (extra == 3 && point < 0x10000);
        if (overlong || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            return false;
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// The getter hands out a shared instance that ICU owns, so callers keep a reference and must not
// delete it.
const icu::Normalizer2& normalizer(const icu::Normalizer2* (*instance)(UErrorCode&)) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* found = instance(status);
    if (U_FAILURE(status) || found == nullptr) {
        throw std::runtime_error(std::string("ICU normalisation data is missing: ") + u_errorName(status));
    }
    return *found;
}

icu::UnicodeString normalized(const icu::Normalizer2& form, const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString out = form.normalize(text, status);
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("ICU could not normalise a name: ") + u_errorName(status));
    }
    return out;
}

// UnicodeString holds UTF-16, so the step is two units for a point above U+FFFF and one otherwise.
// The visitor cannot end the walk early.
template <typename Visit> void forEachPoint(const icu::UnicodeString& text, Visit visit) {
    for (int32_t i = 0; i < text.length();) {
        const UChar32 point = text.char32At(i);
        visit(point);
        i += U16_LENGTH(point);
    }
}

bool isMark(UChar32 point) {
    const auto type = static_cast<UCharCategory>(u_charType(point));
    return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK;
}

/// Shows nothing by itself: format characters (zero-width spaces, joiners, the byte-order mark), the
/// default-ignorable ones (fillers such as U+3164), and white space.
bool isInvisible(UChar32 point) {
    // The general category is not enough: U+3164 is classed as a letter and is caught by the
    // default-ignorable property.
    return u_charType(point) == U_FORMAT_CHAR ||
           u_hasBinaryProperty(point, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) || u_isUWhiteSpace(point);
}

/// What the banned check sets aside: spacing, punctuation, invisible characters and accents (a banned
/// word with an accent on it reads as the word).
bool isSetAsideForComparison(UChar32 point) {
    // Spacing combining marks, which isMark does count, are not listed here and so stay in the
    // keys, as do symbols such as a plus sign.
    switch (u_charType(point)) {
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_SPACE_SEPARATOR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_CONNECTOR_PUNCTUATION:
    case U_DASH_PUNCTUATION:
    case U_START_PUNCTUATION:
    case U_END_PUNCTUATION:
    case U_INITIAL_PUNCTUATION:
    case U_FINAL_PUNCTUATION:
    case U_OTHER_PUNCTUATION:
    case U_FORMAT_CHAR:
    case U_CONTROL_CHAR:
        return true;
    default:
        return u_hasBinaryProperty(point, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) || u_isUWhiteSpace(point);
    }
}

icu::UnicodeString setAside(const icu::UnicodeString& text) {
    icu::UnicodeString out;
    forEachPoint(text, [&](UChar32 point) {
        if (!isSetAsideForComparison(point)) {
            out.append(point);
        }
    });
    return out;
}

class SkeletonMaker {
public:
    SkeletonMaker() {
        UErrorCode status = U_ZERO_ERROR;
        // The pointer is owned before the status is looked at, so a checker is still closed if the
        // constructor throws.
        checker_.reset(uspoof_open(&status));
        if (U_FAILURE(status) || !checker_) {
            throw std::runtime_error(std::string("ICU's look-alike data is missing: ") + u_errorName(status));
        }
    }
    /// Safe from many threads at once: the checker is only read.
    icu::UnicodeString skeleton(const icu::UnicodeString& text) const {
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeString out;
        uspoof_getSkeletonUnicodeString(checker_.get(), 0, text, out, &status);
        if (U_FAILURE(status)) {
            throw std::runtime_error(std::string("ICU could not map a name's look-alikes: ") +
                                     u_errorName(status));
        }
        return out;
    }

private:
    struct Close {
        void operator()(USpoofChecker* checker) const { uspoof_close(checker); }
    };
    std::unique_ptr<USpoofChecker, Close> checker_;
};

/// The keys the banned check compares. The look-alike map tells capitals apart (a capital I looks like a
/// small l and a one, a small i does not), so a name is folded both with its case folded before the
/// look-alikes are mapped and with its case kept until after: "h1tler" meets "HITLER" by the second.
std::array<std::string, 2> skeletonKeys(const icu::UnicodeString& text) {
    static const SkeletonMaker maker;
    const icu::Normalizer2& compatibility = normalizer(&icu::Normalizer2::getNFKCInstance);
    const icu::Normalizer2& caseFolded = normalizer(&icu::Normalizer2::getNFKCCasefoldInstance);
    std::array<std::string, 2> keys;
    const std::array<icu::UnicodeString, 2> starts = {normalized(caseFolded, text),
                                                      normalized(compatibility, text)};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The mapping also decomposes, so a composed accented letter that passed the inner
        // setAside comes out as a letter plus a mark, and the next setAside drops the mark.
        // Folding can bring out marks or spaces again, hence the outermost one.
        const icu::UnicodeString mapped = maker.skeleton(setAside(starts[i]));
        setAside(normalized(caseFolded, setAside(mapped))).toUTF8String(keys[i]);
    }
    return keys;
}

bool looksLikeABannedName(const icu::UnicodeString& name) {
    // Both keys of a banned form go into one set, so either key of a name can match either key of
    // the form.
    static const std::unordered_set<std::string> banned = [] {
        std::unordered_set<std::string> keys;
        for (const std::string_view form : kBannedNames) {
            for (std::string& key : skeletonKeys(icu::UnicodeString::fromUTF8(form))) {
                keys.insert(std::move(key));
            }
        }
        return keys;
    }();
    for (const std::string& key : skeletonKeys(name)) {
        // A name made of punctuation alone reduces to an empty key, which says nothing about what
        // it reads as and must not count as a match.
        if (!key.empty() && banned.count(key) > 0) {
            return true;
        }
    }
    return false;
}

NameRefusal invalid(std::string message) {
    return {"name_invalid", std::move(message)};
}

// Expects composed text: an e followed by U+0301 has become one character by then, and uses up
// none of the allowed marks.
std::optional<NameRefusal> refusalOf(const icu::UnicodeString& name) {
    const int32_t characters = name.countChar32();
    if (characters == 0 || characters > kMaxNameCharacters) {
        return invalid("the name must be 1 to " + std::to_string(kMaxNameCharacters) + " characters long");
    }
    std::optional<NameRefusal> refusal;
    int visible = 0;
    int marksInARow = 0;
    forEachPoint(name, [&](UChar32 point) {
        // Keeps the first refusal, as forEachPoint goes on to the end regardless.
        if (refusal) {
            return;
        }
        const auto type = static_cast<UCharCategory>(u_charType(point));
        if (type == U_CONTROL_CHAR) {
            refusal = invalid("the name must not contain control characters such as line breaks");
        } else if (type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR) {
            // Separators and direction controls also satisfy isInvisible, so they must be tested
            // before that branch, which lets its characters through without counting them.
            refusal = invalid("the name must not contain line or paragraph separators");
        } else if (u_hasBinaryProperty(point, UCHAR_BIDI_CONTROL)) {
            refusal = invalid("the name must not contain controls that change the writing direction");
        } else if (isMark(point)) {
            // An invisible character does not reset the run, so marks split up by zero-width
            // spaces still count as piled on the same letter.
            if (++marksInARow > kMaxCombiningMarks) {
                refusal = invalid("the name piles more than " + std::to_string(kMaxCombiningMarks) +
                                  " combining marks on one letter");
            }
        } else if (!isInvisible(point)) {
            ++visible;
            marksInARow = 0;
        }
    });
    if (!refusal && visible == 0) {
        refusal = invalid("the name must show at least one letter, digit or sign, not only spaces, invisible "
                          "characters or marks");
    }
    return refusal;
}

} // namespace

CheckedName checkName(std::string_view name) {
    // Gets the raw bytes, before the UTF-8 check, so a name matched here is reported as banned
    // even if a later rule would refuse it too.
    if (IsBannedName(name)) {
        return {NameRefusal{"name_banned", "this name is not allowed: it is on the banned-name list"}, {}};
    }
    if (!validUtf8(name)) {
        return {invalid("the name is not valid UTF-8 text"), {}};
    }
    // Composing makes equivalent spellings the same bytes, so the held name may differ from the
    // one sent.
    const icu::UnicodeString held =
        normalized(normalizer(&icu::Normalizer2::getNFCInstance), icu::UnicodeString::fromUTF8(name));
    if (auto refusal = refusalOf(held)) {
        return {std::move(refusal), {}};
    }
    if (looksLikeABannedName(held)) {
        return {NameRefusal{"name_banned", "this name is not allowed: it reads as a name on the banned-name "
                                           "list (look-alike letters, spacing, case or punctuation aside)"},
                {}};
    }
    // Held with its own case, spacing and accents; the stripping was for the comparison alone.
    CheckedName checked;
    held.toUTF8String(checked.held);
    return checked;
}

} // namespace orbit::server
