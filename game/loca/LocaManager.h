// The one text lookup of the app: text ids to texts of the chosen language. Created empty at
// start-up; its tables are filled once a language is known.
#pragma once

namespace yandrel {

class LocaManager {
public:
    LocaManager() = default;
};

}  // namespace yandrel
