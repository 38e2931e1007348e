# Writes the site's service worker (sw.js) from web/service-worker.js once the site is
# complete: every file a player needs to start (all of the site but sw.js itself, the
# reporting settings and the content packs) with its SHA-256, the content packs by name (their
# names are hashes of their bytes already), and the build's version, a hash over those lines.
# The same files give the same version, so a rebuild that changes nothing installs nothing new.
#   cmake -DSITE=DIR -DTEMPLATE=FILE -P ServiceWorker.cmake
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${SITE} ${SITE}/*)
list(SORT files)
set(entries "")
set(packs "")
set(lines "")
foreach(name ${files})
  # The reporting settings beside the page are the deployment's to change without a new build,
  # so they always come from the server (docs/ANALYTICS.md).
  if(name STREQUAL "sw.js" OR name STREQUAL "analytics-settings.json")
    continue()
  endif()
  if(name MATCHES "^packs/")
    string(APPEND packs "\n    \"${name}\",")
    string(APPEND lines "${name}\n")
    continue()
  endif()
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND entries "\n    \"${name}\": \"${hash}\",")
  string(APPEND lines "${name} ${hash}\n")
endforeach()
string(REGEX REPLACE ",$" "" entries "${entries}")
string(REGEX REPLACE ",$" "" packs "${packs}")
string(SHA256 version "${lines}")
string(SUBSTRING ${version} 0 16 version)
set(YANDREL_BUILD "{\n  \"version\": \"${version}\",\n  \"files\": {${entries}\n  },\n  \"packs\": [${packs}\n  ]\n}")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
message(STATUS "Service worker for build ${version}")
