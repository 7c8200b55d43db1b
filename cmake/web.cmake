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
  foreach(layer engine crowd persistence frame arena services ui content app)
    set_target_properties(throng_${layer} PROPERTIES UNITY_BUILD ON)
  endforeach()
  # The browser host beside the desktop's; the renderer is the same library (its GL loader is the
  # desktop's only, WebGL 2 links directly).
  throng_layer(platform render SOURCE_DIRS platform/web)
  add_executable(throng_web ${CMAKE_SOURCE_DIR}/src/app/web_main.cpp)
  target_link_libraries(throng_web PRIVATE throng_app throng_platform throng_warnings)
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
  target_link_options(throng_web PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
    -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,addRunDependency,removeRunDependency,ccall] -lidbfs.js -lhtml5.js
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data" "SHELL:--preload-file ${font}@${font}")
  # The page itself is ours (Emscripten's HTML minifier is not packaged): copy it beside throng_web.js.
  add_custom_command(TARGET throng_web POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/glue.js
            ${CMAKE_BINARY_DIR}
    # The page's own messages, read before the game is loaded (and when it cannot be).
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data/i18n ${CMAKE_BINARY_DIR}/i18n)
  set_property(TARGET throng_web APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html
                                                               ${CMAKE_SOURCE_DIR}/web/glue.js)

  # The headless game under node, on the host's files: the same stage lines as build/throng.
  target_link_options(throng PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
endfunction()
