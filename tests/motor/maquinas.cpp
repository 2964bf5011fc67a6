// Definitions from text and from automata for the engine tests.
#include "motor/maquinas.h"

#include <map>

#include "visualaf/visualaf.h"

namespace prueba {

// Appends without clearing the list, so callers pass an empty one. A leading line feed gives an
// entry of its own, a last line without one gains it, and a final line feed adds no extra entry:
// "\nTIPO" becomes "\n" and "TIPO\n".
void Definicion(const std::string& texto, CStringList* definicion) {
  size_t i = 0;
  while (i < texto.size()) {
    size_t fin = texto.find('\n', i);
    if (fin == std::string::npos) fin = texto.size();
    definicion->AddTail(CString(texto.substr(i, fin - i) + "\n"));
    i = fin + 1;
  }
}

bool LeerTexto(const std::string& texto, CMaquinaMotor* m, CString* error) {
  CStringList d;
  Definicion(texto, &d);
  CString e;
  return LeerDefinicion(d, m, error ? error : &e);
}

// States are numbered first because transitions name them by id, and rows are collected before the
// header because it states their count.
void DefinicionDeAutomata(CVisualAF* a, CStringList* d) {
  std::map<int, int> indice;
  int inicial = -1, n = 0;
  std::vector<int> finales;
  for (POSITION p = a->GetEstados()->GetHeadPosition(); p;) {
    auto* e = static_cast<CVisualEstado*>(a->GetEstados()->GetNext(p));
    // The first initial state wins; with none, INICIAL is written as -1.
    if (e->esInicial && inicial < 0) inicial = n;
    if (e->esFinal) finales.push_back(n);
    indice[e->id] = n++;
  }
  std::vector<std::string> transiciones;
  for (POSITION p = a->GetTransiciones()->GetHeadPosition(); p;) {
    auto* t = static_cast<CVisualTransicion*>(a->GetTransiciones()->GetNext(p));
    // Both ids must belong to listed states, since operator[] gives 0 for an unknown one.
    const std::string par = std::to_string(indice[t->idOrigen]) + "\t" +
                            std::to_string(indice[t->idDestino]) + "\t";
    bool alguna = false;
    for (const CString& s : t->etiquetas) {
      if (s.IsEmpty()) continue;
      transiciones.push_back(par + s.Std() + "\t\x80\n");
      alguna = true;
    }
    // Labels "a", "" and "b" give two rows; the \x80 row appears only when no label has text.
    if (!alguna) transiciones.push_back(par + "\x80\t\x80\n");
  }
  // TRANSICIONES counts rows, not arcs: one arc labelled a and b counts as 2.
  std::string texto = "\nTIPO\t\t0 \n\nTRADUCTOR\t0\nESTADOS\t\t" +
                      std::to_string(n) + "\nALFABETO\t" +
                      std::to_string(a->GetAlfabeto()->GetCount()) +
                      "\nTRANSICIONES\t" + std::to_string(transiciones.size()) +
                      "\nFINALES\t\t" + std::to_string(finales.size()) +
                      "\nTRADUCCION\t0\nCINTAS\t\t1\nINICIAL\t\t" +
                      std::to_string(inicial) + "\nMODULOS\t0\n#ALFABETO:\n";
  for (const CString& s : *a->GetAlfabeto()) texto += s.Std() + "\n";
  texto += "#CINTA ENTRADA \n0\n#TRANSICIONES \n";
  for (const std::string& t : transiciones) texto += t;
  texto += "#FINALES:\n";
  for (int f : finales) texto += std::to_string(f) + "\n";
  texto += "#TRADUCCION ";
  Definicion(texto, d);
}

// Works byte by byte, so the blank must be the single byte \x80.
std::vector<int> Simbolos(CMaquinaMotor* m, const std::string& palabra) {
  std::vector<int> r;
  for (char c : palabra) r.push_back(m->Simbolo(CString(c)));
  return r;
}

}  // namespace prueba
