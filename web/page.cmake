# The page: crew-escape.js and .wasm with the content packed beside them in crew-escape.data,
# and our own index.html (emcc's HTML step needs a minifier Debian lacks), web app manifest,
# icons and service worker, all in <build>/site (the target crew-escape-site).
set(CREW_ESCAPE_SITE_DIR "${CMAKE_BINARY_DIR}/site")
add_executable(crew-escape web_main.cpp)
target_link_libraries(crew-escape PRIVATE crew_escape_app)
set_target_properties(crew-escape PROPERTIES SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY "${CREW_ESCAPE_SITE_DIR}")
# The kept playthrough scripts go in too: the browser test plays one through the page's address,
target_link_options(crew-escape PRIVATE
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/tests/playthroughs@/playthroughs"
  # With the crowd level the browser's frame time is measured on (tests/web/browser_bench.py)
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/bench/web/CrowdLevel.json@/bench/CrowdLevel.json"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/bench/web/crowd.script@/bench/crowd.script"
  # The UI's fonts, where the desktop finds them installed (fonts-lato)
  "SHELL:--preload-file /usr/share/fonts/truetype/lato/Lato-Bold.ttf@/usr/share/fonts/truetype/lato/Lato-Bold.ttf"
  "SHELL:--preload-file /usr/share/fonts/truetype/lato/Lato-Black.ttf@/usr/share/fonts/truetype/lato/Lato-Black.ttf"
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sENVIRONMENT=web -sASSERTIONS=0
  "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString','ccall']")
file(GLOB_RECURSE packed CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*
     ${CMAKE_SOURCE_DIR}/tests/playthroughs/* ${CMAKE_SOURCE_DIR}/bench/web/*)
set_property(TARGET crew-escape APPEND PROPERTY LINK_DEPENDS ${packed})
# The page's own files with the build's version stamped in, and compressed copies of all
file(GLOB page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/page/*)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(OUTPUT "${CREW_ESCAPE_SITE_DIR}/.finished"
  COMMAND Python3::Interpreter "${CMAKE_SOURCE_DIR}/web/finish_site.py"
          "${CMAKE_SOURCE_DIR}/web/page" "${CREW_ESCAPE_SITE_DIR}"
  COMMAND ${CMAKE_COMMAND} -E touch "${CREW_ESCAPE_SITE_DIR}/.finished"
  DEPENDS crew-escape ${page_files} "${CMAKE_SOURCE_DIR}/web/finish_site.py" VERBATIM)
add_custom_target(crew-escape-site ALL DEPENDS "${CREW_ESCAPE_SITE_DIR}/.finished")

# The page builds its sources in batches (scripts/web.sh sets CMAKE_UNITY_BUILD): emcc compiles
# far slower than the desktop's compiler, and CI counts the minutes. These files keep helpers
# of the same name as a batch-mate in their anonymous namespaces, so they build alone.
set_source_files_properties(
  ${CMAKE_SOURCE_DIR}/core/process/fade_out_process.cpp
  ${CMAKE_SOURCE_DIR}/core/utils/tamper_resistant_clock.cpp
  DIRECTORY ${CMAKE_SOURCE_DIR}/core PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
set_source_files_properties(
  ${CMAKE_SOURCE_DIR}/actors/crowd_controller.cpp
  ${CMAKE_SOURCE_DIR}/services/tracking/firebase_tracker.cpp
  DIRECTORY ${CMAKE_SOURCE_DIR}/game PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
