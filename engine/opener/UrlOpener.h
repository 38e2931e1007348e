// Which addresses may leave the game for a web browser, and the desktop's way of handing one
// to the system's opener: a spawned process with the address as its one argument, no shell.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UrlOpener {
public:
    static constexpr size_t MAX_URL_LENGTH = 2048;

    // True for an http or https address with a host and only the characters an address may
    // carry unencoded; otherwise false with `why` saying what is wrong. Quotes, spaces,
    // control characters, backslashes and angle brackets are refused, so an address can never
    // read as more than one word or as markup. Characters a shell would act on (& ; $ ( ))
    // are legal in queries and stay: no shell ever sees the address.
    static bool IsWebAddress(std::string_view url, std::string& why);

    // True for the name of one of the game's own documents relative to their folder
    // ("privacy.sk.html", "help/keys.en.html"): segments of letters, digits, '.', '_' and '-'
    // joined by '/', no "." or ".." segment, no scheme, not absolute, ending in ".html".
    static bool IsDocumentName(std::string_view name, std::string& why);
    // The file:// address of the document `name` in `folder`, when it is a regular file whose
    // real path (links followed) lies inside the folder's real path; otherwise false with
    // `why` set. A link inside the folder that points out of it, a directory, a missing file
    // and any other kind of file are refused, so content can name only what sits in the folder.
    static bool DocumentFile(const std::filesystem::path& folder, std::string_view name, std::string& fileUrl,
                             std::string& why);

    // Spawns `program` with `url` as its single argument (found on PATH, not through a shell)
    // and returns at once; false with `error` set when it could not be started. Children
    // that have ended are reaped at the next call and by WaitForChildren.
    bool Spawn(const std::string& program, const std::string& url, std::string& error);
    // Waits for every child this opener started (tests; the end of a run).
    void WaitForChildren();
    ~UrlOpener();

private:
    void ReapFinished();
    std::vector<int> children_;
};

}  // namespace engine
