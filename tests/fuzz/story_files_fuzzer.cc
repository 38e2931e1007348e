// libFuzzer target for the two story files: the bytes are split into a decisions file and a
// screens file (at the first NUL byte, or the screens file is empty), and building the
// decision graph from them must either give a graph or throw the story's own fault naming
// the file, never crash, leak, loop or run off the stack, however the links are tangled.
// (A .cc file so that the unit test glob, which takes tests/**/*.cpp, leaves it to clang.)
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/story/DecisionAddScreensModifier.h"
#include "game/story/DecisionContainerToTreeDataAdapter.h"
#include "game/story/DecisionGraphException.h"
#include "game/story/DecisionNodeModel.h"
#include "game/story/JsonDeserializer.h"
#include "game/story/RawDecisionDataContainer.h"
#include "game/story/RawDecisionScreensContainer.h"

using namespace yandrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const size_t split = bytes.find('\0');
    const std::string decisions = bytes.substr(0, split);
    const std::string screens = split == std::string::npos ? "{\"ScreenData\": []}" : bytes.substr(split + 1);
    // The same steps as the game's load of the two files, on text instead of resources.
    try {
        const auto raw = JsonDeserializer::Deserialize<RawDecisionDataContainer>(decisions, "fuzz/decisions.json");
        auto nodes = DecisionContainerToTreeDataAdapter::Convert(raw, "fuzz/decisions.json");
        const auto rawScreens = JsonDeserializer::Deserialize<RawDecisionScreensContainer>(screens, "fuzz/screens.json");
        DecisionAddScreensModifier::Modify(nodes, rawScreens, "fuzz/screens.json");
        // Every node of a built graph can be judged.
        for (const auto& [id, node] : nodes) {
            if (!node) std::abort();
            (void)node->IsBlocked();
        }
    } catch (const JsonDeserializeException& e) {
        if (std::string(e.what()).empty()) std::abort();  // a refusal always says why
    } catch (const DecisionGraphException& e) {
        if (std::string(e.what()).empty()) std::abort();
    }
    return 0;
}
