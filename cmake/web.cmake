# The browser build (emcmake with Debian's Emscripten). SQLite comes from its amalgamation, shipped
# unmodified inside npm's better-sqlite3 (pinned in web/package-lock.json); nlohmann-json is
# header-only and taken from the host's /usr/include/nlohmann. Emscripten's SDL2 port would need a
# download, so the browser host is its own small layer (src/platform/web) and SDL is never looked for.

set(THRONG_SQLITE_DIR "${CMAKE_SOURCE_DIR}/web/node_modules/better-sqlite3/deps/sqlite3"
    CACHE PATH "Folder with sqlite3.c and sqlite3.h")
if(NOT EXISTS "${THRONG_SQLITE_DIR}/sqlite3.c")
  message(FATAL_ERROR "${THRONG_SQLITE_DIR}/sqlite3.c not found: run tools/ensure-web-deps")
endif()
if(NOT EXISTS /usr/include/nlohmann/json.hpp)
  message(FATAL_ERROR "/usr/include/nlohmann/json.hpp not found: run tools/ensure-deps")
endif()

# Data errors are exceptions; without them a bad data file would abort instead of being reported.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# libc++ 14 has coroutines only as <experimental/coroutine>, which warns that it is deprecated.
target_compile_options(throng_warnings INTERFACE -Wno-deprecated-experimental-coroutine)

add_library(throng_sqlite STATIC "${THRONG_SQLITE_DIR}/sqlite3.c")
target_include_directories(throng_sqlite SYSTEM PUBLIC "${THRONG_SQLITE_DIR}")
# One thread, no extensions. Exclusive locking keeps the WAL index in the heap: there is no shared
# memory to map in the browser's file system, and nobody else opens the file.
target_compile_definitions(throng_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0
                                                 SQLITE_DEFAULT_LOCKING_MODE=1 SQLITE_DEFAULT_MEMSTATUS=0)
target_compile_options(throng_sqlite PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS throng_sqlite)

# Only the nlohmann folder: the rest of /usr/include belongs to the host's C library.
set(THRONG_JSON_INCLUDE "${CMAKE_BINARY_DIR}/deps/include")
file(MAKE_DIRECTORY "${THRONG_JSON_INCLUDE}")
file(CREATE_LINK /usr/include/nlohmann "${THRONG_JSON_INCLUDE}/nlohmann" SYMBOLIC)
add_library(throng_json INTERFACE)
target_include_directories(throng_json SYSTEM INTERFACE "${THRONG_JSON_INCLUDE}")
add_library(nlohmann_json::nlohmann_json ALIAS throng_json)

# Called after the game libraries exist.
function(throng_web_targets)
  # The game libraries compile as batches of files: at -O1 each file otherwise optimises its own copy
  # of every inline function it uses, and the page takes about half the time this way. Two files of
  # one library may then not share a name in an anonymous namespace (a redefinition or ambiguity
  # error): rename. The renderer's icon files share their painting helpers by name, so it stays out.
  set_target_properties(throng_engine throng_game throng_app PROPERTIES UNITY_BUILD ON)
  # The renderer shared with the desktop; its SDL files (window, loop, audio, GL loader) stay out.
  set(render_dir "${CMAKE_SOURCE_DIR}/src/render")
  file(GLOB render_icons CONFIGURE_DEPENDS ${render_dir}/icons*.cpp)
  add_library(throng_render_web STATIC ${render_dir}/scene_renderer.cpp ${render_dir}/ui_batch.cpp
                                       ${render_dir}/ui_atlas.cpp ${render_dir}/meshes.cpp ${render_dir}/sound_synth.cpp
                                       ${render_dir}/scene_camera.cpp ${render_dir}/scene_mesh_pass.cpp ${render_dir}/scene_particle_pass.cpp ${render_dir}/scene_shaders.cpp ${render_dir}/scene_target.cpp ${render_dir}/scene_ui_pass.cpp ${render_icons})
  target_include_directories(throng_render_web SYSTEM PRIVATE /usr/include/stb)
  target_link_libraries(throng_render_web PUBLIC throng_engine PRIVATE throng_warnings)

  file(GLOB web_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp")
  add_executable(throng_web ${web_sources})
  target_link_libraries(throng_web PRIVATE throng_app throng_render_web throng_warnings)
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
  target_link_options(throng_web PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
    -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,addRunDependency,removeRunDependency,ccall] -lidbfs.js -lhtml5.js
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data" "SHELL:--preload-file ${font}@${font}")
  # The page itself is ours (Emscripten's HTML minifier is not packaged): copy it beside throng_web.js.
  add_custom_command(TARGET throng_web POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/glue.js
            ${CMAKE_BINARY_DIR})
  set_property(TARGET throng_web APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html
                                                               ${CMAKE_SOURCE_DIR}/web/glue.js)

  # The headless game under node, on the host's files: the same stage lines as build/throng.
  target_link_options(throng PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
endfunction()
