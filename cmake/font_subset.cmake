# throng_font_subset(FONT OUT VAR): a build rule making OUT, FONT with only the glyphs of the texts
# under data/ (tools/font-subset); VAR names OUT for the caller's dependencies.
find_program(THRONG_PYTHON3_FOR_FONT python3 REQUIRED)
function(throng_font_subset font out var)
  file(GLOB_RECURSE texts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
  get_filename_component(dir ${out} DIRECTORY)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${THRONG_PYTHON3_FOR_FONT} ${CMAKE_SOURCE_DIR}/tools/font-subset ${font} ${out} ${CMAKE_SOURCE_DIR}/data
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/font-subset ${font} ${texts}
    COMMENT "Font subset for the texts under data/"
    VERBATIM)
  set(${var} ${out} PARENT_SCOPE)
endfunction()
