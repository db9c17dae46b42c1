# Writes a C++ source that embeds files as byte arrays, run as a script:
#   cmake -DOUTPUT=file.cpp -DHEADER=dir/name.h -DFUNCTION=Name -DFILES="a;b" -P EmbedFiles.cmake
# The source defines `std::span<const std::span<const std::uint8_t>> FUNCTION()`, declared in
# HEADER, giving the files' bytes in the order listed.
set(text "// Made at build time by cmake/EmbedFiles.cmake; not to be edited.\n")
string(APPEND text "#include \"${HEADER}\"\n\nnamespace {\n\n")
set(index 0)
set(names)
foreach(file IN LISTS FILES)
  file(READ ${file} bytes HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n"
         bytes "${bytes}")
  get_filename_component(name ${file} NAME)
  string(APPEND text "// ${name}\nconstexpr std::uint8_t kFile${index}[] = {\n${bytes}\n};\n\n")
  list(APPEND names kFile${index})
  math(EXPR index "${index} + 1")
endforeach()
list(JOIN names ", " joined)
string(APPEND text "constexpr std::span<const std::uint8_t> kFiles[] = {${joined}};\n\n")
string(APPEND text "}  // namespace\n\n")
string(APPEND text "std::span<const std::span<const std::uint8_t>> ${FUNCTION}() {\n    return kFiles;\n}\n")
file(WRITE ${OUTPUT}.new "${text}")
file(RENAME ${OUTPUT}.new ${OUTPUT})
