/*
 * Loads JSON-lines scripts, runs their actions between engine frames and writes the resulting
 * state as JSON. Loading checks each line against the registered actions and sorts the lines by
 * frame, so running only has to move one index forward through them. Actions call back into the
 * runner to find components and to add outputs. Plain outputs stay in memory as values, while the
 * text of a state dump goes to a temporary file when possible and is read back when the final
 * document is made. Actions must be registered before a script that names them is loaded.
 */
#include "platform/headless/HeadlessRunner.h"

#include "platform/headless/BuiltinActions.h"
#include "platform/headless/DumpText.h"
#include "platform/headless/StateDump.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

namespace orbit {

using json = nlohmann::json;

struct HeadlessRunner::Line {
    std::size_t number = 0; ///< line number in the script file, from 1
    std::uint64_t at = 0;
    std::string action;
    json data;
};

HeadlessRunner::HeadlessRunner(Engine& engine, float frameSeconds)
    : engine_(engine), frameSeconds_(frameSeconds) {
    addBuiltinActions(*this);
}

// Defined here because destroying script_ needs the complete Line type, which the header only
// declares.
HeadlessRunner::~HeadlessRunner() = default;

void HeadlessRunner::addAction(std::string name, std::vector<std::string> fields, Action action) {
    actions_[std::move(name)] = NamedAction{std::move(action), std::move(fields)};
}

namespace {

/// The first field of `line` that `fields` (with "at" and "do") does not hold, or none.
std::optional<std::string> unknownField(const json& line, const std::vector<std::string>& fields) {
    for (const auto& item : line.items()) {
        const std::string& key = item.key();
        if (key != "at" && key != "do" && std::find(fields.begin(), fields.end(), key) == fields.end()) {
            return key;
        }
    }
    return std::nullopt;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text.empty() ? "none" : text;
}

} // namespace

// Reads the whole file before parsing, so errors found in its lines carry the same line numbers as
// in loadScript.
Status HeadlessRunner::loadScriptFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        return Error{"script " + path + ": cannot open the file"};
    }
    std::stringstream text;
    text << in.rdbuf();
    return loadScript(text.str());
}

// Parses into a local list and replaces the current script only when every line has passed, so a
// failed load leaves the old script and its position as they were.
Status HeadlessRunner::loadScript(std::string_view text) {
    std::vector<Line> lines;
    std::size_t number = 0;
    std::size_t start = 0;
    // The bound is inclusive so that the text's end is handled like a line's end: "a\n" has size
    // 2, and the second pass starts at 2, sees an empty line and moves start to 3, which ends the
    // loop.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank lines are skipped, so numbers in errors match the script file.
        ++number;
        if (raw.find_first_not_of(" \t\r") == std::string_view::npos) {
            continue;
        }
        const std::string prefix = "script line " + std::to_string(number) + ": ";
        json data;
        try {
            data = json::parse(raw);
        } catch (const json::exception& e) {
            // The parser's message gives the byte position within the line.
            return Error{prefix + "not a JSON object: " + e.what()};
        }
        if (!data.is_object()) {
            return Error{prefix + "not a JSON object"};
        }
        // Only non-negative integers pass: 5 is accepted, while -1 and 5.0 are errors.
        if (!data.contains("at") || !data["at"].is_number_unsigned()) {
            return Error{prefix + "\"at\" must be a frame number (0 or more)"};
        }
        if (!data.contains("do") || !data["do"].is_string()) {
            return Error{prefix + "\"do\" must name an action"};
        }
        const std::string action = data["do"].get<std::string>();
        const auto named = actions_.find(action);
        if (named == actions_.end()) {
            return Error{prefix + "unknown action '" + action + "'"};
        }
        if (const std::optional<std::string> stray = unknownField(data, named->second.fields)) {
            return Error{prefix + "unknown field \"" + *stray + "\" for '" + action +
                         "' (it reads: " + joined(named->second.fields) + ")"};
        }
        // Braced initialisers are evaluated left to right, so "at" is read before `data` is moved
        // away.
        lines.push_back(Line{number, data["at"].get<std::uint64_t>(), action, std::move(data)});
    }
    // Lines run in frame order; lines for the same frame keep their file order.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.at < b.at; });
    script_ = std::move(lines);
    // Only the script position restarts; frame_ goes on counting. Lines of a script loaded after
    // some frames have run are all due at once if their "at" is not above frame_.
    nextLine_ = 0;
    return {};
}

Status HeadlessRunner::runLine(const Line& line) {
    // The lookup cannot fail, since loadScript checked the name and actions are added or replaced
    // but not removed. It happens at run time, so an action replaced after loading is the one that
    // runs.
    Status status = actions_.at(line.action).run(*this, line.data);
    if (!status) {
        return Error{"script line " + std::to_string(line.number) + " (" + line.action +
                     "): " + status.error()};
    }
    return {};
}

Status HeadlessRunner::run(std::uint64_t count) {
    for (std::uint64_t i = 0; i < count && !engine_.hasQuit(); ++i) {
        // The index advances before the line runs, so a line that fails is not tried again by a
        // later run. With frame_ at 0, run(5) works frames 0 to 4, and a line at 5 waits for the
        // next call.
        while (nextLine_ < script_.size() && script_[nextLine_].at <= frame_) {
            Status status = runLine(script_[nextLine_++]);
            if (!status) {
                engine_.log().error(status.error());
                return status;
            }
            // A quit takes effect at once: neither the remaining lines for this frame nor the
            // frame itself run.
            if (engine_.hasQuit()) {
                return {};
            }
        }
        if (beforeFrame_) {
            beforeFrame_();
        }
        engine_.frame(frameSeconds_);
        ++frame_;
        if (stop_ && stop_()) {
            stoppedEarly_ = true;
            return {};
        }
    }
    return {};
}

void HeadlessRunner::addOutput(const json& output) {
    // The size before the push is the index the new value is about to get, so this line must come
    // first.
    outputs_.push_back(Output{false, plainOutputs_.size(), 0, 0, {}});
    plainOutputs_.push_back(output);
}

void HeadlessRunner::addDumpOutput() {
    Output output;
    output.isDump = true;
    // Indent 1 must match the indent in writeDump, which splices this text in by shifting its
    // lines.
    std::string text = dumpText(stateDump(engine_, frame_, plainOutputs_), 1);
    if (!spill_) {
        // Opened at the first dump. If that fails, spill_ stays null, this text is kept in memory
        // and the next dump tries again.
        spill_.reset(std::tmpfile());
    }
    // Reading an output back moves the file position, so each write first seeks to the end; C also
    // requires a seek between reading and writing the same stream.
    if (spill_ && std::fseek(spill_.get(), 0, SEEK_END) == 0) {
        output.offset = std::ftell(spill_.get());
        output.length = text.size();
        // A failed position query or a short write falls back to memory; the non-empty text then
        // tells outputText to ignore the file.
        if (output.offset < 0 || std::fwrite(text.data(), 1, text.size(), spill_.get()) != text.size()) {
            output.text = std::move(text);
        }
    } else {
        output.text = std::move(text);
    }
    outputs_.push_back(std::move(output));
}

std::string HeadlessRunner::outputText(const Output& output) const {
    if (!output.isDump) {
        return dumpText(plainOutputs_[output.plainIndex], 1);
    }
    if (!output.text.empty() || !spill_) {
        return output.text;
    }
    std::string text(output.length, '\0');
    if (std::fseek(spill_.get(), output.offset, SEEK_SET) != 0 ||
        std::fread(text.data(), 1, text.size(), spill_.get()) != text.size()) {
        // Still valid JSON, so both the parse in dumpState and the splice in writeDump keep
        // working after a failed read.
        return "null";
    }
    return text;
}

Result<Behaviour*> HeadlessRunner::findComponent(const json& line) const {
    // A "component" or "object" that is not a string counts as absent.
    const std::string typeName = line.contains("component") && line["component"].is_string()
                                     ? line["component"].get<std::string>()
                                     : std::string();
    const std::string path = line.contains("object") && line["object"].is_string()
                                 ? line["object"].get<std::string>()
                                 : std::string();
    if (typeName.empty() && path.empty()) {
        return Error{"name a \"component\" type and/or an \"object\" path"};
    }
    const ComponentType* type = typeName.empty() ? nullptr : ComponentTypes::find(typeName);
    if (!typeName.empty() && type == nullptr) {
        return Error{"unknown component type '" + typeName + "'"};
    }
    // Without a type name, the first component that is not removed matches.
    auto matches = [&](const Behaviour& c) { return !c.removed() && (type == nullptr || c.type() == type); };
    if (!path.empty()) {
        GameObject* object = engine_.scene().findObject(path);
        if (object == nullptr) {
            return Error{"no object '" + path + "'"};
        }
        // Activity is not checked here, unlike in the search by type below.
        for (const auto& component : object->components()) {
            if (matches(*component)) {
                return component.get();
            }
        }
        return Error{"object '" + path + "' has no " +
                     (typeName.empty() ? "component" : "'" + typeName + "'")};
    }
    // Reached only with a type name and no path. Where several active objects have the component,
    // the first in the scene's order wins.
    for (GameObject* object : engine_.scene().objects()) {
        if (!object->activeInHierarchy()) {
            continue;
        }
        for (const auto& component : object->components()) {
            if (matches(*component)) {
                return component.get();
            }
        }
    }
    return Error{"no active '" + typeName + "' in the scene"};
}

json HeadlessRunner::dumpState() const {
    std::vector<json> outputs;
    outputs.reserve(outputs_.size());
    for (const Output& output : outputs_) {
        // Dumps are kept as text, so they are parsed back into values to nest in the result.
        outputs.push_back(output.isDump ? json::parse(outputText(output)) : plainOutputs_[output.plainIndex]);
    }
    return stateDump(engine_, frame_, outputs);
}

std::string HeadlessRunner::dump() const {
    std::ostringstream out;
    writeDump(out);
    return out.str();
}

void HeadlessRunner::writeDump(std::ostream& out) const {
    // The state without its outputs, then the outputs spliced in where the empty list stands, indented to
    // their depth: exactly the text the whole document would dump as, made one output at a time.
    const std::string state = dumpText(stateDump(engine_, frame_, {}), 1);
    // With indent 1 a top-level key follows a line break and exactly one space. Deeper keys have
    // more spaces and strings hold no raw line breaks, so neither can match by mistake.
    constexpr std::string_view kEmptyOutputs = "\n \"outputs\": []";
    const std::size_t at = state.find(kEmptyOutputs);
    if (at == std::string::npos || outputs_.empty()) {
        out << state;
        return;
    }
    out.write(state.data(), static_cast<std::streamsize>(at));
    out << "\n \"outputs\": [";
    for (std::size_t i = 0; i < outputs_.size(); ++i) {
        const std::string text = outputText(outputs_[i]);
        // List elements sit at depth two, so each line of an output moves right by two spaces: a
        // line with one space of indent, such as a dump's own top-level key, ends up with three.
        out << (i == 0 ? "\n  " : ",\n  ");
        std::size_t start = 0;
        // A dump's own line breaks are all layout: JSON text writes a break inside a string as \n.
        for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
            out.write(text.data() + start, static_cast<std::streamsize>(end - start));
            out << "\n  ";
            start = end + 1;
        }
        // Writes what follows the last line break, which is the whole text for a one-line output
        // such as a number.
        out.write(text.data() + start, static_cast<std::streamsize>(text.size() - start));
    }
    out << "\n ]";
    const std::size_t rest = at + kEmptyOutputs.size();
    out.write(state.data() + rest, static_cast<std::streamsize>(state.size() - rest));
}

} // namespace orbit
