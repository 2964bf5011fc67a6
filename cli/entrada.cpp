// Where automata takes its expression from: the argument, a file
// (--archivo) or standard input ("-"), and where a reading error sits in a
// text of several lines. This file's external interface is
// ExpresionDeEntrada and PosicionEnTexto, declared in cli/comandos.h.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/comandos.h"
#include "cli/lector.h"
#include "plataforma/codificacion.h"

namespace {

std::string EntradaEstandar() {
  std::string texto;
  char bloque[1 << 16];
  size_t leidos;
  while ((leidos = std::fread(bloque, 1, sizeof bloque, stdin)) > 0)
    texto.append(bloque, leidos);
  if (std::ferror(stdin))
    throw CErrorCli{kSalidaArchivo,
                    std::string("no se puede leer la entrada estándar: ") +
                        std::strerror(errno),
                    ""};
  return texto;
}

}  // namespace

std::string ExpresionDeEntrada(const COpcionesAutomata& o) {
  if (!o.archivo.empty() && o.conExpresion)
    throw CErrorCli{kSalidaUso,
                    "dé la expresión de una sola manera: como argumento o con "
                    "--archivo",
                    ""};
  if (o.archivo.empty() && !o.conExpresion)
    throw CErrorCli{kSalidaUso,
                    "falta la expresión: dela como argumento, con «-» para "
                    "leerla de la entrada estándar o con --archivo",
                    ""};
  const std::string fuente = o.archivo.empty() ? o.expresion : o.archivo;
  if (o.archivo.empty() && o.expresion != "-") return o.expresion;
  std::string texto;
  if (fuente == "-") {
    texto = EntradaEstandar();
  } else {
    texto = LeerArchivoEntero(fuente);
  }
  if (texto.compare(0, 3, "\xEF\xBB\xBF") == 0) texto.erase(0, 3);  // BOM
  // The line end that closes the last line is not part of the expression.
  if (!texto.empty() && texto.back() == '\n') texto.pop_back();
  if (!texto.empty() && texto.back() == '\r') texto.pop_back();
  return texto;
}

CPosicionTexto PosicionEnTexto(const std::string& texto, int columna) {
  CPosicionTexto r;
  size_t inicioLinea = 0;
  int caracter = 0;
  for (size_t i = 0; i < texto.size() && caracter < columna; ++caracter) {
    size_t largo;
    int c = DecodificarUtf8(texto, i, &largo);
    i += largo;
    if (c == '\n') {
      ++r.linea;
      r.columna = 0;
      inicioLinea = i;
    } else {
      ++r.columna;
    }
  }
  size_t finLinea = texto.find('\n', inicioLinea);
  r.texto = texto.substr(inicioLinea, finLinea == std::string::npos
                                          ? std::string::npos
                                          : finLinea - inicioLinea);
  return r;
}
