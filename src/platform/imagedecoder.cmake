# huewick_imagedecoder: ImageDecoder, Qt Gui's image readers without any display (the CLI links it).
add_library(huewick_imagedecoder STATIC ${CMAKE_CURRENT_LIST_DIR}/imagedecoder.cpp)
huewick_layer_headers(huewick_imagedecoder platform ${imagedecoder_headers})
# Files are opened through the persistence layer's FileAccess (regular files only, bounded reads).
target_link_libraries(huewick_imagedecoder PUBLIC huewick_model_services huewick_core Qt6::Gui
  PRIVATE huewick_persistence huewick_warnings)
