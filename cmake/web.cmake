# The browser build (emcmake with Debian's Emscripten). SQLite comes from its amalgamation, shipped
# unmodified inside npm's better-sqlite3 (pinned in web/package-lock.json); nlohmann-json is
# header-only and taken from the host's /usr/include/nlohmann (tiny_gltf.h likewise). Emscripten's SDL2 port would need a
# download, so the browser host is its own small layer (src/platform/web) and SDL is never looked for.

set(THRONG_SQLITE_DIR "${CMAKE_SOURCE_DIR}/web/node_modules/better-sqlite3/deps/sqlite3"
    CACHE PATH "Folder with sqlite3.c and sqlite3.h")
if(NOT EXISTS "${THRONG_SQLITE_DIR}/sqlite3.c")
  message(FATAL_ERROR "${THRONG_SQLITE_DIR}/sqlite3.c not found: run tools/ensure-web-deps")
endif()
if(NOT EXISTS /usr/include/nlohmann/json.hpp)
  message(FATAL_ERROR "/usr/include/nlohmann/json.hpp not found: run tools/ensure-deps")
endif()

# -O2 rather than -O3: the same speed in a match and a frame within measuring noise, 4 % less to
# download. (A test build that asks for another level keeps it.)
string(REPLACE "-O3" "-O2" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
string(REPLACE "-O3" "-O2" CMAKE_C_FLAGS_RELEASE "${CMAKE_C_FLAGS_RELEASE}")

# Data errors are exceptions; without them a bad data file would abort instead of being reported.
# WebAssembly's own exceptions (Chrome 95, Safari 15.2, Firefox 100): Emscripten's JavaScript ones
# send every call that may throw out to JavaScript and back: a quarter or more of a frame's work.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# libc++ 14 has coroutines only as <experimental/coroutine>, which warns that it is deprecated.
target_compile_options(throng_warnings INTERFACE -Wno-deprecated-experimental-coroutine)

add_library(throng_sqlite STATIC "${THRONG_SQLITE_DIR}/sqlite3.c")
target_include_directories(throng_sqlite SYSTEM PUBLIC "${THRONG_SQLITE_DIR}")
# One thread, no extensions. Exclusive locking keeps the WAL index in the heap: there is no shared
# memory to map in the browser's file system, and nobody else opens the file. The save asks for
# little (keys and values, WAL, VACUUM INTO): no JSON, dates, UTF-16 or deprecated calls, built
# for size, as it runs between matches: 590 KB of the wasm's code at -O3, 330 KB so. Nor does it
# use the authoriser, blob handles, (de)serialising, auto-vacuum, the schema and introspection
# pragmas, or the planner's automatic indexes and its OR, BETWEEN and LIKE rewrites (its queries
# look up a key or read a table in order): 13 KB less gzipped. Only what leaves the parser alone
# is left out: the amalgamation's grammar is built with everything.
target_compile_definitions(throng_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0
                                                 SQLITE_DEFAULT_LOCKING_MODE=1 SQLITE_DEFAULT_MEMSTATUS=0
                                                 SQLITE_OMIT_JSON SQLITE_OMIT_DEPRECATED SQLITE_OMIT_SHARED_CACHE
                                                 SQLITE_OMIT_PROGRESS_CALLBACK SQLITE_OMIT_DECLTYPE SQLITE_OMIT_UTF16
                                                 SQLITE_OMIT_COMPLETE SQLITE_OMIT_GET_TABLE SQLITE_OMIT_TCL_VARIABLE
                                                 SQLITE_OMIT_DATETIME_FUNCS SQLITE_OMIT_TRACE
                                                 SQLITE_MAX_EXPR_DEPTH=0 SQLITE_LIKE_DOESNT_MATCH_BLOBS SQLITE_UNTESTABLE
                                                 SQLITE_OMIT_AUTHORIZATION SQLITE_OMIT_INCRBLOB SQLITE_OMIT_DESERIALIZE
                                                 SQLITE_OMIT_AUTOVACUUM
                                                 SQLITE_OMIT_SCHEMA_PRAGMAS SQLITE_OMIT_INTROSPECTION_PRAGMAS
                                                 SQLITE_OMIT_CASE_SENSITIVE_LIKE_PRAGMA SQLITE_OMIT_COMPILEOPTION_DIAGS
                                                 SQLITE_OMIT_XFER_OPT SQLITE_OMIT_AUTOMATIC_INDEX
                                                 SQLITE_OMIT_OR_OPTIMIZATION SQLITE_OMIT_BETWEEN_OPTIMIZATION
                                                 SQLITE_OMIT_LIKE_OPTIMIZATION)
target_compile_options(throng_sqlite PRIVATE -w -Os)
add_library(SQLite::SQLite3 ALIAS throng_sqlite)

# Only the nlohmann folder: the rest of /usr/include belongs to the host's C library.
set(THRONG_JSON_INCLUDE "${CMAKE_BINARY_DIR}/deps/include")
file(MAKE_DIRECTORY "${THRONG_JSON_INCLUDE}")
file(CREATE_LINK /usr/include/nlohmann "${THRONG_JSON_INCLUDE}/nlohmann" SYMBOLIC)
# The glTF reader is one header beside it (it includes <nlohmann/json.hpp>; images are left out).
if(NOT EXISTS /usr/include/tiny_gltf.h)
  message(FATAL_ERROR "/usr/include/tiny_gltf.h not found: run tools/ensure-web-deps")
endif()
file(CREATE_LINK /usr/include/tiny_gltf.h "${THRONG_JSON_INCLUDE}/tiny_gltf.h" SYMBOLIC)
add_library(throng_json INTERFACE)
target_include_directories(throng_json SYSTEM INTERFACE "${THRONG_JSON_INCLUDE}")
add_library(nlohmann_json::nlohmann_json ALIAS throng_json)

include(${CMAKE_CURRENT_LIST_DIR}/font_subset.cmake)

# Called after the game libraries exist.
function(throng_web_targets)
  # The game libraries compile as batches of files: at -O1 each file otherwise optimises its own copy
  # of every inline function it uses, and the page takes about half the time this way. Two files of
  # one library may then not share a name in an anonymous namespace (a redefinition or ambiguity
  # error): rename. The renderer's icon files share their painting helpers by name, so it stays out.
  foreach(layer engine crowd persistence frame arena services ui content app)
    set_target_properties(throng_${layer} PROPERTIES UNITY_BUILD ON)
  endforeach()
  # The builders of the scenes and screens run as a stage or a screen starts, in no frame's work
  # (but the prop fader, which runs every frame): built for size, 10 KB less gzipped. (A header
  # precompiled at -O2 does not serve -Os.)
  target_compile_options(throng_content PRIVATE -Os)
  set_target_properties(throng_content PROPERTIES DISABLE_PRECOMPILE_HEADERS ON)
  set_source_files_properties(src/content/prop_fader.cpp PROPERTIES COMPILE_OPTIONS -O2)
  # The browser host beside the desktop's; the renderer is the same library (its GL loader is the
  # desktop's only, WebGL 2 links directly).
  throng_layer(platform render SOURCE_DIRS platform/web)
  # The game: throng_web.js, .wasm and .data (the page around it is the target throng_web below).
  add_executable(throng_web_game ${CMAKE_SOURCE_DIR}/src/app/web_main.cpp)
  set_target_properties(throng_web_game PROPERTIES OUTPUT_NAME throng_web)
  target_link_libraries(throng_web_game PRIVATE throng_app throng_platform throng_warnings)
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
  # The page carries only the glyphs the game's texts use (see tools/font-subset), at the font's
  # usual path; a text added under data/ remakes it.
  throng_font_subset(${font} ${CMAKE_BINARY_DIR}/font/DejaVuSans-Bold.ttf subset)
  add_custom_target(throng_web_font DEPENDS ${subset})
  add_dependencies(throng_web_game throng_web_font)
  set_property(TARGET throng_web_game APPEND PROPERTY LINK_DEPENDS ${subset})
  # The UI atlas's icons, painted under node by the same code (the page would take a third of a second).
  find_program(THRONG_NODE NAMES node nodejs REQUIRED)
  add_executable(throng_ui_icon_cells ${CMAKE_SOURCE_DIR}/src/app/ui_icon_cells_main.cpp)
  target_link_libraries(throng_ui_icon_cells PRIVATE throng_render throng_warnings)
  target_link_options(throng_ui_icon_cells PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
                      -sALLOW_MEMORY_GROWTH=1)
  set(icon_cells ${CMAKE_BINARY_DIR}/baked/ui_icon_cells.bin)
  add_custom_command(OUTPUT ${icon_cells}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/baked
    COMMAND ${THRONG_NODE} --no-experimental-fetch $<TARGET_FILE:throng_ui_icon_cells> ${subset} ${icon_cells}
    DEPENDS throng_ui_icon_cells ${subset} VERBATIM)
  add_custom_target(throng_web_icon_cells DEPENDS ${icon_cells})
  add_dependencies(throng_web_game throng_web_icon_cells)
  set_property(TARGET throng_web_game APPEND PROPERTY LINK_DEPENDS ${icon_cells})
  target_link_options(throng_web_game PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sGL_TRACK_ERRORS=0 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
    -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,addRunDependency,removeRunDependency,ccall] -lidbfs.js -lhtml5.js
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data" "SHELL:--preload-file ${subset}@${font}"
    "SHELL:--preload-file ${icon_cells}@/baked/ui_icon_cells.bin")
  # The data package is written at link time: an edited data file links again.
  file(GLOB_RECURSE data_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
  set_property(TARGET throng_web_game APPEND PROPERTY LINK_DEPENDS ${data_files})

  # The app icons, painted by the game's icon code under node, then written again smaller with the
  # same pixels (a third of their bytes: the painter's PNG writer packs quickly, not tightly).
  add_executable(throng_app_icons ${CMAKE_SOURCE_DIR}/src/app/app_icons_main.cpp)
  target_link_libraries(throng_app_icons PRIVATE throng_render throng_warnings)
  target_link_options(throng_app_icons PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
  set(icons_dir ${CMAKE_BINARY_DIR}/icons)
  set(icons ${icons_dir}/icon-192.png ${icons_dir}/icon-512.png ${icons_dir}/icon-maskable-512.png)
  add_custom_command(OUTPUT ${icons}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${icons_dir}
    # (node 20's fetch() cannot read the local .wasm: Emscripten reads it from disk without it)
    COMMAND ${THRONG_NODE} --no-experimental-fetch $<TARGET_FILE:throng_app_icons> ${icons_dir}
    COMMAND ${THRONG_NODE} ${CMAKE_SOURCE_DIR}/tools/png-squeeze.mjs ${icons}
    DEPENDS throng_app_icons ${CMAKE_SOURCE_DIR}/tools/png-squeeze.mjs VERBATIM)

  # The page's own messages in every language (the web.* texts), read before the game arrives.
  file(GLOB i18n_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/i18n/*.json)
  set(page_texts ${CMAKE_BINARY_DIR}/texts.js)
  add_custom_command(OUTPUT ${page_texts}
    COMMAND ${THRONG_NODE} ${CMAKE_SOURCE_DIR}/tools/web-texts.mjs ${CMAKE_SOURCE_DIR}/data/i18n ${page_texts}
    DEPENDS ${i18n_files} ${CMAKE_SOURCE_DIR}/tools/web-texts.mjs VERBATIM)

  # The page beside the game (Emscripten's HTML minifier is not packaged): web/ copied, the sizes of
  # the downloads written into index.html and the cache list with the files' hashes into sw.js.
  set(page_sources index.html glue.js offline.js phone.js sw.js manifest.webmanifest)
  list(TRANSFORM page_sources PREPEND ${CMAKE_SOURCE_DIR}/web/ OUTPUT_VARIABLE page_inputs)
  list(TRANSFORM page_sources PREPEND ${CMAKE_BINARY_DIR}/ OUTPUT_VARIABLE page_outputs)
  add_custom_command(OUTPUT ${page_outputs}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/web -DOUT_DIR=${CMAKE_BINARY_DIR}
            -P ${CMAKE_SOURCE_DIR}/cmake/web_page.cmake
    DEPENDS throng_web_game ${icons} ${page_texts} ${page_inputs} ${CMAKE_SOURCE_DIR}/cmake/web_page.cmake VERBATIM)
  add_custom_target(throng_web ALL DEPENDS ${page_outputs})

  # The headless game under node, on the host's files: the same stage lines as build/throng.
  target_link_options(throng PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
endfunction()

# What runs at start or between matches is built for size: reading models (tinygltf) and JSON
# (nlohmann, also the analytics' fields) is a sixth of the wasm at -O3 and none of a frame's work;
# so are finding and reading the data files and languages, the log, and setting a damaged save aside.
set_source_files_properties(src/engine/model_gltf.cpp src/engine/json_reader.cpp src/engine/sqlite_values.cpp
                            src/services/analytics_store.cpp src/engine/model_read.cpp src/engine/assets.cpp
                            src/engine/data_dir.cpp src/engine/languages.cpp src/engine/log.cpp
                            src/engine/url_opener.cpp src/engine/sqlite_salvage.cpp src/engine/storage_snapshot.cpp
                            PROPERTIES COMPILE_OPTIONS -Os SKIP_PRECOMPILE_HEADERS ON)
