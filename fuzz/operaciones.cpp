// Fuzz target: the operations on finite automata, on a saved automaton
// (input starting "Tipo:") or on an expression read by the host's reader,
// with a small bound on states. Every operation must finish or report the
// bound, never change its input, and agree with the others: an automaton is
// equivalent to its minimal automaton, and nothing is both in it and in its
// complement. Never a crash, a hang or a leak.
#include "operaciones/operaciones.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cli/lector.h"
#include "expreg/ptreetoken.h"
#include "fuzz/lineas.h"
#include "plataforma/traza.h"
#include "visualaf/lectura.h"
#include "visualaf/visualaf.h"

namespace {

void Exigir(bool condicion) {
  if (!condicion) std::abort();
}

// The states and labels of an automaton, to check that it was not changed.
std::string Retrato(CVisualAF* a) {
  std::string r;
  for (void* p : *a->GetEstados()) {
    CVisualEstado* e = static_cast<CVisualEstado*>(p);
    r += std::to_string(e->id) + e->nombre.Std() +
         std::to_string(e->esInicial) + std::to_string(e->esFinal) + ";";
  }
  for (void* p : *a->GetTransiciones()) {
    CVisualTransicion* t = static_cast<CVisualTransicion*>(p);
    r += std::to_string(t->idOrigen) + ">" + std::to_string(t->idDestino);
    for (const CString& s : t->etiquetas) r += "," + s.Std();
    r += ";";
  }
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
  static const bool silencio = (SetSumideroTraza(SumideroTraza()), true);
  (void)silencio;
  std::unique_ptr<CVisualAF> a;
  if (n >= 5 &&
      std::string(reinterpret_cast<const char*>(datos), 5) == "Tipo:") {
    CStringList lineas;
    Lineas(datos, n, &lineas);
    a.reset(LeerAutomataFinito(&lineas));
  } else {
    CErrorLectura error;
    std::unique_ptr<PTreeToken> arbol(CLectorExpresion().Leer(
        std::string(reinterpret_cast<const char*>(datos), n), &error));
    int siguiente = 0;
    if (arbol) a.reset(arbol->GetAutomata(siguiente));
  }
  if (!a) return 0;
  const std::string antes = Retrato(a.get());

  COpcionesAF o;
  o.limite = 2000;
  int estado = kOperacionHecha;
  auto hecho = [&](CVisualAF* r) {
    Exigir(r != nullptr || estado == kLimiteAlcanzado);
    return std::unique_ptr<CVisualAF>(r);
  };
  std::unique_ptr<CVisualAF> sin(
      hecho(OperacionesAF::EliminarVacias(a.get(), &estado)));
  hecho(OperacionesAF::Podar(a.get(), &estado));
  hecho(OperacionesAF::Determinizar(a.get(), o, &estado));
  std::unique_ptr<CVisualAF> m(
      hecho(OperacionesAF::Minimizar(a.get(), o, &estado)));
  std::unique_ptr<CVisualAF> c(
      hecho(OperacionesAF::Complemento(a.get(), o, &estado)));
  CPalabraAF w;
  if (m) {
    const int r = OperacionesAF::Equivalentes(a.get(), m.get(), &w, o, &estado);
    Exigir(r == 1 || (r == -1 && estado == kLimiteAlcanzado));
    // The minimal automaton is its own minimal automaton.
    std::unique_ptr<CVisualAF> mm(
        hecho(OperacionesAF::Minimizar(m.get(), o, &estado)));
    if (mm) Exigir(Retrato(mm.get()) == Retrato(m.get()));
  }
  if (c) {
    std::unique_ptr<CVisualAF> i(
        hecho(OperacionesAF::Interseccion(a.get(), c.get(), o, &estado)));
    if (i) Exigir(OperacionesAF::EsVacio(i.get()) == 1);
  }
  if (sin)
    Exigir(OperacionesAF::EsFinito(sin.get()) ==
           OperacionesAF::EsFinito(a.get()));
  std::vector<CPalabraAF> palabras;
  OperacionesAF::PrimerasPalabras(a.get(), 5, 20, &palabras, o, &estado);
  std::vector<std::string> cuentas;
  OperacionesAF::ContarPalabras(a.get(), 20, &cuentas, o, &estado);
  Exigir(Retrato(a.get()) == antes);
  return 0;
}
