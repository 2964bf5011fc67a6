// The transition table of a finite automaton, read from its public lists.
// This file's external interface is cli/tabla.h.
#include "cli/tabla.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "cli/resumen.h"
#include "visualaf/visualaf.h"

namespace {

const char kEpsilon[] = "\xCE\xB5";  // ε

using Fila = CTablaTransiciones::Fila;
// Hands each row of a table to its argument, in order.
using Filas = std::function<void(const std::function<void(const Fila&)>&)>;

bool EsVacia(const CString& s) { return s.IsEmpty() || s == "\x80"; }

// Characters (code points) of UTF-8 text: its width in a terminal column.
size_t Ancho(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Appends the cell's text: a deterministic cell holds its target or "—",
// any other a set "{x, y}" or "∅".
void AgregarCelda(const std::vector<std::string>& destinos, bool determinista,
                  std::string* linea) {
  if (destinos.empty()) {
    *linea += determinista ? "\xE2\x80\x94" : "\xE2\x88\x85";
  } else if (determinista) {
    *linea += destinos[0];
  } else {
    *linea += '{';
    for (size_t i = 0; i < destinos.size(); ++i) {
      if (i) *linea += ", ";
      *linea += destinos[i];
    }
    *linea += '}';
  }
}

// The width of the cell's text, without making it.
size_t AnchoCelda(const std::vector<std::string>& destinos, bool determinista) {
  if (destinos.empty()) return 1;
  if (determinista) return Ancho(destinos[0]);
  size_t n = 2 * destinos.size();  // the braces and each ", "
  for (const std::string& d : destinos) n += Ancho(d);
  return n;
}

// The rows of an automaton's table made one at a time from its lists: each
// state in list order with the transitions that leave it, found through
// one index entry per state and per transition.
class CFilasAutomata {
 public:
  explicit CFilasAutomata(CVisualAF* a) : estados_(a) {
    // Columns in byte order, as textbooks and the operations list an
    // alphabet, whatever order the construction left in the alphabet list.
    for (const CString& s : *a->GetAlfabeto())
      if (!EsVacia(s)) columna_.emplace(s, 0);
    bool vacias = false;
    for (void* p : *a->GetTransiciones())
      for (const CString& s : Transicion(p)->etiquetas) {
        if (EsVacia(s))
          vacias = true;
        else
          columna_.emplace(s, 0);
      }
    for (auto& [s, c] : columna_) {
      c = columnas_.size();
      columnas_.push_back(AUtf8(s));
    }
    if (vacias) columnas_.push_back(kEpsilon);
    // The transitions between known states grouped by source row, in list
    // order within each group.
    inicio_.assign(static_cast<size_t>(estados_.Cantidad()) + 1, 0);
    for (void* p : *a->GetTransiciones())
      if (const int o = Origen(Transicion(p)); o >= 0) ++inicio_[o + 1];
    for (size_t f = 1; f < inicio_.size(); ++f) inicio_[f] += inicio_[f - 1];
    salientes_.resize(static_cast<size_t>(inicio_.back()));
    std::vector<int> siguiente(inicio_.begin(), inicio_.end() - 1);
    for (void* p : *a->GetTransiciones())
      if (const int o = Origen(Transicion(p)); o >= 0)
        salientes_[siguiente[o]++] = Transicion(p);
  }

  const std::vector<std::string>& Columnas() const { return columnas_; }

  // Each row in turn, in one Fila that is reused from row to row.
  void Recorrer(const std::function<void(const Fila&)>& fila) const {
    Fila f;
    f.destinos.resize(columnas_.size());
    std::vector<size_t> llenas;  // the cells to empty before the next row
    // The targets of cells past a few, so that a state of many moves is not
    // searched once per move.
    std::unordered_map<size_t, std::unordered_set<std::string>> grandes;
    const size_t epsilon = columna_.size();
    for (int k = 0; k < estados_.Cantidad(); ++k) {
      const CVisualEstado* e = estados_.Estado(k);
      f.nombre = AUtf8(e->nombre);
      f.inicial = e->esInicial != 0;
      f.final = e->esFinal != 0;
      for (size_t c : llenas) f.destinos[c].clear();
      llenas.clear();
      grandes.clear();
      for (int i = inicio_[k]; i < inicio_[k + 1]; ++i) {
        const CVisualTransicion* t = salientes_[i];
        const std::string destino =
            AUtf8(estados_.Estado(estados_.Fila(t->idDestino))->nombre);
        for (const CString& s : t->etiquetas) {
          const size_t c = EsVacia(s) ? epsilon : columna_.find(s)->second;
          std::vector<std::string>& celda = f.destinos[c];
          if (celda.empty()) llenas.push_back(c);
          if (celda.size() < 16) {
            if (std::find(celda.begin(), celda.end(), destino) == celda.end())
              celda.push_back(destino);
            continue;
          }
          std::unordered_set<std::string>& vistos = grandes[c];
          if (vistos.empty()) vistos.insert(celda.begin(), celda.end());
          if (vistos.insert(destino).second) celda.push_back(destino);
        }
      }
      fila(f);
    }
  }

 private:
  static CVisualTransicion* Transicion(void* p) {
    return static_cast<CVisualTransicion*>(p);
  }
  // The source row of a transition whose states are both known, else -1.
  int Origen(const CVisualTransicion* t) const {
    return estados_.Fila(t->idDestino) < 0 ? -1 : estados_.Fila(t->idOrigen);
  }

  CEstadosPorId estados_;
  std::map<CString, size_t> columna_;  // symbol -> column, without "ε"
  std::vector<std::string> columnas_;
  std::vector<int> inicio_;  // per row, its first entry in salientes_
  std::vector<const CVisualTransicion*> salientes_;
};

// A table is deterministic when it has no empty moves and every cell of
// every row holds one target at most.
bool SinVacias(const std::vector<std::string>& columnas) {
  return columnas.empty() || columnas.back() != kEpsilon;
}
bool UnaPorCelda(const Fila& f) {
  for (const std::vector<std::string>& c : f.destinos)
    if (c.size() > 1) return false;
  return true;
}

// The table's text, one line at a time. Each column is as wide as its widest
// cell, so a first pass over the rows measures them (in both cell forms,
// since whether the table is deterministic is known only at its end) and a
// second writes them: a table of millions of rows is never held as text.
void EscribirFilas(const std::vector<std::string>& columnas, const Filas& filas,
                   const std::function<void(const std::string&)>& linea) {
  const size_t n = columnas.size() + 2;
  std::vector<size_t> ancho(n, 0), anchoConjuntos(n, 0);
  for (size_t c = 0; c < columnas.size(); ++c)
    ancho[c + 2] = anchoConjuntos[c + 2] = Ancho(columnas[c]);
  bool determinista = SinVacias(columnas);
  filas([&](const Fila& f) {
    determinista = determinista && UnaPorCelda(f);
    ancho[0] = std::max(ancho[0], size_t{f.inicial} + size_t{f.final});
    ancho[1] = std::max(ancho[1], Ancho(f.nombre));
    for (size_t c = 0; c < f.destinos.size(); ++c) {
      if (determinista)
        ancho[c + 2] = std::max(ancho[c + 2], AnchoCelda(f.destinos[c], true));
      anchoConjuntos[c + 2] =
          std::max(anchoConjuntos[c + 2], AnchoCelda(f.destinos[c], false));
    }
  });
  if (!determinista)
    std::copy(anchoConjuntos.begin() + 2, anchoConjuntos.end(),
              ancho.begin() + 2);
  std::string l;
  // Column i's separator before it, then its text, then blanks to its width.
  auto separar = [&](size_t i) {
    if (i) l += i == 1 ? " " : "  ";
  };
  auto rellenar = [&](size_t i, size_t usado) {
    if (ancho[i] > usado) l.append(ancho[i] - usado, ' ');
  };
  auto terminar = [&] {
    while (!l.empty() && l.back() == ' ') l.pop_back();
    linea(l);
    l.clear();
  };
  rellenar(0, 0);
  separar(1);
  rellenar(1, 0);
  for (size_t c = 0; c < columnas.size(); ++c) {
    separar(c + 2);
    l += columnas[c];
    rellenar(c + 2, Ancho(columnas[c]));
  }
  terminar();
  filas([&](const Fila& f) {
    if (f.inicial) l += "\xE2\x86\x92";  // →
    if (f.final) l += '*';
    rellenar(0, size_t{f.inicial} + size_t{f.final});
    separar(1);
    l += f.nombre;
    rellenar(1, Ancho(f.nombre));
    for (size_t c = 0; c < f.destinos.size(); ++c) {
      separar(c + 2);
      AgregarCelda(f.destinos[c], determinista, &l);
      rellenar(c + 2, AnchoCelda(f.destinos[c], determinista));
    }
    terminar();
  });
}

}  // namespace

CTablaTransiciones Tabla(CVisualAF* a) {
  const CFilasAutomata filas(a);
  CTablaTransiciones t;
  t.columnas = filas.Columnas();
  t.determinista = SinVacias(t.columnas);
  filas.Recorrer([&](const Fila& f) {
    t.determinista = t.determinista && UnaPorCelda(f);
    t.filas.push_back(f);
  });
  return t;
}

void EscribirTabla(CVisualAF* a,
                   const std::function<void(const std::string&)>& linea) {
  const CFilasAutomata filas(a);
  EscribirFilas(
      filas.Columnas(),
      [&](const std::function<void(const Fila&)>& f) { filas.Recorrer(f); },
      linea);
}

std::vector<std::string> TablaComoTexto(const CTablaTransiciones& t) {
  std::vector<std::string> lineas;
  EscribirFilas(
      t.columnas,
      [&](const std::function<void(const Fila&)>& f) {
        for (const Fila& fila : t.filas) f(fila);
      },
      [&](const std::string& l) { lineas.push_back(l); });
  return lineas;
}

CJson TablaComoJson(const CTablaTransiciones& t) {
  CJson estados = CJson::Lista();
  for (const CTablaTransiciones::Fila& f : t.filas) {
    CJson destinos = CJson::Objeto();
    for (size_t c = 0; c < t.columnas.size(); ++c)
      if (!f.destinos[c].empty())
        destinos.Con(t.columnas[c], CJson::ListaTextos(f.destinos[c]));
    estados.Agregar(CJson::Objeto()
                        .Con("nombre", CJson::Texto(f.nombre))
                        .Con("inicial", CJson::Booleano(f.inicial))
                        .Con("final", CJson::Booleano(f.final))
                        .Con("destinos", destinos));
  }
  std::vector<std::string> alfabeto = t.columnas;
  if (!alfabeto.empty() && alfabeto.back() == kEpsilon) alfabeto.pop_back();
  return CJson::Objeto()
      .Con("alfabeto", CJson::ListaTextos(alfabeto))
      .Con("determinista", CJson::Booleano(t.determinista))
      .Con("estados", estados);
}
