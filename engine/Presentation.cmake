# Build rules of the presentation modules that live in the engine library: the interface font,
# which is copied from the system's DejaVu Sans into the build's assets at build time, and the
# reading font a player may choose instead (OpenDyslexic, Debian's fonts-opendyslexic). Sound
# goes through OpenAL, which the backends that play it build in (OpenAL Soft in the desktop
# backend, engine/platform/desktop; Emscripten's own in the browser, engine/platform/web).
set(YANDREL_FONT_SOURCE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" CACHE FILEPATH "The interface font")
set(YANDREL_READING_FONT_SOURCE "/usr/share/fonts/opentype/opendyslexic/OpenDyslexic-Regular.otf" CACHE FILEPATH
    "The reading font a player may choose")
set(YANDREL_ASSETS_DIR "${CMAKE_BINARY_DIR}/assets")
if(EMSCRIPTEN)
  # The browser build packs a subset of the font at /assets (web/CMakeLists.txt).
  target_compile_definitions(yandrel_engine PUBLIC YANDREL_ASSETS_DIR="/assets")
else()
  add_custom_command(OUTPUT ${YANDREL_ASSETS_DIR}/fonts/DejaVuSans.ttf
                     COMMAND ${CMAKE_COMMAND} -E copy ${YANDREL_FONT_SOURCE} ${YANDREL_ASSETS_DIR}/fonts/DejaVuSans.ttf
                     DEPENDS ${YANDREL_FONT_SOURCE}
                     COMMENT "Copying the interface font")
  add_custom_command(OUTPUT ${YANDREL_ASSETS_DIR}/fonts/OpenDyslexic-Regular.otf
                     COMMAND ${CMAKE_COMMAND} -E copy ${YANDREL_READING_FONT_SOURCE}
                             ${YANDREL_ASSETS_DIR}/fonts/OpenDyslexic-Regular.otf
                     DEPENDS ${YANDREL_READING_FONT_SOURCE}
                     COMMENT "Copying the reading font")
  add_custom_target(yandrel_assets DEPENDS ${YANDREL_ASSETS_DIR}/fonts/DejaVuSans.ttf
                                           ${YANDREL_ASSETS_DIR}/fonts/OpenDyslexic-Regular.otf)
  add_dependencies(yandrel_engine yandrel_assets)
  target_compile_definitions(yandrel_engine PUBLIC YANDREL_ASSETS_DIR="${YANDREL_ASSETS_DIR}")
endif()
