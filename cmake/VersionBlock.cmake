# The program file's version block: a VS_VERSIONINFO (the binary layout of a Windows version
# resource) made from the project version and put into the ELF section ".versioninfo" of pixane,
# where platform/VersionInfo reads it back. The block is written as assembler directives inside a
# C file, so that the assembler works out every length and padding itself.

set(PIXANE_COMPANY_NAME "The Pixane developers")
set(PIXANE_FILE_DESCRIPTION "Pixane picture slide show")

foreach(part MAJOR MINOR PATCH TWEAK)
  if("${PROJECT_VERSION_${part}}" STREQUAL "" OR PROJECT_VERSION_${part} GREATER 65535)
    message(FATAL_ERROR "the version block needs four parts of 0..65535, got ${PROJECT_VERSION}")
  endif()
endforeach()

set(_vb_lines "")
set(_vb_label 0)

function(_vb_emit line)
  string(APPEND _vb_lines "    \"${line}\\n\"\n")
  set(_vb_lines "${_vb_lines}" PARENT_SCOPE)
endfunction()

# A fresh local label name in out.
macro(_vb_new_label out)
  math(EXPR _vb_label "${_vb_label} + 1")
  set(${out} ".Lvb${_vb_label}")
endmacro()

# Emits text as UTF-16LE with its terminating zero; ASCII only.
function(_vb_utf16 text)
  string(HEX "${text}" hex)
  string(LENGTH "${hex}" length)
  set(units "")
  set(i 0)
  while(i LESS length)
    string(SUBSTRING "${hex}" ${i} 2 byte)
    if(byte MATCHES "^[89a-f]")
      message(FATAL_ERROR "version block text must be ASCII: ${text}")
    endif()
    string(APPEND units "0x${byte},")
    math(EXPR i "${i} + 2")
  endwhile()
  _vb_emit("    .2byte ${units}0")
  set(_vb_lines "${_vb_lines}" PARENT_SCOPE)
endfunction()

# Opens a node: header (the length from its end label), key, padding. Sets end_var to the label
# that _vb_end must place.
macro(_vb_begin key value_length type end_var)
  _vb_new_label(_vb_start)
  _vb_new_label(${end_var})
  _vb_emit("    .balign 4")
  _vb_emit("${_vb_start}:")
  _vb_emit("    .2byte ${${end_var}} - ${_vb_start}, ${value_length}, ${type}")
  _vb_utf16("${key}")
  _vb_emit("    .balign 4")
endmacro()

macro(_vb_end end_label)
  _vb_emit("${end_label}:")
endmacro()

# A String node: key and text value; its value length counts UTF-16 units with the zero.
macro(_vb_string key value)
  string(LENGTH "${value}" _vb_units)
  math(EXPR _vb_units "${_vb_units} + 1")
  _vb_begin("${key}" ${_vb_units} 1 _vb_string_end)
  _vb_utf16("${value}")
  _vb_end(${_vb_string_end})
endmacro()

math(EXPR _vb_ms "(${PROJECT_VERSION_MAJOR} << 16) | ${PROJECT_VERSION_MINOR}"
  OUTPUT_FORMAT HEXADECIMAL)
math(EXPR _vb_ls "(${PROJECT_VERSION_PATCH} << 16) | ${PROJECT_VERSION_TWEAK}"
  OUTPUT_FORMAT HEXADECIMAL)

_vb_emit(".pushsection .versioninfo,\\\"a\\\"")
_vb_begin("VS_VERSION_INFO" 52 0 _vb_root_end)
# VS_FIXEDFILEINFO: signature, structure version 1.0, file and product version, flags mask,
# flags, VOS_NT_WINDOWS32, VFT_APP, subtype, date.
_vb_emit("    .4byte 0xFEEF04BD, 0x00010000, ${_vb_ms}, ${_vb_ls}, ${_vb_ms}, ${_vb_ls}")
_vb_emit("    .4byte 0x3F, 0, 0x00040004, 1, 0, 0, 0")
_vb_begin("StringFileInfo" 0 1 _vb_strings_end)
_vb_begin("040904B0" 0 1 _vb_table_end)  # U.S. English, Unicode
_vb_string("CompanyName" "${PIXANE_COMPANY_NAME}")
_vb_string("FileDescription" "${PIXANE_FILE_DESCRIPTION}")
_vb_string("FileVersion" "${PROJECT_VERSION}")
_vb_string("InternalName" "pixane")
_vb_string("OriginalFilename" "pixane")
_vb_string("ProductName" "Pixane")
_vb_string("ProductVersion" "${PROJECT_VERSION}")
_vb_end(${_vb_table_end})
_vb_end(${_vb_strings_end})
_vb_begin("VarFileInfo" 0 1 _vb_vars_end)
_vb_begin("Translation" 4 0 _vb_translation_end)
_vb_emit("    .2byte 0x0409, 0x04B0")
_vb_end(${_vb_translation_end})
_vb_end(${_vb_vars_end})
_vb_end(${_vb_root_end})
_vb_emit("    .popsection")

set(PIXANE_VERSION_BLOCK_SOURCE ${CMAKE_BINARY_DIR}/generated/VersionBlock.c)
file(CONFIGURE OUTPUT ${PIXANE_VERSION_BLOCK_SOURCE} @ONLY CONTENT
"/* Generated from the project version by cmake/VersionBlock.cmake; do not edit. */
__asm__(
${_vb_lines});
")
target_sources(pixane PRIVATE ${PIXANE_VERSION_BLOCK_SOURCE})
