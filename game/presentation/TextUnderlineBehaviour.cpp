/*
 * Copies only the length of the text: the object's own text view is measured at start, and the
 * text view of the linked object is filled with underscores to suit.
 */
#include "game/presentation/TextUnderlineBehaviour.h"

#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

YANDREL_REGISTER_COMPONENT(yandrel::TextUnderlineBehaviour, YFIELD(_textUnderlineObject))

namespace yandrel {

void TextUnderlineBehaviour::OnStart() {
    const engine::Text* text = object().GetComponent<engine::Text>();
    engine::SceneObject* underlineObject = _textUnderlineObject.get();
    engine::Text* underline = underlineObject ? underlineObject->GetComponent<engine::Text>() : nullptr;
    if (!text || !underline) {
        engine::Log::Error("TextUnderlineBehaviour.Start(): " + Describe() +
                           " needs a text view on itself and on its underline object");
        return;
    }
    // Characters are counted as UTF-16 units, like the text views of the authoring tools.
    const size_t n = engine::Utf16Length(text->text());
    // The count is unsigned, so for an empty text n - 1 would wrap round to a huge number. "Hello"
    // gives 4 underscores and "A" none.
    underline->SetText(n == 0 ? std::string() : std::string(n - 1, '_'));
}

}  // namespace yandrel
