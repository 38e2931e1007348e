#include "game/persistence/LoadManager.h"

#include <cerrno>
#include <exception>

#include "engine/app/PersistentDataFolder.h"
#include "engine/base/Log.h"
#include "engine/files/AtomicFile.h"
#include "game/persistence/PlayerProfileModel.h"
#include "game/persistence/ProfileSerializer.h"

namespace yandrel {
namespace {

using engine::AtomicFile;
using engine::Log;

constexpr const char* kOperation = "LoadManager.LoadObject(): ";

// A lack of resources says nothing about the file, which may be the player's good profile.
bool IsPassing(int cause) {
    return cause == EMFILE || cause == ENFILE || cause == ENOMEM || cause == EAGAIN || cause == EINTR;
}

}  // namespace

LoadManager::LoadManager(std::shared_ptr<ProtectedFiles> protectedFiles)
    : protected_(std::move(protectedFiles)) {}

std::unique_ptr<ISaveable> LoadManager::LoadObject(const std::string& path) {
    try {
        return LoadInstanceFromFileAt(engine::PersistentDataFolder::Path() + "/" + path);
    } catch (const std::exception& error) {
        Log::Error(kOperation + std::string("Loading ") + path + " failed: " + error.what());
        return nullptr;
    }
}

std::unique_ptr<ISaveable> LoadManager::LoadInstanceFromFileAt(const std::string& path) {
    // Whatever an interrupted save left beside the file is never needed: the file itself was
    // replaced whole or not at all.
    const AtomicFile::CleanResult cleaned = AtomicFile::RemoveTemporaries(path);
    for (const std::string& leftover : cleaned.removed) {
        Log::Info(kOperation + std::string("Removed ") + leftover + ", left by an interrupted save");
    }
    if (!cleaned.error.empty()) Log::Warning(kOperation + cleaned.error);

    AtomicFile::ReadResult file = engine::FileReader::Read(path, engine::FileKind::PROFILE);
    std::string damage;
    std::string what = " is damaged (";
    bool foreign = false;  // reported as a warning: such a file is no fault of the game
    switch (file.outcome) {
        case AtomicFile::ReadResult::Outcome::NotFound:
            Log::Warning(kOperation + std::string("File at path ") + path +
                         " was not found, returning 'null'!");
            return nullptr;
        case AtomicFile::ReadResult::Outcome::Failed:
            if (IsPassing(file.cause)) {
                protected_->Protect(path);
                Log::Error(kOperation + file.error + "; the file stays as it is and the game will not save " +
                           "over it in this run, returning 'null'!");
                return nullptr;
            }
            // Unreadable for us is as good as damaged: the next save must not replace it.
            what = " cannot be read (";
            damage = file.error;
            break;
        case AtomicFile::ReadResult::Outcome::TooLarge:
            damage = file.error;
            break;
        case AtomicFile::ReadResult::Outcome::Ok: {
            ProfileSerializer::ReadResult read = ProfileSerializer::Read(file.bytes);
            if (read.outcome == ProfileSerializer::ReadResult::Outcome::Profile) {
                return std::make_unique<PlayerProfileModel>(std::move(*read.profile));
            }
            // Another object in a sound stream is not ours to load, but it may be the player's
            // profile with a damaged name, so it is kept like a damaged file.
            if (read.outcome == ProfileSerializer::ReadResult::Outcome::NotAProfile) {
                what = " holds no player profile (";
                foreign = true;
            }
            damage = read.error;
            break;
        }
    }

    // Kept beside the original name, so the next save cannot overwrite what the player had.
    const AtomicFile::MoveResult moved = AtomicFile::MoveAside(path);
    if (moved.ok) {
        const std::string line = kOperation + std::string("File at path ") + path + what + damage +
                                 "); moved it to " + moved.movedTo + ", returning 'null'!";
        foreign ? Log::Warning(line) : Log::Error(line);
        return nullptr;
    }
    // It could not be set aside either, so any save would destroy it: play on without saving.
    protected_->Protect(path);
    Log::Error(kOperation + std::string("File at path ") + path + what + damage +
               ") and could not be moved aside (" + moved.error +
               "); the game will not save over it in this run, returning 'null'!");
    return nullptr;
}

}  // namespace yandrel
