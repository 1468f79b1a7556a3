// Random runner actions on the shipped scenes: each input picks a scene, then a string of actions, each
// setting one field of one component of one object to a hostile value (NaN, infinities, values past the
// float and int ranges, tiny and huge numbers, wrong kinds, long texts), pressing, releasing and calling
// bound methods, with frames in between. Whatever is set, a field is refused with a message or taken, and
// every frame ends: a loop that a value could hold is a hang the fuzzer reports as a timeout.

#include "FuzzEngine.h"
#include "platform/scene/FieldJson.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include <array>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using json = nlohmann::json;

/// Reads the input a byte at a time; zeros once it is used up.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
    std::size_t pick(std::size_t count) { return count == 0 ? 0 : (next() | (next() << 8u)) % count; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

json hostileValue(Bytes& bytes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::array<json, 24> values = {json(0),
                                         json(-1),
                                         json(1e-30),
                                         json(1e-7),
                                         json(1e10),
                                         json(1e39),
                                         json(-1e39),
                                         json(1e308),
                                         json(2147483648.0),
                                         json(-2147483648LL),
                                         json(4294967296LL),
                                         json(nan),
                                         json(1.5),
                                         json(true),
                                         json(nullptr),
                                         json("x"),
                                         json(std::string(4096, 'y')),
                                         json::array(),
                                         json::array({1e39, nan, -1}),
                                         json::array({0, 0, 0}),
                                         json::array({1e-30, 1e30, 0, 1}),
                                         json::object(),
                                         json("Rocket"),
                                         json("#FF00FF")};
    return values[bytes.pick(values.size())];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::array<const char*, 5> kScenes = {"Main", "RocketShop", "PlanetShop", "Leaderboard",
                                                       "Playground"};
    orbit::Engine& engine = orbit::fuzz::engine();
    Bytes bytes(data, size);
    if (!engine.scenes().loadNow(kScenes[bytes.pick(kScenes.size())])) {
        return 0;
    }
    for (int action = 0; action < 16 && !bytes.empty(); ++action) {
        const std::vector<orbit::GameObject*> objects = engine.scene().objects();
        if (objects.empty()) {
            break;
        }
        orbit::GameObject& object = *objects[bytes.pick(objects.size())];
        const auto& components = object.components();
        if (!components.empty()) {
            orbit::Behaviour& component = *components[bytes.pick(components.size())];
            const orbit::ComponentType* type = component.type();
            if (type != nullptr && !type->fields.empty() && !component.removed()) {
                if (bytes.next() % 4 == 0 && !type->methods.empty()) {
                    type->methods[bytes.pick(type->methods.size())].invoke(component, "fuzz");
                } else {
                    const orbit::FieldInfo& field = type->fields[bytes.pick(type->fields.size())];
                    (void)orbit::setFieldFromJson(engine, component, field.name, hostileValue(bytes));
                }
            }
        }
        const int frames = 1 + bytes.next() % 4;
        for (int frame = 0; frame < frames; ++frame) {
            engine.frame(bytes.next() % 8 == 0 ? 1.0f / 3.0f : 1.0f / 60.0f);
        }
    }
    engine.log().clear();
    return 0;
}
