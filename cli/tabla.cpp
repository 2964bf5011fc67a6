// The transition table of a finite automaton, read from its public lists.
// This file's external interface is cli/tabla.h.
#include "cli/tabla.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "visualaf/visualaf.h"

namespace {

const char kEpsilon[] = "\xCE\xB5";  // ε

// Characters (code points) of UTF-8 text: its width in a terminal column.
size_t Ancho(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string Rellenar(const std::string& s, size_t ancho) {
  return s + std::string(ancho > Ancho(s) ? ancho - Ancho(s) : 0, ' ');
}

std::string Celda(const std::vector<std::string>& destinos, bool determinista) {
  if (determinista) return destinos.empty() ? "\xE2\x80\x94" : destinos[0];
  if (destinos.empty()) return "\xE2\x88\x85";  // ∅
  std::string r = "{";
  for (size_t i = 0; i < destinos.size(); ++i)
    r += (i ? ", " : "") + destinos[i];
  return r + "}";
}

}  // namespace

CTablaTransiciones Tabla(CVisualAF* a) {
  CTablaTransiciones t;
  std::unordered_map<int, size_t> fila;  // state id -> first row with it
  for (void* p : *a->GetEstados()) {
    CVisualEstado* e = static_cast<CVisualEstado*>(p);
    fila.emplace(e->id, t.filas.size());
    CTablaTransiciones::Fila f;
    f.nombre = AUtf8(e->nombre);
    f.inicial = e->esInicial != 0;
    f.final = e->esFinal != 0;
    t.filas.push_back(f);
  }
  // Columns in byte order, as textbooks and the operations list an alphabet,
  // whatever order the construction left in the alphabet list.
  std::map<CString, size_t> columna;
  for (const CString& s : *a->GetAlfabeto())
    if (!s.IsEmpty() && s != "\x80") columna.emplace(s, 0);
  bool vacias = false;
  for (void* p : *a->GetTransiciones())
    for (const CString& s : static_cast<CVisualTransicion*>(p)->etiquetas) {
      if (s.IsEmpty() || s == "\x80")
        vacias = true;
      else
        columna.emplace(s, 0);
    }
  for (auto& [s, c] : columna) {
    c = t.columnas.size();
    t.columnas.push_back(AUtf8(s));
  }
  const size_t epsilon = t.columnas.size();
  if (vacias) t.columnas.push_back(kEpsilon);
  for (CTablaTransiciones::Fila& f : t.filas)
    f.destinos.resize(t.columnas.size());
  for (void* p : *a->GetTransiciones()) {
    CVisualTransicion* x = static_cast<CVisualTransicion*>(p);
    auto o = fila.find(x->idOrigen), d = fila.find(x->idDestino);
    if (o == fila.end() || d == fila.end()) continue;
    for (const CString& s : x->etiquetas) {
      const bool vacio = s.IsEmpty() || s == "\x80";
      std::vector<std::string>& celda =
          t.filas[o->second].destinos[vacio ? epsilon : columna[s]];
      if (std::find(celda.begin(), celda.end(), t.filas[d->second].nombre) ==
          celda.end())
        celda.push_back(t.filas[d->second].nombre);
    }
  }
  t.determinista = !vacias;
  for (const CTablaTransiciones::Fila& f : t.filas)
    for (const std::vector<std::string>& c : f.destinos)
      if (c.size() > 1) t.determinista = false;
  return t;
}

void EscribirTabla(const CTablaTransiciones& t,
                   const std::function<void(const std::string&)>& linea) {
  // Each column as wide as its widest cell: the cells are made twice, once
  // to measure and once to write, so that a table of millions of rows is
  // never held as text.
  std::vector<std::string> cabecera{"", ""};
  cabecera.insert(cabecera.end(), t.columnas.begin(), t.columnas.end());
  auto fila = [&](size_t k, std::vector<std::string>* r) {
    r->clear();
    if (k == 0) {
      *r = cabecera;
      return;
    }
    const CTablaTransiciones::Fila& f = t.filas[k - 1];
    r->push_back(std::string(f.inicial ? "\xE2\x86\x92" : "") +
                 (f.final ? "*" : ""));
    r->push_back(f.nombre);
    for (const std::vector<std::string>& d : f.destinos)
      r->push_back(Celda(d, t.determinista));
  };
  std::vector<size_t> ancho(cabecera.size(), 0);
  std::vector<std::string> r;
  for (size_t k = 0; k <= t.filas.size(); ++k) {
    fila(k, &r);
    for (size_t i = 0; i < r.size(); ++i)
      ancho[i] = std::max(ancho[i], Ancho(r[i]));
  }
  for (size_t k = 0; k <= t.filas.size(); ++k) {
    fila(k, &r);
    std::string l;
    for (size_t i = 0; i < r.size(); ++i)
      l += (i ? (i == 1 ? " " : "  ") : "") + Rellenar(r[i], ancho[i]);
    while (!l.empty() && l.back() == ' ') l.pop_back();
    linea(l);
  }
}

std::vector<std::string> TablaComoTexto(const CTablaTransiciones& t) {
  std::vector<std::string> lineas;
  EscribirTabla(t, [&](const std::string& l) { lineas.push_back(l); });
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
