// The writer and checker the kill -9 soak (prefs_soak.sh) runs against one preference file.
//   prefs_soak_writer write FILE     saves every key of the soak set over and over, until killed
//   prefs_soak_writer check FILE     exit 0 when the file loads whole with every key of the set,
//                                    1 when it is damaged, 2 when keys are missing (their number printed)

#include "platform/Log.h"
#include "platform/PreferenceStore.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr int kKeys = 64;

std::string keyName(int i) {
    return "soak.key." + std::to_string(i);
}

} // namespace

int main(int argc, char** argv) {
    constexpr const char* kUsage = "usage: prefs_soak_writer write|check FILE\n";
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 3) {
        std::fputs(kUsage, stderr);
        return 64;
    }
    const std::string_view mode = argv[1];
    orbit::Log log;
    orbit::PreferenceStore store(log);
    if (!store.open(argv[2])) {
        for (const orbit::LogLine& line : log.lines()) {
            std::fprintf(stderr, "%s\n", line.text.c_str());
        }
        return 1;
    }
    if (mode == "check") {
        int missing = 0;
        for (int i = 0; i < kKeys; ++i) {
            missing += store.getString(keyName(i)).empty() ? 1 : 0;
        }
        std::printf("%d\n", missing);
        return missing == 0 ? 0 : 2;
    }
    for (long round = 1;; ++round) {
        for (int i = 0; i < kKeys; ++i) {
            // Lengths change every round, so a torn write could not pass for a whole file.
            store.setString(keyName(i),
                            std::string(static_cast<std::size_t>(1 + (round + i) % 50), 'a' + (i % 26)));
        }
        if (!store.save()) {
            return 3;
        }
    }
}
