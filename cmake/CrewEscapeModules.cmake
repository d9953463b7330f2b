# Units whose declared dependencies are also the only project headers their sources may
# include: a wrong-direction include fails the build, not just a review. These are the project's
# folders; a header of any of them is included in quotes by its path from the source root.
set(CREW_ESCAPE_GUARDED_FOLDERS engine core sdk vocabulary services actors mechanisms ui game
    composition app tools bench tests fuzz)

# Checks the sources and headers of the unit `name` against the include prefixes it may use,
# before the TARGETS that build them (by default the target `name` itself)
function(crew_escape_guard_includes name)
  cmake_parse_arguments(GUARD "" "" "FILES;ALLOWED;TARGETS" ${ARGN})
  if(NOT GUARD_TARGETS)
    set(GUARD_TARGETS ${name})
  endif()
  list(TRANSFORM GUARD_FILES PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/" REGEX "^[^/]")
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${name}.includes-checked")
  add_custom_command(
    OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -DTARGET=${name} "-DFILES=${GUARD_FILES}"
            "-DALLOWED=${GUARD_ALLOWED}" "-DGUARDED=${CREW_ESCAPE_GUARDED_FOLDERS}"
            "-DSTAMP=${stamp}" -P "${CMAKE_SOURCE_DIR}/cmake/check_includes.cmake"
    DEPENDS ${GUARD_FILES} "${CMAKE_SOURCE_DIR}/cmake/check_includes.cmake"
    COMMENT "Checking the includes of ${name}"
    VERBATIM)
  add_custom_target(${name}_includes DEPENDS "${stamp}")
  foreach(target IN LISTS GUARD_TARGETS)
    add_dependencies(${target} ${name}_includes)
  endforeach()
endfunction()

# An engine module: the .cpp and .h files of one folder (not its subfolders) as a static library
# `engine_<name>` that may include its own headers and those of the modules it depends on.
#   crew_escape_engine_module(physics FOLDER physics DEPENDS scene LIBRARIES Bullet::Bullet)
function(crew_escape_engine_module name)
  cmake_parse_arguments(MODULE "" "FOLDER" "DEPENDS;LIBRARIES;PRIVATE_LIBRARIES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${MODULE_FOLDER}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${MODULE_FOLDER}/*.h)
  add_library(engine_${name} STATIC ${sources} ${headers})
  target_include_directories(engine_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  set(allowed "engine/${MODULE_FOLDER}")
  foreach(dependency IN LISTS MODULE_DEPENDS)
    target_link_libraries(engine_${name} PUBLIC engine_${dependency})
    get_property(inherited GLOBAL PROPERTY CREW_ESCAPE_ENGINE_${dependency}_ALLOWED)
    list(APPEND allowed ${inherited})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL PROPERTY CREW_ESCAPE_ENGINE_${name}_ALLOWED ${allowed})
  target_link_libraries(engine_${name} PUBLIC ${MODULE_LIBRARIES} PRIVATE ${MODULE_PRIVATE_LIBRARIES})
  crew_escape_guard_includes(engine_${name} FILES ${sources} ${headers} ALLOWED ${allowed})
endfunction()
