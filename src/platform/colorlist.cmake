#huewick_colorlist : ColorList, ColorListInstaller, HuewickError(Qt Core only).
add_library(huewick_colorlist STATIC ${CMAKE_CURRENT_LIST_DIR} / colorlist.cpp ${CMAKE_CURRENT_LIST_DIR} /
            colorlistinstaller.cpp ${CMAKE_CURRENT_LIST_DIR} / huewickerror.cpp)
    huewick_layer_headers(huewick_colorlist platform ${colorlist_headers})
#Files are opened through the persistence layer's FileAccess (regular files only, bounded reads),
#the one place that does it for the store and the installer alike : the one use of persistence in
#the platform layer besides the export chooser 's formats, which come with the model' s interfaces.
        target_link_libraries(huewick_colorlist PUBLIC huewick_model_services huewick_core Qt6::Core PRIVATE
                                  huewick_persistence huewick_warnings)
