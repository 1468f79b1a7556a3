#pragma once
/// Runs the engine with no window: a fixed frame time, scripted actions before
/// chosen frames, and a JSON dump of the whole game state at the end. Tests,
/// benchmarks, the bot and people checking the game all drive it.
///
/// A script is JSON lines, each {"at": FRAME, "do": ACTION, ...}, run before
/// frame FRAME's work (frames count from 0). Actions are looked up by name, so
/// later parts of the engine add their own with addAction(). Each action names the
/// fields it reads, so a misspelt or stray field fails the script when it loads
/// instead of being ignored.

#include "platform/Result.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace orbit {

class Behaviour;
class Engine;

class HeadlessRunner {
public:
    /// An action reads its line's fields; an error names what was wrong (the runner adds the line number).
    using Action = std::function<Status(HeadlessRunner&, const nlohmann::json& line)>;

    explicit HeadlessRunner(Engine& engine, float frameSeconds = 1.0f / 60.0f);
    ~HeadlessRunner();

    Engine& engine() const { return engine_; }
    /// Frames run so far; the next frame has this number.
    std::uint64_t frame() const { return frame_; }
    float frameSeconds() const { return frameSeconds_; }

    /// Adds or replaces a named action that reads `fields` (besides "at" and "do") and no others.
    void addAction(std::string name, std::vector<std::string> fields, Action action);
    /// Reads a script; unknown actions, fields an action does not read and bad lines are errors naming
    /// the line number.
    Status loadScript(std::string_view text);
    Status loadScriptFile(const std::string& path);

    /// Runs `count` frames, each preceded by the script lines due at it. Stops early after a quit action
    /// or when the stop condition (if any) holds after a frame. Returns the first failed action's error.
    Status run(std::uint64_t count);
    /// Called before every frame, after that frame's script lines (the bot plays here).
    void setBeforeFrame(std::function<void()> hook) { beforeFrame_ = std::move(hook); }
    /// Checked after every frame; the run ends when it returns true.
    void setStopCondition(std::function<bool()> condition) { stop_ = std::move(condition); }
    bool stopped() const { return stoppedEarly_; }

    /// The whole state (see StateDump.h) as a JSON value.
    nlohmann::json dumpState() const;
    /// The whole state as JSON text: frame, time, scene, preferences, objects with components and fields,
    /// script outputs and log lines. Text that is not UTF-8 is written escaped (see DumpText.h).
    std::string dump() const;
    /// Writes dump()'s text to `out` piece by piece, the earlier dumps straight from where they were put
    /// when made, so the whole text is never held at once.
    void writeDump(std::ostream& out) const;
    /// Adds a value to the dump's "outputs" list (get_field does).
    void addOutput(const nlohmann::json& output);
    /// Adds the state as it is now to the outputs (the dump action). Its own "outputs" hold the outputs
    /// so far that are not dumps, so each dump stays the size of one state however many came before. Its
    /// text goes to a temporary file at once, so a run of many dumps holds only one in memory.
    void addDumpOutput();

    /// The component a script line names: "object" (a path) and/or "component" (a type name). With only a
    /// type, the one instance of it in the scene.
    Result<Behaviour*> findComponent(const nlohmann::json& line) const;

private:
    struct Line;
    struct NamedAction {
        Action run;
        std::vector<std::string> fields; ///< the fields it reads besides "at" and "do"
    };
    Status runLine(const Line& line);

    Engine& engine_;
    float frameSeconds_;
    std::uint64_t frame_ = 0;
    std::map<std::string, NamedAction, std::less<>> actions_;
    std::vector<Line> script_;
    std::size_t nextLine_ = 0;
    /// One entry of the outputs list: a plain output, or a dump's text in the spill file (or in memory
    /// when there is no spill file).
    struct Output {
        bool isDump = false;
        std::size_t plainIndex = 0; ///< place in plainOutputs_, for a plain output
        long offset = 0;            ///< where a dump's text starts in spill_
        std::size_t length = 0;     ///< its length in bytes
        std::string text;           ///< a dump's text when it could not be spilled
    };
    struct CloseFile {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::string outputText(const Output& output) const;

    std::vector<nlohmann::json> plainOutputs_;    ///< the outputs that are not dumps, in order
    std::vector<Output> outputs_;                 ///< every output, in order
    std::unique_ptr<std::FILE, CloseFile> spill_; ///< dumps' texts, removed when closed
    std::function<void()> beforeFrame_;
    std::function<bool()> stop_;
    bool stoppedEarly_ = false;
};

} // namespace orbit
