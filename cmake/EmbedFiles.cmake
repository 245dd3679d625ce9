# Writes a C++ source that embeds files as byte arrays and registers each
# as a form definition under its base name (without extension).
# Run with: cmake -DOUTPUT=... -DFUNCTION=... -DFILES="a;b" -P EmbedFiles.cmake
set(body "")
set(calls "")
set(index 0)
foreach(file IN LISTS FILES)
  file(READ "${file}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
  get_filename_component(name "${file}" NAME_WE)
  string(APPEND body "const unsigned char kData${index}[] = {${hex}0x00};\n")
  string(APPEND calls "    vorlin::ui::RegisterStaticDefinition(\"${name}\", std::string_view(reinterpret_cast<const char*>(kData${index}), sizeof(kData${index}) - 1));\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from resources/ by cmake/EmbedFiles.cmake; do not edit.\n#include \"platform/ui/FormReader.h\"\n\nnamespace {\n${body}} // namespace\n\nvoid ${FUNCTION}()\n{\n${calls}}\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
