#include "cli/comandos.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

#include "alfabeto/udalfabeto.h"
#include "cli/lector.h"
#include "cli/servicios.h"
#include "docs/vista.h"
#include "operaciones/operaciones.h"
#include "plataforma/escritura.h"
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

// The symbols of an alphabet given by the user, as Windows-1252: each one
// non-empty and given once. Symbols for the expression reader must also keep
// clear of its operators.
std::vector<CString> Alfabeto(const std::vector<std::string>& textos,
                              const std::string& que, bool paraElLector) {
  std::vector<CString> r;
  r.reserve(textos.size());
  // The symbols are compared where they are kept: a long symbol is held
  // once.
  auto menor = [](const CString* a, const CString* b) { return *a < *b; };
  std::set<const CString*, decltype(menor)> vistos(menor);
  for (const std::string& t : textos) {
    r.push_back(AWindows1252(t, que));
    const CString& s = r.back();
    std::string mal = paraElLector  ? CLectorExpresion::ValidarSimbolo(s)
                      : s.IsEmpty() ? "un símbolo del alfabeto está vacío"
                                    : "";
    if (mal.empty() && !vistos.insert(&s).second)
      mal = "el símbolo «" + t + "» está repetido";
    if (!mal.empty()) throw CErrorCli{kSalidaUso, que + ": " + mal, ""};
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

CJson TextoONulo(const std::string& s) {
  return s.empty() ? CJson() : CJson::Texto(Utf8Saneado(s));
}

}  // namespace

std::vector<CString> AlfabetoDeUsuario(const std::vector<std::string>& textos,
                                       const std::string& que,
                                       bool paraElLector) {
  return Alfabeto(textos, que, paraElLector);
}

std::unique_ptr<PTreeToken> LeerExpresion(
    const std::string& texto, const std::vector<CString>& alfabeto) {
  CLectorExpresion lector(alfabeto);
  CErrorLectura error;
  std::unique_ptr<PTreeToken> arbol(lector.Leer(texto, &error));
  if (!arbol)
    throw CErrorCli{kSalidaUso,
                    "expresión mal formada, en el carácter " +
                        std::to_string(error.columna + 1) + ": " +
                        error.mensaje,
                    CLectorExpresion::Senalar(texto, error.columna)};
  return arbol;
}

std::unique_ptr<CVisualAF> LeerAutomataGuardado(const std::string& ruta) {
  return LeerAutomata(ruta, nullptr);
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
      a->Grabar(guardado.get());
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
  std::unique_ptr<PTreeToken> arbol =
      LeerExpresion(o.expresion, Alfabeto(o.alfabeto, "--alfabeto", true));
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
  std::unique_ptr<CVisualAF> a = LeerAutomata(o.archivo, nullptr);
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
  if (e.IsEmpty() && !salida->json)
    std::fprintf(stderr, "tramora: aviso: el lenguaje es vacío\n");
  const std::string texto = TextoDeExpresion(e, o.crudo);
  salida->texto += tabla;
  salida->Linea(texto);
  salida->datos.Con("archivo", CJson::Texto(Utf8Saneado(o.archivo)))
      .Con("formato", CJson::Texto(AUtf8(formato)))
      .Con("expresion", CJson::Texto(TextoDeExpresion(e, false)))
      .Con("lenguaje_vacio", CJson::Booleano(e.IsEmpty()));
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
      if (!linea.empty()) textos.push_back(std::move(linea));
      inicio = fin + 1;
    }
    std::string().swap(todo);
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
  std::vector<std::string>().swap(textos);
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

void DefinicionDeArchivo(const std::string& archivo, CStringList* definicion,
                         std::string* absoluta) {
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
  CStringList lineas;
  Leyendo([&] { LeerLineas(CString(ruta), &lineas); });
  const bool visual = QuitarLineasVisuales(&lineas) > 0;
  std::string texto;
  if (visual)
    for (const CString& l : lineas) texto += l.Std() + "\n";
  lineas.RemoveAll();
  {
    CEnCarpeta carpeta(ruta.substr(0, ruta.rfind('/') + 1));
    Leyendo([&] {
      if (visual)
        RecuperaDefinicionDeTexto(CString(std::move(texto)), CString(ruta),
                                  definicion);
      else
        RecuperaDefinicion(CString(ruta), definicion);
    });
  }
  if (definicion->IsEmpty())
    throw CErrorCli{kSalidaArchivo,
                    "«" + Utf8Saneado(archivo) +
                        "» no es una máquina conocida (su primera línea no "
                        "dice Finito, Pila ni Maquina de Turing)",
                    ""};
}

void ComandoDefinicion(const COpcionesDefinicion& o, CSalida* salida) {
  CStringList definicion;
  DefinicionDeArchivo(o.archivo, &definicion, nullptr);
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
