// Running the built host and checking what it says, for the end-to-end tests.
#ifndef TRAMORA_TESTS_CLI_APOYO_CLI_H_
#define TRAMORA_TESTS_CLI_APOYO_CLI_H_

#include <sys/types.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace prueba {

struct CResultado {
  int codigo = -1;  // exit code; -1 when the host died of a signal
  std::string salida;
  std::string errores;
  long memoriaKb = 0;  // the host's peak resident memory
};

// Runs `tramora` with the arguments in the folder (the current one when
// empty), with nothing on standard input.
CResultado Tramora(const std::vector<std::string>& argumentos,
                   const std::string& carpeta = "");

// Starts `tramora` with the arguments in the folder (the current one when
// empty), nothing on standard input and its two outputs into the files
// named; preparar, when given, runs in the child after its standard streams are
// set, just before the program starts. The child's pid, for the caller to wait
// for.
pid_t LanzarTramora(const std::vector<std::string>& argumentos,
                    const std::string& carpeta, const std::string& salida,
                    const std::string& errores,
                    const std::function<void()>& preparar = {});

// Where memory is measured: under the address sanitizer its cache of freed
// blocks (256 MB by default) is kept to 16 MB, so that a child's peak is
// that of its live memory. Call in the child before exec.
void MedirMemoriaViva();

// Runs a shell command line; its exit code.
int Sistema(const std::string& orden);

// A bundled example under ejemplos/.
std::string Ejemplo(const std::string& nombre);

// The words of length 0 to largo over the characters (UTF-8, one character
// each) that the expression text means, from finite sets of words built by
// its own recursive descent: + is the union, juxtaposition concatenation,
// * the star, "€", "ε" and empty operands the empty word. A text it cannot
// read fails the running test.
std::set<std::string> Lenguaje(const std::string& expresion,
                               const std::vector<std::string>& caracteres,
                               int largo);

// A move of an automaton with empty moves: the label (UTF-8) is consumed
// whole, the empty label moves without reading.
struct CMovimiento {
  int origen, destino;
  std::string etiqueta;
};

// The words of length 0 to largo over the characters that the automaton
// accepts, by a breadth-first walk of its moves.
std::set<std::string> LenguajeDeMovimientos(
    const std::set<int>& iniciales, const std::set<int>& finales,
    const std::vector<CMovimiento>& movimientos,
    const std::vector<std::string>& caracteres, int largo);

// The same words for the automaton that a saved description (.QX bytes,
// Windows-1252) holds, by simulating it with its empty moves; labels of
// several characters consume them all.
std::set<std::string> LenguajeDeAutomata(
    const std::string& descripcion, const std::vector<std::string>& caracteres,
    int largo);

// Whether the bytes are a whole PNG file: the signature, then chunks whose
// lengths and CRCs hold, from IHDR to a closing IEND.
bool PngValido(const std::string& bytes);

// Whether the bytes are a whole PDF file: the header, a cross-reference
// table where startxref says and the closing %%EOF.
bool PdfValido(const std::string& bytes);

// The characters (UTF-8) of a text other than the operators and blanks.
std::vector<std::string> Caracteres(const std::string& expresion);

}  // namespace prueba

#endif  // TRAMORA_TESTS_CLI_APOYO_CLI_H_
