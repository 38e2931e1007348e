// The one place where the stb libraries without a decoder of outside data are compiled (PNG
// writing, rectangle packing, TrueType). Everything else includes their headers only. The
// decoders have their own files, which route their memory through a DecoderHeap:
// engine/render/PictureDecoder.cpp (stb_image) and engine/audio/StbVorbis.cpp (stb_vorbis).
// The same files serve the native and the browser build.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
