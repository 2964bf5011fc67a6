// Helpers of the visual-automaton tests: automata built from short tables,
// reach into the private layout and drawing steps, and a literal version of
// the placement walk as the reference for the indexed one.
#ifndef TRAMORA_TESTS_VISUALAF_APOYO_VISUAL_H_
#define TRAMORA_TESTS_VISUALAF_APOYO_VISUAL_H_

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "plataforma/dc.h"
#include "visualaf/visualaf.h"

inline void PrintTo(const CPoint& p, std::ostream* os) {
  *os << "(" << p.x << ", " << p.y << ")";
}

// Friend of the component classes and of CVisualAF.
struct AccesoPruebasVisual {
  static double GetAlfa(CPoint desde, CPoint hasta) {
    CVisualTransicion t;
    return t.GetAlfa(desde, hasta);
  }
  static CPoint RotatePoint(CPoint p, double angulo) {
    CVisualTransicion t;
    return t.RotatePoint(p, angulo);
  }
  static void RotateShape(CPoint* puntos, double angulo, CPoint origen,
                          int cantidad) {
    CVisualTransicion t;
    t.RotateShape(puntos, angulo, origen, cantidad);
  }
  static void CalcularBeziers(CPoint a, CPoint b, CPoint* c1, CPoint* c2) {
    CVisualAF af;
    af.CalcularBeziers(a, b, c1, c2);
  }
  static void RecorrerEstados(CVisualAF* af) { af->RecorrerEstados(); }
  static void Describir(CVisualAF* af) { af->EscribirAutomataVisual(); }
  static CString TextoLabel(CVisualTransicion* t) { return t->GetTextoLabel(); }
};

namespace prueba {

struct EstadoDef {
  const char* nombre;
  int inicial;
  int final;
};

struct TransicionDef {
  const char* origen;
  const char* destino;
  const char* etiqueta;
};

// The states in order, then the transitions in order, then the symbols.
inline std::unique_ptr<CVisualAF> Automata(
    const std::vector<EstadoDef>& estados,
    const std::vector<TransicionDef>& transiciones,
    const std::vector<const char*>& simbolos = {}) {
  std::unique_ptr<CVisualAF> af(new CVisualAF());
  for (const EstadoDef& e : estados)
    af->AddEstado(e.nombre, e.inicial, e.final);
  for (const TransicionDef& t : transiciones)
    af->AddTransicion(t.origen, t.destino, t.etiqueta);
  for (const char* s : simbolos) af->AddCadena(s);
  return af;
}

// e0 (initial), e1 and e2; e0->e1, e0->e2 and the loop e1->e1.
inline std::unique_ptr<CVisualAF> EjemploTres() {
  return Automata({{"e0", 1, 0}, {"e1", 0, 0}, {"e2", 0, 0}},
                  {{"e0", "e1", "a"}, {"e0", "e2", "b"}, {"e1", "e1", "c"}});
}

// e0 (initial) and e1 (final), e0->e1 on a, with a in the alphabet.
inline std::unique_ptr<CVisualAF> EjemploDos() {
  return Automata({{"e0", 1, 0}, {"e1", 0, 1}}, {{"e0", "e1", "a"}}, {"a"});
}

inline CVisualEstado* Estado(CVisualAF* af, const char* nombre) {
  return af->GetEstado(CString(nombre));
}

inline CVisualTransicion* Transicion(CVisualAF* af, const char* origen,
                                     const char* destino) {
  return af->GetTransicion(CString(origen), CString(destino));
}

// The placement walk as its steps read: recursion, and a walk over the
// lists for every look-up.
class UbicacionLiteral {
 public:
  explicit UbicacionLiteral(CVisualAF* af) : af_(af) {}

  void Recorrer() {
    for (void* p : *af_->GetEstados()) {
      CVisualEstado* e = static_cast<CVisualEstado*>(p);
      if (e->esInicial) {
        Ubicar(e->id, af_->origenX, af_->origenY);
        return;
      }
    }
  }

 private:
  CVisualEstado* PorId(int id) {
    for (void* p : *af_->GetEstados())
      if (static_cast<CVisualEstado*>(p)->id == id)
        return static_cast<CVisualEstado*>(p);
    return nullptr;
  }
  CVisualEstado* EnPosicion(CPoint q) {
    for (void* p : *af_->GetEstados())
      if (static_cast<CVisualEstado*>(p)->posicion == q)
        return static_cast<CVisualEstado*>(p);
    return nullptr;
  }
  void Ubicar(int id, int x, int y) {
    CVisualEstado* e = PorId(id);
    if (!e) return;
    int fila = y;
    while (EnPosicion(CPoint(x, fila))) fila += af_->pasoVertical;
    e->posicion = CPoint(x, fila);
    e->ubicado = 1;
    std::vector<CVisualEstado*> sucesores;
    for (void* p : *af_->GetTransiciones()) {
      CVisualTransicion* t = static_cast<CVisualTransicion*>(p);
      if (t->idOrigen != id) continue;
      if (CVisualEstado* s = PorId(t->idDestino)) sucesores.push_back(s);
    }
    for (CVisualEstado* s : sucesores) {
      if (s->ubicado) continue;
      Ubicar(s->id, x + af_->pasoHorizontal, fila);
      fila += af_->pasoVertical;
    }
  }

  CVisualAF* af_;
};

}  // namespace prueba

#endif  // TRAMORA_TESTS_VISUALAF_APOYO_VISUAL_H_
