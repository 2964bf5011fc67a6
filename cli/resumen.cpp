// The summary, the transition table and the JSON form of an automaton.
#include "cli/resumen.h"

#include <algorithm>
#include <map>

#include "visualaf/visualaf.h"

namespace {

const char kVacia[] = "\xCE\xB5";  // ε

bool EsVacia(const CString& etiqueta) {
  return etiqueta.IsEmpty() || etiqueta == "\x80";
}

std::vector<CVisualEstado*> Estados(CVisualAF* a) {
  std::vector<CVisualEstado*> r;
  for (void* e : *a->GetEstados()) r.push_back(static_cast<CVisualEstado*>(e));
  return r;
}

std::vector<CVisualTransicion*> Transiciones(CVisualAF* a) {
  std::vector<CVisualTransicion*> r;
  for (void* t : *a->GetTransiciones())
    r.push_back(static_cast<CVisualTransicion*>(t));
  return r;
}

// Names in natural order: "e 2" before "e 10".
bool AntesNatural(const CString& x, const CString& y) {
  auto Partes = [](const std::string& s) {
    size_t i = s.size();
    while (i > 0 && s[i - 1] >= '0' && s[i - 1] <= '9') --i;
    const std::string cifras = s.substr(i);
    return std::make_tuple(s.substr(0, i), cifras.size(), cifras);
  };
  return Partes(x.Std()) < Partes(y.Std());
}

std::string Lista(const std::vector<CString>& nombres) {
  std::string r;
  for (const CString& n : nombres) r += (r.empty() ? "" : ", ") + AUtf8(n);
  return r;
}

// Columns on a terminal: one per code point.
size_t Ancho(const std::string& utf8) {
  size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

// Sorted, without the empty word.
std::vector<CString> Simbolos(CVisualAF* a) {
  std::vector<CString> r;
  for (const CString& s : *a->GetAlfabeto())
    if (!EsVacia(s)) r.push_back(s);
  std::sort(r.begin(), r.end());
  return r;
}

}  // namespace

std::vector<std::string> SimbolosDeAutomata(CVisualAF* a) {
  std::vector<std::string> r;
  for (const CString& s : Simbolos(a)) r.push_back(AUtf8(s));
  return r;
}

std::vector<std::string> ResumenDeAutomata(CVisualAF* a) {
  std::vector<CString> iniciales, finales;
  for (CVisualEstado* e : Estados(a)) {
    if (e->esInicial) iniciales.push_back(e->nombre);
    if (e->esFinal) finales.push_back(e->nombre);
  }
  std::string alfabeto;
  for (const std::string& s : SimbolosDeAutomata(a))
    alfabeto += (alfabeto.empty() ? "" : ", ") + s;
  return {"Estados: " + std::to_string(a->GetEstados()->GetCount()),
          "Transiciones: " + std::to_string(a->GetTransiciones()->GetCount()),
          "Alfabeto: {" + alfabeto + "}",
          std::string("Inicial: ") +
              (iniciales.empty() ? "ninguno" : Lista(iniciales)),
          std::string("Finales: ") +
              (finales.empty() ? "ninguno" : Lista(finales))};
}

std::vector<std::string> TablaDeTransiciones(CVisualAF* a) {
  std::vector<CVisualEstado*> estados = Estados(a);
  std::stable_sort(estados.begin(), estados.end(),
                   [](CVisualEstado* x, CVisualEstado* y) {
                     return AntesNatural(x->nombre, y->nombre);
                   });
  std::vector<CString> columnas = Simbolos(a);
  // destinos[origin id][column]: the names reached.
  std::map<int, std::map<CString, std::vector<CString>>> destinos;
  bool vacias = false;
  for (CVisualTransicion* t : Transiciones(a)) {
    CVisualEstado* d = a->GetEstado(t->idDestino);
    if (!d) continue;
    for (const CString& e : t->etiquetas) {
      const CString clave = EsVacia(e) ? CString() : e;
      vacias = vacias || clave.IsEmpty();
      if (!clave.IsEmpty() &&
          std::find(columnas.begin(), columnas.end(), clave) == columnas.end())
        columnas.push_back(clave);
      destinos[t->idOrigen][clave].push_back(d->nombre);
    }
  }
  if (vacias) columnas.push_back(CString());

  std::vector<std::vector<std::string>> filas;
  std::vector<std::string> cabecera = {""};
  for (const CString& c : columnas)
    cabecera.push_back(c.IsEmpty() ? std::string(kVacia) : AUtf8(c));
  filas.push_back(cabecera);
  for (CVisualEstado* e : estados) {
    std::vector<std::string> fila = {
        std::string(e->esInicial ? "\xE2\x86\x92" : " ") +
        (e->esFinal ? "*" : " ") + " " + AUtf8(e->nombre)};
    for (const CString& c : columnas) {
      std::vector<CString> v = destinos[e->id][c];
      std::sort(v.begin(), v.end(), AntesNatural);
      fila.push_back(v.empty() ? "-" : Lista(v));
    }
    filas.push_back(fila);
  }
  std::vector<size_t> anchos(cabecera.size(), 0);
  for (const auto& f : filas)
    for (size_t k = 0; k < f.size(); ++k)
      anchos[k] = std::max(anchos[k], Ancho(f[k]));
  std::vector<std::string> r;
  for (const auto& f : filas) {
    std::string linea;
    for (size_t k = 0; k < f.size(); ++k) {
      linea += f[k];
      if (k + 1 < f.size())
        linea += std::string(anchos[k] - Ancho(f[k]) + 2, ' ');
    }
    r.push_back(linea);
  }
  return r;
}

CJson EstadosJson(CVisualAF* a) {
  CJson r = CJson::Lista();
  for (CVisualEstado* e : Estados(a))
    r.Agregar(
        CJson::Objeto()
            .Con("nombre", CJson::Texto(AUtf8(e->nombre)))
            .Con("inicial", CJson::Booleano(e->esInicial != 0))
            .Con("final", CJson::Booleano(e->esFinal != 0))
            .Con("posicion", CJson::Objeto()
                                 .Con("x", CJson::Numero(e->posicion.x))
                                 .Con("y", CJson::Numero(e->posicion.y))));
  return r;
}

CJson TransicionesJson(CVisualAF* a) {
  CJson r = CJson::Lista();
  for (CVisualTransicion* t : Transiciones(a)) {
    CVisualEstado* o = a->GetEstado(t->idOrigen);
    CVisualEstado* d = a->GetEstado(t->idDestino);
    if (!o || !d) continue;
    std::vector<std::string> etiquetas;
    for (const CString& e : t->etiquetas)
      etiquetas.push_back(EsVacia(e) ? std::string() : AUtf8(e));
    r.Agregar(CJson::Objeto()
                  .Con("origen", CJson::Texto(AUtf8(o->nombre)))
                  .Con("destino", CJson::Texto(AUtf8(d->nombre)))
                  .Con("etiquetas", CJson::ListaTextos(etiquetas)));
  }
  return r;
}
