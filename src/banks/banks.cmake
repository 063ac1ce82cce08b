# Sources of the bank catalogue, compiled into quillon_core.
set(QUILLON_BANKS_SOURCES
  banks/bank_catalogue.cpp
  banks/expansion_setup.cpp
  banks/wave_select.cpp
  banks/sound_search.cpp
)
