# Build rules of the presentation modules that live in the engine library: OpenAL for audio
# (OpenAL Soft natively, Emscripten's own in the browser; natively ALSA for its error hook) and the interface font, which is
# copied from the system's DejaVu Sans into the build's assets at build time.
if(EMSCRIPTEN)
  target_link_options(yandrel_engine INTERFACE -lopenal)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(YANDREL_OPENAL REQUIRED IMPORTED_TARGET openal)
  # ALSA only for its error hook: OpenAL Soft plays through it, and its messages go to our log.
  pkg_check_modules(YANDREL_ALSA REQUIRED IMPORTED_TARGET alsa)
  target_link_libraries(yandrel_engine PUBLIC PkgConfig::YANDREL_OPENAL PkgConfig::YANDREL_ALSA)
endif()

set(YANDREL_FONT_SOURCE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" CACHE FILEPATH "The interface font")
set(YANDREL_ASSETS_DIR "${CMAKE_BINARY_DIR}/assets")
if(EMSCRIPTEN)
  # The browser build packs a subset of the font at /assets (web/CMakeLists.txt).
  target_compile_definitions(yandrel_engine PUBLIC YANDREL_ASSETS_DIR="/assets")
else()
  add_custom_command(OUTPUT ${YANDREL_ASSETS_DIR}/fonts/DejaVuSans.ttf
                     COMMAND ${CMAKE_COMMAND} -E copy ${YANDREL_FONT_SOURCE} ${YANDREL_ASSETS_DIR}/fonts/DejaVuSans.ttf
                     DEPENDS ${YANDREL_FONT_SOURCE}
                     COMMENT "Copying the interface font")
  add_custom_target(yandrel_assets DEPENDS ${YANDREL_ASSETS_DIR}/fonts/DejaVuSans.ttf)
  add_dependencies(yandrel_engine yandrel_assets)
  target_compile_definitions(yandrel_engine PUBLIC YANDREL_ASSETS_DIR="${YANDREL_ASSETS_DIR}")
endif()
