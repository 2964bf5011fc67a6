// Products of two automata determinised on the fly: the product automata of
// intersection, union and difference, and the search for words that tell two
// languages apart.
// This file's external interface is Producto and BuscarDiferencias, declared in
// operaciones/denso.h (internal).
#include <unordered_map>

#include "operaciones/subconjuntos.h"

namespace operaciones {

namespace {

// The pairs of subsets reached from the initial pair, numbered breadth
// first: the walk that products and comparisons share.
class CParejas {
 public:
  CParejas(const CDenso& a, const CDenso& b, long long limite)
      : simbolos_(UnirAlfabetos(a.simbolos, b.simbolos)),
        a_(a, simbolos_, limite),
        b_(b, simbolos_, limite),
        limite_(limite) {}

  const std::vector<CString>& Simbolos() const { return simbolos_; }
  int K() const { return static_cast<int>(simbolos_.size()); }
  CSubconjuntos& A() { return a_; }
  CSubconjuntos& B() { return b_; }
  int Cantidad() const { return static_cast<int>(pareja_.size()); }
  int Primero(int p) const { return pareja_[p].first; }
  int Segundo(int p) const { return pareja_[p].second; }

  // The number of the pair (x, y), added (reached from padre on simbolo)
  // when new; kNinguno when the bound was reached or x or y is kNinguno.
  int Pareja(int x, int y, int padre, int simbolo, bool* nueva) {
    *nueva = false;
    if (x == kNinguno || y == kNinguno) return kNinguno;
    const uint64_t clave = uint64_t(uint32_t(x)) << 32 | uint32_t(y);
    auto it = numero_.find(clave);
    if (it != numero_.end()) return it->second;
    if (Cantidad() >= limite_) return kNinguno;
    const int p = Cantidad();
    numero_.emplace(clave, p);
    pareja_.emplace_back(x, y);
    padre_.push_back(padre);
    simbolo_.push_back(simbolo);
    *nueva = true;
    return p;
  }
  int Inicial() {
    bool nueva;
    return Pareja(a_.Inicial(), b_.Inicial(), kNinguno, kNinguno, &nueva);
  }
  // The successor of pair p on symbol s.
  int Sucesor(int p, int s, bool* nueva) {
    return Pareja(a_.Sucesor(Primero(p), s), b_.Sucesor(Segundo(p), s), p, s,
                  nueva);
  }
  // The symbols that lead from the initial pair to p.
  std::vector<int> Palabra(int p) const {
    std::vector<int> r;
    for (; padre_[p] != kNinguno; p = padre_[p]) r.push_back(simbolo_[p]);
    return std::vector<int>(r.rbegin(), r.rend());
  }

 private:
  std::vector<CString> simbolos_;
  CSubconjuntos a_, b_;
  const long long limite_;
  std::unordered_map<uint64_t, int> numero_;
  std::vector<std::pair<int, int>> pareja_;
  std::vector<int> padre_, simbolo_;
};

}  // namespace

bool Producto(const CDenso& a, const CDenso& b, OperacionProducto op,
              long long limite, CDenso* r) {
  CParejas parejas(a, b, limite);
  *r = CDenso();
  r->simbolos = parejas.Simbolos();
  if (parejas.Inicial() == kNinguno) return false;
  r->inicial = 0;
  const int k = parejas.K();
  bool nueva;
  for (int p = 0; p < parejas.Cantidad(); ++p) {
    for (int s = 0; s < k; ++s) {
      const int t = parejas.Sucesor(p, s, &nueva);
      if (t == kNinguno) return false;
      r->AgregarDestino(t);
      r->CerrarCelda();
    }
    r->CerrarCelda();
  }
  for (int p = 0; p < parejas.Cantidad(); ++p) {
    const bool x = parejas.A().EsFinal(parejas.Primero(p));
    const bool y = parejas.B().EsFinal(parejas.Segundo(p));
    const bool acepta = op == kInterseccion ? x && y
                        : op == kUnion      ? x || y
                                            : x && !y;
    r->AgregarEstado(acepta,
                     "(" + parejas.A().Nombre(parejas.Primero(p), true) + "," +
                         parejas.B().Nombre(parejas.Segundo(p), true) + ")");
  }
  return true;
}

void BuscarDiferencias(const CDenso& a, const CDenso& b, long long limite,
                       CBusquedaDiferencias* r) {
  CParejas parejas(a, b, limite);
  r->simbolos = parejas.Simbolos();
  r->haySoloPrimero = r->haySoloSegundo = r->limiteAlcanzado = false;
  const int k = parejas.K();
  // Pairs are checked in the order they are found, which is the order of
  // the first words that reach them.
  auto mirar = [&](int p) {
    const bool x = parejas.A().EsFinal(parejas.Primero(p));
    const bool y = parejas.B().EsFinal(parejas.Segundo(p));
    if (x && !y && !r->haySoloPrimero) {
      r->haySoloPrimero = true;
      r->soloPrimero = parejas.Palabra(p);
    }
    if (y && !x && !r->haySoloSegundo) {
      r->haySoloSegundo = true;
      r->soloSegundo = parejas.Palabra(p);
    }
    if (r->unaBasta) return r->haySoloPrimero || r->haySoloSegundo;
    return (r->haySoloPrimero || !r->buscarSoloPrimero) &&
           (r->haySoloSegundo || !r->buscarSoloSegundo);
  };
  const int inicial = parejas.Inicial();
  if (inicial == kNinguno) {
    r->limiteAlcanzado = true;
    return;
  }
  if (mirar(inicial)) return;
  bool nueva;
  for (int p = 0; p < parejas.Cantidad(); ++p)
    for (int s = 0; s < k; ++s) {
      const int t = parejas.Sucesor(p, s, &nueva);
      if (t == kNinguno) {
        r->limiteAlcanzado = true;
        return;
      }
      if (nueva && mirar(t)) return;
    }
}

}  // namespace operaciones
