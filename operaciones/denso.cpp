// The dense form: conversion from and to CVisualAF, restriction to a set of
// states, reachability and the removal of empty moves.
// This file's external interface is the dense form's conversions and walks,
// declared in operaciones/denso.h (internal).
#include "operaciones/denso.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "visualaf/visualaf.h"

namespace operaciones {

namespace {

// The empty word has two spellings, an empty label and the single byte 0x80. Both end up in the
// column Vacia().
bool EsPalabraVacia(const CString& etiqueta) {
  return etiqueta.IsEmpty() || etiqueta == "\x80";
}

// Breadth-first marks from the given states along the moves of `sucesores`
// (a CSR of targets per state).
std::vector<uint8_t> Marcar(const std::vector<int>& desde,
                            const std::vector<int64_t>& inicio,
                            const int* sucesores, int n) {
  std::vector<uint8_t> visto(n, 0);
  std::vector<int> cola;
  for (int q : desde)
    if (!visto[q]) {
      // States are marked when queued, not when taken out, so each enters the queue at most once
      // even with many moves into it.
      visto[q] = 1;
      cola.push_back(q);
    }
  for (size_t i = 0; i < cola.size(); ++i) {
    const int q = cola[i];
    for (int64_t j = inicio[q]; j < inicio[q + 1]; ++j) {
      const int t = sucesores[j];
      if (!visto[t]) {
        visto[t] = 1;
        cola.push_back(t);
      }
    }
  }
  return visto;
}

// The cells of either form, for the walks that read a minimal automaton:
// the form is told once per walk, not once per cell.
struct CCeldasPlanas {
  // In the flat form each state has exactly one target per symbol and no empty moves, so a cell's
  // place is computed. With 3 symbols, state 2 and column 1 cover entries 7 to 8. The min makes
  // the empty column, 3, start and end at 9, an empty range.
  const CDenso& d;
  const int* Desde(int q, int c) const {
    return d.destinos.data() + int64_t(q) * d.Simbolos() +
           std::min(c, d.Simbolos());
  }
  const int* Hasta(int q, int c) const { return Desde(q, c + 1); }
};
struct CCeldasConInicio {
  const CDenso& d;
  const int* Desde(int q, int c) const { return d.Desde(q, c); }
  const int* Hasta(int q, int c) const { return d.Hasta(q, c); }
};
template <typename F>
decltype(auto) SegunForma(const CDenso& d, F f) {
  // Both branches are compiled, so f must accept either cell type and give compatible results.
  return d.Plano() ? f(CCeldasPlanas{d}) : f(CCeldasConInicio{d});
}

}  // namespace

// A missing move is allowed: what rules a state out is an empty move or a second target for one
// symbol.
bool CDenso::EsDeterminista() const {
  for (int q = 0; q < Estados(); ++q) {
    if (Desde(q, Vacia()) != Hasta(q, Vacia())) return false;
    for (int c = 0; c < Simbolos(); ++c)
      if (Hasta(q, c) - Desde(q, c) > 1) return false;
  }
  return true;
}

int CDenso::AgregarEstado(uint8_t final, CString nombre) {
  finales.push_back(final ? 1 : 0);
  if (!nombre.IsEmpty() || !nombres.empty()) {
    // Names are stored only once some state has one, and earlier unnamed states are then padded
    // with empty names. Adding "B" after two unnamed states resizes to 2 and then appends, so
    // nombres matches finales again.
    nombres.resize(finales.size() - 1);
    nombres.push_back(std::move(nombre));
  }
  return Estados() - 1;
}

std::vector<CString> UnirAlfabetos(const std::vector<CString>& a,
                                   const std::vector<CString>& b) {
  std::vector<CString> r;
  // Both alphabets must be sorted; the result is sorted too, and a symbol found in both appears
  // once.
  std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(r));
  return r;
}

// Builds the dense form in three passes: states, columns, then moves. If a transition names an
// unknown state id, it returns false with kEstadoInexistente and leaves *d empty.
bool DesdeVisual(CVisualAF* a, const CStringList* extra, CDenso* d,
                 int* estado) {
  *d = CDenso();
  std::unordered_map<int, int> indice;  // state id -> first state with it
  for (void* p : *a->GetEstados()) {
    CVisualEstado* e = static_cast<CVisualEstado*>(p);
    const int q = static_cast<int>(d->nombres.size());
    // When an id is repeated, emplace keeps the first state with it. The later ones still get a
    // number of their own, but no transition reaches or leaves them.
    indice.emplace(e->id, q);
    d->nombres.push_back(e->nombre);
    d->finales.push_back(e->esFinal ? 1 : 0);
    if (e->esInicial && d->inicial == kNinguno) d->inicial = q;
  }
  std::vector<CString> simbolos;
  auto agregar = [&](const CStringList& lista) {
    for (const CString& s : lista)
      if (!EsPalabraVacia(s)) simbolos.push_back(s);
  };
  agregar(*a->GetAlfabeto());
  if (extra) agregar(*extra);
  // Labels used on transitions become columns even if the alphabet lacks them. Otherwise the
  // lookup in columna further down would insert the symbol with column 0.
  for (void* p : *a->GetTransiciones())
    agregar(static_cast<CVisualTransicion*>(p)->etiquetas);
  std::sort(simbolos.begin(), simbolos.end());
  simbolos.erase(std::unique(simbolos.begin(), simbolos.end()), simbolos.end());
  d->simbolos = simbolos;
  std::unordered_map<CString, int, CStringHash> columna;
  for (int i = 0; i < d->Simbolos(); ++i) columna.emplace(simbolos[i], i);

  std::vector<std::tuple<int, int, int>> movimientos;  // state, column, target
  for (void* p : *a->GetTransiciones()) {
    CVisualTransicion* t = static_cast<CVisualTransicion*>(p);
    auto o = indice.find(t->idOrigen), x = indice.find(t->idDestino);
    if (o == indice.end() || x == indice.end()) {
      *d = CDenso();
      *estado = kEstadoInexistente;
      return false;
    }
    for (const CString& s : t->etiquetas)
      movimientos.emplace_back(
          o->second, EsPalabraVacia(s) ? d->Vacia() : columna[s], x->second);
  }
  // Sorting by state, column and target puts the moves in the order the cells are filled, so the
  // index i only goes forward. Removing duplicates merges parallel transitions with the same
  // label.
  std::sort(movimientos.begin(), movimientos.end());
  movimientos.erase(std::unique(movimientos.begin(), movimientos.end()),
                    movimientos.end());
  size_t i = 0;
  for (int q = 0; q < d->Estados(); ++q)
    for (int c = 0; c < d->Columnas(); ++c) {
      for (; i < movimientos.size() && std::get<0>(movimientos[i]) == q &&
             std::get<1>(movimientos[i]) == c;
           ++i)
        d->AgregarDestino(std::get<2>(movimientos[i]));
      // Every cell is closed, even an empty one, because a cell's place depends on how many were
      // closed before it.
      d->CerrarCelda();
    }
  *estado = kOperacionHecha;
  return true;
}

CVisualAF* AVisual(const CDenso& d) {
  CVisualAF* a = new CVisualAF();
  for (const CString& s : d.simbolos) a->AddCadena(s);
  std::vector<CString> nombres(d.Estados());
  std::unordered_set<CString, CStringHash> usados;
  for (int q = 0; q < d.Estados(); ++q) {
    CString n = q < static_cast<int>(d.nombres.size()) ? d.nombres[q] : "";
    // Transitions are added and found by state name below, so names must be present and distinct.
    // If state 0 is called "q1" and state 1 has no name, state 1 becomes "q1'".
    if (n.IsEmpty()) n.Format("q%d", q);
    while (!usados.insert(n).second) n += "'";
    nombres[q] = n;
    a->AddEstado(n, q == d.inicial ? 1 : 0, d.finales[q]);
  }
  // A pair's first label makes its transition; the others are appended
  // directly: the columns are distinct, so the search AddTransicion makes
  // for a repeated label (linear in the labels: quadratic on a transition of
  // thousands of symbols) would find nothing.
  std::unordered_map<int, CVisualTransicion*> hacia;
  SegunForma(d, [&](const auto& celdas) {
    for (int q = 0; q < d.Estados(); ++q) {
      // The map is keyed by target alone, so it holds for one origin state only.
      hacia.clear();
      for (int c = 0; c < d.Columnas(); ++c)
        for (const int* t = celdas.Desde(q, c); t != celdas.Hasta(q, c); ++t) {
          const CString etiqueta = c == d.Vacia() ? CString() : d.simbolos[c];
          auto [x, nueva] = hacia.emplace(*t, nullptr);
          if (nueva) {
            a->AddTransicion(nombres[q], nombres[*t], etiqueta);
            x->second = a->GetTransicion(nombres[q], nombres[*t]);
          } else {
            x->second->etiquetas.AddTail(etiqueta);
          }
        }
    }
  });
  return a;
}

// Keeps the marked states in their order and renumbers them without gaps: for marks 1, 0, 1, state
// 2 becomes 1. Moves into a dropped state disappear, and if the initial state is dropped the
// result has none.
CDenso Restringir(const CDenso& d, const std::vector<uint8_t>& quedan) {
  std::vector<int> nuevo(d.Estados(), kNinguno);
  CDenso r;
  r.simbolos = d.simbolos;
  for (int q = 0; q < d.Estados(); ++q)
    if (quedan[q])
      nuevo[q] =
          r.AgregarEstado(d.finales[q], d.nombres.empty() ? "" : d.nombres[q]);
  // If all the kept names are empty, AgregarEstado has stored none; this restores one entry per
  // state.
  if (!d.nombres.empty()) r.nombres.resize(r.Estados());
  r.inicial = d.inicial == kNinguno ? kNinguno : nuevo[d.inicial];
  SegunForma(d, [&](const auto& celdas) {
    for (int q = 0; q < d.Estados(); ++q) {
      if (!quedan[q]) continue;
      for (int c = 0; c < d.Columnas(); ++c) {
        for (const int* t = celdas.Desde(q, c); t != celdas.Hasta(q, c); ++t)
          if (nuevo[*t] != kNinguno) r.AgregarDestino(nuevo[*t]);
        r.CerrarCelda();
      }
    }
  });
  return r;
}

std::vector<uint8_t> Alcanzables(const CDenso& d) {
  const int n = d.Estados();
  std::vector<int64_t> inicio(n + 1);
  // The border of column 0 is where a state's moves begin, over all its columns, empty moves
  // included. The extra entry for q = n closes the last state.
  for (int q = 0; q <= n; ++q) inicio[q] = d.Borde(q, 0);
  if (d.inicial == kNinguno) return std::vector<uint8_t>(n, 0);
  return Marcar({d.inicial}, inicio, d.destinos.data(), n);
}

std::vector<uint8_t> Coalcanzables(const CDenso& d) {
  // The moves turned round, as a CSR of sources per target.
  const int n = d.Estados();
  std::vector<int64_t> inicio(n + 1, 0);
  // Counting into t + 1 makes the running sum give each target's first slot. For targets 1, 1, 0
  // and two states the counts 0, 1, 2 become 0, 1, 3.
  for (int t : d.destinos) ++inicio[t + 1];
  for (int q = 0; q < n; ++q) inicio[q + 1] += inicio[q];
  std::vector<int> origenes(d.destinos.size());
  // The cursors advance as the slots fill, while inicio has to stay unchanged for Marcar.
  std::vector<int64_t> cursor(inicio.begin(), inicio.end() - 1);
  SegunForma(d, [&](const auto& celdas) {
    for (int q = 0; q < n; ++q)
      for (const int* t = celdas.Desde(q, 0); t != celdas.Hasta(q, d.Vacia());
           ++t)
        origenes[cursor[*t]++] = q;
  });
  std::vector<int> finales;
  for (int q = 0; q < n; ++q)
    if (d.finales[q]) finales.push_back(q);
  return Marcar(finales, inicio, origenes.data(), n);
}

CDenso SinVacias(const CDenso& d) {
  const int n = d.Estados(), k = d.Simbolos();
  CDenso r;
  r.simbolos = d.simbolos;
  r.nombres = d.nombres;
  r.inicial = d.inicial;
  // marca[x] holds the last state whose closure reached x, so comparing it with q saves clearing
  // the marks for every state.
  std::vector<int> marca(n, -1), clausura, pila;
  std::vector<std::vector<int>> celdas(k);
  for (int q = 0; q < n; ++q) {
    // The closure of q under empty moves, depth first.
    clausura.clear();
    pila.assign(1, q);
    marca[q] = q;
    uint8_t final = 0;
    while (!pila.empty()) {
      const int x = pila.back();
      pila.pop_back();
      clausura.push_back(x);
      final |= d.finales[x];
      for (const int* t = d.Desde(x, d.Vacia()); t != d.Hasta(x, d.Vacia());
           ++t)
        if (marca[*t] != q) {
          marca[*t] = q;
          pila.push_back(*t);
        }
    }
    r.finales.push_back(final);
    // The state takes over the moves of its whole closure: if 0 has an empty move to 1, and 1 goes
    // to 2 on a symbol, 0 goes to 2 on it as well. Targets need no closure here, as their own rows
    // receive it.
    for (int x : clausura)
      for (int c = 0; c < k; ++c)
        celdas[c].insert(celdas[c].end(), d.Desde(x, c), d.Hasta(x, c));
    for (int c = 0; c < k; ++c) {
      std::vector<int>& v = celdas[c];
      // Several states of the closure may share a target; sorting and removing repeats leaves each
      // once per cell.
      std::sort(v.begin(), v.end());
      v.erase(std::unique(v.begin(), v.end()), v.end());
      r.destinos.insert(r.destinos.end(), v.begin(), v.end());
      r.CerrarCelda();
      v.clear();
    }
    r.CerrarCelda();  // no empty moves
  }
  return r;
}

CDenso QuitarMuertos(const CDenso& d) {
  // Only states that cannot reach a final one go; unreachable states that can are kept. The
  // initial state goes too if no final state can be reached from it.
  return Restringir(d, Coalcanzables(d));
}

bool EsVacio(const CDenso& d) {
  // Without an initial state nothing is marked, so the automaton counts as empty.
  std::vector<uint8_t> alcanzado = Alcanzables(d);
  for (int q = 0; q < d.Estados(); ++q)
    if (alcanzado[q] && d.finales[q]) return false;
  return true;
}

}  // namespace operaciones
