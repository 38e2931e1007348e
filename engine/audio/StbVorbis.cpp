// The one place where stb_vorbis is compiled (everyone else includes it with
// STB_VORBIS_HEADER_ONLY). Its allocations go to the DecoderHeap of the decode in progress:
// zeroed blocks under a budget, so that a damaged stream's failure paths free only what was
// set up and a huge length in a header cannot claim gigabytes. Only the pull API over memory
// is built; the push and file APIs are left out.
#include <alloca.h>
#include <assert.h>
#include <limits.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "engine/base/DecoderHeap.h"

#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_STDIO
// The game plays mono and stereo; up to 8 channels are read and the first two kept.
#define STB_VORBIS_MAX_CHANNELS 8

#define malloc(bytes) engine::DecoderHeap::Allocate(bytes)
#define realloc(block, bytes) engine::DecoderHeap::Reallocate(block, bytes)
#define free(block) engine::DecoderHeap::Free(block)

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_vorbis.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#undef malloc
#undef realloc
#undef free
