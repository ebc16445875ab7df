# tagmira_module(NAME DIR LIBS...): a static library of every .cpp/.h under DIR
# (files are picked up by glob so that adding a class touches no list).
function(tagmira_module name dir)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  list(FILTER _sources EXCLUDE REGEX ".*/main\\.cpp$")
  list(FILTER _sources EXCLUDE REGEX ".*/tools/.*")
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  # Qt's headers dominate compile time; every module shares the same precompiled set.
  target_precompile_headers(${name} PRIVATE <QtCore> <QtGui> <QtWidgets>)
endfunction()
