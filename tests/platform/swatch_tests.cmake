# The draggable swatch: click/drag state machine, keyboard and accessibility, painting.
find_package(Qt6 REQUIRED COMPONENTS Test)
huewick_add_test(huewick_swatch_tests NO_GTEST_MAIN ${CMAKE_CURRENT_LIST_DIR}/swatch_draggablecolorview_test.cpp)
target_link_libraries(huewick_swatch_tests PRIVATE huewick_swatch Qt6::Widgets Qt6::Test)
