# The module's reference lists (data/reference/*.tsv) become C++ sources at build time, built
# into quillon_reference. The generator is a small host program of our own (tools/).
add_executable(embed_tsv ${PROJECT_SOURCE_DIR}/tools/embed_tsv.cpp)

set(QUILLON_REFERENCE_TABLES
  "int-waves.tsv:kIntWaves"
  "preset-patches.tsv:kPresetPatches"
  "gm2-patches.tsv:kGm2Patches"
  "preset-performances.tsv:kPresetPerformances"
  "preset-rhythms.tsv:kPresetRhythms"
  "mfx-params.tsv:kMfxParams"
  "address-map.tsv:kAddressMap"
)

# The program's own tables in data/ (not reference facts): the effect catalogue.
set(QUILLON_DATA_TABLES
  "mfx-catalogue.tsv:kMfxCatalogue"
)

set(QUILLON_REFERENCE_SOURCES "")
foreach(entry IN LISTS QUILLON_REFERENCE_TABLES QUILLON_DATA_TABLES)
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 file)
  list(GET parts 1 name)
  string(REPLACE ".tsv" ".cpp" out "${file}")
  if(entry IN_LIST QUILLON_DATA_TABLES)
    set(in ${PROJECT_SOURCE_DIR}/data/${file})
  else()
    set(in ${PROJECT_SOURCE_DIR}/data/reference/${file})
  endif()
  set(out ${CMAKE_BINARY_DIR}/generated/reference/${out})
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/reference
    COMMAND embed_tsv ${in} ${out} ${name}
    DEPENDS embed_tsv ${in}
    COMMENT "Embedding ${file}"
    VERBATIM)
  list(APPEND QUILLON_REFERENCE_SOURCES ${out})
endforeach()

add_library(quillon_reference STATIC ${QUILLON_REFERENCE_SOURCES})
target_include_directories(quillon_reference PUBLIC ${PROJECT_SOURCE_DIR}/src)
