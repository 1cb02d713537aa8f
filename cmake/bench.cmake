# Benchmarks: the core's handlers (Google Benchmark), and a start-up comparison of the
# planner against a bare Qt window of the same size and against its own controls as Qt's
# standard widgets. Nothing here is a test: the figures are read by tools/bench.sh, and no
# duration ever fails a build.
find_package(benchmark REQUIRED)

add_executable(bench_handlers bench/handlers_bench.cpp)
target_link_libraries(bench_handlers PRIVATE velmora_core velmora_test_support benchmark::benchmark_main)

# The yardsticks for the planner's start-up time and memory: a window with no controls, and
# one with the same controls (made from the core's layout table) and nothing else.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_executable(bare_window bench/bare_window.cpp)
target_link_libraries(bare_window PRIVATE Qt6::Widgets)
# It takes the fonts from the window library (design_font) and nothing else: the picture
# linked in with it is never read.
add_executable(same_controls bench/same_controls.cpp)
target_link_libraries(same_controls PRIVATE velmora_window)

# Starts a program and reports when its window is mapped and first painted, and its peak
# memory. Xlib comes with Qt's own X11 dependencies; without it the start-up measurement
# is skipped.
find_package(X11)
if(X11_FOUND)
  add_executable(startup_probe bench/startup_probe.cpp)
  target_link_libraries(startup_probe PRIVATE X11::X11)
endif()

# Nothing here needs Qt's meta-object compiler.
set_target_properties(bench_handlers bare_window same_controls PROPERTIES AUTOMOC OFF)
if(TARGET startup_probe)
  set_target_properties(startup_probe PROPERTIES AUTOMOC OFF)
endif()
