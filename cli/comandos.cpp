#include "cli/comandos.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

#include "alfabeto/udalfabeto.h"
#include "cli/lector.h"
#include "cli/servicios.h"
#include "docs/vista.h"
#include "tramora.h"
#include "visualaf/lectura.h"

namespace {

const char kFormatoSuma[] = "S*U(T+VS*U)*";
const char kFormatoProducto[] = "S*U(T*(VS*U)*)*";

// Raises a file problem unless the path names a readable regular file.
void ExigirArchivo(const std::string& ruta) {
  struct stat info;
  const std::string nombre = "«" + Utf8Saneado(ruta) + "»";
  if (stat(ruta.c_str(), &info) != 0)
    throw CErrorCli{kSalidaArchivo,
                    "no se puede leer " + nombre + ": " + std::strerror(errno),
                    ""};
  if (!S_ISREG(info.st_mode))
    throw CErrorCli{kSalidaArchivo,
                    "no se puede leer " + nombre + ": no es un archivo", ""};
  if (access(ruta.c_str(), R_OK) != 0)
    throw CErrorCli{kSalidaArchivo,
                    "no se puede leer " + nombre + ": " + std::strerror(errno),
                    ""};
}

// The symbols of an alphabet given by the user, as Windows-1252: each one
// non-empty and given once. Symbols for the expression reader must also keep
// clear of its operators.
std::vector<CString> Alfabeto(const std::vector<std::string>& textos,
                              const std::string& que, bool paraElLector) {
  std::vector<CString> r;
  std::set<CString> vistos;
  for (const std::string& t : textos) {
    CString s = AWindows1252(t, que);
    std::string mal = paraElLector  ? CLectorExpresion::ValidarSimbolo(s)
                      : s.IsEmpty() ? "un símbolo del alfabeto está vacío"
                                    : "";
    if (mal.empty() && !vistos.insert(s).second)
      mal = "el símbolo «" + t + "» está repetido";
    if (!mal.empty()) throw CErrorCli{kSalidaUso, que + ": " + mal, ""};
    r.push_back(s);
  }
  return r;
}

void Llenar(const std::vector<CString>& simbolos, CStringList* lista) {
  for (const CString& s : simbolos) lista->AddTail(s);
}

std::vector<std::string> Utf8(const std::vector<CString>& simbolos) {
  std::vector<std::string> r;
  for (const CString& s : simbolos) r.push_back(AUtf8(s));
  return r;
}

// Symbols shown one after another, a middle dot between them.
std::string Corte(const std::vector<CString>& simbolos) {
  std::string r;
  for (const CString& s : simbolos)
    r += (r.empty() ? "" : " \xC2\xB7 ") + AUtf8(s);
  return r;
}

std::string Conjunto(const std::vector<CString>& simbolos) {
  std::string r;
  for (const CString& s : simbolos) r += (r.empty() ? "" : ", ") + AUtf8(s);
  return "{" + r + "}";
}

// Runs a library call that reads files; the library's CException* becomes a
// file problem.
template <typename F>
auto Leyendo(F llamada) -> decltype(llamada()) {
  try {
    return llamada();
  } catch (CException* e) {
    std::string m = AUtf8(e->Mensaje());
    e->Delete();
    throw CErrorCli{kSalidaArchivo, m, ""};
  }
}

// A saved finite automaton; raises a file problem when it cannot be read or
// is not a finite automaton.
std::unique_ptr<CVisualAF> LeerAutomata(const std::string& ruta,
                                        int* dispuesto) {
  ExigirArchivo(ruta);
  CVisualAF* a =
      Leyendo([&] { return LeerAutomataFinito(CString(ruta), dispuesto); });
  if (!a)
    throw CErrorCli{kSalidaArchivo,
                    "«" + Utf8Saneado(ruta) +
                        "» no es un autómata finito (su primera línea no dice "
                        "«Tipo: Finito»)",
                    ""};
  return std::unique_ptr<CVisualAF>(a);
}

// Works in another folder while it lives (nothing when the folder is empty
// or cannot be entered), then goes back.
class CEnCarpeta {
 public:
  explicit CEnCarpeta(const std::string& carpeta) {
    if (carpeta.empty()) return;
    anterior_ = getcwd(nullptr, 0);
    if (anterior_ && chdir(carpeta.c_str()) != 0) {
      std::free(anterior_);
      anterior_ = nullptr;
    }
  }
  ~CEnCarpeta() {
    if (anterior_ && chdir(anterior_) != 0) std::perror("tramora");
    std::free(anterior_);
  }
  CEnCarpeta(const CEnCarpeta&) = delete;
  CEnCarpeta& operator=(const CEnCarpeta&) = delete;

 private:
  char* anterior_ = nullptr;
};

// A private file in the temporary folder holding the bytes, removed with
// the object.
class CCopiaTemporal {
 public:
  explicit CCopiaTemporal(const std::string& bytes) {
    const char* carpeta = std::getenv("TMPDIR");
    std::string plantilla =
        std::string(carpeta && *carpeta ? carpeta : "/tmp") + "/tramora-XXXXXX";
    std::vector<char> buffer(plantilla.begin(), plantilla.end());
    buffer.push_back('\0');
    int fd = mkstemp(buffer.data());
    bool bien = fd >= 0;
    if (bien) ruta_ = buffer.data();
    for (size_t hecho = 0; bien && hecho < bytes.size();) {
      ssize_t n = write(fd, bytes.data() + hecho, bytes.size() - hecho);
      bien = n > 0;
      if (bien) hecho += static_cast<size_t>(n);
    }
    if (fd >= 0 && close(fd) != 0) bien = false;
    if (!bien) {
      const std::string por_que = std::strerror(errno);
      if (!ruta_.empty()) std::remove(ruta_.c_str());
      throw CErrorCli{kSalidaArchivo,
                      "no se puede escribir una copia temporal: " + por_que,
                      ""};
    }
  }
  ~CCopiaTemporal() {
    if (!ruta_.empty()) std::remove(ruta_.c_str());
  }
  CCopiaTemporal(const CCopiaTemporal&) = delete;
  CCopiaTemporal& operator=(const CCopiaTemporal&) = delete;
  const std::string& Ruta() const { return ruta_; }

 private:
  std::string ruta_;
};

CJson TextoONulo(const std::string& s) {
  return s.empty() ? CJson() : CJson::Texto(Utf8Saneado(s));
}

}  // namespace

void ComandoAutomata(const COpcionesAutomata& o, CSalida* salida) {
  CLectorExpresion lector(Alfabeto(o.alfabeto, "--alfabeto", true));
  CErrorLectura error;
  std::unique_ptr<PTreeToken> arbol(lector.Leer(o.expresion, &error));
  if (!arbol)
    throw CErrorCli{kSalidaUso,
                    "expresión mal formada, en el carácter " +
                        std::to_string(error.columna + 1) + ": " +
                        error.mensaje,
                    CLectorExpresion::Senalar(o.expresion, error.columna)};
  int n = o.desde;
  std::unique_ptr<CVisualAF> a(arbol->GetAutomata(n));
  if (!a) throw CErrorCli{kSalidaUso, "la expresión no da ningún autómata", ""};
  const std::string disposicion =
      Disponer(a.get(), kMaquinaFinita, o.imagen.disposicion);
  EscribirDibujo(a.get(), kMaquinaFinita, o.imagen);

  // The description can run to millions of lines: it is kept once, in the
  // form that will be written.
  const CStringList& lineas = *a->GetResultado();
  if (!salida->json) {
    for (const CString& l : lineas) salida->Linea(AUtf8(l));
  }
  salida->datos.Con("expresion", CJson::Texto(AUtf8(arbol->ToString())))
      .Con("estados", CJson::Numero(a->GetEstados()->GetCount()))
      .Con("transiciones", CJson::Numero(a->GetTransiciones()->GetCount()))
      .Con("siguiente_estado", CJson::Numero(n))
      .Con("alfabeto", CJson::ListaTextos(LineasUtf8(*a->GetAlfabeto())))
      .Con("descripcion",
           salida->json ? CJson::ListaTextos(LineasUtf8(lineas)) : CJson())
      .Con("disposicion", CJson::Texto(disposicion))
      .Con("dibujo", TextoONulo(o.imagen.dibujo))
      .Con("guardado", TextoONulo(o.imagen.guardar));
}

void ComandoExpresion(const COpcionesExpresion& o, CSalida* salida) {
  std::unique_ptr<CVisualAF> a = LeerAutomata(o.archivo, nullptr);
  CString formato = o.formato == "suma" ? kFormatoSuma : kFormatoProducto;
  CString e;
  if (!ExpresionDelLenguaje(a.get(), formato, o.maximo, &e))
    throw CErrorCli{kSalidaArchivo,
                    "la expresión de este autómata pasa de " +
                        std::to_string(o.maximo) +
                        " bytes; --maximo permite una más larga",
                    ""};
  if (e.IsEmpty() && !salida->json)
    std::fprintf(stderr, "tramora: aviso: el lenguaje es vacío\n");
  salida->Linea(AUtf8(e));
  salida->datos.Con("archivo", CJson::Texto(Utf8Saneado(o.archivo)))
      .Con("formato", CJson::Texto(AUtf8(formato)))
      .Con("expresion", CJson::Texto(AUtf8(e)))
      .Con("lenguaje_vacio", CJson::Booleano(e.IsEmpty()));
}

void ComandoDibujar(const COpcionesDibujar& o, CSalida* salida) {
  ExigirArchivo(o.archivo);
  int tipo = -1;
  std::unique_ptr<CVisualAF> a(
      Leyendo([&] { return LeerMaquinaVisual(CString(o.archivo), &tipo); }));
  const CClaseMaquina clase = tipo == 2   ? kMaquinaPila
                              : tipo == 3 ? kMaquinaTuring
                                          : kMaquinaFinita;
  if (tipo == -1)
    throw CErrorCli{kSalidaArchivo,
                    "«" + Utf8Saneado(o.archivo) +
                        "» no es una máquina conocida (su primera línea no "
                        "dice Finito, Pila ni Maquina de Turing)",
                    ""};
  // A saved automaton that carries its drawing is drawn as it was, unless
  // a layout is asked for.
  int dispuesto = 0;
  if (!a) a = LeerAutomata(o.archivo, &dispuesto);
  const bool disponer =
      o.disponer || !o.imagen.disposicion.empty() || !dispuesto;
  std::string disposicion;
  if (disponer) disposicion = Disponer(a.get(), clase, o.imagen.disposicion);
  EscribirDibujo(a.get(), clase, o.imagen);
  salida->Linea("Dibujo: " + Utf8Saneado(o.imagen.dibujo));
  if (!o.imagen.guardar.empty())
    salida->Linea("Guardado: " + Utf8Saneado(o.imagen.guardar));
  salida->datos.Con("archivo", CJson::Texto(Utf8Saneado(o.archivo)))
      .Con("maquina", CJson::Texto(clase == kMaquinaPila     ? "pila"
                                   : clase == kMaquinaTuring ? "turing"
                                                             : "finito"))
      .Con("dibujo", CJson::Texto(Utf8Saneado(o.imagen.dibujo)))
      .Con("guardado", TextoONulo(o.imagen.guardar))
      .Con("dispuesto_de_nuevo", CJson::Booleano(disponer))
      .Con("disposicion",
           disposicion.empty() ? CJson() : CJson::Texto(disposicion));
}

void ComandoVerificar(const COpcionesVerificar& o, CSalida* salida) {
  std::vector<std::string> textos = o.simbolos;
  if (!o.archivo.empty()) {
    if (!textos.empty())
      throw CErrorCli{kSalidaUso,
                      "dé los símbolos como argumentos o con --archivo, no de "
                      "las dos maneras",
                      ""};
    ExigirArchivo(o.archivo);
    std::string todo = LeerArchivoEntero(o.archivo);
    if (todo.compare(0, 3, "\xEF\xBB\xBF") == 0) todo.erase(0, 3);  // BOM
    size_t inicio = 0;
    while (inicio < todo.size()) {
      size_t fin = todo.find('\n', inicio);
      if (fin == std::string::npos) fin = todo.size();
      std::string linea = todo.substr(inicio, fin - inicio);
      if (!linea.empty() && linea.back() == '\r') linea.pop_back();
      if (!linea.empty()) textos.push_back(linea);
      inicio = fin + 1;
    }
    if (textos.empty())
      throw CErrorCli{kSalidaArchivo,
                      "«" + Utf8Saneado(o.archivo) +
                          "» no tiene ningún símbolo (uno por línea)",
                      ""};
  }
  if (textos.empty())
    throw CErrorCli{kSalidaUso,
                    "faltan los símbolos del alfabeto (como argumentos o con "
                    "--archivo)",
                    ""};
  std::vector<CString> simbolos = Alfabeto(textos, "alfabeto", false);
  CStringList lista;
  Llenar(simbolos, &lista);
  const bool ud = UDAlfabeto::Verificar(&lista) != 0;
  salida->Linea("El alfabeto " + Conjunto(simbolos) + (ud ? " es" : " no es") +
                " unívocamente decodificable.");
  salida->datos.Con("alfabeto", CJson::ListaTextos(Utf8(simbolos)))
      .Con("univocamente_decodificable", CJson::Booleano(ud));
  if (ud) return;
  CPalabraAmbigua testigo = PalabraAmbigua(simbolos);
  if (!testigo.encontrada) return;
  salida->Linea("Palabra ambigua más corta: " + AUtf8(testigo.palabra));
  salida->Linea("  un corte:   " + Corte(testigo.primero));
  salida->Linea("  otro corte: " + Corte(testigo.segundo));
  salida->datos.Con("palabra_ambigua", CJson::Texto(AUtf8(testigo.palabra)))
      .Con("cortes", CJson::Lista()
                         .Agregar(CJson::ListaTextos(Utf8(testigo.primero)))
                         .Agregar(CJson::ListaTextos(Utf8(testigo.segundo))));
}

void ComandoSimbolos(const COpcionesSimbolos& o, CSalida* salida) {
  std::vector<CString> simbolos = Alfabeto(o.alfabeto, "--alfabeto", false);
  CString palabra = AWindows1252(o.palabra, "la palabra");
  CStringList lista, cortados;
  Llenar(simbolos, &lista);
  const bool voraz = UDAlfabeto::GetSimbolos(&lista, palabra, &cortados) != 0;
  CCortes cortes = BuscarCortes(palabra, simbolos);
  std::vector<CString> voraces = Elementos(cortados);
  if (voraz) {
    salida->Linea("Corte voraz: " + Corte(voraces));
  } else {
    salida->Linea("El corte voraz falla" + (voraces.empty()
                                                ? std::string(" al empezar")
                                                : " tras: " + Corte(voraces)));
    salida->Linea(cortes.cantidad > 0
                      ? "Hay otro corte: " + Corte(cortes.primero)
                      : std::string("No hay ningún corte."));
  }
  salida->datos.Con("alfabeto", CJson::ListaTextos(Utf8(simbolos)))
      .Con("palabra", CJson::Texto(AUtf8(palabra)))
      .Con("voraz_corta", CJson::Booleano(voraz))
      .Con("corte_voraz", CJson::ListaTextos(Utf8(voraces)))
      .Con("otro_corte", !voraz && cortes.cantidad > 0
                             ? CJson::ListaTextos(Utf8(cortes.primero))
                             : CJson());
}

void ComandoDefinicion(const COpcionesDefinicion& o, CSalida* salida) {
  ExigirArchivo(o.archivo);
  // Relative submodule paths of a Turing machine name files beside it: the
  // definition is read from the machine's own folder.
  char* absoluta = realpath(o.archivo.c_str(), nullptr);
  const std::string ruta = absoluta ? absoluta : o.archivo;
  std::free(absoluta);
  // A saved automaton (.QX) goes on after each transition record with visual
  // lines that the machine-file loader does not expect: it is read from a
  // copy without them.
  CStringList lineas;
  Leyendo([&] { LeerLineas(CString(ruta), &lineas); });
  std::unique_ptr<CCopiaTemporal> copia;
  if (QuitarLineasVisuales(&lineas) > 0) {
    std::string bytes;
    for (const CString& l : lineas) bytes += l.Std() + "\n";
    copia.reset(new CCopiaTemporal(bytes));
  }
  CStringList definicion;
  {
    CEnCarpeta carpeta(ruta.substr(0, ruta.rfind('/') + 1));
    Leyendo([&] {
      RecuperaDefinicion(CString(copia ? copia->Ruta() : ruta), &definicion);
    });
  }
  if (definicion.IsEmpty())
    throw CErrorCli{kSalidaArchivo,
                    "«" + Utf8Saneado(o.archivo) +
                        "» no es una máquina conocida (su primera línea no "
                        "dice Finito, Pila ni Maquina de Turing)",
                    ""};
  // One entry a line: most entries end in their own line feed; the empty
  // ones, the translation symbols and the submodules get one, so that entry
  // boundaries stay visible. --crudo keeps the Windows-1252 bytes.
  std::string bytes;
  for (const CString& e : definicion) {
    bytes += e.Std();
    if (e.IsEmpty() || e.Std().back() != '\n') bytes += '\n';
  }
  salida->texto = o.crudo ? bytes : AUtf8(CString(bytes));
  salida->datos.Con("archivo", CJson::Texto(Utf8Saneado(o.archivo)))
      .Con("entradas", CJson::ListaTextos(LineasUtf8(definicion)));
}
