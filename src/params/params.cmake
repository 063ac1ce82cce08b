# Sources of the parameter catalogue, compiled into quillon_core.
set(QUILLON_PARAMS_SOURCES
  params/string_tables.cpp
  params/value_text.cpp
  params/param_tables.cpp
  params/sound_catalogue.cpp
  params/param_editor.cpp
  params/effect_editor.cpp
  params/mixer.cpp
  params/rhythm_mix.cpp
  params/field_text.cpp
  params/byte_runs.cpp
  params/edit_history.cpp
  params/ab_compare.cpp
  params/module_check.cpp
  params/copy_paste.cpp
)
