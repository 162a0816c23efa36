# huewick_platform: the desktop services the app hands the model (clipboard, screen sampler with
# its portal client and loupe, the colour and export dialogs), the tray-host probe and the
# conversions between RGBAColor and QColor.
add_library(huewick_platform STATIC
  ${CMAKE_CURRENT_LIST_DIR}/qcolorconversion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/colorpasteboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/portalcolorpicker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/loupepixel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/loupeoverlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screenloupe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/colorsamplerservice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/systemcolorsdialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exportfiledialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/imagefiledialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktoptrayhostprobe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktopwindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktopclickwatch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trayhostwait.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fontconfigpreload.cpp
  ${CMAKE_CURRENT_LIST_DIR}/x11shortcutgrab.cpp
  ${CMAKE_CURRENT_LIST_DIR}/portalglobalshortcuts.cpp
)
# Every header of src/platform/ that is not the colour list's, the image decoder's or the swatch's.
file(GLOB platform_headers RELATIVE ${CMAKE_CURRENT_LIST_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.h)
list(REMOVE_ITEM platform_headers ${colorlist_headers} ${imagedecoder_headers} ${swatch_headers})
huewick_layer_headers(huewick_platform platform ${platform_headers})
target_link_libraries(huewick_platform
  PUBLIC huewick_colorlist huewick_core huewick_model_services Qt6::Core Qt6::Gui Qt6::Widgets Qt6::DBus
  PRIVATE huewick_warnings xcb xcb-xinput Fontconfig::Fontconfig)
