/*
 * Turns an automaton into lines of text by walking its state, transition and alphabet lists in
 * their own order, so a difference in order shows as a difference in text. Volcado joins the other
 * three dumps and adds the raw flags and endpoint ids that they blur. The automaton is only read.
 */
#include "automatas.h"

#include "comun/apoyo.h"

namespace prueba {

namespace {

// The first state with the id wins, and "?" marks a transition whose end is not in the list. Each
// call scans the states from the start.
std::string NombreDeId(CVisualAF* a, int id) {
  for (void* p : *a->GetEstados()) {
    CVisualEstado* e = static_cast<CVisualEstado*>(p);
    if (e->id == id) return e->nombre.Std();
  }
  return "?";
}

}  // namespace

std::vector<std::string> Estados(CVisualAF* a) {
  std::vector<std::string> r;
  for (void* p : *a->GetEstados()) {
    CVisualEstado* e = static_cast<CVisualEstado*>(p);
    std::string s = std::to_string(e->id) + " " + e->nombre.Std();
    if (e->esInicial) s += " i";
    if (e->esFinal) s += " f";
    r.push_back(s);
  }
  return r;
}

std::vector<std::string> Transiciones(CVisualAF* a) {
  std::vector<std::string> r;
  for (void* p : *a->GetTransiciones()) {
    CVisualTransicion* t = static_cast<CVisualTransicion*>(p);
    std::string s = std::to_string(t->id) + " " + NombreDeId(a, t->idOrigen) +
                    ">" + NombreDeId(a, t->idDestino);
    for (const std::string& e : ComoVector(t->etiquetas)) s += " \"" + e + "\"";
    r.push_back(s);
  }
  return r;
}

std::vector<std::string> Alfabeto(CVisualAF* a) {
  return ComoVector(*a->GetAlfabeto());
}

std::vector<std::string> Volcado(CVisualAF* a) {
  std::vector<std::string> r;
  for (const std::string& s : Estados(a)) r.push_back("estado " + s);
  for (void* p : *a->GetEstados()) {  // the flags' exact values
    CVisualEstado* e = static_cast<CVisualEstado*>(p);
    // Estados writes the same " i" for any value but zero; here 1 and 2 differ.
    r.push_back("banderas " + std::to_string(e->esInicial) + " " +
                std::to_string(e->esFinal));
  }
  for (void* p : *a->GetTransiciones()) {
    CVisualTransicion* t = static_cast<CVisualTransicion*>(p);
    // Two states may share a name, so the ids are written too.
    r.push_back("ids " + std::to_string(t->idOrigen) + ">" +
                std::to_string(t->idDestino));
  }
  for (const std::string& s : Transiciones(a)) r.push_back("transicion " + s);
  for (const std::string& s : Alfabeto(a)) r.push_back("simbolo " + s);
  return r;
}

}  // namespace prueba
