# The window program: the Qt layer (quillon_app) and the quillon executable.
find_package(Qt6 REQUIRED COMPONENTS Widgets)

configure_file(${CMAKE_CURRENT_SOURCE_DIR}/windows/main/version.h.in
               ${CMAKE_CURRENT_BINARY_DIR}/generated/windows/main/version.h @ONLY)

qt_add_library(quillon_app STATIC
  app/application.cpp
  app/qt_scheduler.cpp
  app/signals.cpp
  windows/banks/bank_window.cpp
  windows/banks/bn_patch.cpp
  windows/banks/bn_perf.cpp
  windows/banks/bn_rhythm.cpp
  windows/banks/w_wave_sel.cpp
  windows/edit/check_window.cpp
  windows/edit/edit_commands.cpp
  windows/edit/history_window.cpp
  windows/effects/effect_window.cpp
  windows/effects/effect_windows.cpp
  windows/effects/h_chorus_revb.cpp
  windows/effects/h_fxmix.cpp
  windows/effects/h_mfx.cpp
  windows/effects/routing_panels.cpp
  windows/files/data_file_window.cpp
  windows/framework/accessibility.cpp
  windows/framework/active_window.cpp
  windows/framework/audition.cpp
  windows/framework/bound_controls.cpp
  windows/framework/controls.cpp
  windows/framework/edit_menus.cpp
  windows/framework/editor_panel.cpp
  windows/framework/editor_window.cpp
  windows/framework/envelope_view.cpp
  windows/framework/envelope_window.cpp
  windows/framework/grid_model.cpp
  windows/framework/group_click.cpp
  windows/framework/look.cpp
  windows/framework/name_box.cpp
  windows/framework/navigator_buttons.cpp
  windows/framework/piano.cpp
  windows/framework/player_keys.cpp
  windows/framework/qt_views.cpp
  windows/framework/range_markers.cpp
  windows/framework/show_message.cpp
  windows/framework/slot_rows.cpp
  windows/framework/window_host.cpp
  windows/library/duplicates_dialog.cpp
  windows/library/library_window.cpp
  windows/library/search_window.cpp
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
  windows/mixer/mixer_panel.cpp
  windows/perform/d_part.cpp
  windows/perform/d_patch_sel.cpp
  windows/perform/d_perform.cpp
  windows/perform/perform_windows.cpp
  windows/patch/e_tone.cpp
  windows/patch/f_patch.cpp
  windows/patch/g_partial.cpp
  windows/patch/n_patch.cpp
  windows/patch/patch_tools.cpp
  windows/patch/patch_windows.cpp
  windows/perform/d_mfxsource.cpp
  windows/perform/d_midi.cpp
  windows/perform/d_reserv.cpp
  windows/perform/d_zones.cpp
  windows/perform/perform_tools.cpp
  windows/rhythm/n_rhythm.cpp
  windows/rhythm/r_pmix.cpp
  windows/rhythm/r_tone.cpp
  windows/rhythm/rhythm_keys.cpp
  windows/rhythm/rhythm_tools.cpp
  windows/rhythm/rhythm_windows.cpp
  windows/rhythm/rr_rhythm.cpp
  windows/system/a_sys.cpp
  windows/system/a_tune.cpp
  windows/system/system_windows.cpp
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

# quillon-screenshots DIR: pictures of every window of the program, for a person to look at.
qt_add_executable(quillon-screenshots screenshots/screenshots.cpp)
target_link_libraries(quillon-screenshots PRIVATE quillon_app)
quillon_warnings(quillon-screenshots)
