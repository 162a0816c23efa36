# ImageDecoder: Qt Gui's image readers, no display.
huewick_add_test(huewick_imagedecoder_tests NO_GTEST_MAIN ${CMAKE_CURRENT_LIST_DIR}/imagedecoder_test.cpp)
find_package(ZLIB REQUIRED)
target_link_libraries(huewick_imagedecoder_tests PRIVATE huewick_imagedecoder Qt6::Gui ZLIB::ZLIB)
