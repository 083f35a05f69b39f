# Writes OUTPUT, a C++ source that carries the bytes of the shipped language files GERMAN and
# ENGLISH, so the program has every text even when its language file is missing or damaged.
# Run at build time (cmake -P), again whenever one of the files changes.
function(byte_list file out)
  file(READ ${file} hex HEX)
  # Sixteen bytes a line, each as 0xNN.
  string(REPEAT "[0-9a-f][0-9a-f]" 16 sixteen)
  string(REGEX REPLACE "(${sixteen})" "\\1\n" hex "${hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  set(${out} "${bytes}" PARENT_SCOPE)
endfunction()

byte_list(${GERMAN} german)
byte_list(${ENGLISH} english)
file(WRITE ${OUTPUT}
"// Generated from assets/lan/rizazive.de and rizazive.en by embed_language_files.cmake.\n"
"#include \"lang/builtin_language.h\"\n\n"
"namespace rz {\n\nnamespace {\n\n"
"constexpr unsigned char kGerman[] = {\n${german}};\n\n"
"constexpr unsigned char kEnglish[] = {\n${english}};\n\n"
"}  // namespace\n\n"
"std::string_view BuiltInLanguageFile(int languageIndex) {\n"
"    if (languageIndex == 0) return {reinterpret_cast<const char*>(kGerman), sizeof kGerman};\n"
"    return {reinterpret_cast<const char*>(kEnglish), sizeof kEnglish};\n"
"}\n\n"
"}  // namespace rz\n")
