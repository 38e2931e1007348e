// The description of one comics (a data asset under Resources/Comics/); its asset name is
// the comics id.
#pragma once

namespace yandrel {

struct SlideshowComicsData {};

}  // namespace yandrel
