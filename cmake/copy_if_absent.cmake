# Copies SRC to DST unless DST exists already, so that a rebuild never overwrites
# a palette that the user chose.
if(NOT EXISTS "${DST}")
  file(COPY_FILE "${SRC}" "${DST}")
endif()
