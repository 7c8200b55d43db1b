# The layers of src/, bottom up. Each layer is a library of its own, and its include root (under
# the build folder) holds links to its own folder and to those of the layers below it, nothing
# else: in a layer's code, #include "upper/x.h" is simply not found, so an upward include fails to
# build instead of waiting for a review. tools/check-layers says the same before anything builds.
set(THRONG_LAYER_ORDER engine crowd persistence frame arena services ui content render platform app)
set(THRONG_LAYER_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/layers)

# throng_layer(name [below] [SOURCE_DIRS dir...] [EXCLUDE_REGEX regex]): the library throng_<name>
# from src/<name>/**.cpp (or the folders given), linking the layer below it.
function(throng_layer name)
  cmake_parse_arguments(L "" "EXCLUDE_REGEX" "SOURCE_DIRS" ${ARGN})
  set(root ${THRONG_LAYER_INCLUDE_ROOT}/${name})
  file(MAKE_DIRECTORY ${root})
  foreach(layer ${THRONG_LAYER_ORDER})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${layer} ${root}/${layer} SYMBOLIC)
    if(layer STREQUAL name)
      break()
    endif()
  endforeach()

  if(NOT L_SOURCE_DIRS)
    set(L_SOURCE_DIRS ${name})
  endif()
  set(srcs)
  foreach(dir ${L_SOURCE_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  if(L_EXCLUDE_REGEX)
    list(FILTER srcs EXCLUDE REGEX "${L_EXCLUDE_REGEX}")
  endif()

  add_library(throng_${name} STATIC ${srcs} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(throng_${name} PUBLIC ${root})
  foreach(below ${L_UNPARSED_ARGUMENTS})
    target_link_libraries(throng_${name} PUBLIC throng_${below})
  endforeach()
  target_link_libraries(throng_${name} PRIVATE throng_warnings)
endfunction()
