# Sources of the files subsystem, compiled into quillon_core.
set(QUILLON_FILES_SOURCES
  files/data_file.cpp
  files/file_io.cpp
)
