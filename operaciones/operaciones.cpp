// The public operations: each reads its operands into the dense form once,
// runs the algorithm and writes the result back as a visual automaton.
// This file's external interface is operaciones/operaciones.h.
#include "operaciones/operaciones.h"

#include <utility>

#include "operaciones/denso.h"

using operaciones::CDenso;

namespace {

// The status pointer is optional throughout, so the helpers write through here instead of testing
// it themselves.
void Informar(int* estado, int valor) {
  if (estado) *estado = valor;
}

// Writes the status on success as well as on failure, so a limit met later has to overwrite the
// kOperacionHecha left here.
bool Leer(CVisualAF* a, const COpcionesAF& o, CDenso* d, int* estado) {
  int e = kOperacionHecha;
  const bool bien = operaciones::DesdeVisual(a, o.alfabeto, d, &e);
  Informar(estado, e);
  return bien;
}

CVisualAF* Escribir(const CDenso& d, int* estado) {
  Informar(estado, kOperacionHecha);
  return operaciones::AVisual(d);
}

// A deterministic result as the options ask for it.
CVisualAF* EscribirDeterminista(const CDenso& d, const COpcionesAF& o,
                                int* estado) {
  // Works on a copy, so d keeps its dead states and names. Clearing the names leaves the states to
  // be named by their numbers, q0, q1 and so on.
  CDenso r = o.completo ? d : operaciones::QuitarMuertos(d);
  if (o.renombrar) r.nombres.clear();
  return Escribir(r, estado);
}

// Lets a caller report the limit and return its null result in one statement.
CVisualAF* Limite(int* estado) {
  Informar(estado, kLimiteAlcanzado);
  return nullptr;
}

// The deterministic automaton of a, complete, unchanged when a is already.
bool Determinista(CVisualAF* a, const COpcionesAF& o, bool nombresSimples,
                  CDenso* r, int* estado) {
  CDenso d;
  if (!Leer(a, o, &d, estado)) return false;
  if (!operaciones::Determinizar(d, o.limite, nombresSimples, r)) {
    Informar(estado, kLimiteAlcanzado);
    return false;
  }
  return true;
}

CVisualAF* Producto(CVisualAF* a, CVisualAF* b, const COpcionesAF& o,
                    operaciones::OperacionProducto op, int* estado) {
  CDenso x, y, r;
  // The second operand is read only if the first one was, so the status left behind belongs to the
  // operand that failed.
  if (!Leer(a, o, &x, estado) || !Leer(b, o, &y, estado)) return nullptr;
  // The operands may be nondeterministic: the product determinises both as it walks the pairs, and
  // o.limite bounds the subsets of each one as well as the pairs.
  if (!operaciones::Producto(x, y, op, o.limite, &r)) return Limite(estado);
  return EscribirDeterminista(r, o, estado);
}

// The search for differences between two operands; false when undecided.
bool Buscar(CVisualAF* a, CVisualAF* b, const COpcionesAF& o,
            operaciones::CBusquedaDiferencias* r, int* estado) {
  CDenso x, y;
  if (!Leer(a, o, &x, estado) || !Leer(b, o, &y, estado)) return false;
  operaciones::BuscarDiferencias(x, y, o.limite, r);
  // A difference found before the limit does not count as an answer here; the callers get false
  // and return -1.
  if (r->limiteAlcanzado) Informar(estado, kLimiteAlcanzado);
  return !r->limiteAlcanzado;
}

// The numbers are positions in alfabeto, so it must be the alphabet of the automaton or search
// that produced them: 0, 2 over a, b, c gives a, c. No numbers give the empty word.
CPalabraAF Palabra(const std::vector<int>& simbolos,
                   const std::vector<CString>& alfabeto) {
  CPalabraAF r;
  for (int s : simbolos) r.push_back(alfabeto[s]);
  return r;
}

}  // namespace

CVisualAF* OperacionesAF::EliminarVacias(CVisualAF* a, int* estado,
                                         int accesibles) {
  CDenso d;
  if (!Leer(a, {}, &d, estado)) return nullptr;
  CDenso r = operaciones::SinVacias(d);
  // Reachability is taken after the empty moves are gone. With 0 going to 1 on the empty word and
  // 1 to 2 on a, state 0 gains the move to 2 and nothing reaches 1 any longer, so 1 is dropped;
  // flags computed on d would keep it.
  if (accesibles) r = operaciones::Restringir(r, operaciones::Alcanzables(r));
  return Escribir(r, estado);
}

CVisualAF* OperacionesAF::Accesibles(CVisualAF* a, int* estado) {
  CDenso d;
  if (!Leer(a, {}, &d, estado)) return nullptr;
  return Escribir(operaciones::Restringir(d, operaciones::Alcanzables(d)),
                  estado);
}

CVisualAF* OperacionesAF::Podar(CVisualAF* a, int* estado) {
  CDenso d;
  if (!Leer(a, {}, &d, estado)) return nullptr;
  std::vector<uint8_t> util = operaciones::Alcanzables(d);
  const std::vector<uint8_t> co = operaciones::Coalcanzables(d);
  // Both sets of flags are over the states of d, so they combine place by place: 1,1,0 and 1,0,1
  // leave 1,0,0. If no final state can be reached, the initial state goes too.
  for (size_t q = 0; q < util.size(); ++q) util[q] = util[q] && co[q];
  return Escribir(operaciones::Restringir(d, util), estado);
}

CVisualAF* OperacionesAF::Determinizar(CVisualAF* a, const COpcionesAF& o,
                                       int* estado) {
  CDenso r;
  if (!Determinista(a, o, false, &r, estado)) return nullptr;
  return EscribirDeterminista(r, o, estado);
}

CVisualAF* OperacionesAF::Minimizar(CVisualAF* a, const COpcionesAF& o,
                                    int* estado) {
  CDenso d;
  if (!Leer(a, o, &d, estado)) return nullptr;
  // A deterministic input skips the subset construction, and o.limite then plays no part. The
  // construction needs a separate result, because it empties *r before it copies the symbols of d.
  if (!d.EsDeterminista()) {
    CDenso r;
    if (!operaciones::Determinizar(d, o.limite, false, &r))
      return Limite(estado);
    d = std::move(r);
  }
  return EscribirDeterminista(operaciones::Minimizar(d), o, estado);
}

CVisualAF* OperacionesAF::Complemento(CVisualAF* a, const COpcionesAF& o,
                                      int* estado) {
  CDenso r;
  if (!Determinista(a, o, true, &r, estado)) return nullptr;
  // Flipping finality is right only on a complete deterministic automaton, where each word has
  // exactly one run. A word that falls into the empty subset is rejected before and accepted
  // after, so the flip must come before dead states are removed.
  for (uint8_t& f : r.finales) f = !f;
  return EscribirDeterminista(r, o, estado);
}

CVisualAF* OperacionesAF::Interseccion(CVisualAF* a, CVisualAF* b,
                                       const COpcionesAF& o, int* estado) {
  return Producto(a, b, o, operaciones::kInterseccion, estado);
}

CVisualAF* OperacionesAF::Union(CVisualAF* a, CVisualAF* b,
                                const COpcionesAF& o, int* estado) {
  // A word that one operand cannot follow carries on in that operand's empty subset, so the other
  // operand can still accept it.
  return Producto(a, b, o, operaciones::kUnion, estado);
}

CVisualAF* OperacionesAF::Diferencia(CVisualAF* a, CVisualAF* b,
                                     const COpcionesAF& o, int* estado) {
  // The order of the operands matters here: the result accepts the words of a that b rejects.
  return Producto(a, b, o, operaciones::kDiferencia, estado);
}

int OperacionesAF::Equivalentes(CVisualAF* a, CVisualAF* b, CPalabraAF* palabra,
                                const COpcionesAF& o, int* estado) {
  operaciones::CBusquedaDiferencias r;
  r.unaBasta = true;
  if (!Buscar(a, b, o, &r, estado)) return -1;
  // Either kind of difference ends the walk; the one found is the first.
  if (!r.haySoloPrimero && !r.haySoloSegundo) return 1;
  // Written only when the answer is 0. An empty word is a real answer: exactly one of the two
  // automata accepts it.
  if (palabra)
    *palabra =
        Palabra(r.haySoloPrimero ? r.soloPrimero : r.soloSegundo, r.simbolos);
  return 0;
}

int OperacionesAF::Incluido(CVisualAF* a, CVisualAF* b, CPalabraAF* palabra,
                            const COpcionesAF& o, int* estado) {
  operaciones::CBusquedaDiferencias r;
  // Words only in b do not affect inclusion. Without this the walk would go on looking for one
  // after the answer is known, and could run into the limit.
  r.buscarSoloSegundo = false;
  if (!Buscar(a, b, o, &r, estado)) return -1;
  if (!r.haySoloPrimero) return 1;
  if (palabra) *palabra = Palabra(r.soloPrimero, r.simbolos);
  return 0;
}

int OperacionesAF::Comparar(CVisualAF* a, CVisualAF* b, CComparacionAF* c,
                            const COpcionesAF& o, int* estado) {
  operaciones::CBusquedaDiferencias r;
  // On -1 *c is left untouched, even if one of the two differences had already been found.
  if (!Buscar(a, b, o, &r, estado)) return -1;
  c->haySoloPrimero = r.haySoloPrimero;
  c->haySoloSegundo = r.haySoloSegundo;
  // An empty list here means either no difference or the empty word; haySoloPrimero tells them
  // apart.
  c->soloPrimero = Palabra(r.soloPrimero, r.simbolos);
  c->soloSegundo = Palabra(r.soloSegundo, r.simbolos);
  // The relation names the language that lies inside the other, so a word only in the first gives
  // kSegundoIncluido and a word only in the second gives kPrimeroIncluido.
  c->relacion = r.haySoloPrimero   ? r.haySoloSegundo
                                         ? CComparacionAF::kDistintos
                                         : CComparacionAF::kSegundoIncluido
                : r.haySoloSegundo ? CComparacionAF::kPrimeroIncluido
                                   : CComparacionAF::kIguales;
  return 1;
}

int OperacionesAF::EsVacio(CVisualAF* a, int* estado) {
  CDenso d;
  // Decided on the automaton as read, without determinising, so only a failed reading gives -1.
  if (!Leer(a, {}, &d, estado)) return -1;
  return operaciones::EsVacio(d) ? 1 : 0;
}

int OperacionesAF::EsFinito(CVisualAF* a, int* estado) {
  CDenso d;
  if (!Leer(a, {}, &d, estado)) return -1;
  return operaciones::EsFinito(d) ? 1 : 0;
}

int OperacionesAF::ContarPalabras(CVisualAF* a, int largo,
                                  std::vector<std::string>* cuentas,
                                  const COpcionesAF& o, int* estado) {
  CDenso r;
  // Counting needs determinism: a word with two accepting runs in a would otherwise be counted
  // twice.
  if (!Determinista(a, o, false, &r, estado)) return -1;
  if (!operaciones::ContarPalabras(r, largo, o.limite, cuentas)) {
    Informar(estado, kLimiteAlcanzado);
    return -1;
  }
  return 1;
}

int OperacionesAF::PrimerasPalabras(CVisualAF* a, int cantidad, int largoMaximo,
                                    std::vector<CPalabraAF>* palabras,
                                    const COpcionesAF& o, int* estado) {
  CDenso r;
  if (!Determinista(a, o, false, &r, estado)) return -1;
  std::vector<std::vector<int>> p;
  const bool bien =
      operaciones::PrimerasPalabras(r, cantidad, largoMaximo, o.limite, &p);
  // The caller's list is replaced before the outcome is checked, so when this search hits the
  // limit it returns -1 with whatever words p holds. A failure in Determinista leaves the list as
  // it was.
  palabras->clear();
  for (const std::vector<int>& x : p)
    palabras->push_back(Palabra(x, r.simbolos));
  if (!bien) {
    Informar(estado, kLimiteAlcanzado);
    return -1;
  }
  return 1;
}
