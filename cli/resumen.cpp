// The summary of an automaton and its JSON form.
// This file's external interface is cli/resumen.h.
#include "cli/resumen.h"

#include <set>

#include "visualaf/visualaf.h"

namespace {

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

std::string Lista(const std::vector<CString>& nombres) {
  std::string r;
  for (const CString& n : nombres) r += (r.empty() ? "" : ", ") + AUtf8(n);
  return r;
}

// In byte order (the table's columns), without the empty word.
std::vector<CString> Simbolos(CVisualAF* a) {
  std::set<CString> r;
  for (const CString& s : *a->GetAlfabeto())
    if (!EsVacia(s)) r.insert(s);
  return {r.begin(), r.end()};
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
