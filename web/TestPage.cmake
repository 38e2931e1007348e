# Writes the test entry page (site-test/index.html) from the site's index.html: its base is
# the site one folder up, where every file of the build is, and the test page's half
# (test-page.js, from the test folder) runs before page.js.
#   cmake -DPAGE=web/site/index.html -DOUT=FILE -P TestPage.cmake
file(READ ${PAGE} page)
foreach(needle "<head>\n" "  <script src=\"page.js\"></script>")
  string(FIND "${page}" "${needle}" at)
  if(at LESS 0)
    message(FATAL_ERROR "TestPage.cmake: ${PAGE} no longer has \"${needle}\"")
  endif()
endforeach()
string(REPLACE "<head>\n" "<head>\n  <base href=\"../\">\n" page "${page}")
string(REPLACE "<title>Yandrel</title>" "<title>Yandrel (test page)</title>" page "${page}")
string(REPLACE "  <script src=\"page.js\"></script>"
               "  <script src=\"test/test-page.js\"></script>\n  <script src=\"page.js\"></script>" page "${page}")
file(WRITE ${OUT} "${page}")
