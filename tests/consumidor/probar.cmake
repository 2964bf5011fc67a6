# Installs the built library into a fresh prefix, then configures, builds and
# runs the consumer project against it with find_package(Tramora CONFIG).
file(REMOVE_RECURSE ${TRABAJO})
set(prefijo ${TRABAJO}/prefijo)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BINARIO} --prefix ${prefijo}
                RESULT_VARIABLE r)
if(r)
  message(FATAL_ERROR "install failed: ${r}")
endif()
foreach(f include/tramora/tramora.h lib/cmake/Tramora/TramoraConfig.cmake
          lib/cmake/Tramora/TramoraConfigVersion.cmake lib/pkgconfig/tramora.pc)
  if(NOT EXISTS ${prefijo}/${f})
    message(FATAL_ERROR "missing from the installation: ${f}")
  endif()
endforeach()
# The include folder holds the exported headers and nothing else, and each
# of them finds what it includes there.
file(GLOB_RECURSE instaladas RELATIVE ${prefijo}/include/tramora
     ${prefijo}/include/tramora/*)
list(SORT instaladas)
set(esperadas ${CABECERAS})
list(SORT esperadas)
if(NOT instaladas STREQUAL esperadas)
  message(FATAL_ERROR "installed headers: ${instaladas}; exported: ${esperadas}")
endif()
foreach(cabecera IN LISTS instaladas)
  file(STRINGS ${prefijo}/include/tramora/${cabecera} inclusiones
       REGEX "^#include \"")
  foreach(linea IN LISTS inclusiones)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" incluida "${linea}")
    if(NOT EXISTS ${prefijo}/include/tramora/${incluida})
      message(FATAL_ERROR "${cabecera} includes ${incluida}, which is not installed")
    endif()
  endforeach()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${CONSUMIDOR} -B ${TRABAJO}/build
                -G ${GENERADOR} -DCMAKE_PREFIX_PATH=${prefijo}
                "-DCMAKE_CXX_FLAGS=${FLAGS}"
                RESULT_VARIABLE r)
if(r)
  message(FATAL_ERROR "configure failed: ${r}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${TRABAJO}/build RESULT_VARIABLE r)
if(r)
  message(FATAL_ERROR "build failed: ${r}")
endif()
execute_process(COMMAND ${TRABAJO}/build/consumidor RESULT_VARIABLE r)
if(r)
  message(FATAL_ERROR "consumer failed: ${r}")
endif()
