#include "expreg/generadorer.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "expreg/ptreetoken.h"
#include "plataforma/traza.h"
#include "visualaf/visualaf.h"

const char* const GeneradorER::kFormatoSuma = "S*U(T+VS*U)*";

namespace {

CVisualEstado* EstadoDe(CObject* o) { return static_cast<CVisualEstado*>(o); }
CVisualEstado* EstadoDe(void* p) { return static_cast<CVisualEstado*>(p); }

// A copy of the transition's tree, or null when there is no transition.
PTreeToken* CopiaDe(CVisualTransicion* t) {
  return t ? t->GetPTreeToken()->Clonar() : nullptr;
}

// a followed by b. The builder refuses a missing operand and then takes
// neither: the other one is destroyed here, so that a refusal leaks nothing.
PTreeToken* Producto(PTreeToken* a, PTreeToken* b) {
  PTreeToken* r = PTreeToken::BuildToken(a, b);
  if (!r) {
    delete a;
    delete b;
  }
  return r;
}

}  // namespace

void GeneradorER::CargarNoFinalesNoIniciales(CObList* lista, CVisualAF* a) {
  lista->RemoveAll();
  for (void* p : *a->GetEstados()) {
    CVisualEstado* e = EstadoDe(p);
    if (!e->esInicial && !e->esFinal) lista->AddTail(e);
  }
}

void GeneradorER::CargarFinales(CObList* lista, CVisualAF* a) {
  for (void* p : *a->GetEstados()) {
    CVisualEstado* e = EstadoDe(p);
    if (e->esFinal) lista->AddTail(e);
  }
}

void GeneradorER::EliminarEstado(CVisualEstado* k, CVisualAF* origen,
                                 CVisualAF* destino) {
  CObList anteriores;
  CObList posteriores;
  origen->EstadosAnteriores(k, &anteriores);
  origen->EstadosPosteriores(k, &posteriores);
  if (posteriores.IsEmpty()) {
    destino->EliminarEstado(k->nombre);
    return;
  }
  for (CObject* p : anteriores)
    for (CObject* q : posteriores)
      EliminarEstado(EstadoDe(p), k, EstadoDe(q), origen, destino);
}

void GeneradorER::EliminarEstado(CVisualEstado* p, CVisualEstado* k,
                                 CVisualEstado* q, CVisualAF* origen,
                                 CVisualAF* destino) {
  destino->EliminarEstado(k->nombre);
  PTreeToken* e = ConstruirExpresion(p, k, q, origen, destino);
  if (!destino->SetTransicion(p->nombre, q->nombre, e)) delete e;
}

PTreeToken* GeneradorER::ConstruirExpresion(CVisualEstado* p, CVisualEstado* k,
                                            CVisualEstado* q, CVisualAF* origen,
                                            CVisualAF* /*destino*/) {
  PTreeToken* r = CopiaDe(origen->GetTransicion(p, q));
  PTreeToken* s = CopiaDe(origen->GetTransicion(p, k));
  PTreeToken* u = CopiaDe(origen->GetTransicion(k, k));
  PTreeToken* t = CopiaDe(origen->GetTransicion(k, q));
  return PTreeToken::BuildRSUTToken(r, s, u, t);
}

void GeneradorER::SetearTodosNoFinales(CVisualAF* a) {
  for (void* p : *a->GetEstados()) EstadoDe(p)->esFinal = 0;
}

void GeneradorER::SetearFinal(CString nombre, int valor, CVisualAF* a) {
  CVisualEstado* e = a->GetEstado(nombre);
  if (e) e->esFinal = valor;
}

int GeneradorER::FinalEsInicial(CObList* lista) {
  if (lista->GetCount() != 1) return 0;
  return EstadoDe(lista->GetHead())->esInicial ? 1 : 0;
}

void GeneradorER::GetSTUV(CVisualAF* a, CString& S, CString& T, CString& U,
                          CString& V) {
  S = T = U = V = "";
  CVisualEstado* i = a->GetEstadoInicial();
  CVisualEstado* f = a->GetEstado(a->GetNombrePrimerFinal());
  if (!i || !f) return;
  auto texto = [a](CVisualEstado* x, CVisualEstado* y) {
    CVisualTransicion* t = a->GetTransicion(x->nombre, y->nombre);
    return t ? t->GetPTreeToken()->ToString() : CString();
  };
  S = texto(i, i);
  if (i == f) return;
  T = texto(f, f);
  U = texto(i, f);
  V = texto(f, i);
}

CString GeneradorER::GetExpresionRegular(CString formato, CVisualAF* a) {
  CVisualEstado* i = a->GetEstadoInicial();
  CVisualEstado* f = a->GetEstado(a->GetNombrePrimerFinal());
  if (!i || !f) return "";
  CVisualTransicion* t = a->GetTransicion(i->nombre, i->nombre);
  if (i == f) return GetExpresionSAsterisco(t);
  return GetExpresionCompleja(i, f, a, formato);
}

CString GeneradorER::GetExpresionCompleja(CVisualEstado* i, CVisualEstado* f,
                                          CVisualAF* a, CString formato) {
  return GetExpresionCompleja(a->GetTransicion(i->nombre, i->nombre),
                              a->GetTransicion(i->nombre, f->nombre),
                              a->GetTransicion(f->nombre, i->nombre),
                              a->GetTransicion(f->nombre, f->nombre), formato);
}

CString GeneradorER::GetExpresionCompleja(CVisualTransicion* tS,
                                          CVisualTransicion* tU,
                                          CVisualTransicion* tV,
                                          CVisualTransicion* tT,
                                          CString formato) {
  // Every copy is taken from the transitions, which stay as they are: a
  // "new copy" below is the same tree as the one read first.
  PTreeToken* x = PTreeToken::BuildUStart(CopiaDe(tS));  // S*
  x = Producto(CopiaDe(tV), x);                          // V S*
  x = Producto(x, CopiaDe(tU));                          // V S* U
  if (formato == kFormatoSuma) {
    x = PTreeToken::BuildExpresion(CopiaDe(tT), x);  // T + V S* U
  } else {
    x = PTreeToken::BuildUStart(x);                         // (V S* U)*
    x = Producto(PTreeToken::BuildUStart(CopiaDe(tT)), x);  // T* (...)*
  }
  x = PTreeToken::BuildUStart(x);
  x = Producto(CopiaDe(tU), x);
  PTreeToken* c = Producto(PTreeToken::BuildUStart(CopiaDe(tS)), x);
  if (!c) return "";
  CString r = c->ToString();
  TrazaTexto(r + "\n");
  if (TrazaActiva()) c->Mostrar(0);
  delete c;
  return r;
}

CString GeneradorER::GetExpresionSAsterisco(CVisualTransicion* t) {
  if (!t) return "\x80";
  PTreeToken* x = PTreeToken::BuildUStart(CopiaDe(t));
  CString r = x->ToString();
  delete x;
  return r;
}

// ---------------------------------------------------------------------------
// The driver.

namespace {

// The input's label tree as a new tree, without caching one in the input
// (GetPTreeToken would). Null for a transition without labels. A start node
// of a host's reader stands for its first child.
PTreeToken* ArbolDeEntrada(CVisualTransicion* t) {
  PTreeToken* e = t->expresion;
  if (e && e->token && e->token->tipo == START && !e->hijos.IsEmpty())
    e = static_cast<PTreeToken*>(e->hijos.GetHead());
  if (e) return e->Clonar();
  if (t->etiquetas.IsEmpty()) return nullptr;
  return new PTreeToken(&t->etiquetas);
}

// Label trees brought to a shorter form of the same language. A tree is read
// the way it prints (a node that prints nothing of its own passes its
// operand through), into nodes that are shared when equal, so that equality
// is one comparison; the form is then written back with the builders. The
// identities used:
// - products: the empty word drops out; beside y*, a factor that holds the
//   empty word and lies within y* drops out (y* y* and (a+b)*(a+) are y*
//   and (a+b)*);
// - sums: flat, each alternative once; a run of factors that several
//   alternatives begin or end with goes out where the text gets shorter
//   (aab+aac+aad is aa(b+c+d)), first among the alternatives as given, then
//   among their own alternatives; in a sum that holds the empty word, x x*
//   and x* x are x*; the empty word drops out of a sum that holds it anyway;
// - stars: (x*)* is x*; under a star the empty word, the stars of
//   alternatives and x x* (as x) drop out, and a product of factors that all
//   hold the empty word becomes their sum ((a*b*)* is (a+b)*).
// A node of an unknown shape is kept as it is.
class CFormaNormal {
 public:
  // Takes t and returns its new form, owned by the caller.
  PTreeToken* Simplificar(PTreeToken* t) {
    int raiz = Leer(t);
    PTreeToken* r = Escribir(raiz);
    delete t;
    return r;
  }

 private:
  enum Clase { kVacia, kSimbolo, kSuma, kProducto, kEstrella, kOpaca };
  struct Nodo {
    Clase clase;
    CString simbolo;              // kSimbolo
    PTreeToken* opaca = nullptr;  // kOpaca: the subtree, borrowed
    std::vector<int> hijos;       // kSuma, kProducto (two or more), kEstrella
    bool anulable = false;        // the empty word is in its language
    long long largo = 0;          // the length of its text
  };

  // The node of that content, made once.
  int Interno(Nodo n) {
    std::string clave(1, static_cast<char>(n.clase));
    if (n.clase == kSimbolo) clave += n.simbolo.Std();
    if (n.clase == kOpaca)
      clave.append(reinterpret_cast<const char*>(&n.opaca), sizeof n.opaca);
    for (int h : n.hijos)
      clave.append(reinterpret_cast<const char*>(&h), sizeof h);
    auto [it, nuevo] =
        indice_.emplace(std::move(clave), static_cast<int>(nodos_.size()));
    if (nuevo) {
      switch (n.clase) {
        case kVacia:
        case kEstrella:
          n.anulable = true;
          break;
        case kSuma:
          n.anulable = false;
          for (int h : n.hijos) n.anulable = n.anulable || nodos_[h].anulable;
          break;
        case kProducto:
          n.anulable = true;
          for (int h : n.hijos) n.anulable = n.anulable && nodos_[h].anulable;
          break;
        default:
          n.anulable = false;
      }
      n.largo = Largo(n);
      nodos_.push_back(std::move(n));
    }
    return it->second;
  }
  // The length of the text that Escribir gives: parentheses around a sum in
  // a product and around a sum or a product under a star.
  long long Largo(const Nodo& n) const {
    auto agrupado = [this](int h, bool productoTambien) {
      Clase c = nodos_[h].clase;
      bool parentesis = c == kSuma || (productoTambien && c == kProducto);
      return nodos_[h].largo + (parentesis ? 2 : 0);
    };
    long long r = 0;
    switch (n.clase) {
      case kSimbolo:
        return n.simbolo.GetLength();
      case kOpaca:
        return n.opaca->ToString().GetLength();
      case kSuma:
        for (int h : n.hijos) r += nodos_[h].largo + 1;
        return r - 1;
      case kProducto:
        for (int h : n.hijos) r += agrupado(h, false);
        return r;
      case kEstrella:
        return agrupado(n.hijos[0], true) + 1;
      default:
        return 0;
    }
  }

  int Hoja(Clase c, CString simbolo = CString(), PTreeToken* opaca = nullptr) {
    Nodo n{c, std::move(simbolo), opaca, {}, false};
    return Interno(std::move(n));
  }
  int Compuesto(Clase c, std::vector<int> hijos) {
    Nodo n{c, CString(), nullptr, std::move(hijos), false};
    return Interno(std::move(n));
  }
  Clase ClaseDe(int x) const { return nodos_[x].clase; }

  // True when z's language is sure to lie within y*: z is built from the
  // empty word, y and y's alternatives by sums, products and stars. Looks
  // only a few levels deep.
  bool DentroDeEstrella(int z, int y, int profundidad = 0) const {
    if (z == y || ClaseDe(z) == kVacia) return true;
    if (ClaseDe(y) == kSuma) {
      const std::vector<int>& h = nodos_[y].hijos;
      if (std::find(h.begin(), h.end(), z) != h.end()) return true;
    }
    if (profundidad > 8) return false;
    switch (ClaseDe(z)) {
      case kSuma:
      case kProducto:
      case kEstrella:
        for (int h : nodos_[z].hijos)
          if (!DentroDeEstrella(h, y, profundidad + 1)) return false;
        return true;
      default:
        return false;
    }
  }

  // True when the factor z beside y* adds nothing: z holds the empty word
  // and lies within y*, so y* z and z y* are y*.
  bool Absorbido(int z, int estrella) const {
    return ClaseDe(estrella) == kEstrella && nodos_[z].anulable &&
           DentroDeEstrella(z, nodos_[estrella].hijos[0]);
  }

  int Producto(const std::vector<int>& factores) {
    std::vector<int> plano;
    auto Agregar = [&](int f) {
      if (!plano.empty() && Absorbido(f, plano.back())) return;
      while (!plano.empty() && Absorbido(plano.back(), f)) plano.pop_back();
      plano.push_back(f);
    };
    for (int f : factores) {
      if (ClaseDe(f) == kProducto) {
        for (int h : nodos_[f].hijos) Agregar(h);
      } else if (ClaseDe(f) != kVacia) {
        Agregar(f);
      }
    }
    if (plano.empty()) return Hoja(kVacia);
    if (plano.size() == 1) return plano[0];
    return Compuesto(kProducto, std::move(plano));
  }

  // x* when y is x x* or x* x, else -1.
  int EstrellaDeMasUno(int y) {
    if (ClaseDe(y) != kProducto) return -1;
    const std::vector<int> h = nodos_[y].hijos;
    auto igual = [this](int estrella, std::vector<int> resto) {
      if (ClaseDe(estrella) != kEstrella) return false;
      int x = nodos_[estrella].hijos[0];
      if (resto.size() == 1) return resto[0] == x;
      return ClaseDe(x) == kProducto && nodos_[x].hijos == resto;
    };
    if (igual(h.back(), std::vector<int>(h.begin(), h.end() - 1)))
      return h.back();
    if (igual(h.front(), std::vector<int>(h.begin() + 1, h.end())))
      return h.front();
    return -1;
  }

  int Suma(const std::vector<int>& dadas) {
    // A factor common to alternatives that are sums themselves goes out
    // before the sums are taken apart: y + x x* y is x* y.
    std::vector<int> alternativas;
    std::unordered_set<int> vistos;
    for (int a : dadas)
      if (vistos.insert(a).second) alternativas.push_back(a);
    while (alternativas.size() > 1 && (Factorizar(&alternativas, true) ||
                                       Factorizar(&alternativas, false))) {
    }
    std::vector<int> plano;
    vistos.clear();
    bool anulable = false;
    auto Agregar = [&](int a) {
      if (vistos.insert(a).second) plano.push_back(a);
      anulable = anulable || nodos_[a].anulable;
    };
    for (int a : alternativas) {
      if (ClaseDe(a) == kSuma) {
        for (int h : nodos_[a].hijos) Agregar(h);
      } else {
        Agregar(a);
      }
    }
    if (anulable) {
      std::vector<int> previas;
      previas.swap(plano);
      vistos.clear();
      for (int a : previas) {
        int e = EstrellaDeMasUno(a);
        Agregar(e >= 0 ? e : a);
      }
    }
    while (Factorizar(&plano, true) || Factorizar(&plano, false)) {
    }
    // The empty word goes, or goes last when nothing else holds it.
    bool vacia = false;
    bool otraAnulable = false;
    std::vector<int> resto;
    for (int a : plano) {
      if (ClaseDe(a) == kVacia) {
        vacia = true;
      } else {
        otraAnulable = otraAnulable || nodos_[a].anulable;
        resto.push_back(a);
      }
    }
    if (vacia && !otraAnulable) resto.push_back(Hoja(kVacia));
    if (resto.size() == 1) return resto[0];
    return Compuesto(kSuma, std::move(resto));
  }

  // The factors of x as a product (x alone unless it is one).
  std::vector<int> Factores(int x) const {
    if (ClaseDe(x) == kProducto) return nodos_[x].hijos;
    if (ClaseDe(x) == kVacia) return {};
    return {x};
  }

  // Takes a factor that several alternatives begin with (or end with, when
  // prefijo is false) out of them, x y + x z giving x(y+z), where the text
  // gets shorter; the longest common run of factors goes at once. True when
  // the alternatives changed.
  bool Factorizar(std::vector<int>* alternativas, bool prefijo) {
    std::unordered_map<int, std::vector<size_t>> grupos;
    std::vector<int> orden;
    std::vector<std::vector<int>> factores;
    for (size_t i = 0; i < alternativas->size(); ++i) {
      factores.push_back(Factores((*alternativas)[i]));
      const std::vector<int>& f = factores.back();
      if (f.empty()) continue;
      int clave = prefijo ? f.front() : f.back();
      std::vector<size_t>& g = grupos[clave];
      if (g.empty()) orden.push_back(clave);
      g.push_back(i);
    }
    for (int clave : orden) {
      const std::vector<size_t>& g = grupos[clave];
      if (g.size() < 2) continue;
      // The longest run of factors that every member of the group shares.
      size_t comun = factores[g[0]].size();
      for (size_t i : g) {
        const std::vector<int>& a = factores[g[0]];
        const std::vector<int>& b = factores[i];
        size_t k = 0;
        while (k < comun && k < b.size() &&
               (prefijo ? a[k] == b[k]
                        : a[a.size() - 1 - k] == b[b.size() - 1 - k]))
          ++k;
        comun = k;
      }
      std::vector<int> restos;
      long long antes = -1;
      for (size_t i : g) {
        const std::vector<int>& f = factores[i];
        restos.push_back(prefijo ? Producto({f.begin() + comun, f.end()})
                                 : Producto({f.begin(), f.end() - comun}));
        antes += nodos_[(*alternativas)[i]].largo + 1;
      }
      const std::vector<int>& f = factores[g[0]];
      std::vector<int> partes(prefijo ? f.begin() : f.end() - comun,
                              prefijo ? f.begin() + comun : f.end());
      partes.insert(prefijo ? partes.end() : partes.begin(), Suma(restos));
      int nueva = Producto(partes);
      if (nodos_[nueva].largo >= antes) continue;
      std::vector<int> quedan;
      for (size_t i = 0; i < alternativas->size(); ++i) {
        if (i == g[0]) {
          quedan.push_back(nueva);
        } else if (std::find(g.begin(), g.end(), i) == g.end()) {
          quedan.push_back((*alternativas)[i]);
        }
      }
      alternativas->swap(quedan);
      return true;
    }
    return false;
  }

  int Estrella(int x) {
    // The alternatives under the star, with the empty word, inner stars,
    // sums, nullable products and x x* taken apart.
    std::vector<int> pendientes{x};
    std::vector<int> limpias;
    std::unordered_set<int> vistos;
    while (!pendientes.empty()) {
      int a = pendientes.back();
      pendientes.pop_back();
      const int x = EstrellaDeMasUno(a);  // (x x*)* is x*
      if (x >= 0) {
        pendientes.push_back(x);
        continue;
      }
      const Nodo& n = nodos_[a];
      if (n.clase == kVacia) continue;
      if (n.clase == kEstrella || n.clase == kSuma ||
          (n.clase == kProducto && n.anulable)) {
        pendientes.insert(pendientes.end(), n.hijos.rbegin(), n.hijos.rend());
      } else if (vistos.insert(a).second) {
        limpias.push_back(a);
      }
    }
    if (limpias.empty()) return Hoja(kVacia);
    int cuerpo = limpias.size() == 1 ? limpias[0] : Suma(limpias);
    return Compuesto(kEstrella, {cuerpo});
  }

  // The node's class as it prints and the operands that print for it; a
  // node that passes one operand through is a product of one factor.
  static Clase Forma(PTreeToken* t, std::vector<PTreeToken*>* operandos) {
    if (!t->token) return kOpaca;
    const int n = t->hijos.GetCount();
    auto hijo = [t](int i) {
      return static_cast<PTreeToken*>(t->hijos.GetAt(t->hijos.FindIndex(i)));
    };
    switch (t->token->tipo) {
      case SIMBOLO:
        return t->token->valor.IsEmpty() ? kVacia : kSimbolo;
      case VACIO:
        return kVacia;
      case EXPRESION:
        if (n == 1) *operandos = {hijo(0)};
        if (n == 3) *operandos = {hijo(0), hijo(2)};
        if (n != 1 && n != 3) return kOpaca;
        return n == 1 ? kProducto : kSuma;
      case TERMINO:
        if (n == 1) *operandos = {hijo(0)};
        if (n == 2) *operandos = {hijo(0), hijo(1)};
        if (n != 1 && n != 2) return kOpaca;
        return kProducto;
      case FACTOR:
        if (n == 1) *operandos = {hijo(0)};
        if (n == 2) *operandos = {hijo(0)};
        if (n == 3) *operandos = {hijo(1)};
        if (n < 1 || n > 3) return kOpaca;
        return n == 2 ? kEstrella : kProducto;
      default:
        return kOpaca;
    }
  }

  // The tree read into nodes, by a post-order walk with its own stack.
  int Leer(PTreeToken* raiz) {
    struct Tarea {
      PTreeToken* t;
      Clase clase;
      size_t base;  // results below this belong to outer nodes
    };
    std::vector<Tarea> pila;
    std::vector<int> resultados;
    std::vector<PTreeToken*> operandos;
    auto Abrir = [&](PTreeToken* t) {
      operandos.clear();
      Clase c = Forma(t, &operandos);
      for (PTreeToken* o : operandos)
        if (!o) c = kOpaca;
      if (c == kVacia || c == kSimbolo || c == kOpaca) {
        resultados.push_back(c == kSimbolo ? Hoja(kSimbolo, t->token->valor)
                             : c == kOpaca ? Hoja(kOpaca, CString(), t)
                                           : Hoja(kVacia));
        return;
      }
      pila.push_back({t, c, resultados.size()});
      // Operands are opened last first, so their results come in order.
      std::vector<PTreeToken*> orden(operandos.rbegin(), operandos.rend());
      for (PTreeToken* o : orden) pila.push_back({o, kOpaca, SIZE_MAX});
    };
    pila.push_back({raiz, kOpaca, SIZE_MAX});
    while (!pila.empty()) {
      Tarea tarea = pila.back();
      pila.pop_back();
      if (tarea.base == SIZE_MAX) {
        Abrir(tarea.t);
        continue;
      }
      std::vector<int> h(resultados.begin() + tarea.base, resultados.end());
      resultados.resize(tarea.base);
      resultados.push_back(tarea.clase == kSuma       ? Suma(h)
                           : tarea.clase == kEstrella ? Estrella(h[0])
                                                      : Producto(h));
    }
    return resultados.back();
  }

  // The node written back as a tree of the builders' shapes: sums and
  // products nested to the left, the empty word last in a sum.
  PTreeToken* Escribir(int raiz) {
    struct Tarea {
      int x;
      bool abierta;
      size_t base;
    };
    std::vector<Tarea> pila{{raiz, false, 0}};
    std::vector<PTreeToken*> resultados;
    while (!pila.empty()) {
      Tarea tarea = pila.back();
      pila.pop_back();
      const Nodo& n = nodos_[tarea.x];
      if (!tarea.abierta) {
        switch (n.clase) {
          case kVacia:
            resultados.push_back(new PTreeToken(new Token(VACIO, "")));
            continue;
          case kSimbolo:
            resultados.push_back(new PTreeToken(n.simbolo));
            continue;
          case kOpaca:
            resultados.push_back(n.opaca->Clonar());
            continue;
          default:
            break;
        }
        pila.push_back({tarea.x, true, resultados.size()});
        for (auto h = n.hijos.rbegin(); h != n.hijos.rend(); ++h)
          pila.push_back({*h, false, 0});
        continue;
      }
      std::vector<PTreeToken*> h(resultados.begin() + tarea.base,
                                 resultados.end());
      resultados.resize(tarea.base);
      PTreeToken* r = h[0];
      if (n.clase == kEstrella) {
        r = PTreeToken::BuildUStart(r);
      } else {
        for (size_t i = 1; i < h.size(); ++i)
          r = n.clase == kSuma ? PTreeToken::BuildExpresion(r, h[i])
                               : PTreeToken::BuildToken(r, h[i]);
      }
      resultados.push_back(r);
    }
    return resultados.back();
  }

  std::vector<Nodo> nodos_;
  std::unordered_map<std::string, int> indice_;
};

// The input automaton as a graph over the positions of its states in the
// list; a transition names its states by id, the first state with that id.
struct CGrafoEntrada {
  struct Arco {
    int origen;
    int destino;
    CVisualTransicion* transicion;
  };
  std::vector<CVisualEstado*> estados;
  std::vector<Arco> arcos;
  std::vector<std::vector<int>> sucesores;
  std::vector<std::vector<int>> predecesores;

  explicit CGrafoEntrada(CVisualAF* a) {
    std::unordered_map<CVisualEstado*, int> posicion;
    for (void* p : *a->GetEstados()) {
      posicion.emplace(EstadoDe(p), static_cast<int>(estados.size()));
      estados.push_back(EstadoDe(p));
    }
    sucesores.resize(estados.size());
    predecesores.resize(estados.size());
    for (void* p : *a->GetTransiciones()) {
      CVisualTransicion* t = static_cast<CVisualTransicion*>(p);
      CVisualEstado* o = a->GetEstado(t->idOrigen);
      CVisualEstado* d = a->GetEstado(t->idDestino);
      if (!o || !d) continue;
      Arco arco{posicion[o], posicion[d], t};
      arcos.push_back(arco);
      sucesores[arco.origen].push_back(arco.destino);
      predecesores[arco.destino].push_back(arco.origen);
    }
  }

  // The states reached from desde along the given arcs (desde included).
  static std::vector<char> Alcanzados(
      int desde, const std::vector<std::vector<int>>& vecinos) {
    std::vector<char> visto(vecinos.size(), 0);
    std::vector<int> pila{desde};
    visto[desde] = 1;
    while (!pila.empty()) {
      int x = pila.back();
      pila.pop_back();
      for (int y : vecinos[x])
        if (!visto[y]) {
          visto[y] = 1;
          pila.push_back(y);
        }
    }
    return visto;
  }
};

// The automaton of one final state: the states on some path from the initial
// state to that final state, with a copy of every label tree between them.
// Owned by the caller.
CVisualAF* CopiaParaFinal(const CGrafoEntrada& g, int inicial, int indiceFinal,
                          const std::vector<char>& vivos) {
  // The copy names its states by their positions in the input: names that
  // the input repeats or leaves empty cannot merge two states here.
  auto nombre = [](size_t x) { return CString(std::to_string(x)); };
  CVisualAF* a = new CVisualAF();
  for (size_t x = 0; x < g.estados.size(); ++x)
    if (vivos[x])
      a->AddEstado(nombre(x), static_cast<int>(x) == inicial ? 1 : 0, 0);
  GeneradorER::SetearTodosNoFinales(a);
  GeneradorER::SetearFinal(nombre(indiceFinal), 1, a);
  CFormaNormal forma;
  for (const CGrafoEntrada::Arco& arco : g.arcos) {
    if (!vivos[arco.origen] || !vivos[arco.destino]) continue;
    PTreeToken* e = ArbolDeEntrada(arco.transicion);
    if (!e) continue;
    CString o = nombre(arco.origen);
    CString d = nombre(arco.destino);
    // Two transitions on one pair (possible only with repeated ids) add up.
    CVisualTransicion* previa = a->GetTransicion(o, d);
    if (previa && previa->expresion) {
      e = PTreeToken::BuildExpresion(previa->expresion, e);
      previa->expresion = nullptr;
    }
    e = forma.Simplificar(e);
    if (!a->SetTransicion(o, d, e)) delete e;
  }
  return a;
}

// Eliminates every state of an automaton but its initial and its final state.
// Each step reads trabajo, whose labels are all trees, and writes into espejo,
// which holds the same states and transitions with texts only; the step's new
// trees then move from espejo to trabajo, so both match again and every label
// keeps its structure from step to step.
class CEliminacion {
 public:
  // Takes trabajo. The order is ORDEN_LISTA or ORDEN_PESO.
  CEliminacion(CVisualAF* trabajo, GeneradorER::OrdenEliminacion orden)
      : trabajo_(trabajo), espejo_(trabajo->Clonar()), orden_(orden) {
    for (void* p : *trabajo_->GetEstados()) estados_.push_back(EstadoDe(p));
    const size_t n = estados_.size();
    anteriores_.resize(n);
    posteriores_.resize(n);
    lazo_.assign(n, 0);
    peso_.assign(n, 0);
    for (void* p : *trabajo_->GetTransiciones()) {
      CVisualTransicion* t = static_cast<CVisualTransicion*>(p);
      if (t->idOrigen == t->idDestino) {
        lazo_[t->idOrigen] = 1;
      } else {
        posteriores_[t->idOrigen].insert(t->idDestino);
        anteriores_[t->idDestino].insert(t->idOrigen);
      }
    }
    for (void* p : *trabajo_->GetTransiciones()) {
      CVisualTransicion* t = static_cast<CVisualTransicion*>(p);
      if (!t->etiquetas.IsEmpty())
        vivo_ += t->etiquetas.GetHead().GetLength() + 1;
    }
    CObList pendientes;
    GeneradorER::CargarNoFinalesNoIniciales(&pendientes, trabajo_);
    for (CObject* o : pendientes) {
      if (orden_ == GeneradorER::ORDEN_PESO) {
        Encolar(EstadoDe(o)->id);
      } else {
        lista_.push_back(EstadoDe(o)->id);
      }
    }
  }
  ~CEliminacion() {
    delete espejo_;
    delete trabajo_;
  }
  CEliminacion(const CEliminacion&) = delete;
  CEliminacion& operator=(const CEliminacion&) = delete;

  bool Terminada() const {
    return orden_ == GeneradorER::ORDEN_PESO ? cola_.empty()
                                             : siguiente_ == lista_.size();
  }

  // Eliminates the next state.
  void Paso() {
    if (Terminada()) return;
    if (orden_ == GeneradorER::ORDEN_PESO) {
      int k = cola_.begin()->second;
      cola_.erase(cola_.begin());
      Eliminar(k);
    } else {
      Eliminar(lista_[siguiente_++]);
    }
  }

  // The expression read off once every step is done.
  CString Expresion(const CString& formato) {
    while (!Terminada()) Paso();
    return GeneradorER::GetExpresionRegular(formato, trabajo_);
  }

  // The length of all labels, each counted as its text and one more: a
  // measure of the work that the next steps will do.
  long long Vivo() const { return vivo_; }

 private:
  // Text length of the label x to y (plus one, so that the empty word
  // counts), 0 without a transition.
  long long Largo(int x, int y) {
    CVisualTransicion* t = trabajo_->GetTransicion(estados_[x], estados_[y]);
    if (!t || t->etiquetas.IsEmpty()) return 0;
    return t->etiquetas.GetHead().GetLength() + 1;
  }

  // The growth of the text that eliminating k causes: each of its entering
  // labels is written once per leaving label and the other way round, and
  // its loop once per pair, in place of the labels at k.
  long long Peso(int k) {
    const long long entran = static_cast<long long>(anteriores_[k].size());
    const long long salen = static_cast<long long>(posteriores_[k].size());
    long long s = 0;
    long long t = 0;
    for (int p : anteriores_[k]) s += Largo(p, k);
    for (int q : posteriores_[k]) t += Largo(k, q);
    long long u = lazo_[k] ? Largo(k, k) : 0;
    return (salen - 1) * s + (entran - 1) * t + (entran * salen - 1) * u;
  }

  void Encolar(int k) {
    peso_[k] = Peso(k);
    cola_.insert({peso_[k], k});
  }

  void Reencolar(int k) {
    if (cola_.erase({peso_[k], k})) Encolar(k);
  }

  void Eliminar(int k) {
    CVisualEstado* estado = estados_[k];
    const CString nombre = estado->nombre;
    GeneradorER::EliminarEstado(estado, trabajo_, espejo_);
    // A state without predecessors is left in place by the step; nothing
    // reaches it, so it goes.
    espejo_->EliminarEstado(nombre);
    for (int p : anteriores_[k])
      for (int q : posteriores_[k]) Trasladar(p, q);
    for (int p : anteriores_[k]) vivo_ -= Largo(p, k);
    for (int q : posteriores_[k]) vivo_ -= Largo(k, q);
    vivo_ -= Largo(k, k);
    trabajo_->EliminarEstado(nombre);
    estados_[k] = nullptr;

    for (int p : anteriores_[k]) posteriores_[p].erase(k);
    for (int q : posteriores_[k]) anteriores_[q].erase(k);
    for (int p : anteriores_[k])
      for (int q : posteriores_[k]) {
        if (p == q) {
          lazo_[p] = 1;
        } else {
          posteriores_[p].insert(q);
          anteriores_[q].insert(p);
        }
      }
    if (orden_ == GeneradorER::ORDEN_PESO) {
      for (int p : anteriores_[k]) Reencolar(p);
      for (int q : posteriores_[k]) Reencolar(q);
    }
    anteriores_[k].clear();
    posteriores_[k].clear();
  }

  // Moves the tree that the step wrote on p to q in espejo to trabajo, in
  // place of trabajo's old label there (the new tree holds a copy of it).
  void Trasladar(int p, int q) {
    const CString o = estados_[p]->nombre;
    const CString d = estados_[q]->nombre;
    CVisualTransicion* nueva = espejo_->GetTransicion(o, d);
    if (!nueva || !nueva->expresion) return;
    PTreeToken* e = nueva->expresion;
    nueva->expresion = nullptr;
    e = CFormaNormal().Simplificar(e);
    const long long antes = Largo(p, q);
    CVisualTransicion* vieja = trabajo_->GetTransicion(o, d);
    if (vieja) {
      delete vieja->expresion;
      vieja->expresion = nullptr;
    }
    if (!trabajo_->SetTransicion(o, d, e)) {
      delete e;
      return;
    }
    vivo_ += Largo(p, q) - antes;
  }

  CVisualAF* trabajo_;  // owned
  CVisualAF* espejo_;   // owned
  GeneradorER::OrdenEliminacion orden_;
  long long vivo_ = 0;
  std::vector<int> lista_;  // ORDEN_LISTA: the ids in order
  size_t siguiente_ = 0;
  // Indexed by the states' ids in trabajo, which are their list positions.
  std::vector<CVisualEstado*> estados_;     // null once eliminated
  std::vector<std::set<int>> anteriores_;   // without the state itself
  std::vector<std::set<int>> posteriores_;  // without the state itself
  std::vector<char> lazo_;
  std::vector<long long> peso_;
  std::set<std::pair<long long, int>> cola_;  // (weight, id), least first
};

// The text of one final state's expression (see GetExpresionAutomata) in
// *texto; false, as soon as the labels being built pass maximo bytes.
bool ExpresionDeFinal(const CGrafoEntrada& g, int inicial, int indiceFinal,
                      const std::vector<char>& vivos, const CString& formato,
                      GeneradorER::OrdenEliminacion orden, long long maximo,
                      CString* texto) {
  auto Nueva = [&](GeneradorER::OrdenEliminacion o) {
    return std::make_unique<CEliminacion>(
        CopiaParaFinal(g, inicial, indiceFinal, vivos), o);
  };
  std::unique_ptr<CEliminacion> principal = Nueva(
      orden == GeneradorER::ORDEN_MEJOR ? GeneradorER::ORDEN_PESO : orden);
  // List order is the best one for automata whose states come in the order
  // of a construction, and hopeless for most others. With ORDEN_MEJOR both
  // run step by step side by side; list order is dropped once its labels
  // grow four times as long as the other's, or past maximo.
  std::unique_ptr<CEliminacion> lista;
  if (orden == GeneradorER::ORDEN_MEJOR)
    lista = Nueva(GeneradorER::ORDEN_LISTA);
  if (principal->Vivo() > maximo) return false;
  while (!principal->Terminada()) {
    principal->Paso();
    if (principal->Vivo() > maximo) return false;
    if (!lista) continue;
    lista->Paso();
    if (lista->Vivo() > 4 * principal->Vivo() + 64 || lista->Vivo() > maximo)
      lista.reset();
  }
  CString r = principal->Expresion(formato);
  if (lista) {
    CString otro = lista->Expresion(formato);
    if (otro.GetLength() < r.GetLength()) r = otro;
  }
  if (r.GetLength() > maximo) return false;
  *texto = r;
  return true;
}

}  // namespace

CString GeneradorER::GetExpresionAutomata(CVisualAF* a, CString formato,
                                          OrdenEliminacion orden) {
  CString r;
  GetExpresionAutomata(a, formato, std::numeric_limits<long long>::max(), r,
                       orden);
  return r;
}

int GeneradorER::GetExpresionAutomata(CVisualAF* a, CString formato,
                                      long long maximo, CString& resultado,
                                      OrdenEliminacion orden) {
  CVisualEstado* inicialEntrada = a->GetEstadoInicial();
  if (!inicialEntrada) {
    resultado = "";
    return 1;
  }
  CGrafoEntrada g(a);
  int inicial = 0;
  while (g.estados[inicial] != inicialEntrada) ++inicial;
  const std::vector<char> alcanzados =
      CGrafoEntrada::Alcanzados(inicial, g.sucesores);

  CObList finales;
  CargarFinales(&finales, a);
  CString suma;
  bool palabraVacia = false;
  int indiceFinal = 0;
  for (CObject* o : finales) {
    while (g.estados[indiceFinal] != EstadoDe(o)) ++indiceFinal;
    if (!alcanzados[indiceFinal]) continue;
    std::vector<char> vivos =
        CGrafoEntrada::Alcanzados(indiceFinal, g.predecesores);
    for (size_t x = 0; x < vivos.size(); ++x) vivos[x] &= alcanzados[x];

    CString texto;
    if (!ExpresionDeFinal(g, inicial, indiceFinal, vivos, formato, orden,
                          maximo, &texto))
      return 0;
    // The final state is reached, so the language is not empty: a text that
    // prints empty (or the mark) is the empty word.
    if (texto.IsEmpty() || texto == "\x80") {
      palabraVacia = true;
    } else {
      if (!suma.IsEmpty()) suma += "+";
      suma += texto;
      if (suma.GetLength() > maximo) return 0;
    }
  }
  // An empty last operand of the sum stands for the empty word.
  if (palabraVacia) suma = suma.IsEmpty() ? CString("\x80") : suma + "+";
  if (suma.GetLength() > maximo) return 0;
  resultado = suma;
  return 1;
}
