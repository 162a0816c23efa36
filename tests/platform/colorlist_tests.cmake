# ColorList, ColorListInstaller and HuewickError; Qt Core only.
huewick_add_test(huewick_colorlist_tests
  ${CMAKE_CURRENT_LIST_DIR}/colorlist_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/colorlistinstaller_test.cpp
)
target_link_libraries(huewick_colorlist_tests PRIVATE huewick_colorlist Qt6::Core)
target_compile_definitions(huewick_colorlist_tests PRIVATE
  HUEWICK_COLORLIST_DATA="${PROJECT_SOURCE_DIR}/tests/data/colorlist")
