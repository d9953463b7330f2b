# Runs cmake/check_includes.cmake on one-file units, each with one include, and expects each to
# pass or to fail naming the file and the include.
# Run as: cmake -DCHECK=cmake/check_includes.cmake -DWORK=scratch-folder -P this file
cmake_minimum_required(VERSION 3.25)

set(guarded engine core sdk vocabulary services actors mechanisms ui game composition app)
set(failures "")

# A ui/ file that may include engine/render (not its subfolders), vocabulary/** and ui/**
function(expect outcome name include)
  set(dir "${WORK}/${name}")
  file(REMOVE_RECURSE "${dir}")
  set(file "${dir}/ui/panel.cpp")
  file(WRITE "${file}" "// ${name}\n#include <vector>\n\n${include}\n\nint panel = 0;\n")
  set(stamp "${dir}/checked")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DTARGET=ui "-DFILES=${file}"
            "-DALLOWED=engine/render;vocabulary/**;ui/**" "-DGUARDED=${guarded}"
            "-DSTAMP=${stamp}" -P "${CHECK}"
    RESULT_VARIABLE result ERROR_VARIABLE error OUTPUT_QUIET)
  string(REGEX REPLACE "[ \t]*#[ \t]*include[ \t]*" "" header "${include}")
  if(outcome STREQUAL "passes")
    if(NOT result EQUAL 0 OR NOT EXISTS "${stamp}")
      string(APPEND failures "\n${name}: should pass, but: ${error}")
    endif()
  else()
    string(FIND "${error}" "${file}: ${header}" named)
    if(result EQUAL 0 OR EXISTS "${stamp}" OR named EQUAL -1)
      string(APPEND failures "\n${name}: should fail naming '${file}: ${header}', but: ${error}")
    endif()
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

expect(passes own-folder "#include \"ui/bar_room.h\"")
expect(passes below "#include \"vocabulary/game_enums.h\"")
expect(passes allowed-folder "#include \"engine/render/camera.h\"")
expect(passes outside-the-project "#include <glm/vec3.hpp>")
expect(passes spaced "  #  include \"ui/ui_manager.h\"")
expect(fails wrong-folder "#include \"game/game_controller.h\"")
expect(fails subfolder-of-an-exact-entry "#include \"engine/render/gl/gl_renderer.h\"")
expect(fails spaced-wrong-folder "  #  include \"game/game_controller.h\"")
expect(fails parent-relative "#include \"../game/game_controller.h\"")
expect(fails deep-relative "#include \"../../core/singleton/singleton.h\"")
expect(fails dot-relative "#include \"./bar_room.h\"")
expect(fails same-folder-relative "#include \"bar_room.h\"")
expect(fails through-a-parent "#include \"ui/../game/game_controller.h\"")
expect(fails angle-of-another-folder "#include <game/game_controller.h>")
expect(fails angle-of-its-own-folder "#include <ui/ui_manager.h>")
expect(fails angle-of-the-engine "#include <engine/world.h>")

if(failures)
  message(FATAL_ERROR "The include check:${failures}")
endif()
