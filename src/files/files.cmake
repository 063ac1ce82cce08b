# Sources of the files subsystem, compiled into quillon_core.
set(QUILLON_FILES_SOURCES
  files/card_names.cpp
  files/data_dir.cpp
  files/data_file.cpp
  files/data_file_io.cpp
  files/file_io.cpp
  files/image_files.cpp
  files/instance_lock.cpp
  files/librarian.cpp
  files/library_import.cpp
  files/problem_list.cpp
  files/library_kinds.cpp
  files/settings_file.cpp
  files/sysex_file.cpp
  files/text_lines.cpp
)
