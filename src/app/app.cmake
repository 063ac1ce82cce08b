# The window program: the Qt layer (quillon_app) and the quillon executable.
find_package(Qt6 REQUIRED COMPONENTS Widgets)

configure_file(${CMAKE_CURRENT_SOURCE_DIR}/app/version.h.in
               ${CMAKE_CURRENT_BINARY_DIR}/generated/app/version.h @ONLY)

qt_add_library(quillon_app STATIC
  app/application.cpp
  app/look.cpp
  app/player_keys.cpp
  app/qt_scheduler.cpp
  app/qt_views.cpp
  app/screenshots.cpp
  app/show_message.cpp
  app/signals.cpp
  windows/banks/bn_patch.cpp
  windows/banks/w_wave_sel.cpp
  windows/files/data_file_window.cpp
  windows/framework/bound_controls.cpp
  windows/framework/controls.cpp
  windows/framework/editor_window.cpp
  windows/framework/envelope_view.cpp
  windows/main/about_box.cpp
  windows/main/amain.cpp
  windows/main/help_window.cpp
  windows/main/vpiano.cpp
  windows/main/zzz_intro.cpp
  windows/midi/command_window.cpp
  windows/midi/last_com.cpp
  windows/midi/log_midi.cpp
  windows/midi/midi_menu.cpp
  windows/midi/midi_ioi.cpp
  windows/patch/e_tone.cpp
  windows/patch/f_patch.cpp
  windows/patch/f_tmt.cpp
  windows/patch/g_partial.cpp
  windows/patch/n_patch.cpp
  windows/patch/patch_tools.cpp
  windows/patch/patch_windows.cpp
  windows/setup/expansion_setup.cpp
  windows/transfer/bulk_dialog.cpp
  windows/transfer/rpq_window.cpp
  windows/transfer/write_to_xv.cpp
)
# The manual, shown by Help.
qt_add_resources(quillon_app "manual"
  PREFIX "/"
  BASE ${PROJECT_SOURCE_DIR}
  FILES ${PROJECT_SOURCE_DIR}/docs/manual.html
)
target_include_directories(quillon_app PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}
                                              ${CMAKE_CURRENT_BINARY_DIR}/generated)
target_link_libraries(quillon_app PUBLIC quillon_emulator quillon_rtmidi Qt6::Widgets)
# The core names things "slots" and "signals"; Qt keeps its keywords as macros otherwise.
target_compile_definitions(quillon_app PUBLIC QT_NO_KEYWORDS)
quillon_warnings(quillon_app)

qt_add_executable(quillon app/main.cpp)
target_link_libraries(quillon PRIVATE quillon_app)
quillon_warnings(quillon)
