// The label normal form of the generator's driver: shared nodes, the
// simplifying constructors, the reading of trees and the writing of texts.
// This file's external interface is expreg/formanormal.h (internal).
#include "expreg/formanormal.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "expreg/ptreetoken.h"
#include "expreg/recorrido.h"

namespace {

const long long kTope = 1LL << 62;  // lengths saturate here
const int kSinRango = 1 << 30;      // the empty word's rank
const size_t kPocas = 16;           // alternatives a long sum simplifies
const size_t kFactoresPlanos = 64;  // factors a long product lists

long long Sumar(long long a, long long b) {
  return a >= kTope - b ? kTope : a + b;
}

// True when the text would pass maximo bytes once s is appended.
bool Agregar(std::string* texto, const std::string& s, long long maximo) {
  if (static_cast<long long>(texto->size() + s.size()) > maximo) return false;
  texto->append(s);
  return true;
}

}  // namespace

CFormaNormal::CFormaNormal() { Hacer(kVacia, {}); }

namespace {

const unsigned long long kPrimo = (1ULL << 61) - 1;

unsigned long long PorModulo(unsigned long long a, unsigned long long b) {
  const unsigned __int128 r = static_cast<unsigned __int128>(a) * b;
  unsigned long long x = static_cast<unsigned long long>(r & kPrimo) +
                         static_cast<unsigned long long>(r >> 61);
  return x >= kPrimo ? x - kPrimo : x;
}

unsigned long long Potencia(unsigned long long b, long long e) {
  unsigned long long r = 1;
  for (; e > 0; e >>= 1, b = PorModulo(b, b))
    if (e & 1) r = PorModulo(r, b);
  return r;
}

unsigned long long Mezclar(unsigned long long x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return (x ^ (x >> 31)) % kPrimo;
}

const unsigned long long kBase1 = 0x1F3D5B79A2C4E681ULL % kPrimo;
const unsigned long long kBase2 = 0x0A7C3E9D5B1F2468ULL % kPrimo;

}  // namespace

CFormaNormal::Secuencia CFormaNormal::DeFactor(int x) const {
  if (ClaseDe(x) == kProducto) return nodos_[x].secuencia;
  const unsigned long long u = static_cast<unsigned long long>(x);
  return {Mezclar(2 * u), Mezclar(2 * u + 1), 1};
}

CFormaNormal::Secuencia CFormaNormal::Unir(const Secuencia& a,
                                           const Secuencia& b) {
  Secuencia r;
  r.h1 = (PorModulo(a.h1, Potencia(kBase1, b.n)) + b.h1) % kPrimo;
  r.h2 = (PorModulo(a.h2, Potencia(kBase2, b.n)) + b.h2) % kPrimo;
  r.n = a.n + b.n;
  return r;
}

int CFormaNormal::Hacer(Clase c, std::vector<int> hijos, int simbolo) {
  // Products are known by the run of factors they read as, other nodes by
  // their operands.
  Secuencia secuencia;
  unsigned long long clave;
  if (c == kProducto) {
    for (int h : hijos) secuencia = Unir(secuencia, DeFactor(h));
    clave = secuencia.h1 ^ (secuencia.h2 << 3) ^ 0x5555;
  } else {
    clave = Mezclar(static_cast<unsigned long long>(c) * 1000003 +
                    static_cast<unsigned long long>(simbolo + 1));
    for (int h : hijos)
      clave = Mezclar(clave * 31 + static_cast<unsigned long long>(h));
  }
  auto rango = indice_.equal_range(clave);
  for (auto it = rango.first; it != rango.second; ++it) {
    const Nodo& m = nodos_[it->second];
    if (m.clase != c) continue;
    const bool igual = c == kProducto
                           ? m.secuencia.h1 == secuencia.h1 &&
                                 m.secuencia.h2 == secuencia.h2 &&
                                 m.secuencia.n == secuencia.n
                           : m.simbolo == simbolo && m.hijos == hijos;
    if (igual) return it->second;
  }
  const int id = static_cast<int>(nodos_.size());
  indice_.emplace(clave, id);
  Nodo n{c,         false, false,     false,           simbolo,
         kSinRango, 0,     secuencia, std::move(hijos)};
  if (c == kSimbolo) n.rango = rango_;
  // A product ranks by its first factor, as it reads.
  if (c == kProducto) {
    n.rango = nodos_[n.hijos.front()].rango;
  } else {
    for (int h : n.hijos) n.rango = std::min(n.rango, nodos_[h].rango);
  }
  switch (c) {
    case kVacia:
      n.anulable = true;
      n.largo = 1;
      break;
    case kSimbolo:
      n.empieza = n.termina = true;
      n.largo = std::max(1, simbolos_[simbolo].GetLength());
      break;
    case kSuma:
      for (int h : n.hijos) {
        n.anulable = n.anulable || nodos_[h].anulable;
        n.largo = Sumar(n.largo, nodos_[h].largo + 1);
      }
      n.largo -= 1;
      break;
    case kProducto:
      n.anulable = true;
      for (int h : n.hijos) {
        n.anulable = n.anulable && nodos_[h].anulable;
        n.largo =
            Sumar(n.largo, nodos_[h].largo + (ClaseDe(h) == kSuma ? 2 : 0));
      }
      n.empieza = nodos_[n.hijos.front()].empieza;
      n.termina = nodos_[n.hijos.back()].termina;
      break;
    case kEstrella: {
      const int x = n.hijos[0];
      const bool desnudo = ClaseDe(x) == kSimbolo && !Multiple(x);
      n.anulable = true;
      n.empieza = desnudo;
      n.largo = Sumar(nodos_[x].largo, desnudo ? 1 : 3);
      break;
    }
  }
  bytes_ += static_cast<long long>(sizeof(Nodo) + 4 * n.hijos.size() + 48);
  nodos_.push_back(std::move(n));
  return id;
}

bool CFormaNormal::Multiple(int x) const {
  return ClaseDe(x) == kSimbolo && simbolos_[nodos_[x].simbolo].GetLength() > 1;
}

int CFormaNormal::Simbolo(const CString& s) {
  if (s.IsEmpty()) return Vacia();
  auto [it, nuevo] =
      indiceSimbolos_.emplace(s.Std(), static_cast<int>(simbolos_.size()));
  if (nuevo) {
    simbolos_.push_back(s);
    bytes_ += 2 * s.GetLength() + 64;
  }
  return Hacer(kSimbolo, {}, it->second);
}

int CFormaNormal::Suma(int a, int b) { return SumaDe({a, b}); }

int CFormaNormal::Producto(int a, int b) { return ProductoDe({a, b}); }

// True when z's language is sure to lie within y*: z is built from the empty
// word, y and y's alternatives by sums, products and stars. Looks only a few
// levels deep, and only into short texts.
bool CFormaNormal::DentroDeEstrella(int z, int y, int profundidad) const {
  if (z == y || ClaseDe(z) == kVacia) return true;
  if (ClaseDe(z) == kEstrella && Hijos(z)[0] == y) return true;
  // z lies within an alternative w of y (or y itself) when w is a product
  // of z and factors that hold the empty word.
  auto EnProducto = [this, z](int w) {
    if (ClaseDe(w) != kProducto || Hijos(w).size() > 8) return false;
    bool visto = false;
    for (int f : Hijos(w)) {
      if (f == z && !visto) {
        visto = true;
      } else if (!Anulable(f)) {
        return false;
      }
    }
    return visto;
  };
  if (EnProducto(y)) return true;
  if (ClaseDe(y) == kSuma) {
    const std::vector<int>& h = Hijos(y);
    if (std::find(h.begin(), h.end(), z) != h.end()) return true;
    if (h.size() <= 16)
      for (int w : h)
        if (EnProducto(w)) return true;
  }
  if (profundidad > 8 || !Plano(z)) return false;
  switch (ClaseDe(z)) {
    case kSuma:
    case kProducto:
    case kEstrella:
      for (int h : Hijos(z))
        if (!DentroDeEstrella(h, y, profundidad + 1)) return false;
      return true;
    default:
      return false;
  }
}

// True when the factor z beside y* adds nothing: z holds the empty word and
// lies within y*, so y* z and z y* are y*.
bool CFormaNormal::Absorbido(int z, int estrella) const {
  return ClaseDe(estrella) == kEstrella && nodos_[z].anulable &&
         DentroDeEstrella(z, Hijos(estrella)[0]);
}

// x* when y is x x* or x* x, else -1. The star need not hold x as it is:
// the star of x may have been simplified ((b*+c)* is (b+c)*), so x is also
// starred and compared by the result.
int CFormaNormal::EstrellaDeMasUno(int y) {
  if (ClaseDe(y) != kProducto) return -1;
  const std::vector<int> h = Hijos(y);
  auto igual = [this](int estrella, std::vector<int>::const_iterator desde,
                      std::vector<int>::const_iterator hasta) {
    if (ClaseDe(estrella) != kEstrella) return false;
    const int x = Hijos(estrella)[0];
    if (hasta - desde == 1 && *desde == x) return true;
    if (ClaseDe(x) == kProducto) {
      Secuencia resto;
      for (auto i = desde; i != hasta; ++i) resto = Unir(resto, DeFactor(*i));
      const Secuencia& s = nodos_[x].secuencia;
      if (resto.h1 == s.h1 && resto.h2 == s.h2 && resto.n == s.n) return true;
    }
    const int resto = hasta - desde == 1
                          ? *desde
                          : ProductoDe(std::vector<int>(desde, hasta));
    return Estrella(resto) == estrella;
  };
  if (igual(h.back(), h.begin(), h.end() - 1)) return h.back();
  if (igual(h.front(), h.begin() + 1, h.end())) return h.front();
  return -1;
}

int CFormaNormal::ProductoDe(const std::vector<int>& factores) {
  std::vector<int> plano;
  // A long product is kept whole; its first and last factors still absorb
  // their neighbours.
  auto Ultimo = [this](int x) {
    return ClaseDe(x) == kProducto ? Hijos(x).back() : x;
  };
  auto Primero = [this](int x) {
    return ClaseDe(x) == kProducto ? Hijos(x).front() : x;
  };
  auto Agregar = [&](int f) {
    if (!plano.empty() && Absorbido(f, Ultimo(plano.back()))) return;
    while (!plano.empty() && Absorbido(plano.back(), Primero(f)))
      plano.pop_back();
    plano.push_back(f);
  };
  for (int f : factores) {
    if (f == kNada) return kNada;
    if (ClaseDe(f) == kProducto && Plano(f)) {
      for (int h : Hijos(f)) Agregar(h);
    } else if (ClaseDe(f) != kVacia) {
      Agregar(f);
    }
  }
  if (plano.empty()) return Vacia();
  if (plano.size() == 1) return plano[0];
  return Hacer(kProducto, std::move(plano));
}

// The factors of x as a product (x alone unless it is one), nested products
// opened as long as the list stays within kFactoresPlanos.
std::vector<int> CFormaNormal::Factores(int x) const {
  if (ClaseDe(x) == kVacia) return {};
  if (ClaseDe(x) != kProducto) return {x};
  std::vector<int> r;
  std::vector<int> pila(Hijos(x).rbegin(), Hijos(x).rend());
  while (!pila.empty()) {
    const int y = pila.back();
    pila.pop_back();
    if (ClaseDe(y) == kProducto &&
        r.size() + pila.size() + Hijos(y).size() <= kFactoresPlanos) {
      pila.insert(pila.end(), Hijos(y).rbegin(), Hijos(y).rend());
    } else {
      r.push_back(y);
    }
  }
  return r;
}

// Takes a factor that several alternatives begin with (or end with, when
// prefijo is false) out of them, x y + x z giving x(y+z), where the text gets
// shorter; the longest common run of factors goes at once, and the first
// group (in the alternatives' order) that gains. True when the alternatives
// changed.
bool CFormaNormal::Factorizar(std::vector<int>* alternativas, bool prefijo) {
  std::unordered_map<int, std::vector<size_t>> grupos;
  std::vector<int> orden;
  std::vector<std::vector<int>> factores;
  for (size_t i = 0; i < alternativas->size(); ++i) {
    factores.push_back(Factores((*alternativas)[i]));
    const std::vector<int>& f = factores.back();
    if (f.empty()) continue;
    const int clave = prefijo ? f.front() : f.back();
    std::vector<size_t>& g = grupos[clave];
    if (g.empty()) orden.push_back(clave);
    g.push_back(i);
  }
  for (int clave : orden) {
    const std::vector<size_t>& g = grupos[clave];
    if (g.size() < 2) continue;
    const std::vector<int>& a = factores[g[0]];
    size_t comun = a.size();
    for (size_t i : g) {
      const std::vector<int>& b = factores[i];
      size_t k = 0;
      while (
          k < comun && k < b.size() &&
          (prefijo ? a[k] == b[k] : a[a.size() - 1 - k] == b[b.size() - 1 - k]))
        ++k;
      comun = k;
    }
    std::vector<int> restos;
    long long antes = -1;
    for (size_t i : g) {
      const std::vector<int>& f = factores[i];
      restos.push_back(
          prefijo ? ProductoDe(std::vector<int>(f.begin() + comun, f.end()))
                  : ProductoDe(std::vector<int>(f.begin(), f.end() - comun)));
      antes += Largo((*alternativas)[i]) + 1;
    }
    std::vector<int> partes(prefijo ? a.begin() : a.end() - comun,
                            prefijo ? a.begin() + comun : a.end());
    partes.insert(prefijo ? partes.end() : partes.begin(), SumaDe(restos));
    const int nueva = ProductoDe(partes);
    if (Largo(nueva) >= antes) continue;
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

int CFormaNormal::SumaDe(std::vector<int> dadas) {
  std::vector<int> plano;
  std::unordered_set<int> vistos;
  long long largo = 0;
  auto Poner = [&](int a) {
    if (vistos.insert(a).second) {
      plano.push_back(a);
      largo = Sumar(largo, Largo(a) + 1);
    }
  };
  auto Aplanar = [&](const std::vector<int>& alternativas) {
    plano.clear();
    vistos.clear();
    largo = 0;
    for (int a : alternativas) {
      if (a == kNada) continue;
      if (ClaseDe(a) == kSuma && Plano(a)) {
        for (int h : Hijos(a)) Poner(h);
      } else {
        Poner(a);
      }
    }
  };
  // A factor common to alternatives that are sums themselves goes out before
  // the sums are taken apart: y + x x* y is x* y.
  Aplanar(dadas);
  if (plano.size() > 1 && (largo <= kLargoPlano || dadas.size() <= kPocas)) {
    std::vector<int> dadasSinRepetir;
    std::unordered_set<int> vistas;
    for (int a : dadas)
      if (a != kNada && vistas.insert(a).second) dadasSinRepetir.push_back(a);
    if (dadasSinRepetir.size() > 1 && (Factorizar(&dadasSinRepetir, true) ||
                                       Factorizar(&dadasSinRepetir, false)))
      Aplanar(dadasSinRepetir);
  }
  if (plano.empty()) return kNada;
  if (plano.size() == 1) return plano[0];

  // Long sums get the same identities as long as they look at few
  // alternatives (DentroDeEstrella looks only at the top of a long text).
  if (largo <= kLargoPlano || plano.size() <= kPocas) {
    bool anulable = false;
    for (int a : plano) anulable = anulable || Anulable(a);
    if (anulable) {
      // e + x x* is x*.
      std::vector<int> previas = plano;
      for (int& a : previas) {
        const int e = EstrellaDeMasUno(a);
        if (e >= 0) a = e;
      }
      Aplanar(previas);
    }
    // y + z* is z* when y lies within z*.
    std::vector<size_t> estrellas;
    for (size_t j = 0; j < plano.size(); ++j)
      if (ClaseDe(plano[j]) == kEstrella) estrellas.push_back(j);
    std::vector<char> fuera(plano.size(), 0);
    for (size_t i = 0; i < plano.size() && !estrellas.empty(); ++i)
      for (size_t j : estrellas)
        if (j != i && !fuera[j] &&
            DentroDeEstrella(plano[i], Hijos(plano[j])[0])) {
          fuera[i] = 1;
          break;
        }
    std::vector<int> quedan;
    for (size_t i = 0; i < plano.size(); ++i)
      if (!fuera[i]) quedan.push_back(plano[i]);
    plano.swap(quedan);
    while (plano.size() > 1 &&
           (Factorizar(&plano, true) || Factorizar(&plano, false))) {
    }
    Aplanar(std::vector<int>(plano));
  }
  std::stable_sort(plano.begin(), plano.end(), [this](int a, int b) {
    return nodos_[a].rango < nodos_[b].rango;
  });
  // The empty word goes when another alternative holds it, else goes last.
  bool vacia = false;
  bool otraAnulable = false;
  std::vector<int> resto;
  for (int a : plano) {
    if (ClaseDe(a) == kVacia) {
      vacia = true;
    } else {
      otraAnulable = otraAnulable || Anulable(a);
      resto.push_back(a);
    }
  }
  if (vacia && !otraAnulable) resto.push_back(Vacia());
  if (resto.size() == 1) return resto[0];
  return Hacer(kSuma, std::move(resto));
}

int CFormaNormal::Estrella(int x, bool desarmar) {
  if (x == kNada || ClaseDe(x) == kVacia) return Vacia();
  if (ClaseDe(x) == kEstrella) return x;
  const long long clave = 2LL * x + (desarmar ? 1 : 0);
  auto hecha = estrellas_.find(clave);
  if (hecha != estrellas_.end()) return hecha->second;
  const int r = HacerEstrella(x, desarmar);
  estrellas_.emplace(clave, r);
  bytes_ += 32;
  return r;
}

int CFormaNormal::HacerEstrella(int x, bool desarmar) {
  const int e = EstrellaDeMasUno(x);  // (x x*)* is x*
  if (e >= 0) return e;
  if (!Plano(x)) {
    // Only the top level: the empty word and the stars out of a sum.
    if (ClaseDe(x) == kSuma) {
      std::vector<int> h;
      for (int a : Hijos(x)) {
        if (ClaseDe(a) == kVacia) continue;
        h.push_back(ClaseDe(a) == kEstrella ? Hijos(a)[0] : a);
      }
      x = SumaDe(h);
      if (ClaseDe(x) == kEstrella) return x;
    }
    return Hacer(kEstrella, {x});
  }
  // The alternatives under the star, with the empty word, inner stars, sums,
  // x x* and (when desarmar) nullable products taken apart.
  std::vector<int> pendientes{x};
  std::vector<int> limpias;
  std::unordered_set<int> vistos;
  while (!pendientes.empty()) {
    const int a = pendientes.back();
    pendientes.pop_back();
    const int y = EstrellaDeMasUno(a);
    if (y >= 0) {
      pendientes.push_back(y);
      continue;
    }
    const Clase c = ClaseDe(a);
    if (c == kVacia) continue;
    if (c == kEstrella || c == kSuma ||
        (desarmar && c == kProducto && Anulable(a))) {
      pendientes.insert(pendientes.end(), Hijos(a).rbegin(), Hijos(a).rend());
    } else if (vistos.insert(a).second) {
      limpias.push_back(a);
    }
  }
  if (limpias.empty()) return Vacia();
  const int cuerpo = limpias.size() == 1 ? limpias[0] : SumaDe(limpias);
  if (ClaseDe(cuerpo) == kEstrella) return cuerpo;
  return Hacer(kEstrella, {cuerpo});
}

int CFormaNormal::Leer(const CStringList& etiquetas) {
  int r = kNada;
  for (const CString& s : etiquetas) r = Suma(r, Simbolo(s));
  return r;
}

namespace {

// A tree read into nodes the way it prints: the operands that print for a
// node are walked, and the node combines their results.
class CLectura : public CRecorrido<CLectura, int> {
 public:
  explicit CLectura(CFormaNormal* forma) : forma_(*forma) {}

  void Operandos(PTreeToken* t, std::vector<PTreeToken*>* operandos) {
    const int n = t->hijos.GetCount();
    auto hijo = [t](int i) {
      return static_cast<PTreeToken*>(t->hijos.GetAt(t->hijos.FindIndex(i)));
    };
    switch (t->token ? t->token->tipo : -1) {
      case EXPRESION:
        if (n == 1) operandos->push_back(hijo(0));
        if (n == 3) operandos->insert(operandos->end(), {hijo(0), hijo(2)});
        break;
      case TERMINO:
        if (n == 1 || n == 2)
          for (int i = 0; i < n; ++i) operandos->push_back(hijo(i));
        break;
      case FACTOR:
        if (n == 1 || n == 2) operandos->push_back(hijo(0));
        if (n == 3) operandos->push_back(hijo(1));
        break;
      default:
        break;
    }
  }
  // A missing operand, and a node of a shape that prints nothing, are the
  // empty word.
  int VisitaCorta(PTreeToken*, int) { return forma_.Vacia(); }
  int PostVisita(PTreeToken* t, int, int, int* r, int cantidad) {
    const int tipo = t->token ? t->token->tipo : -1;
    if (tipo == SIMBOLO) return forma_.Simbolo(t->token->valor);
    if (cantidad == 0) return forma_.Vacia();
    if (tipo == FACTOR && t->hijos.GetCount() == 2)
      return forma_.Estrella(r[0]);
    if (cantidad == 1) return r[0];
    return tipo == EXPRESION ? forma_.Suma(r[0], r[1])
                             : forma_.Producto(r[0], r[1]);
  }

 private:
  CFormaNormal& forma_;
};

}  // namespace

int CFormaNormal::Leer(PTreeToken* raiz) {
  CLectura lectura(this);
  return lectura.Recorrer(raiz, Vacia());
}

bool CFormaNormal::Texto(int x, const Escritura& e, long long maximo,
                         CString* texto) const {
  std::string r;
  if (x == kNada) {
    *texto = "";
    return true;
  }
  if (ClaseDe(x) == kVacia) {
    const std::string s = e.vacia.IsEmpty() ? "\x80" : e.vacia.Std();
    if (static_cast<long long>(s.size()) > maximo) return false;
    *texto = s;
    return true;
  }
  // Entries: a node (with whether it goes in parentheses) or, with a node
  // of -1, a piece of text.
  struct Tarea {
    int x;
    bool parentesis;
    const std::string* pieza;
  };
  static const std::string kAbre = "(", kCierra = ")", kMas = "+",
                           kAsterisco = "*";
  const std::string vacia = e.vacia.Std();
  const std::string separador = e.separador.Std();
  std::vector<Tarea> pila{{x, false, nullptr}};
  while (!pila.empty()) {
    const Tarea t = pila.back();
    pila.pop_back();
    if (t.x < 0) {
      if (!Agregar(&r, *t.pieza, maximo)) return false;
      continue;
    }
    const Nodo& n = nodos_[t.x];
    if (t.parentesis) {
      if (!Agregar(&r, kAbre, maximo)) return false;
      pila.push_back({-1, false, &kCierra});
    }
    switch (n.clase) {
      case kVacia:
        if (!Agregar(&r, vacia, maximo)) return false;
        break;
      case kSimbolo:
        if (!Agregar(&r, simbolos_[n.simbolo].Std(), maximo)) return false;
        break;
      case kSuma:
        for (size_t i = n.hijos.size(); i-- > 0;) {
          pila.push_back({n.hijos[i], false, nullptr});
          if (i > 0) pila.push_back({-1, false, &kMas});
        }
        break;
      case kProducto:
        for (size_t i = n.hijos.size(); i-- > 0;) {
          const int h = n.hijos[i];
          pila.push_back({h, ClaseDe(h) == kSuma, nullptr});
          if (i > 0 && !separador.empty() && nodos_[n.hijos[i - 1]].termina &&
              nodos_[h].empieza)
            pila.push_back({-1, false, &separador});
        }
        break;
      case kEstrella: {
        const int h = n.hijos[0];
        pila.push_back({-1, false, &kAsterisco});
        pila.push_back({h, !(ClaseDe(h) == kSimbolo && !Multiple(h)), nullptr});
        break;
      }
    }
  }
  *texto = std::move(r);
  return true;
}
