// The summary of an automaton, its JSON form and the lookup of its states.
// This file's external interface is cli/resumen.h.
#include "cli/resumen.h"

#include <algorithm>
#include <set>

#include "visualaf/visualaf.h"

namespace {

// The empty word has two spellings here, an empty string and the single byte 0x80, and both must
// count as the same label.
bool EsVacia(const CString& etiqueta) {
  return etiqueta.IsEmpty() || etiqueta == "\x80";
}

// The automaton's lists hold untyped pointers and this cast checks nothing, so pass it only
// entries of GetEstados().
CVisualEstado* EstadoDe(void* p) { return static_cast<CVisualEstado*>(p); }

// In byte order (the table's columns), without the empty word.
std::vector<CString> Simbolos(CVisualAF* a) {
  // The set both sorts the symbols and drops repeated ones.
  std::set<CString> r;
  for (const CString& s : *a->GetAlfabeto())
    if (!EsVacia(s)) r.insert(s);
  return {r.begin(), r.end()};
}

// "Inicial: e 0" or "Finales: ninguno": the names of the states that have
// the mark, made straight into the line.
std::string Marcados(CVisualAF* a, const std::string& titulo,
                     int CVisualEstado::*marca) {
  std::string r = titulo;
  bool alguno = false;
  for (void* p : *a->GetEstados())
    if (EstadoDe(p)->*marca) {
      // The comma goes before each name but the first, so two marked states a and b give "a, b"
      // with nothing to trim.
      r += (alguno ? ", " : "") + AUtf8(EstadoDe(p)->nombre);
      alguno = true;
    }
  return alguno ? r : r + "ninguno";
}

}  // namespace

CEstadosPorId::CEstadosPorId(CVisualAF* a) {
  estados_.reserve(static_cast<size_t>(a->GetEstados()->GetCount()));
  bool propias = true;  // every id is its row
  for (void* p : *a->GetEstados()) {
    // Cantidad() is still the count before this state is added, which is the row it is about to
    // take. Ids 0, 1, 2 keep the flag true; ids 0, 2, 1 clear it at the second state.
    propias = propias && EstadoDe(p)->id == Cantidad();
    estados_.push_back(EstadoDe(p));
  }
  // Leaving filas_ empty is the signal by which Fila() knows that an id is its own row.
  if (propias) return;
  filas_.reserve(estados_.size());
  for (int f = 0; f < Cantidad(); ++f) filas_.emplace_back(estados_[f]->id, f);
  // Sorted by id, then row: the first of each run is the id's first row.
  std::sort(filas_.begin(), filas_.end());
  // States with ids 5, 3, 5 sort to (3,1), (5,0), (5,2), and this leaves (3,1), (5,0): the later
  // duplicate in row 2 can no longer be found by id.
  filas_.erase(std::unique(filas_.begin(), filas_.end(),
                           [](const std::pair<int, int>& x,
                              const std::pair<int, int>& y) {
                             return x.first == y.first;
                           }),
               filas_.end());
}

int CEstadosPorId::Fila(int id) const {
  if (filas_.empty()) return id >= 0 && id < Cantidad() ? id : -1;
  // Rows start at 0, so (id, -1) sorts before the pair of that id and the search lands on it, or
  // on the next greater id when it is absent.
  auto i =
      std::lower_bound(filas_.begin(), filas_.end(), std::make_pair(id, -1));
  return i != filas_.end() && i->first == id ? i->second : -1;
}

std::vector<std::string> SimbolosDeAutomata(CVisualAF* a) {
  std::vector<std::string> r;
  // Conversion comes after sorting, so the order is that of the stored bytes and not of the
  // converted text.
  for (const CString& s : Simbolos(a)) r.push_back(AUtf8(s));
  return r;
}

std::vector<std::string> ResumenDeAutomata(CVisualAF* a) {
  std::string alfabeto;
  for (const std::string& s : SimbolosDeAutomata(a))
    alfabeto += (alfabeto.empty() ? "" : ", ") + s;
  return {"Estados: " + std::to_string(a->GetEstados()->GetCount()),
          "Transiciones: " + std::to_string(a->GetTransiciones()->GetCount()),
          "Alfabeto: {" + alfabeto + "}",
          Marcados(a, "Inicial: ", &CVisualEstado::esInicial),
          Marcados(a, "Finales: ", &CVisualEstado::esFinal)};
}

CJson EstadosJson(std::shared_ptr<CVisualAF> a) {
  return CJson::ListaDiferida([a](const auto& agregar) {
    for (void* p : *a->GetEstados()) {
      const CVisualEstado* e = EstadoDe(p);
      agregar(
          CJson::Objeto()
              .Con("nombre", CJson::Texto(AUtf8(e->nombre)))
              .Con("inicial", CJson::Booleano(e->esInicial != 0))
              .Con("final", CJson::Booleano(e->esFinal != 0))
              .Con("posicion", CJson::Objeto()
                                   .Con("x", CJson::Numero(e->posicion.x))
                                   .Con("y", CJson::Numero(e->posicion.y))));
    }
  });
}

CJson TransicionesJson(std::shared_ptr<CVisualAF> a) {
  return CJson::ListaDiferida([a](const auto& agregar) {
    // Built when the list is produced, once for all its transitions, so that the rows match the
    // states as they are then.
    const CEstadosPorId estados(a.get());
    std::vector<std::string> etiquetas;
    for (void* p : *a->GetTransiciones()) {
      const CVisualTransicion* t = static_cast<CVisualTransicion*>(p);
      const int o = estados.Fila(t->idOrigen), d = estados.Fila(t->idDestino);
      // A transition with an unknown end is left out, since -1 must not reach Estado(), which does
      // not check its index.
      if (o < 0 || d < 0) continue;
      // One buffer serves all transitions, so the labels of the previous one must go first.
      etiquetas.clear();
      for (const CString& e : t->etiquetas)
        etiquetas.push_back(EsVacia(e) ? std::string() : AUtf8(e));
      agregar(
          CJson::Objeto()
              .Con("origen", CJson::Texto(AUtf8(estados.Estado(o)->nombre)))
              .Con("destino", CJson::Texto(AUtf8(estados.Estado(d)->nombre)))
              .Con("etiquetas", CJson::ListaTextos(etiquetas)));
    }
  });
}

CJson DescripcionJson(std::shared_ptr<CVisualAF> a) {
  return CJson::ListaDiferida([a](const auto& agregar) {
    for (const CString& l : *a->GetResultado()) agregar(CJson::Texto(AUtf8(l)));
  });
}
