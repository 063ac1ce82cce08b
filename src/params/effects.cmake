# Sources of the effect, envelope and mixer catalogues of the params layer, compiled into
# quillon_core.
set(QUILLON_EFFECTS_SOURCES
  params/effect_text.cpp
  params/effect_block.cpp
  params/chorus_reverb_slots.cpp
  params/mfx_catalogue.cpp
  params/envelope_geometry.cpp
  params/mixer_rows.cpp
)

# presetmfx.dat beside the programs, made from the catalogue's defaults at every build that
# changes the catalogue (data/presetmfx.dat is the same file, kept for packaging).
function(quillon_presetmfx)
  add_executable(make_presetmfx ${PROJECT_SOURCE_DIR}/tools/make_presetmfx.cpp)
  target_link_libraries(make_presetmfx PRIVATE quillon_core)
  quillon_warnings(make_presetmfx)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/presetmfx.dat)
  add_custom_command(
    OUTPUT ${out}
    COMMAND make_presetmfx ${out}
    DEPENDS make_presetmfx ${PROJECT_SOURCE_DIR}/data/mfx-catalogue.tsv
    COMMENT "Making presetmfx.dat from the effect catalogue"
    VERBATIM)
  add_custom_target(presetmfx ALL DEPENDS ${out})
endfunction()
