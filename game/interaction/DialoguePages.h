// The pages of a dialogue and who speaks each. A dialogue point names one text id; its pages
// are that id, then <id>_page_2, <id>_page_3 ... up to the first id the text table lacks. The
// speaker list (data asset "Dialogues/<id>", `Speakers`: character ids in page order) says who
// speaks each page; without one, or past its end, the point's own character speaks.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace yandrel {

struct DialogueSpeakers {
    std::vector<std::string> Speakers;
};

struct DialoguePage {
    std::string LocaId;
    std::string CharacterId;  // empty when neither the list nor the point names one
};

namespace DialoguePages {

// Resource path of a dialogue's speaker list ("Dialogues/loc_dialogue_zora").
std::string SpeakersPath(const std::string& locaId);
// The text id of page `page` (from 1): the dialogue's own id for page 1.
std::string PageId(const std::string& locaId, int page);
// The dialogue's page ids; `hasText` says whether the text table holds an id. The first page
// is always there (a missing text shows the lookup's replacement text).
std::vector<std::string> PageIds(const std::string& locaId, const std::function<bool(const std::string&)>& hasText);
// The pages with their speakers.
std::vector<DialoguePage> Build(const std::vector<std::string>& pageIds, const std::vector<std::string>& speakers,
                                const std::string& pointCharacterId);

}  // namespace DialoguePages
}  // namespace yandrel
