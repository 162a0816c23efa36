# huewick_swatch: the draggable colour swatch every panel swatch is made of.
add_library(huewick_swatch STATIC
  ${CMAKE_CURRENT_LIST_DIR}/draggablecolorview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/nativecolorswatch.cpp
)
huewick_layer_headers(huewick_swatch platform ${swatch_headers})
target_link_libraries(huewick_swatch PUBLIC Qt6::Widgets huewick_core huewick_platform PRIVATE huewick_warnings)
