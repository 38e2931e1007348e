// The dialogue section of `yandrel-content validate`: the pages of every dialogue point, who
// speaks each, and the cast they name. Every page is in every language; a dialogue's speaker
// list has one speaker per page; every page has a speaker that Resources/Characters.json lists,
// with a name and a portrait that loads; no point's text id is another dialogue's page; no page
// stands where no dialogue reaches it; and no page repeats its speaker's name in front.
#pragma once

namespace yandrel::tools {

struct Story;

// Logs one error per fault, with the file and the JSON path.
void CheckDialogues(const Story& story);

}  // namespace yandrel::tools
