// The game server's answers as the backend client reads them: any body goes through every reader (session,
// name, score submission, the top list, the own rank, a refusal's error object) without crashing, and what
// reads is what the game may rely on: a positive player id with a token, no more entries than asked for,
// and a board of at most ten one-line names of at most 24 characters, whatever the names held.

#include "online/LeaderBoard.h"
#include "services/ServerAnswers.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

std::size_t charactersIn(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void checkBoard(const orbit::ListLeaderboardResponse& listed) {
    const orbit::LeaderboardColumns columns = orbit::FormatLeaderboard(listed.entries);
    const std::size_t lines =
        static_cast<std::size_t>(std::count(columns.names.begin(), columns.names.end(), '\n'));
    require(lines == std::min<std::size_t>(listed.entries.size(), orbit::kLeaderboardPlaces));
    require(static_cast<std::size_t>(std::count(columns.scores.begin(), columns.scores.end(), '\n')) ==
            lines);
    for (const orbit::LeaderboardEntry& entry : listed.entries) {
        if (!entry.playerName) {
            continue;
        }
        const std::string shown = orbit::ShownPlayerName(*entry.playerName);
        require(charactersIn(shown) <= orbit::kShownNameCharacters);
        require(std::none_of(shown.begin(), shown.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte < 0x20 || byte == 0x7F;
        }));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);

    if (const auto session = orbit::readSessionAnswer(body)) {
        require(session.value().playerId > 0 && !session.value().token.empty());
    }
    (void)orbit::readPlayerNameAnswer(body);
    (void)orbit::readSubmitScoreAnswer(body);
    (void)orbit::readOwnRankAnswer(body);
    (void)orbit::readServerError(body);

    // The board asks for its ten places; the input's first byte also picks a smaller or senseless count.
    const std::int32_t counts[] = {orbit::kLeaderboardPlaces,
                                   size > 0 ? static_cast<std::int32_t>(data[0] % 8) - 2 : 0};
    for (const std::int32_t count : counts) {
        if (const auto listed = orbit::readLeaderboardAnswer(body, count)) {
            require(listed.value().success);
            require(listed.value().entries.size() <= static_cast<std::size_t>(std::max(count, 0)));
            checkBoard(listed.value());
        }
    }
    return 0;
}
