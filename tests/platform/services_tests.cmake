# The desktop services: QColor conversions, clipboard, portal client, loupe, the sampler service,
# the key grab of the Sample shortcut.
huewick_add_test(huewick_services_tests
  ${CMAKE_CURRENT_LIST_DIR}/services_testsupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qcolorconversion_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pasteboard_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/loupepixel_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/loupeoverlay_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/portalcolorpicker_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/portalglobalshortcuts_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services_colorsamplerservice_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services_systemcolorsdialog_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services_exportfiledialog_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/loupe_xvfb_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shortcut_xvfb_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sampler_weston_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktopwindow_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trayhostwait_test.cpp
)
target_link_libraries(huewick_services_tests PRIVATE huewick_platform Qt6::Widgets Qt6::DBus xcb)
add_dependencies(huewick_services_tests huewick_sampler_manual huewick_shortcut_manual)
target_compile_definitions(huewick_services_tests PRIVATE
  HUEWICK_PLATFORM_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data/platform"
  HUEWICK_PLATFORM_TEST_HELPERS="${CMAKE_CURRENT_LIST_DIR}"
  HUEWICK_SAMPLER_MANUAL="$<TARGET_FILE:huewick_sampler_manual>"
  HUEWICK_SHORTCUT_MANUAL="$<TARGET_FILE:huewick_shortcut_manual>")

# Runs the screen sampler once and prints how it ended; for trying the loupe by hand (not installed).
add_executable(huewick_sampler_manual ${CMAKE_CURRENT_LIST_DIR}/sampler_manual.cpp)
target_link_libraries(huewick_sampler_manual PRIVATE huewick_platform huewick_warnings)

# Binds shortcuts read from standard input with the X11 key grab and prints each press; for trying
# the grab by hand (not installed).
add_executable(huewick_shortcut_manual ${CMAKE_CURRENT_LIST_DIR}/shortcut_manual.cpp)
target_link_libraries(huewick_shortcut_manual PRIVATE huewick_platform huewick_warnings)
