// The file chooser that the host installs.
//
// The library asks the user for a file name only through ElegirArchivo. The
// chooser receives the filter in the class library's form: pairs of a
// description and a pattern, each ended by a NUL byte, and one more NUL
// after the last pair ("Automatas Finitos\0*.QX\0\0"). It returns the full
// path the user confirmed, or nothing when the user dismissed it. The
// library asks in open mode, hiding the read-only option and asking before
// an existing file is overwritten. With no chooser installed no file is
// ever chosen.
#ifndef TRAMORA_PLATAFORMA_DIALOGO_H_
#define TRAMORA_PLATAFORMA_DIALOGO_H_

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "plataforma/cadena.h"
#include "plataforma/exportar.h"

typedef std::function<std::optional<CString>(const CString& filtro)>
    SelectorArchivo;

// Installs the chooser (an empty function removes it) and returns the one
// installed before.
TRAMORA_API SelectorArchivo SetSelectorArchivo(SelectorArchivo selector);

// The path the installed chooser returns; nothing when none is installed,
// when the user dismissed it, or when it returned an empty path.
TRAMORA_API std::optional<CString> ElegirArchivo(const CString& filtro);

// The (description, pattern) pairs of a filter, for choosers that show them.
TRAMORA_API std::vector<std::pair<CString, CString>> TiposDeFiltro(
    const CString& filtro);

#endif  // TRAMORA_PLATAFORMA_DIALOGO_H_
