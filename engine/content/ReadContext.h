// Where a content read is (file and JSON path), the faults it has collected, and the object
// references that wait for the whole tree. Free of the JSON library, so that it can be named
// in declarations that registration sources see.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

// A fault in a content value; the reader adds the file and JSON path.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ReadOptions {
    bool ignoreCase = false;     // match keys to fields without regard to letter case
    bool ignoreUnknown = false;  // skip keys that name no field instead of reporting them
};

// State of one read: the file, the JSON path being read, collected errors, and references
// to objects of the same file that can only be resolved once the whole tree exists.
class ReadContext {
public:
    using Resolver = std::function<SceneObject*(std::string_view path)>;

    // One step of the JSON path, taken for as long as the scope lives, so that no way out of
    // a reader (an early return, a thrown fault) can leave a stale step behind:
    //   auto at = ctx.At("layer");  ...  at.Error("layer must be 0 to 31");
    //   ctx.At("template").Error(message);
    class Scope {
    public:
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope();
        // Reports `message` at this step (and any steps taken inside it that are still open).
        void Error(std::string_view message) const { ctx_.Error(message); }
        // Runs `read` and reports a fault that it throws here, so that the fault names this
        // step and the reader around it goes on (the other elements of a list are still read).
        template <class Read>
        void Try(Read&& read) const {
            try {
                read();
            } catch (const std::exception& e) {
                Error(e.what());
            }
        }

    private:
        friend class ReadContext;
        Scope(ReadContext& ctx, std::string step);
        ReadContext& ctx_;
        size_t depth_;
    };

    explicit ReadContext(std::string file, ReadOptions options = {})
        : file_(std::move(file)), options_(options) {}

    const std::string& file() const { return file_; }
    const ReadOptions& options() const { return options_; }
    [[nodiscard]] Scope At(std::string key) { return Scope(*this, std::move(key)); }
    [[nodiscard]] Scope At(size_t index) { return Scope(*this, std::to_string(index)); }
    std::string JsonPath() const;
    // "file: /objects/0/components/1/_id: message"
    std::string Where(std::string_view message) const;
    void Error(std::string_view message) { errors_.push_back(Where(message)); }
    // An error that already names its own file and path (from a nested read).
    void AddError(std::string error) { errors_.push_back(std::move(error)); }
    const std::vector<std::string>& errors() const { return errors_; }
    bool ok() const { return errors_.empty(); }

    void Defer(std::function<void(const Resolver&)> fixup);
    // Runs the deferred fixups against `resolver`; unresolved paths become errors.
    void ResolveReferences(const Resolver& resolver);

private:
    struct Fixup {
        std::string where;
        std::function<void(const Resolver&)> fn;
    };
    std::string file_;
    ReadOptions options_;
    std::vector<std::string> path_;
    std::vector<std::string> errors_;
    std::vector<Fixup> fixups_;
};

}  // namespace engine
