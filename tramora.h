// Tramora: automata-theory tools for a simulator of finite automata,
// pushdown automata and Turing machines.
//
// This header includes the library's whole exported interface, and declares
// the module frame's own functions: the tab-separated token utilities and the
// retrieval of a machine's textual definition from its file.
#ifndef TRAMORA_TRAMORA_H_
#define TRAMORA_TRAMORA_H_

#include <functional>
#include <string_view>

#include "alfabeto/treechar.h"
#include "alfabeto/udalfabeto.h"
#include "docs/vista.h"
#include "expreg/generadorer.h"
#include "expreg/ptreetoken.h"
#include "expreg/token.h"
#include "motor/definicion.h"
#include "motor/intercambio.h"
#include "motor/motor.h"
#include "operaciones/operaciones.h"
#include "plataforma/archivo.h"
#include "plataforma/cadena.h"
#include "plataforma/codificacion.h"
#include "plataforma/dc.h"
#include "plataforma/dialogo.h"
#include "plataforma/exportar.h"
#include "plataforma/geometria.h"
#include "plataforma/listas.h"
#include "plataforma/traza.h"
#include "visualaf/lectura.h"
#include "visualaf/visualaf.h"

// The library's version, "major.minor.patch".
TRAMORA_API const char* VersionTramora();

// Tokens are maximal runs of non-tab characters; runs of tabs separate them
// and leading or trailing tabs make none. Indexes count from 0.

// The token at the index, or "" (negative or past the last token).
TRAMORA_API CString GetToken(int indice, CString texto);
// 1 + the number of tab characters: the tab-separated fields, empty included.
TRAMORA_API int CantidadToken(CString texto);
// The text rebuilt with valor at the index; the other fields are kept, and an
// index past the last field pads with empty fields.
TRAMORA_API CString SetToken(CString texto, int indice, CString valor);
// cantidad tokens from primero on, joined by tabs (missing ones are "").
TRAMORA_API CString GetTokens(CString texto, int primero, int cantidad);
// Splits "a,b,c," into its three comma-terminated fields. 0 when done; 8 when
// the first or second comma is missing or at the start of its field (the
// results reached before that are set, the rest untouched). A missing third
// comma gives an empty third field.
TRAMORA_API int RecuperarEstadosSubmodulos(CString texto, CString& primero,
                                           CString& segundo, CString& tercero);
// Placeholder kept for hosts that call it: always 0.
TRAMORA_API int SomeFunction(int);

// Loads the machine file and replaces the entries of destino (the caller's
// list) by the machine's textual definition, in order. A file of no known
// kind leaves destino untouched. File and archive errors are raised as the
// class library raises them (CFileException*, CArchiveException*), with
// destino untouched.
TRAMORA_API void RecuperaDefinicion(CString nombreArchivo,
                                    CStringList* destino);

// The same definition handed to escribir entry by entry, in order, as it is
// written (each entry's Windows-1252 bytes), without holding the list: a
// machine of millions of transitions costs its document only. The file is
// loaded whole before the first entry. False, with nothing written, for a
// file of no known kind; errors are raised as RecuperaDefinicion raises
// them.
TRAMORA_API bool RecuperaDefinicionPorEntradas(
    CString nombreArchivo,
    const std::function<void(std::string_view)>& escribir);

// The same for a machine file's text already in memory (Windows-1252 bytes);
// nombre names it in error messages. Submodule paths are read as
// RecuperaDefinicion reads them, from the current folder.
TRAMORA_API void RecuperaDefinicionDeTexto(const CString& texto,
                                           const CString& nombre,
                                           CStringList* destino);

#endif  // TRAMORA_TRAMORA_H_
