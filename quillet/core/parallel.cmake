# The parallel-port engine: register output, the bit-banged SPI transfer and
# the pure parts of port detection and the parallel apply. Included from
# quillet/core/CMakeLists.txt.
add_library(quillet_parallel STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ParallelPort.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParallelSetup.cpp
)
target_link_libraries(quillet_parallel PUBLIC platform_base)
