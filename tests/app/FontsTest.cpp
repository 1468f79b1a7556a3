// The fallback font taken after the start, as the browser build takes it: a line with characters DejaVu
// lacks asks for it, is measured and drawn with it once it is in, and a file that is no font changes
// nothing.

#include "app/client/Fonts.h"

#include "app/client/SdlHandles.h"
#include "support/EngineFixture.h"

#include <cctype>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace orbit::client {
namespace {

constexpr const char* kJapaneseName = "さくら";
constexpr int kSize = 28;

/// The line's coverage, one byte per pixel, or nothing when the line draws nothing.
std::vector<std::uint8_t> coverage(Fonts& fonts, std::string_view line) {
    // A null surface is passed on as an empty vector, which lets a test tell a line that drew
    // nothing from one that drew boxes.
    SdlSurface surface = fonts.render(FontFace::Regular, kSize, line);
    std::vector<std::uint8_t> alpha;
    if (surface == nullptr) {
        return alpha;
    }
    // SDL permits direct access to the pixels of some surfaces only between lock and unlock.
    SDL_LockSurface(surface.get());
    for (int y = 0; y < surface->h; ++y) {
        // Rows are stepped by the pitch in bytes, which may be larger than the width times four
        // because of padding.
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            // Takes four bytes per pixel with the coverage in the last one; another surface format
            // would need another offset.
            alpha.push_back(row[x * 4 + 3]);
        }
    }
    SDL_UnlockSurface(surface.get());
    return alpha;
}

class FontsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here also keeps the test body from running, so no test dereferences the empty
        // fonts_.
        if (!std::filesystem::exists(Fonts::kFallbackPath)) {
            GTEST_SKIP() << "the fallback font is not installed (package fonts-droid-fallback)";
        }
        ASSERT_TRUE(ttf_.ok()) << TTF_GetError();
        // Opened without the fallback, so each test starts in the state where it is still to come.
        Result<Fonts> opened = Fonts::open(false);
        ASSERT_TRUE(opened) << opened.error();
        fonts_.emplace(std::move(opened.value()));
    }

    // Declared before fonts_ so that it is destroyed after it: SDL_ttf fonts have to be closed
    // before the library shuts down.
    TtfLibrary ttf_;
    std::optional<Fonts> fonts_;
};

TEST_F(FontsTest, OnlyALineWithCharactersTheFontLacksAsksForTheFallback) {
    Fonts& fonts = *fonts_;
    EXPECT_GT(fonts.width(FontFace::Bold, kSize, "1. GUEST-5D85A6 Zoë"), 0);
    EXPECT_FALSE(fonts.lacksGlyphs(FontFace::Regular, kSize, "1. GUEST-5D85A6 Zoë"));
    EXPECT_FALSE(fonts.fallbackWanted()) << "Latin names need no fallback";

    EXPECT_TRUE(fonts.lacksGlyphs(FontFace::Regular, kSize, std::string("1. ") + kJapaneseName));
    // The query has no side effect; measuring the same line, as the next call does, is what raises
    // the request.
    EXPECT_FALSE(fonts.fallbackWanted()) << "asking whether a line lacks glyphs is not drawing it";
    (void)fonts.width(FontFace::Regular, kSize, std::string("1. ") + kJapaneseName);
    EXPECT_TRUE(fonts.fallbackWanted());
}

TEST_F(FontsTest, OnceTheFallbackIsInTheLineIsDrawnWithItsGlyphsInsteadOfBoxes) {
    Fonts& fonts = *fonts_;
    // Taken before the fallback goes in, as the picture to compare with afterwards.
    const std::vector<std::uint8_t> boxes = coverage(fonts, kJapaneseName);
    ASSERT_FALSE(boxes.empty()) << "DejaVu draws boxes for what it lacks";

    const Status taken = fonts.openFallback();
    ASSERT_TRUE(taken) << taken.error();
    EXPECT_TRUE(fonts.hasFallback());
    EXPECT_FALSE(fonts.fallbackWanted());
    EXPECT_FALSE(fonts.lacksGlyphs(FontFace::Regular, kSize, std::string("1. ") + kJapaneseName));
    // A differing size or differing pixels both count, so this fails only if the line still draws
    // exactly the same boxes.
    EXPECT_NE(coverage(fonts, kJapaneseName), boxes);
    // Nothing has a glyph for a private-use character: it stays a box, and fetching would not help.
    const std::string privateUse = "\xF3\xB0\x80\x80";
    EXPECT_TRUE(fonts.lacksGlyphs(FontFace::Regular, kSize, privateUse));
    (void)fonts.width(FontFace::Regular, kSize, privateUse);
    // With the fallback in, a character that is still lacking no longer raises the request, or it
    // would be asked for again at every such line.
    EXPECT_FALSE(fonts.fallbackWanted());
}

struct BadFallback {
    const char* what;
    const char* file; ///< written into a fresh folder; empty: no file at all
    // A view with its own length, because the cut-short sample holds zero bytes that would end a
    // plain C string at once.
    std::string_view content;
    const char* errorMentions;
};

void PrintTo(const BadFallback& bad, std::ostream* out) {
    *out << bad.what;
}

// Adds only the parameter interface, since FontsTest already derives from ::testing::Test and a
// second copy of that base would be ambiguous.
class BadFallbackTest : public FontsTest, public ::testing::WithParamInterface<BadFallback> {};

TEST_P(BadFallbackTest, IsRefusedWithAClearErrorAndChangesNothing) {
    const BadFallback& bad = GetParam();
    Fonts& fonts = *fonts_;
    test::TempDir folder;
    const std::filesystem::path path = folder.path() / "fallback.ttf";
    // Only whether the name is empty matters here; in the missing case the folder stays empty and
    // the path leads nowhere.
    if (*bad.file != '\0') {
        folder.write("fallback.ttf", std::string(bad.content));
    }
    const Status refused = fonts.openFallback(path);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find(bad.errorMentions), std::string::npos) << refused.error();
    // The message has to give the path besides the reason, so that a reader knows which file was
    // refused.
    EXPECT_NE(refused.error().find(path.string()), std::string::npos) << refused.error();
    EXPECT_FALSE(fonts.hasFallback());
    EXPECT_TRUE(fonts.lacksGlyphs(FontFace::Regular, kSize, kJapaneseName));

    // A fallback already in stays in.
    ASSERT_TRUE(fonts.openFallback());
    // The good font is opened first and the bad file offered after it; the Japanese line must
    // still find its glyphs, so a refusal may not drop what was loaded.
    EXPECT_FALSE(fonts.openFallback(path));
    EXPECT_FALSE(fonts.lacksGlyphs(FontFace::Regular, kSize, kJapaneseName));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFallbackTest,
    ::testing::Values(BadFallback{"missing", "", "", "font not found"},
                      BadFallback{"empty", "fallback.ttf", "", "font file is empty"},
                      BadFallback{"an error page", "fallback.ttf", "<html>503 Service Unavailable</html>",
                                  "not a font file"},
                      BadFallback{"cut short", "fallback.ttf", std::string_view("\0\1\0\0\0\x12\1\0", 8),
                                  "not a font file"}),
    [](const ::testing::TestParamInfo<BadFallback>& param) {
        std::string name = param.param.what;
        for (char& c : name) {
            // GoogleTest does not accept spaces in a parameter name, so "an error page" becomes
            // an_error_page. The cast is needed because isalnum is undefined for negative char
            // values.
            c = std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
        }
        return name;
    });

} // namespace
} // namespace orbit::client
