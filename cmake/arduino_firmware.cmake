# The Arduino firmware (firmware/arduino, built by its own Makefile with avr-gcc) and the
# simulator harness kelvara-avr-box (simavr), each only where its tools are installed:
# neither is needed to build or run the programs. KELVARA_REQUIRE_FIRMWARE makes a
# missing avr-gcc an error (the package ships the firmware).
option(KELVARA_REQUIRE_FIRMWARE "Fail when the Arduino firmware cannot be built" OFF)
if(WIN32 OR KELVARA_FUZZ)
  return()
endif()

find_program(KELVARA_AVR_GXX avr-g++)
find_program(KELVARA_AVR_OBJCOPY avr-objcopy)
find_program(KELVARA_MAKE NAMES make gmake)
find_file(KELVARA_AVR_LIBC_IO avr/io.h PATHS /usr/lib/avr/include NO_DEFAULT_PATH)
set(KELVARA_FIRMWARE_DIR ${CMAKE_BINARY_DIR}/firmware)
if(KELVARA_AVR_GXX AND KELVARA_AVR_OBJCOPY AND KELVARA_MAKE AND KELVARA_AVR_LIBC_IO)
  set(KELVARA_FIRMWARE_FOUND ON)
  set(src ${PROJECT_SOURCE_DIR}/firmware/arduino)
  file(GLOB firmware_sources CONFIGURE_DEPENDS ${src}/*.cpp ${src}/*.h ${src}/Makefile)
  set(KELVARA_FIRMWARE_FILES)
  foreach(chip atmega328p atmega2560)
    list(APPEND KELVARA_FIRMWARE_FILES
      ${KELVARA_FIRMWARE_DIR}/kelvara-sios-${chip}.elf ${KELVARA_FIRMWARE_DIR}/kelvara-sios-${chip}.hex)
  endforeach()
  add_custom_command(OUTPUT ${KELVARA_FIRMWARE_FILES}
    COMMAND ${KELVARA_MAKE} -s -C ${src} BUILD=${KELVARA_FIRMWARE_DIR}
    DEPENDS ${firmware_sources}
    COMMENT "Arduino firmware (avr-gcc)")
  add_custom_target(kelvara_firmware ALL DEPENDS ${KELVARA_FIRMWARE_FILES})
  set(KELVARA_FIRMWARE_ELF_UNO ${KELVARA_FIRMWARE_DIR}/kelvara-sios-atmega328p.elf)
  set(KELVARA_FIRMWARE_ELF_MEGA ${KELVARA_FIRMWARE_DIR}/kelvara-sios-atmega2560.elf)
  # What a school flashes without a tool chain, beside its wiring guide.
  install(FILES ${KELVARA_FIRMWARE_DIR}/kelvara-sios-atmega328p.hex ${KELVARA_FIRMWARE_DIR}/kelvara-sios-atmega2560.hex
          ${PROJECT_SOURCE_DIR}/docs/arduino.md ${PROJECT_SOURCE_DIR}/docs/arduino-verdrahtung.svg
          ${PROJECT_SOURCE_DIR}/docs/arduino-ein-ausgaenge.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/kelvara/firmware)
elseif(KELVARA_REQUIRE_FIRMWARE)
  message(FATAL_ERROR "The Arduino firmware needs avr-g++, avr-objcopy and avr-libc (Debian: gcc-avr avr-libc)")
else()
  message(STATUS "Arduino firmware: avr-g++ or avr-libc not found, not built")
endif()

# Not through pkg-config: simavr.pc names libelf's development files, which linking the
# shared library does not need.
find_path(KELVARA_SIMAVR_INCLUDE simavr/sim_avr.h)
find_library(KELVARA_SIMAVR_LIBRARY NAMES simavr)
if(KELVARA_FIRMWARE_FOUND AND KELVARA_SIMAVR_INCLUDE AND KELVARA_SIMAVR_LIBRARY)
  set(KELVARA_AVR_BOX_FOUND ON)
  add_subdirectory(tools/avr-box)
endif()
