/*
 * Turns an address from a button into something the platform can open. NavigateToUrl first tries
 * it as a web address; if that fails, it builds the name of a document in the current language,
 * English without a language manager, and checks that name before handing it on.
 */
#include "game/frontend/FrontendExtensions.h"

#include <cctype>

#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/opener/UrlOpener.h"
#include "game/core/AppContext.h"
#include "game/loca/LanguageManager.h"
#include "game/loca/LocaExtensions.h"

namespace yandrel::Extensions {

std::string DocumentAddress(const std::string& address, std::string code) {
    // std::tolower is undefined for negative values other than EOF, and a plain char can be
    // negative, hence the cast.
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return address + "." + code + ".html";
}

bool NavigateToUrl(const std::string& url) {
    std::string why;
    if (engine::UrlOpener::IsWebAddress(url, why)) {
        engine::Log::Info("Extensions.NavigateToUrl(): opening " + url);
        engine::Application::OpenUrl(url);
        return true;
    }
    // Not a web address: the name of one of our own documents, which exist once per language.
    const LanguageManager* languages = AppContext::LanguageManager.get();
    const std::string document =
        DocumentAddress(url, ToLanguageString(languages ? languages->GetLanguage() : Language::English));
    // rfind from position 0 can match only at the start, so this is a prefix test. The size test
    // rules out the bare folder name and keeps back() from being called on an empty string.
    const bool inFolder = url.rfind(engine::Application::DOCUMENTS_FOLDER, 0) == 0 &&
                          url.size() > engine::Application::DOCUMENTS_FOLDER.size() && url.back() != '/';
    std::string documentWhy;
    // The order matters: the folder name is cut off only once the prefix is known to be there.
    if (!inFolder ||
        !engine::UrlOpener::IsDocumentName(document.substr(engine::Application::DOCUMENTS_FOLDER.size()),
                                           documentWhy)) {
        engine::Log::Error("Extensions.NavigateToUrl(): refused to open an address: " + why +
                           ", and it names none of the game's documents (docs/NAME)");
        return false;
    }
    engine::Log::Info("Extensions.NavigateToUrl(): opening the document " + document);
    engine::Application::OpenDocument(document);
    return true;
}

}  // namespace yandrel::Extensions
