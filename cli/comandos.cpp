// The host's subcommands. This file's external interface is
// cli/comandos.h.
#include "cli/comandos.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "alfabeto/udalfabeto.h"
#include "cli/avisos.h"
#include "cli/definicion.h"
#include "cli/lector.h"
#include "cli/notacion.h"
#include "cli/resumen.h"
#include "cli/servicios.h"
#include "cli/tabla.h"
#include "docs/vista.h"
#include "operaciones/operaciones.h"
#include "plataforma/escritura.h"
#include "plataforma/texto.h"
#include "tramora.h"
#include "visualaf/lectura.h"

namespace {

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

// Checks the symbols of an alphabet given by the user, one at a time, as
// Windows-1252: each one non-empty and given once. Symbols for the
// expression reader must also keep clear of its operators.
class CRevisionSimbolos {
 public:
  CRevisionSimbolos(const std::string& que, bool paraElLector)
      : que_(que), paraElLector_(paraElLector) {}
  // Raises a usage error unless s, read from the text t, is a fit new
  // symbol. The symbols are compared where the caller keeps them (s must
  // stay there): a long symbol is held once.
  void Revisar(const std::string& t, const CString& s) {
    std::string mal = paraElLector_ ? CLectorExpresion::ValidarSimbolo(s)
                      : s.IsEmpty() ? "un símbolo del alfabeto está vacío"
                                    : "";
    if (mal.empty() && !vistos_.insert(&s).second)
      mal = "el símbolo «" + t + "» está repetido";
    if (!mal.empty()) throw CErrorCli{kSalidaUso, que_ + ": " + mal, ""};
  }

 private:
  struct Menor {
    bool operator()(const CString* a, const CString* b) const {
      return *a < *b;
    }
  };
  std::string que_;
  bool paraElLector_;
  std::set<const CString*, Menor> vistos_;
};

std::vector<CString> Alfabeto(const std::vector<std::string>& textos,
                              const std::string& que, bool paraElLector) {
  std::vector<CString> r;
  r.reserve(textos.size());
  CRevisionSimbolos revision(que, paraElLector);
  for (const std::string& t : textos) {
    r.push_back(AWindows1252(t, que));
    revision.Revisar(t, r.back());
  }
  return r;
}

// An alphabet given by the user (checked as Alfabeto checks it), held once:
// as the library's list, its symbols also by position. The JSON values that
// print it after the command share it.
class CAlfabetoLista {
 public:
  explicit CAlfabetoLista(const std::string& que)
      : que_(que), revision_(new CRevisionSimbolos(que, false)) {}
  void Agregar(const std::string& t) {
    lista.AddTail(AWindows1252(t, que_));
    revision_->Revisar(t, lista.GetTail());
    simbolos.push_back(&lista.GetTail());
  }
  // Every symbol is in: the check is no longer needed.
  void Cerrar() { revision_.reset(); }
  std::string Utf8(size_t i) const { return AUtf8(*simbolos[i]); }

  CStringList lista;
  std::vector<const CString*> simbolos;

 private:
  std::string que_;
  std::unique_ptr<CRevisionSimbolos> revision_;
};

// The symbols of an alphabet file, one a line (blank lines skipped; a
// byte-order mark and carriage returns dropped), read as they come.
void LeerSimbolos(const std::string& ruta, CAlfabetoLista* a) {
  std::ifstream f(ruta, std::ios::binary);
  std::string linea;
  for (bool primera = true; std::getline(f, linea); primera = false) {
    if (primera && linea.compare(0, 3, "\xEF\xBB\xBF") == 0) linea.erase(0, 3);
    if (!linea.empty() && linea.back() == '\r') linea.pop_back();
    if (!linea.empty()) a->Agregar(linea);
  }
  if (f.bad() || (!f.eof() && f.fail()))
    throw CErrorCli{
        kSalidaArchivo,
        "no se puede leer «" + Utf8Saneado(ruta) + "»: " + std::strerror(errno),
        ""};
}

// Writes n symbols one after another (simbolo(i) gives the i-th, in UTF-8),
// with the separator between them.
template <typename F>
void Simbolos(size_t n, F simbolo, const char* separador,
              const std::function<void(const std::string&)>& escribir) {
  for (size_t i = 0; i < n; ++i) {
    if (i) escribir(separador);
    escribir(simbolo(i));
  }
}
// The same symbols as a JSON list made while it is printed.
template <typename F>
CJson ListaDeSimbolos(size_t n, F simbolo) {
  return CJson::ListaDiferida(
      [n, simbolo](const std::function<void(const CJson&)>& agregar) {
        for (size_t i = 0; i < n; ++i) agregar(CJson::Texto(simbolo(i)));
      });
}
const char kPunto[] = " \xC2\xB7 ";  // between the symbols of a cut

// The symbols of a cut given by their ends in palabra, as UTF-8.
struct CPiezas {
  std::shared_ptr<const CString> palabra;
  std::shared_ptr<const std::vector<int>> fines;
  size_t size() const { return fines->size(); }
  std::string operator()(size_t i) const {
    const int inicio = i ? (*fines)[i - 1] : 0;
    return AUtf8(palabra->Mid(inicio, (*fines)[i] - inicio));
  }
};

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

// Checks a file the command reads (at ruta; the warnings name it as
// nombre): each warning goes out as it is found; with --estricto any warning
// refuses the file. soloFinitos leaves any other kind of file unchecked.
CRevision Revisar(const std::string& nombre, const std::string& ruta,
                  CSalida* salida, bool registros = false,
                  bool soloFinitos = false) {
  CRevision r =
      Leyendo([&] { return RevisarArchivo(ruta, registros, soloFinitos); });
  // A file of garbage could give a warning a line: standard error gets the
  // first ones, the JSON result all of them.
  const size_t kMostrados = 20;
  for (size_t k = 0; k < r.avisos.size(); ++k) {
    if (k < kMostrados)
      salida->Aviso(TextoDeAviso(nombre, r.avisos[k]));
    else
      salida->avisos.push_back(TextoDeAviso(nombre, r.avisos[k]));
  }
  if (r.avisos.size() > kMostrados)
    std::fprintf(stderr, "tramora: aviso: «%s»: %zu avisos más\n",
                 Utf8Saneado(nombre).c_str(), r.avisos.size() - kMostrados);
  if (salida->estricto && !r.avisos.empty())
    throw CErrorCli{kSalidaArchivo,
                    "«" + Utf8Saneado(nombre) + "» tiene " +
                        std::to_string(r.avisos.size()) +
                        (r.avisos.size() == 1 ? " aviso" : " avisos") +
                        " y --estricto no lo lee",
                    ""};
  return r;
}

// A saved finite automaton, checked (*revision, when given, gets the check,
// with the records when asked for); raises a file problem when it cannot be
// read or is not a finite automaton.
std::unique_ptr<CVisualAF> LeerAutomata(const std::string& ruta, int* dispuesto,
                                        CSalida* salida,
                                        CRevision* revision = nullptr,
                                        bool registros = false) {
  ExigirArchivo(ruta);
  // The check comes first, and the automaton is read from the file as it is
  // parsed: the file's lines are never held as a list.
  if (salida) {
    CRevision r = Revisar(ruta, ruta, salida, registros, true);
    if (revision) *revision = std::move(r);
  }
  std::unique_ptr<CVisualAF> a(
      Leyendo([&] { return LeerAutomataFinito(CString(ruta), dispuesto); }));
  if (!a)
    throw CErrorCli{kSalidaArchivo,
                    "«" + Utf8Saneado(ruta) +
                        "» no es un autómata finito (su primera línea no dice "
                        "«Tipo: Finito»)",
                    ""};
  return a;
}

// A translator's labels drawn as input/output ("0/1"; "€" for a move that
// reads or writes nothing). The visual automaton holds one state per state
// record, in file order, and one transition per pair of states.
void EtiquetasDeTraductor(CVisualAF* a, const CRevision& r) {
  std::vector<CVisualEstado*> estados;
  for (void* e : *a->GetEstados())
    estados.push_back(static_cast<CVisualEstado*>(e));
  if (estados.size() != r.idsEstados.size()) return;
  std::map<int, CString> nombres;
  for (size_t k = 0; k < estados.size(); ++k)
    nombres.emplace(r.idsEstados[k], estados[k]->nombre);
  std::map<CVisualTransicion*, std::vector<CString>> etiquetas;
  for (const CRegistroTransicion& t : r.transiciones) {
    auto o = nombres.find(t.idOrigen), d = nombres.find(t.idDestino);
    if (o == nombres.end() || d == nombres.end()) continue;
    CVisualTransicion* v = a->GetTransicion(o->second, d->second);
    if (!v) continue;
    CString salida;
    for (const CString& s : t.salidas) salida += s;
    if (salida.IsEmpty()) salida = "\x80";
    bool lee = false;
    for (const CString& e : t.entradas) {
      if (e == "\x80") continue;
      etiquetas[v].push_back(e + "/" + salida);
      lee = true;
    }
    if (!lee) etiquetas[v].push_back(CString("\x80/") + salida);
  }
  for (auto& [v, textos] : etiquetas) {
    v->etiquetas.RemoveAll();
    for (const CString& e : textos) v->etiquetas.AddTail(e);
  }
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

CJson TextoONulo(const std::string& s) {
  return s.empty() ? CJson() : CJson::Texto(Utf8Saneado(s));
}

}  // namespace

void CSalida::Escribir(std::string_view s) {
  if (!directa) {
    texto += s;
    return;
  }
  // A failed write sets the stream's error, which the end of the run reports.
  if (!texto.empty()) {
    std::fwrite(texto.data(), 1, texto.size(), stdout);
    texto.clear();
  }
  std::fwrite(s.data(), 1, s.size(), stdout);
}

void CSalida::Aviso(const std::string& s) {
  std::fprintf(stderr, "tramora: aviso: %s\n", s.c_str());
  avisos.push_back(s);
}

std::vector<CString> AlfabetoDeUsuario(const std::vector<std::string>& textos,
                                       const std::string& que,
                                       bool paraElLector) {
  return Alfabeto(textos, que, paraElLector);
}

std::unique_ptr<PTreeToken> LeerExpresion(
    const std::string& texto, const std::vector<CString>& alfabeto) {
  CLectorExpresion lector(alfabeto);
  CErrorLectura error;
  std::unique_ptr<PTreeToken> arbol;
  if (texto.find('\n') == std::string::npos) {
    arbol.reset(lector.Leer(texto, &error));
  } else {
    // A text of several lines (a file): its line ends separate like blanks,
    // one blank a character, so that columns stay those of the text.
    std::string lineas = texto;
    for (size_t i = 0; i < lineas.size(); ++i)
      if (lineas[i] == '\n' ||
          (lineas[i] == '\r' && i + 1 < lineas.size() && lineas[i + 1] == '\n'))
        lineas[i] = ' ';
    arbol.reset(lector.Leer(lineas, &error));
  }
  if (!arbol) {
    // In a text of several lines the place is its line and the column in
    // that line, and the caret is under that line.
    const CPosicionTexto p = PosicionEnTexto(texto, error.columna);
    const std::string donde =
        texto.find('\n') == std::string::npos
            ? "en el carácter " + std::to_string(error.columna + 1)
            : "en la línea " + std::to_string(p.linea) + ", carácter " +
                  std::to_string(p.columna + 1);
    throw CErrorCli{kSalidaUso,
                    "expresión mal formada, " + donde + ": " + error.mensaje,
                    CLectorExpresion::Senalar(p.texto, p.columna)};
  }
  return arbol;
}

std::unique_ptr<CVisualAF> LeerAutomataGuardado(const std::string& ruta,
                                                CSalida* salida) {
  return LeerAutomata(ruta, nullptr, salida);
}

void GuardarYDibujar(CVisualAF* a, const std::string& guardar,
                     const std::string& dibujar, CTipoMaquina clase) {
  // Both outputs are made before either is put in place, and put in place
  // together.
  if (!guardar.empty() && !dibujar.empty() && MismoArchivo(guardar, dibujar))
    throw CErrorCli{kSalidaUso,
                    "--guardar y -o nombran el mismo archivo «" +
                        Utf8Saneado(dibujar) + "»",
                    ""};
  Escribiendo([&] {
    std::unique_ptr<CEscrituraSegura> guardado, dibujo;
    std::vector<CEscrituraSegura*> salidas;
    if (!guardar.empty()) {
      guardado.reset(new CEscrituraSegura(CString(guardar)));
      a->GrabarDescripcion(guardado.get());
      salidas.push_back(guardado.get());
    }
    if (!dibujar.empty()) {
      const std::string bytes = Dibujo(a, clase, dibujar);
      dibujo.reset(new CEscrituraSegura(CString(dibujar)));
      dibujo->Agregar(bytes);
      salidas.push_back(dibujo.get());
    }
    CEscrituraSegura::ConfirmarJuntas(salidas);
  });
}

void ComandoAutomata(const COpcionesAutomata& o, CSalida* salida) {
  const std::vector<CString> alfabeto =
      Alfabeto(o.alfabeto, "--alfabeto", true);
  std::unique_ptr<PTreeToken> arbol;
  {
    const std::string texto = ExpresionDeEntrada(o);
    for (const std::string& a : AvisosDeNotacion(texto, alfabeto))
      salida->Aviso(a);
    arbol = LeerExpresion(texto, alfabeto);
  }
  int n = o.desde;
  // Shared with the JSON lists, which are made only as they are printed.
  std::shared_ptr<CVisualAF> a(arbol->GetAutomata(n));
  if (!a) throw CErrorCli{kSalidaUso, "la expresión no da ningún autómata", ""};
  // Past this point the tree is only its text: it goes before the layout
  // and the description are made, whose list cells take its place.
  const std::string expresion = AUtf8(arbol->ToString());
  arbol.reset();
  // The summary and the table need no positions: lay out only what is drawn,
  // saved, described or reported with its positions.
  const bool disponer = !o.imagen.dibujo.empty() || !o.imagen.guardar.empty() ||
                        o.descripcion || salida->json;
  const std::string disposicion =
      disponer ? Disponer(a.get(), kMaquinaFinita, o.imagen.disposicion) : "";
  EscribirDibujo(a.get(), kMaquinaFinita, o.imagen);

  // Every output streams: the text is written as it is made, and the JSON
  // lists are made as they are printed. The description, which can run to
  // millions of lines, is kept only in the automaton.
  salida->directa = !salida->json;
  if (!salida->json && o.descripcion) {
    a->EscribirDescripcion([&](const CString& l) { salida->Linea(AUtf8(l)); });
  } else if (!salida->json) {
    salida->Linea("Expresión: " + expresion);
    for (const std::string& l : ResumenDeAutomata(a.get())) salida->Linea(l);
    salida->Linea("");
    EscribirTabla(a.get(), [&](const std::string& l) { salida->Linea(l); });
  }
  if (!salida->json) return;
  salida->datos.Con("expresion", CJson::Texto(expresion))
      .Con("estados", EstadosJson(a))
      .Con("transiciones", TransicionesJson(a))
      .Con("alfabeto", CJson::ListaTextos(SimbolosDeAutomata(a.get())))
      .Con("siguiente_estado", CJson::Numero(n))
      .Con("disposicion", CJson::Texto(disposicion))
      .Con("dibujo", TextoONulo(o.imagen.dibujo))
      .Con("guardado", TextoONulo(o.imagen.guardar));
  if (o.descripcion) salida->datos.Con("descripcion", DescripcionJson(a));
}

namespace {

// An expression for the user: the library's empty-word mark as "ε" in UTF-8
// (the reader takes both), kept as the byte "€" in Windows-1252.
std::string TextoDeExpresion(const CString& e, bool crudo) {
  if (crudo) return e.Std();
  std::string r;
  int inicio = 0;
  for (int i = 0; i <= e.GetLength(); ++i)
    if (i == e.GetLength() || e[i] == '\x80') {
      r += AUtf8(e.Mid(inicio, i - inicio));
      if (i < e.GetLength()) r += "\xCE\xB5";
      inicio = i + 1;
    }
  return r;
}

// The names of --orden, checked against the automaton's states.
std::vector<CString> OrdenDeEliminacion(const std::vector<std::string>& nombres,
                                        CVisualAF* a) {
  std::vector<CString> r;
  std::set<CString> vistos;
  for (const std::string& n : nombres) {
    const CString nombre = AWindows1252(n, "--orden");
    CVisualEstado* e = a->GetEstado(nombre);
    std::string mal;
    if (!e) {
      mal = "no hay ningún estado «" + n + "»";
    } else if (e == a->GetEstadoInicial()) {
      mal = "el estado inicial «" + n + "» no se elimina";
    } else if (!vistos.insert(nombre).second) {
      mal = "el estado «" + n + "» está repetido";
    }
    if (!mal.empty()) throw CErrorCli{kSalidaUso, "--orden: " + mal, ""};
    r.push_back(nombre);
  }
  return r;
}

}  // namespace

void ComandoExpresion(const COpcionesExpresion& o, CSalida* salida) {
  const std::vector<CString> sigma = Alfabeto(o.alfabeto, "--alfabeto", true);
  CRevision revision;
  std::unique_ptr<CVisualAF> a =
      LeerAutomata(o.archivo, nullptr, salida, &revision);
  if (revision.traductor)
    salida->Aviso("«" + Utf8Saneado(o.archivo) +
                  "» es un traductor: la expresión describe solo las "
                  "palabras que lee, no lo que escribe");
  CString formato =
      o.formato == "suma" ? GeneradorER::kFormatoSuma : kFormatoProducto;
  GeneradorER::Opciones opciones;
  opciones.vacia = "\x80";
  opciones.estados = OrdenDeEliminacion(o.orden, a.get());

  // The steps: a table of labels per step and, in a folder, their drawings.
  // Each drawing is written before the next step; none is left half-written.
  CJson pasos = CJson::Lista();
  std::vector<std::string> dibujos;
  if (!o.pasosDibujo.empty()) {
    struct stat info;
    if (stat(o.pasosDibujo.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
      throw CErrorCli{kSalidaArchivo,
                      "--pasos-dibujo: «" + Utf8Saneado(o.pasosDibujo) +
                          "» no es una carpeta",
                      ""};
  }
  std::string tabla;
  int numero = 0;
  if (o.pasos || !o.pasosDibujo.empty())
    opciones.paso = [&](const CString& eliminado, CVisualAF* g) {
      const std::string titulo =
          "Paso " + std::to_string(numero) + ": " +
          (numero == 0 ? std::string("el autómata generalizado")
                       : "se elimina " + TextoDeExpresion(eliminado, o.crudo));
      CJson transiciones = CJson::Lista();
      std::string lineas;
      for (void* t : *g->GetTransiciones()) {
        CVisualTransicion* x = static_cast<CVisualTransicion*>(t);
        const std::string origen =
            TextoDeExpresion(g->GetEstado(x->idOrigen)->nombre, o.crudo);
        const std::string destino =
            TextoDeExpresion(g->GetEstado(x->idDestino)->nombre, o.crudo);
        const std::string etiqueta =
            TextoDeExpresion(x->etiquetas.GetHead(), o.crudo);
        lineas += "  " + origen + " -> " + destino + ": " + etiqueta + "\n";
        transiciones.Agregar(CJson::Objeto()
                                 .Con("origen", CJson::Texto(origen))
                                 .Con("destino", CJson::Texto(destino))
                                 .Con("etiqueta", CJson::Texto(etiqueta)));
      }
      if (o.pasos) {
        tabla += titulo + "\n" + lineas;
        pasos.Agregar(CJson::Objeto()
                          .Con("eliminado", numero == 0
                                                ? CJson()
                                                : CJson::Texto(TextoDeExpresion(
                                                      eliminado, false)))
                          .Con("transiciones", std::move(transiciones)));
      }
      if (!o.pasosDibujo.empty()) {
        char nombre[32];
        std::snprintf(nombre, sizeof nombre, "/paso-%02d.", numero);
        const std::string ruta = o.pasosDibujo + nombre + o.pasosFormato;
        Disponer(g, kMaquinaFinita, "");
        const std::string bytes = DibujoDeAutomata(g, ruta);
        Escribiendo([&] { CEscrituraSegura::Escribir(CString(ruta), bytes); });
        dibujos.push_back(Utf8Saneado(ruta));
      }
      ++numero;
    };

  // Without a fixed order or steps to show, the minimal automaton is tried
  // too (it may take too many states to build: then it is not), and the
  // shorter text wins.
  std::unique_ptr<CVisualAF> minimo;
  if (o.orden.empty() && !o.pasos && o.pasosDibujo.empty()) {
    COpcionesAF om;
    om.completo = 0;
    om.limite =
        4LL * (a->GetEstados()->GetCount() + a->GetTransiciones()->GetCount()) +
        1000;
    minimo.reset(OperacionesAF::Minimizar(a.get(), om));
  }
  // With an alphabet the symbols are written together where the text still
  // cuts into them one way only, else apart.
  CString e;
  std::vector<CVisualAF*> fuentes{a.get()};
  if (minimo) fuentes.push_back(minimo.get());
  auto Calcular = [&] {
    numero = 0;
    tabla.clear();
    pasos = CJson::Lista();
    dibujos.clear();
    CVisualAF* elegida = nullptr;
    for (CVisualAF* f : fuentes) {
      CString x;
      if (!ExpresionDelLenguaje(f, formato, o.maximo, opciones, &x)) continue;
      if (!elegida || x.GetLength() < e.GetLength()) {
        e = x;
        elegida = f;
      }
    }
    if (!elegida)
      throw CErrorCli{kSalidaIndeciso,
                      "la expresión de este autómata pasa de " +
                          std::to_string(o.maximo) +
                          " bytes; --maximo permite una más larga",
                      ""};
    fuentes = {elegida};  // a second pass writes the same one apart
  };
  auto SeLee = [&](std::string* error) {
    if (e.IsEmpty()) return true;
    CLectorExpresion lector(sigma);
    CErrorLectura fallo;
    std::unique_ptr<PTreeToken> arbol(
        lector.Leer(TextoDeExpresion(e, false), &fallo));
    if (!arbol) *error = fallo.mensaje;
    return arbol != nullptr;
  };
  Calcular();
  if (!sigma.empty()) {
    std::string error;
    if (!SeLee(&error)) {
      opciones.separador = " ";
      Calcular();
      if (!SeLee(&error))
        throw CErrorCli{
            kSalidaUso,
            "la expresión no se puede escribir con este alfabeto: " + error,
            ""};
    }
  }
  if (e.IsEmpty()) salida->Aviso("el lenguaje es vacío");
  const std::string texto = TextoDeExpresion(e, o.crudo);
  salida->texto += tabla;
  salida->Linea(texto);
  salida->datos.Con("archivo", CJson::Texto(Utf8Saneado(o.archivo)))
      .Con("formato", CJson::Texto(AUtf8(formato)))
      .Con("expresion", CJson::Texto(TextoDeExpresion(e, false)))
      .Con("lenguaje_vacio", CJson::Booleano(e.IsEmpty()))
      .Con("traductor", CJson::Booleano(revision.traductor));
  if (o.pasos) salida->datos.Con("pasos", std::move(pasos));
  if (!o.pasosDibujo.empty())
    salida->datos.Con("dibujos", CJson::ListaTextos(dibujos));
}

void ComandoDibujar(const COpcionesDibujar& o, CSalida* salida) {
  ExigirArchivo(o.archivo);
  int tipo = -1;
  std::unique_ptr<CVisualAF> a(
      Leyendo([&] { return LeerMaquinaVisual(CString(o.archivo), &tipo); }));
  const CTipoMaquina clase = tipo == 2   ? kMaquinaPila
                             : tipo == 3 ? kMaquinaTuring
                                         : kMaquinaFinita;
  if (tipo == -1)
    throw CErrorCli{kSalidaArchivo,
                    "«" + Utf8Saneado(o.archivo) +
                        "» no es una máquina conocida (su primera línea no "
                        "dice Finito, Pila ni Maquina de Turing)",
                    ""};
  // A pushdown automaton or a Turing machine is checked like the files of
  // the other commands.
  if (a) Revisar(o.archivo, o.archivo, salida);
  // A saved automaton that carries its drawing is drawn as it was, unless
  // a layout is asked for.
  int dispuesto = 0;
  if (!a) {
    CRevision revision;
    a = LeerAutomata(o.archivo, &dispuesto, salida, &revision, true);
    // A saved automaton holds input labels only: a translator would lose
    // its outputs.
    if (revision.traductor && !o.imagen.guardar.empty())
      throw CErrorCli{kSalidaUso,
                      "--guardar no guarda traductores: un .QX no lleva sus "
                      "traducciones",
                      ""};
    if (revision.traductor) EtiquetasDeTraductor(a.get(), revision);
  }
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
  if ((!o.archivo.empty()) + (!o.simbolos.empty()) + (!o.alfabeto.empty()) > 1)
    throw CErrorCli{kSalidaUso,
                    "dé los símbolos de una sola manera: como argumentos, con "
                    "--alfabeto o con --archivo",
                    ""};
  for (const std::string& t : o.simbolos)
    if (t.find(',') != std::string::npos)
      salida->Aviso("«" + Utf8Saneado(t) +
                    "» es un solo símbolo; varios se dan separados por "
                    "blancos (verificar a b) o con --alfabeto a,b");
  // The alphabet is held once, and the answer is written as it is made: an
  // ambiguous word may run to millions of symbols.
  auto a = std::make_shared<CAlfabetoLista>("alfabeto");
  if (!o.archivo.empty()) {
    ExigirArchivo(o.archivo);
    LeerSimbolos(o.archivo, a.get());
    if (a->simbolos.empty())
      throw CErrorCli{kSalidaArchivo,
                      "«" + Utf8Saneado(o.archivo) +
                          "» no tiene ningún símbolo (uno por línea)",
                      ""};
  }
  for (const std::string& t : o.alfabeto.empty() ? o.simbolos : o.alfabeto)
    a->Agregar(t);
  if (a->simbolos.empty())
    throw CErrorCli{kSalidaUso,
                    "faltan los símbolos del alfabeto (como argumentos, con "
                    "--alfabeto o con --archivo)",
                    ""};
  a->Cerrar();
  auto uno = std::make_shared<std::vector<int>>();
  auto otro = std::make_shared<std::vector<int>>();
  const bool ud = CCortesAlfabeto::VerificarConTestigo(&a->lista, uno.get(),
                                                       otro.get()) != 0;
  if (!ud) salida->codigo = kSalidaNo;
  salida->directa = true;
  auto Escribir = [&](const std::string& s) { salida->Escribir(s); };
  const size_t n = a->simbolos.size();
  if (!salida->json) {
    // A symbol that holds a comma, a blank or a brace is quoted, so that the
    // set shows where each symbol ends.
    auto Citado = [&](size_t i) {
      const bool citar = a->simbolos[i]->FindOneOf(", \t{}\xAB\xBB") >= 0;
      return citar ? "«" + a->Utf8(i) + "»" : a->Utf8(i);
    };
    Escribir("El alfabeto {");
    Simbolos(n, Citado, ", ", Escribir);
    Escribir(std::string("}") + (ud ? " es" : " no es") +
             " unívocamente decodificable.\n");
  }
  salida->datos
      .Con("alfabeto", ListaDeSimbolos(n, [a](size_t i) { return a->Utf8(i); }))
      .Con("univocamente_decodificable", CJson::Booleano(ud));
  if (uno->empty()) return;
  auto Corte = [a](std::shared_ptr<std::vector<int>> c) {
    return [a, c](size_t i) { return a->Utf8(static_cast<size_t>((*c)[i])); };
  };
  if (!salida->json) {
    Escribir("Palabra ambigua más corta: ");
    Simbolos(uno->size(), Corte(uno), "", Escribir);
    Escribir("\n  un corte:   ");
    Simbolos(uno->size(), Corte(uno), kPunto, Escribir);
    Escribir("\n  otro corte: ");
    Simbolos(otro->size(), Corte(otro), kPunto, Escribir);
    Escribir("\n");
    return;
  }
  salida->datos
      .Con("palabra_ambigua",
           CJson::TextoDiferido([uno, Corte](const auto& parte) {
             Simbolos(uno->size(), Corte(uno), "", parte);
           }))
      .Con("cortes", CJson::Lista()
                         .Agregar(ListaDeSimbolos(uno->size(), Corte(uno)))
                         .Agregar(ListaDeSimbolos(otro->size(), Corte(otro))));
}

void ComandoSimbolos(const COpcionesSimbolos& o, CSalida* salida) {
  auto a = std::make_shared<CAlfabetoLista>("--alfabeto");
  for (const std::string& t : o.alfabeto) a->Agregar(t);
  a->Cerrar();
  auto palabra =
      std::make_shared<const CString>(AWindows1252(o.palabra, "la palabra"));
  if (palabra->IsEmpty())
    throw CErrorCli{kSalidaUso, "la palabra está vacía", ""};
  // Both cuts are kept as the ends of their symbols in the word.
  auto voraces = std::make_shared<std::vector<int>>();
  auto primero = std::make_shared<std::vector<int>>();
  const bool voraz =
      CCortesAlfabeto::CortarVoraz(&a->lista, *palabra, voraces.get()) != 0;
  int alcanzado = 0;
  const bool corta = CCortesAlfabeto::BuscarFinesCortes(
                         &a->lista, *palabra, primero.get(), nullptr,
                         &alcanzado) != CCortesAlfabeto::CORTES_NINGUNO;
  const CPiezas voraz_corte{palabra, voraces}, otro{palabra, primero};
  salida->directa = true;
  const bool texto = !salida->json;
  auto Escribir = [&](const std::string& s) {
    if (texto) salida->Escribir(s);
  };
  CJson sinCorte;
  if (voraz) {
    Escribir("Corte voraz: ");
    Simbolos(voraz_corte.size(), voraz_corte, kPunto, Escribir);
    Escribir("\n");
  } else {
    Escribir("El corte voraz falla");
    Escribir(voraces->empty() ? " al empezar" : " tras: ");
    Simbolos(voraz_corte.size(), voraz_corte, kPunto, Escribir);
    Escribir("\n");
    if (corta) {
      Escribir("Hay otro corte: ");
      Simbolos(otro.size(), otro, kPunto, Escribir);
      Escribir("\n");
    } else {
      // No symbol fits where the longest prefix that cuts ends.
      const int k = alcanzado;
      const CString c = palabra->Mid(k, 1);
      CString resto = palabra->Mid(k, 30);
      if (resto.GetLength() < palabra->GetLength() - k) resto += "\x85";
      bool empieza = false;
      for (const CString* s : a->simbolos) empieza = empieza || (*s)[0] == c[0];
      Escribir(
          "No hay ningún corte: " +
          (empieza
               ? "desde el carácter " + std::to_string(k + 1) + " («" +
                     AUtf8(resto) + "») no encaja ningún símbolo del alfabeto"
               : "«" + AUtf8(c) + "», el carácter " + std::to_string(k + 1) +
                     ", no empieza ningún símbolo del alfabeto") +
          ".\n");
      sinCorte = CJson::Objeto()
                     .Con("posicion", CJson::Numero(k + 1))
                     .Con("caracter", CJson::Texto(AUtf8(c)))
                     .Con("empieza_simbolo", CJson::Booleano(empieza));
      salida->codigo = kSalidaNo;
    }
  }
  if (texto) return;
  const size_t n = a->simbolos.size();
  salida->datos
      .Con("alfabeto", ListaDeSimbolos(n, [a](size_t i) { return a->Utf8(i); }))
      .Con("palabra", CJson::Texto(AUtf8(*palabra)))
      .Con("corta", CJson::Booleano(voraz || corta))
      .Con("voraz_corta", CJson::Booleano(voraz))
      .Con("corte_voraz", ListaDeSimbolos(voraz_corte.size(), voraz_corte))
      .Con("otro_corte",
           !voraz && corta ? ListaDeSimbolos(otro.size(), otro) : CJson())
      .Con("sin_corte", sinCorte);
}

void DefinicionDeArchivo(
    const std::string& archivo, CStringList* definicion, std::string* absoluta,
    CSalida* salida, const std::function<void(std::string_view)>* escribir) {
  ExigirArchivo(archivo);
  // Relative submodule paths of a Turing machine name files beside it: the
  // definition is read from the machine's own folder.
  char* real = realpath(archivo.c_str(), nullptr);
  const std::string ruta = real ? real : archivo;
  std::free(real);
  if (absoluta) *absoluta = ruta;
  // A saved automaton (.QX) goes on after each transition record with visual
  // lines that the machine-file loader does not expect: it is read without
  // them.
  // The check holds the file's lines: it tells whether any can be visual.
  const bool revisado = salida != nullptr;
  const bool puede = revisado && Revisar(archivo, ruta, salida).lineasVisuales;
  std::string texto;
  const bool visual = Leyendo([&] {
    return (revisado ? puede : PuedeLlevarLineasVisuales(ruta)) &&
           LeerSinLineasVisuales(CString(ruta), &texto) > 0;
  });
  bool conocida = true;
  {
    CEnCarpeta carpeta(ruta.substr(0, ruta.rfind('/') + 1));
    Leyendo([&] {
      if (visual)
        RecuperaDefinicionDeTexto(CString(std::move(texto)), CString(ruta),
                                  definicion);
      else if (escribir)
        conocida = RecuperaDefinicionPorEntradas(CString(ruta), *escribir);
      else
        RecuperaDefinicion(CString(ruta), definicion);
    });
  }
  if (visual || !escribir) conocida = !definicion->IsEmpty();
  if (visual && escribir) {
    for (const CString& e : *definicion) (*escribir)(e.Std());
    definicion->RemoveAll();
  }
  if (!conocida)
    throw CErrorCli{kSalidaArchivo,
                    "«" + Utf8Saneado(archivo) +
                        "» no es una máquina conocida (su primera línea no "
                        "dice Finito, Pila ni Maquina de Turing)",
                    ""};
}

void ComandoDefinicion(const COpcionesDefinicion& o, CSalida* salida) {
  CStringList definicion;
  if (salida->json) {
    DefinicionDeArchivo(o.archivo, &definicion, nullptr, salida);
    salida->datos.Con("archivo", CJson::Texto(Utf8Saneado(o.archivo)))
        .Con("entradas", CJson::ListaTextos(LineasUtf8(definicion)));
    return;
  }
  // The entries go out as the library writes them: the definition is never
  // held.
  salida->directa = true;
  CEscritorDeEntradas escritor(o.crudo, salida);
  const std::function<void(std::string_view)> escribir =
      [&](std::string_view e) { escritor.Escribir(e); };
  DefinicionDeArchivo(o.archivo, &definicion, nullptr, salida, &escribir);
  escritor.Vaciar();
}
