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
)
