// The one place where the stb libraries are compiled (pictures, PNG writing, rectangle packing,
// TrueType and Ogg Vorbis). Everything else includes their headers only; stb_vorbis.h needs
// STB_VORBIS_HEADER_ONLY for that. The same file serves the native and the browser build.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#include <stb/stb_vorbis.h>
