# The desktop application: CKestrinApp, the main dialog and the about box,
# with its pictures built in and its desktop files installed.

# The pictures are rendered from res/*.svg by scripts/make-icons.sh.
set(kestrin_icon_sizes 16 32 48 64 128 256)
set(kestrin_pictures "")
foreach(size IN LISTS kestrin_icon_sizes)
  list(APPEND kestrin_pictures ${CMAKE_CURRENT_SOURCE_DIR}/res/kestrin-${size}.png)
endforeach()
list(APPEND kestrin_pictures ${CMAKE_CURRENT_SOURCE_DIR}/res/tip.png)
string(REPLACE ";" "|" kestrin_pictures_arg "${kestrin_pictures}")
add_custom_command(
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/embedded_files.cpp
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/embedded_files.cpp
          "-DFILES=${kestrin_pictures_arg}" -P ${CMAKE_CURRENT_SOURCE_DIR}/res/embed_files.cmake
  DEPENDS ${kestrin_pictures} ${CMAKE_CURRENT_SOURCE_DIR}/res/embed_files.cmake
  COMMENT "Building the pictures into the program"
  VERBATIM)

add_library(kestrin_app STATIC
  AboutDlg.cpp
  BaseDialog.cpp
  KestrinApp.cpp
  KestrinDlg.cpp
  app_resources.cpp
  background_job.cpp
  dialog_jobs.cpp
  dialog_template.cpp
  job_progress.cpp
  message_box_sink.cpp
  password_dialog.cpp
  window_password_prompt.cpp
  wrap_text.cpp
  ${CMAKE_CURRENT_BINARY_DIR}/embedded_files.cpp)
add_library(kestrin::app ALIAS kestrin_app)
target_link_libraries(kestrin_app PUBLIC kestrin::ui kestrin::prepare kestrin::results kestrin_wx
                                  PRIVATE kestrin_warnings)

add_executable(kestrin kestrin_main.cpp)
target_link_libraries(kestrin PRIVATE kestrin::app kestrin_warnings)
kestrin_runs_beside_modules(kestrin)

# The desktop files carry the version record: product name and version.
set(KESTRIN_APP_ID org.kestrin.Kestrin)
configure_file(res/kestrin.desktop.in ${CMAKE_CURRENT_BINARY_DIR}/${KESTRIN_APP_ID}.desktop @ONLY)
configure_file(res/kestrin.metainfo.xml.in ${CMAKE_CURRENT_BINARY_DIR}/${KESTRIN_APP_ID}.metainfo.xml @ONLY)

install(TARGETS kestrin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(size IN LISTS kestrin_icon_sizes)
  install(FILES res/kestrin-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME kestrin.png)
endforeach()
install(FILES res/kestrin.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${KESTRIN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${KESTRIN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
