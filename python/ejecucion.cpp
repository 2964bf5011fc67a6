// Machines run by the engine: a machine file (submodules found beside it)
// or an automaton, run on words given as text.
// This file's external interface is EnlazarEjecucion, declared in
// python/enlaces.h.
#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "alfabeto/udalfabeto.h"
#include "cli/comandos.h"
#include "motor/motor.h"
#include "python/enlaces.h"
#include "tramora.h"
#include "visualaf/lectura.h"
#include "visualaf/visualaf.h"

namespace {

// A machine ready to run: its definition read by the engine, its
// submodules loaded. The engine refers to the machine, so it goes first.
struct CMaquinaPy {
  CMaquinaMotor maquina;
  // The engine receives a bare pointer to this source. Members are destroyed in reverse order, so
  // the source has to stay declared before motor to outlive it.
  std::unique_ptr<CFuenteSubmodulos> fuente;
  std::unique_ptr<CMotor> motor;
  // Filled only when there is exactly one name per state of the definition; otherwise Ejecutar
  // shows the state numbers.
  std::vector<CString> nombres;  // by state number; empty when unknown
  // Leaves out the empty text and the "\x80" mark. When the list is empty, each character of a
  // word counts as one symbol.
  CStringList alfabeto;          // the symbols words are cut into
};
using CMaquina = CPropio<CMaquinaPy>;

using Cinta =
    std::tuple<std::string, long long, long long, std::vector<std::string>>;
using Configuracion =
    std::tuple<std::string, int, std::vector<std::string>, std::vector<Cinta>,
               std::optional<std::string>>;
// verdict, the bound reached, the word's symbols, the output, the tapes at
// the halt, the run.
using Resultado =
    std::tuple<std::string, std::optional<std::string>,
               std::vector<std::string>, std::optional<std::string>,
               std::vector<Cinta>, std::optional<std::vector<Configuracion>>>;

// Indexed directly by maquina.tipo, so the order of the texts must follow the numeric values of
// the machine types.
const char* const kTipos[] = {"finito", "pila", "turing"};

// Shared by DeArchivo and DeAutomata. The steps depend on each other: the definition fills
// maquina, the engine is built on it and on the source, and only then can the engine prepare
// itself. origen is the machine file's absolute path, or empty for an automaton that has no file.
std::unique_ptr<CMaquina> Preparar(CStringList* definicion,
                                   const std::string& origen,
                                   std::vector<CString> nombres,
                                   const std::string& nombre) {
  // The object lives on the heap from the start because the engine keeps the address of its
  // maquina member; handing over the pointer at the end leaves that address valid, where moving
  // the contents would not.
  std::unique_ptr<CMaquinaPy> m(new CMaquinaPy);
  CString error;
  if (!LeerDefinicion(*definicion, &m->maquina, &error))
    throw CErrorPython(CErrorPython::kValor,
                       "la definición de «" + nombre +
                           "» no se puede ejecutar: " + AUtf8(error));
  m->fuente = FuenteDeArchivos();
  m->motor.reset(new CMotor(&m->maquina, m->fuente.get(), CString(origen)));
  // A failure here is reported as kArchivo, while a definition that cannot be read is kValor, so
  // callers can tell the two apart.
  if (!m->motor->Preparar(&error))
    throw CErrorPython(CErrorPython::kArchivo,
                       "«" + nombre + "»: " + AUtf8(error));
  // A list of another length could not be matched to state numbers, so it is dropped whole instead
  // of naming some states wrongly.
  if (static_cast<int>(nombres.size()) == m->maquina.estados)
    m->nombres = std::move(nombres);
  for (int s : m->maquina.alfabeto) {
    const CString& t = m->maquina.Texto(s);
    // "\x80" is the euro sign in Windows-1252, the mark of the empty word. Neither it nor an empty
    // text uses up any character, so neither can be a piece of a cut.
    if (!t.IsEmpty() && t != "\x80") m->alfabeto.AddTail(t);
  }
  return std::unique_ptr<CMaquina>(new CMaquina(m.release()));
}

std::unique_ptr<CMaquina> DeArchivo(const py::object& ruta) {
  const std::string bytes = Ruta(ruta);
  // Reading works in the machine's folder for a moment: the GIL is kept.
  return EnBibliotecaConGil([&] {
    CStringList definicion;
    std::string absoluta;
    // Fills absoluta as well as the definition, so it has to run before the names and the engine,
    // which both start from that path.
    DefinicionDeArchivo(bytes, &definicion, &absoluta);
    return Preparar(&definicion, absoluta, NombresDeEstados(absoluta),
                    Utf8Saneado(bytes));
  });
}

// The automaton is not handed to the engine directly: its description is written out, stripped of
// the drawing lines and read back as a definition, so it follows the same road as a machine file.
std::unique_ptr<CMaquina> DeAutomata(const CAutomataPy& a) {
  return EnBiblioteca([&] {
    // The description without the drawing is a finite-automaton file.
    CStringList lineas;
    a.Get()->EscribirDescripcion([&](const CString& l) { lineas.AddTail(l); });
    QuitarLineasVisuales(&lineas);
    std::string texto;
    for (const CString& l : lineas) texto += l.Std() + "\n";
    CStringList definicion;
    RecuperaDefinicionDeTexto(CString(texto), "autómata", &definicion);
    std::vector<CString> nombres;
    // Preparar compares only the number of names, so the order of GetEstados must agree with the
    // order in which the definition numbers the states; otherwise a run would show wrong names.
    for (void* e : *a.Get()->GetEstados())
      nombres.push_back(static_cast<CVisualEstado*>(e)->nombre);
    return Preparar(&definicion, "", std::move(nombres), "autómata");
  });
}

// The word as the machine's symbols: each character one symbol when the
// machine names none, else its one cut into them. false when it has no cut.
bool Simbolos(CMaquinaPy* m, const std::string& texto,
              std::vector<int>* simbolos) {
  const CString w = A1252(texto, "la palabra");
  // The empty word succeeds and leaves the vector empty, which Ejecutar still passes on as a word,
  // distinct from having none.
  if (w.IsEmpty() || w == "\x80") return true;
  if (m->alfabeto.IsEmpty()) {
    // The loop goes over the Windows-1252 text, one byte per character, so an accented letter
    // gives one symbol and not two.
    for (int i = 0; i < w.GetLength(); ++i)
      simbolos->push_back(m->maquina.Simbolo(CString(w[i])));
    return true;
  }
  CStringList corte;
  // With the symbols a, b and ab, the word ab has two cuts and raises an error whatever estricta
  // says; that flag only governs words with no cut.
  const int cortes = CCortesAlfabeto::ContarCortes(&m->alfabeto, w, &corte);
  if (cortes == CCortesAlfabeto::CORTES_VARIOS)
    throw CErrorPython(CErrorPython::kValor,
                       "«" + texto +
                           "» admite más de un corte en símbolos del "
                           "alfabeto: no se sabe qué palabra es");
  if (cortes == CCortesAlfabeto::CORTES_NINGUNO) return false;
  for (const CString& s : corte) simbolos->push_back(m->maquina.Simbolo(s));
  return true;
}

std::vector<std::string> Textos(const std::vector<int>& simbolos,
                                const CMaquinaMotor& m) {
  std::vector<std::string> r;
  for (int s : simbolos) r.push_back(AUtf8(m.Texto(s)));
  return r;
}

Cinta DeCinta(const CCintaFinal& c, const CMotor& motor) {
  std::vector<std::string> celdas;
  for (int s : c.celdas) celdas.push_back(AUtf8(motor.Texto(s)));
  return Cinta{AUtf8(c.nombre), c.primera, c.cabeza, std::move(celdas)};
}

std::vector<Cinta> DeCintas(const std::vector<CCintaFinal>& cintas,
                            const CMotor& motor) {
  std::vector<Cinta> r;
  for (const CCintaFinal& c : cintas) r.push_back(DeCinta(c, motor));
  return r;
}

// palabra: None runs the machine's own input tape or tapes. estricta: a
// word with no cut into the machine's symbols is an error, else rejected.
Resultado Ejecutar(const CMaquina& propia,
                   const std::optional<std::string>& palabra,
                   const std::string& aceptar, long long limitePasos,
                   long long limiteMemoria, int limiteAnidamiento,
                   bool recorrido, bool estricta) {
  // Get returns a non-const pointer even from a const wrapper, which is what lets a run change the
  // settings of the engine inside.
  CMaquinaPy* m = propia.Get();
  if (aceptar != "final" && aceptar != "pila-vacia")
    throw CErrorPython(
        CErrorPython::kValor,
        "aceptar: debe ser «final» o «pila-vacia», no «" + aceptar + "»");
  if (limitePasos <= 0 || limiteMemoria <= 0 || limiteAnidamiento <= 0)
    throw CErrorPython(CErrorPython::kValor,
                       "los límites deben ser mayores que 0");
  return EnBiblioteca([&]() -> Resultado {
    const CMaquinaMotor& maquina = m->maquina;
    if (aceptar == "pila-vacia" && maquina.tipo != kMaquinaPila)
      throw CErrorPython(CErrorPython::kValor,
                         "aceptar=\"pila-vacia\" es solo para autómatas de "
                         "pila");
    std::vector<int> simbolos;
    // Without a word the test stops at once and simbolos stays empty; the machine's own input is
    // used further down.
    if (palabra && !Simbolos(m, *palabra, &simbolos)) {
      if (estricta)
        throw CErrorPython(CErrorPython::kValor,
                           "«" + *palabra +
                               "» no se puede cortar en símbolos del "
                               "alfabeto de la máquina");
      // A word outside the alphabet is rejected without starting the engine, so the symbols, the
      // tapes and the run all come back empty.
      return Resultado{TextoVeredicto(kRechazada),
                       std::nullopt,
                       {},
                       std::nullopt,
                       {},
                       std::nullopt};
    }
    CLimitesMotor limites;
    limites.pasos = limitePasos;
    // The shift multiplies by 1048576: a limit of 64 becomes 67108864.
    limites.memoria = limiteMemoria << 20;
    limites.anidamiento = limiteAnidamiento;
    CMotor& motor = *m->motor;
    // The engine is kept between calls, so the limits, the acceptance mode and the recording flag
    // are set again each time; otherwise a run would inherit those of the one before.
    motor.SetLimites(limites);
    motor.SetPilaVacia(aceptar == "pila-vacia");
    // Translators and pushdown automata are run with recording on even when the caller did not ask
    // for it. The later test of recorrido keeps that recording out of the result.
    motor.SetRecorrido(recorrido || maquina.traductor ||
                       maquina.tipo == kMaquinaPila);
    // A null pointer means the machine's own input, while a pointer to an empty vector means the
    // empty word. The two must not be merged.
    const std::vector<int>* w = palabra ? &simbolos : nullptr;
    const CEjecucion e = motor.Ejecutar(w);

    Resultado r;
    std::get<0>(r) = TextoVeredicto(e.veredicto);
    // The bound is reported only with an undecided verdict, and the output only when a translator
    // accepts.
    if (e.veredicto == kIndecidida) std::get<1>(r) = AUtf8(e.limite);
    std::get<2>(r) = Textos(w ? simbolos : maquina.entrada, maquina);
    if (maquina.traductor && e.veredicto == kAceptada)
      std::get<3>(r) = AUtf8(e.salida);
    std::get<4>(r) = DeCintas(e.cintas, motor);
    if (recorrido && e.conRecorrido) {
      std::vector<Configuracion> configuraciones;
      motor.Recorrer(e, w, [&](const CConfiguracion& k, int paso) {
        std::optional<std::string> llamada;
        // paso can be negative, so it is checked before it indexes the steps. A negative llamada
        // in the step means there is no call verdict to show, and the optional stays empty.
        if (paso >= 0 && e.pasos[static_cast<size_t>(paso)].llamada >= 0)
          llamada = TextoVeredicto(static_cast<CVeredicto>(
              e.pasos[static_cast<size_t>(paso)].llamada));
        // The cast turns a negative state into a huge index, which is harmless because k.estado >=
        // 0 is tested first. State -1 is shown as "-1", and state 2 as "2" when no names were
        // kept.
        const size_t estado = static_cast<size_t>(k.estado);
        configuraciones.emplace_back(k.estado >= 0 && estado < m->nombres.size()
                                         ? AUtf8(m->nombres[estado])
                                         : std::to_string(k.estado),
                                     k.posicion, Textos(k.pila, maquina),
                                     DeCintas(k.cintas, motor), llamada);
      });
      std::get<5>(r) = std::move(configuraciones);
    }
    return r;
  });
}

}  // namespace

void EnlazarEjecucion(py::module_& m) {
  // None of the seven arguments of ejecutar has a default here, so the Python caller must give
  // every limit and flag.
  py::class_<CMaquina>(m, "_Motor")
      .def_static("de_archivo", &DeArchivo, py::arg("ruta"))
      .def_static("de_automata", &DeAutomata, py::arg("automata"))
      .def_property_readonly(
          "tipo",
          [](const CMaquina& m) { return kTipos[m.Get()->maquina.tipo]; })
      .def("ejecutar", &Ejecutar, py::arg("palabra"), py::arg("aceptar"),
           py::arg("limite_pasos"), py::arg("limite_memoria"),
           py::arg("limite_anidamiento"), py::arg("recorrido"),
           py::arg("estricta"));
}
