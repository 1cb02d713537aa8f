# The Qt window, the program, and the tests that drive real widgets.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
set(CMAKE_AUTOMOC ON)

# The background picture, compiled in as its colours and a byte a pixel (see the tool).
add_executable(index_picture assets/index_picture.cpp)
set_target_properties(index_picture PROPERTIES AUTOMOC OFF)
add_custom_command(
  OUTPUT wood_picture.cpp
  COMMAND index_picture ${CMAKE_CURRENT_SOURCE_DIR}/assets/wood.bmp wood_picture wood_picture.cpp
  DEPENDS index_picture assets/wood.bmp
  COMMENT "Indexing the colours of assets/wood.bmp"
  VERBATIM)

add_library(velmora_window STATIC
  src/window/main_window.cpp
  src/window/main_window.h
  src/window/face_button.cpp
  src/window/face_button.h
  src/window/list_widget.cpp
  src/window/picture.cpp
  src/window/save_dialog_qt.cpp
  src/window/text_fields.cpp
  src/window/ending_signals.cpp
  ${CMAKE_CURRENT_BINARY_DIR}/wood_picture.cpp
)
target_link_libraries(velmora_window PUBLIC velmora_core Qt6::Widgets)

add_executable(velmora-planner src/main.cpp)
target_link_libraries(velmora-planner PRIVATE velmora_window)

if(NOT VELMORA_TESTS)
  return()
endif()

find_package(Qt6 REQUIRED COMPONENTS Test)
file(GLOB WINDOW_TEST_SOURCES CONFIGURE_DEPENDS tests/window/*.cpp)
if(WINDOW_TEST_SOURCES)
  add_executable(window_tests ${WINDOW_TEST_SOURCES})
  target_link_libraries(window_tests PRIVATE velmora_window velmora_test_support Qt6::Test GTest::gtest)
  target_compile_definitions(window_tests PRIVATE VELMORA_ASSETS_DIR="${CMAKE_CURRENT_SOURCE_DIR}/assets")
  add_test(NAME window_tests COMMAND window_tests)
  set_tests_properties(window_tests PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endif()

# The real-window scripts take every control's place from the layout table through this.
add_executable(layout_rect tests/xvfb/layout_rect.cpp)
target_link_libraries(layout_rect PRIVATE velmora_core)
set_target_properties(layout_rect PROPERTIES AUTOMOC OFF AUTORCC OFF)

# They close the window as a window manager would, where there is none.
find_package(X11 REQUIRED)
add_executable(close_window tests/xvfb/close_window.cpp)
target_link_libraries(close_window PRIVATE X11::X11)
set_target_properties(close_window PROPERTIES AUTOMOC OFF AUTORCC OFF)

file(GLOB XVFB_TESTS CONFIGURE_DEPENDS tests/xvfb/*_test.sh)
foreach(script ${XVFB_TESTS})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME xvfb_${name} COMMAND bash ${script} $<TARGET_FILE:velmora-planner> $<TARGET_FILE:layout_rect>)
  set_tests_properties(xvfb_${name} PROPERTIES TIMEOUT 120 RUN_SERIAL ON)
endforeach()
