/*
 * Works out the page ids of a dialogue by probing the text table, then pairs each page with its
 * speaker.
 */
#include "game/interaction/DialoguePages.h"

#include "engine/content/Registration.h"

YANDREL_REGISTER_DATA_ASSET(yandrel::DialogueSpeakers, YFIELD(Speakers))

namespace yandrel::DialoguePages {

std::string SpeakersPath(const std::string& locaId) { return "Dialogues/" + locaId; }

// For "loc_a", page 1 gives "loc_a" and page 2 gives "loc_a_page_2"; numbers below 1 count as page
// 1.
std::string PageId(const std::string& locaId, int page) {
    return page <= 1 ? locaId : locaId + "_page_" + std::to_string(page);
}

std::vector<std::string> PageIds(const std::string& locaId, const std::function<bool(const std::string&)>& hasText) {
    std::vector<std::string> pages{locaId};
    // A gap ends the dialogue: with texts for pages 2 and 4 but not 3, the result is pages 1 and
    // 2.
    for (int page = 2; hasText(PageId(locaId, page)); ++page) pages.push_back(PageId(locaId, page));
    return pages;
}

std::vector<DialoguePage> Build(const std::vector<std::string>& pageIds, const std::vector<std::string>& speakers,
                                const std::string& pointCharacterId) {
    std::vector<DialoguePage> pages;
    pages.reserve(pageIds.size());
    // Three pages with the list {"a"} and the point's character "b" are spoken by a, b and b. An
    // empty entry within the list stays empty, and surplus entries are ignored.
    for (size_t i = 0; i < pageIds.size(); ++i)
        pages.push_back({pageIds[i], i < speakers.size() ? speakers[i] : pointCharacterId});
    return pages;
}

}  // namespace yandrel::DialoguePages
