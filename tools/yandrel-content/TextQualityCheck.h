// The translators' section of `yandrel-content validate`: the text table is in its one form
// (Strings.h); every text fits every view it is shown in, in each language (a fault) and in the
// pseudo-language (a warning: a translation 40 % longer than the English would not fit); the
// three languages spell-check with Hunspell and the story's own names (tools/strings/names.txt);
// no text is unused; no text reads the same in all languages unless the notes say it is meant
// to; and no translation is stale, made from an English that has changed since.
#pragma once

namespace yandrel::tools {

// Logs each fault as an error and each doubt as a warning, naming the table's place.
void CheckTextQuality(float textSize);

}  // namespace yandrel::tools
