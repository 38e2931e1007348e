// Content files that are broken, too deep or loop: each is refused with a message that names
// the file, the JSON path and, for text that is not JSON, the line and column, and nothing
// crashes. The files are written by the tests, since the deep ones are too big to keep.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/content/Content.h"
#include "engine/content/SceneLoader.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// An object with `levels` generations of single children under it.
std::string Chain(int levels, const std::string& leaf = "{\"name\": \"Leaf\"}") {
    return Repeat("{\"name\": \"L\", \"children\": [", levels) + leaf + Repeat("]}", levels);
}

// The most memory the process has held so far, in bytes.
size_t PeakResident() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<size_t>(usage.ru_maxrss) * 1024;
}

int Generations(const SceneObject& root) {
    int n = 1;
    for (const SceneObject* o = &root; !o->children().empty(); o = o->children().front().get()) ++n;
    return n;
}

class HostileContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot_ = Content::Root();
        root_ = fs::temp_directory_path() / ("yandrel-hostile-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "scenes");
        fs::create_directories(root_ / "templates");
        Content::SetRoot(root_.string());
        Assets::ClearCache();
        Log::ClearRecord();
    }
    void TearDown() override {
        Content::SetRoot(previousRoot_);
        Assets::ClearCache();
        fs::remove_all(root_);
    }
    void Write(const std::string& path, const std::string& text) { std::ofstream(root_ / path) << text; }
    std::string File(const std::string& path) const { return (root_ / path).string(); }
    // Builds scene `name` afresh, with an empty log.
    bool Build(const std::string& name) {
        roots.clear();
        Log::ClearRecord();
        Assets::ClearCache();
        return SceneLoader::BuildScene(name, roots);
    }
    static std::string Errors() {
        std::string all;
        for (const auto& line : Log::Lines()) {
            if (line.level == LogLevel::Error) all += line.text.substr(0, 400) + "\n";
        }
        return all;
    }

    fs::path root_;
    std::string previousRoot_;
    std::vector<std::unique_ptr<SceneObject>> roots;
};

}  // namespace

TEST_F(HostileContentTest, ObjectsNestAtMostSixtyFourGenerationsTemplatesIncluded) {
    // 100 generations in the scene itself: the 65th and everything under it are left out.
    Write("scenes/Tall.json", "{\"objects\": [" + Chain(99) + ", {\"name\": \"Next\"}]}");
    ASSERT_TRUE(Build("Tall"));
    ASSERT_EQ(roots.size(), 2u) << "the objects after the cut still load";
    EXPECT_EQ(Generations(*roots[0]), 64);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, File("scenes/Tall.json") + ": /objects/0" +
                                                   Repeat("/children/0", 64) +
                                                   ": objects nest deeper than 64"))
        << Errors();
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);

    // 40 in the scene and 40 in the template placed at its bottom: the cut falls in the template.
    Write("templates/Tower.json", Chain(39));
    Write("scenes/Stacked.json", "{\"objects\": [" + Chain(39, "{\"template\": \"templates/Tower\"}") + "]}");
    ASSERT_TRUE(Build("Stacked"));
    EXPECT_EQ(Generations(*roots[0]), 64);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, File("templates/Tower.json") + ": " +
                                                   Repeat("/children/0", 25) + ": objects nest deeper"))
        << Errors();
}

TEST_F(HostileContentTest, HostileDepthIsRefusedWhileReadingTheText) {
    // The loader used to recurse once per generation and ran off the stack: at 30 000
    // generations in a normal build, at 3 000 under AddressSanitizer. Two levels of JSON per
    // generation: the 128th object is the 257th level, wherever the file ends.
    const std::string refused = ": nested deeper than 256 levels at line 1, column ";
    for (const int generations : {3000, 30000}) {
        SCOPED_TRACE(generations);
        const std::string deep = Chain(generations);

        Write("scenes/Deep.json", "{\"objects\": [" + deep + "]}");
        EXPECT_FALSE(Build("Deep")) << "a scene file that cannot be read stops that scene load";
        EXPECT_TRUE(Log::Contains(LogLevel::Error, File("scenes/Deep.json") + ": /objects/0" +
                                                       Repeat("/children/0", 127) + refused + "3443"))
            << Errors();

        Write("templates/Deep.json", deep);
        Write("scenes/Placing.json",
              "{\"objects\": [{\"template\": \"templates/Deep\"}, {\"name\": \"Next\"}]}");
        EXPECT_TRUE(Build("Placing"));
        ASSERT_EQ(roots.size(), 1u);
        EXPECT_EQ(roots[0]->name(), "Next");
        EXPECT_TRUE(Log::Contains(LogLevel::Error, File("scenes/Placing.json") + ": /objects/0/template: " +
                                                       File("templates/Deep.json") + ": " +
                                                       Repeat("/children/0", 128) + refused + "3457"))
            << Errors();
    }
}

TEST_F(HostileContentTest, TemplatesThatPlaceThemselvesAreRefusedNamingTheChain) {
    struct Case {
        const char* scene;
        const char* file;     // the template file whose placement is refused
        std::string message;  // after "file: "
    };
    Write("templates/Self.json", "{\"template\": \"templates/Self\"}");
    Write("templates/Ping.json", "{\"name\": \"Ping\", \"children\": [{\"template\": \"templates/Pong\"}]}");
    Write("templates/Pong.json", "{\"name\": \"Pong\", \"children\": [{\"template\": \"templates/Ping\"}]}");
    for (int i = 0; i < 20; ++i) {
        Write("templates/Link" + std::to_string(i) + ".json",
              "{\"children\": [{\"template\": \"templates/Link" + std::to_string(i + 1) + "\"}]}");
    }
    Write("templates/Link20.json", "{}");
    const Case cases[] = {
        {"Self", "templates/Self.json",
         "/template: template \"templates/Self\" places itself: templates/Self -> templates/Self"},
        {"Ping", "templates/Pong.json",
         "/children/0/template: template \"templates/Ping\" places itself: templates/Ping -> templates/Pong "
         "-> "
         "templates/Ping"},
        // No loop, but a chain longer than any screen needs.
        {"Link0", "templates/Link15.json",
         "/children/0/template: templates nest more than 16 deep: " +
             [] {
                 std::string chain;
                 for (int i = 0; i <= 16; ++i)
                     chain += (i ? " -> " : "") + std::string("templates/Link") + std::to_string(i);
                 return chain;
             }()},
    };
    for (const auto& c : cases) {
        Write(std::string("scenes/") + c.scene + ".json",
              std::string("{\"objects\": [{\"template\": \"templates/") + c.scene +
                  "\", \"name\": \"Placed\"}]}");
        EXPECT_TRUE(Build(c.scene));
        EXPECT_TRUE(Log::Contains(LogLevel::Error, File(c.file) + ": " + c.message)) << c.scene << "\n"
                                                                                     << Errors();
    }
}

TEST_F(HostileContentTest, BrokenSceneFilesSayWhatIsWrongAndWhere) {
    struct Case {
        const char* text;
        bool builds;          // the scene loads (with the fault logged) rather than stopping
        const char* message;  // after "<file>: "
    };
    const Case cases[] = {
        {"{\"objects\": [\n  {\"name\": \"A\",}\n]}", false,
         "/objects/0: not valid JSON at line 2, column 16: syntax error while parsing object key - "
         "unexpected '}'; "
         "expected string literal"},
        {"[]", false, "/: a scene file is an object with a list \"objects\""},
        {"{}", false, "/: a scene file needs a list \"objects\""},
        {"{\"objects\": {}}", false, "/objects: expected a list of objects"},
        {"{\"objects\": [], \"objects\": [{}]}", false,
         "/objects: the key \"objects\" appears twice in one object (again at line 1, column 17)"},
        {"{\"objects\": [{\"name\": \"A\"}], \"object\": []}", true, "/object: unknown scene key \"object\""},
        {"{\"objects\": [{\"name\": \"A\", \"overrides\": []}]}", true,
         "/objects/0/overrides: \"overrides\" belong to a \"template\""},
    };
    for (const auto& c : cases) {
        Write("scenes/Broken.json", c.text);
        EXPECT_EQ(Build("Broken"), c.builds) << c.text;
        EXPECT_TRUE(Log::Contains(LogLevel::Error, File("scenes/Broken.json") + ": " + c.message))
            << c.text << "\n"
            << Errors();
    }

    // A template that is not JSON: the placement and the template's own line and column.
    Write("templates/Cracked.json", "{\"name\": \"Cracked\",\n \"children\": [ {] }");
    Write("scenes/Placing.json", "{\"objects\": [{\"template\": \"templates/Cracked\"}]}");
    EXPECT_TRUE(Build("Placing"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, File("scenes/Placing.json") + ": /objects/0/template: " +
                                                   File("templates/Cracked.json") +
                                                   ": /children/0: not valid JSON at line 2, column 17"))
        << Errors();
}

// A gibibyte in each kind of file that content names: each is refused by its size alone, in its
// kind's words, before a byte is read, and what names it goes on without it.
TEST_F(HostileContentTest, AFileLargerThanItsKindAllowsIsRefusedUnread) {
    const auto huge = [&](const std::string& path) {
        fs::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / path).close();
        fs::resize_file(root_ / path, size_t{1} << 30);  // sparse: no room on the disk
    };
    const size_t peakBefore = PeakResident();

    huge("scenes/Huge.json");
    EXPECT_FALSE(Build("Huge"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error,
                              File("scenes/Huge.json") + ": larger than the 4 MiB allowed for a scene"))
        << Errors();

    huge("templates/Huge.json");
    Write("scenes/Placing.json",
          "{\"objects\": [{\"template\": \"templates/Huge\"}, {\"name\": \"Beside\"}]}");
    EXPECT_TRUE(Build("Placing"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error,
                              File("templates/Huge.json") + ": larger than the 4 MiB allowed for a template"))
        << Errors();
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->name(), "Beside");

    const struct {
        const char* file;
        std::function<bool(std::string&)> load;
        const char* allowed;
    } assets[] = {
        {"materials/Huge.json",
         [](std::string& e) { return bool(Assets::Load<Material>("materials/Huge", &e)); },
         "1 MiB allowed for a data asset"},
        {"art/Huge.png", [](std::string& e) { return bool(Assets::Load<Sprite>("art/Huge", &e)); },
         "128 MiB allowed for a picture"},
        {"audio/Huge.ogg", [](std::string& e) { return bool(Assets::Load<AudioClip>("audio/Huge", &e)); },
         "129 MiB allowed for a sound"},
        {"fonts/Huge.ttf", [](std::string& e) { return bool(Assets::Load<Font>("fonts/Huge", &e)); },
         "32 MiB allowed for a font"},
    };
    for (const auto& asset : assets) {
        huge(asset.file);
        std::string error;
        EXPECT_FALSE(asset.load(error)) << asset.file;
        EXPECT_EQ(error, File(asset.file) + ": larger than the " + asset.allowed);
    }
    EXPECT_LT(PeakResident() - peakBefore, size_t{100} << 20);
}
