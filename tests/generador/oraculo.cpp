/*
 * Turns expression texts and visual automata into one plain nondeterministic automaton and lists
 * the short words it accepts, so that two forms of a language can be compared as sets of strings.
 * A text goes through an operator-stack reader that adds states and empty moves to the automaton
 * it is given; a visual automaton is copied state by state, with the same reader run on its label
 * trees. Either way the words come from a search that carries a closed set of states along each
 * word. The language helpers report a text that does not read as a failure of the running test.
 */
#include "oraculo.h"

#include <gtest/gtest.h>

#include <sstream>
#include <utility>

namespace oraculo {

// Keeps finales and the move lists the same length, so the returned number indexes both; a state
// starts as not final.
int CAutomataPrueba::NuevoEstado() {
  salidas_.emplace_back();
  finales.push_back(0);
  return static_cast<int>(salidas_.size()) - 1;
}

void CAutomataPrueba::Arco(int origen, int simbolo, int destino) {
  salidas_[origen].push_back({simbolo, destino});
}

// Replaces the list with its closure under empty moves. The marks let a state in once, so
// duplicates in the input vanish and cycles of empty moves end; the order is not kept.
void CAutomataPrueba::Clausura(std::vector<int>* estados) const {
  std::vector<char> visto(salidas_.size(), 0);
  std::vector<int> pila(*estados);
  estados->clear();
  while (!pila.empty()) {
    int x = pila.back();
    pila.pop_back();
    if (visto[x]) continue;
    visto[x] = 1;
    estados->push_back(x);
    for (const Salida& s : salidas_[x])
      if (s.simbolo == kVacio && !visto[s.destino]) pila.push_back(s.destino);
  }
}

// A word is held with all the states it leads to, not once per run, so over "ab" up to length 6 at
// most 127 words are visited. The length must not be negative, because the cut below is an
// equality.
std::set<std::string> CAutomataPrueba::Lenguaje(const std::string& alfabeto,
                                                int largo) const {
  std::set<std::string> palabras;
  if (inicial < 0) return palabras;
  // Words in depth-first order, each with the states it leads to.
  std::vector<std::pair<std::string, std::vector<int>>> pila;
  std::vector<int> inicio{inicial};
  Clausura(&inicio);
  pila.emplace_back("", inicio);
  while (!pila.empty()) {
    std::pair<std::string, std::vector<int>> actual = std::move(pila.back());
    pila.pop_back();
    // The sets on the stack are already closed, so a final state reached by empty moves alone is
    // seen here.
    for (int x : actual.second)
      if (finales[x]) {
        palabras.insert(actual.first);
        break;
      }
    if (static_cast<int>(actual.first.size()) == largo) continue;
    for (char c : alfabeto) {
      std::vector<int> siguientes;
      for (int x : actual.second)
        for (const Salida& s : salidas_[x])
          if (s.simbolo == static_cast<unsigned char>(c))
            siguientes.push_back(s.destino);
      // No state reads c here, so no word that goes on with c can be accepted.
      if (siguientes.empty()) continue;
      Clausura(&siguientes);
      pila.emplace_back(actual.first + c, std::move(siguientes));
    }
  }
  return palabras;
}

namespace {

// A piece of automaton with one entry and one exit.
struct Fragmento {
  // Inside a piece no move enters the entry and none leaves the exit, so pieces can be joined by
  // empty moves without opening extra paths.
  int entrada;
  int salida;
};

// Builds the automaton of a text while reading it, with an operator stack.
class CLector {
 public:
  explicit CLector(CAutomataPrueba* a) : a_(a) {}

  // The automaton of the text as a piece of a_, an empty text the empty
  // word.
  bool Leer(const std::string& texto, Fragmento* pieza, std::string* error) {
    // True where an operand must come next: at the start, after '(' and after '+'. A '+', a ')' or
    // the end of the text found in that place gets an empty-word piece first, which is how "(+b)",
    // "()" and "a+" read.
    bool esperaOperando = true;
    for (size_t i = 0; i < texto.size(); ++i) {
      char c = texto[i];
      if (c == '*') {
        if (esperaOperando) return Falla(error, "star without operand", i);
        // A postfix star binds tightest, so it acts at once on the last operand: in "ab*" only b
        // is starred.
        Estrella();
      } else if (c == '+') {
        if (esperaOperando) Simbolo(CAutomataPrueba::kVacio);
        Operador('+');
        esperaOperando = true;
      } else if (c == ')') {
        if (esperaOperando) Simbolo(CAutomataPrueba::kVacio);
        if (!Cerrar()) return Falla(error, "unbalanced ')'", i);
        esperaOperando = false;
      } else {
        if (c == '\x80') return Falla(error, "empty-word mark inside", i);
        // Concatenation has no sign in the text, so its operator is pushed when an operand starts
        // right after another.
        if (!esperaOperando) Operador('.');
        if (c == '(') {
          operadores_.push_back('(');
          esperaOperando = true;
        } else {
          // The cast keeps symbols at 0 or above, clear of kVacio, and matches the cast in
          // Lenguaje.
          Simbolo(static_cast<unsigned char>(c));
          esperaOperando = false;
        }
      }
    }
    if (esperaOperando) Simbolo(CAutomataPrueba::kVacio);
    // What is left applies from the top down; a '(' still here never met its ')'.
    while (!operadores_.empty()) {
      if (operadores_.back() == '(')
        return Falla(error, "unbalanced '('", texto.size());
      Aplicar();
    }
    *pieza = operandos_.back();
    return true;
  }

 private:
  static bool Falla(std::string* error, const char* que, size_t donde) {
    *error = std::string(que) + " at " + std::to_string(donde);
    return false;
  }
  static int Precedencia(char op) { return op == '.' ? 2 : op == '+' ? 1 : 0; }

  void Simbolo(int simbolo) {
    Fragmento f{a_->NuevoEstado(), a_->NuevoEstado()};
    a_->Arco(f.entrada, simbolo, f.salida);
    operandos_.push_back(f);
  }
  // The fresh entry and exit keep the loop back to x.entrada away from whatever is joined on
  // later. The direct move from entry to exit accepts zero repetitions.
  void Estrella() {
    Fragmento x = operandos_.back();
    Fragmento f{a_->NuevoEstado(), a_->NuevoEstado()};
    a_->Arco(f.entrada, CAutomataPrueba::kVacio, x.entrada);
    a_->Arco(x.salida, CAutomataPrueba::kVacio, x.entrada);
    a_->Arco(x.salida, CAutomataPrueba::kVacio, f.salida);
    a_->Arco(f.entrada, CAutomataPrueba::kVacio, f.salida);
    operandos_.back() = f;
  }
  void Operador(char op) {
    // Operators of equal or higher rank run first, which groups to the left and binds
    // concatenation before the sum: in "a+bc" the '.' waits on top of the '+', while in "ab+c" the
    // '+' first makes a and b join. A '(' ranks 0 and stops the loop.
    while (!operadores_.empty() &&
           Precedencia(operadores_.back()) >= Precedencia(op))
      Aplicar();
    operadores_.push_back(op);
  }
  bool Cerrar() {
    while (!operadores_.empty() && operadores_.back() != '(') Aplicar();
    if (operadores_.empty()) return false;
    operadores_.pop_back();
    return true;
  }
  // Needs two operands on the stack; Leer sees to it by filling a missing operand before it pushes
  // or applies an operator. The right operand lies on top.
  void Aplicar() {
    char op = operadores_.back();
    operadores_.pop_back();
    Fragmento y = operandos_.back();
    operandos_.pop_back();
    Fragmento x = operandos_.back();
    if (op == '.') {
      a_->Arco(x.salida, CAutomataPrueba::kVacio, y.entrada);
      operandos_.back() = {x.entrada, y.salida};
    } else {
      Fragmento f{a_->NuevoEstado(), a_->NuevoEstado()};
      a_->Arco(f.entrada, CAutomataPrueba::kVacio, x.entrada);
      a_->Arco(f.entrada, CAutomataPrueba::kVacio, y.entrada);
      a_->Arco(x.salida, CAutomataPrueba::kVacio, f.salida);
      a_->Arco(y.salida, CAutomataPrueba::kVacio, f.salida);
      operandos_.back() = f;
    }
  }

  CAutomataPrueba* a_;
  std::vector<Fragmento> operandos_;
  std::vector<char> operadores_;  // '(', '+' and '.' (concatenation)
};

}  // namespace

bool LeerExpresion(const std::string& texto, CAutomataPrueba* a,
                   std::string* error) {
  if (texto.empty()) return true;  // the empty language: no initial state
  // Handled before the reader, which refuses the mark anywhere in a text.
  if (texto == "\x80") {
    a->inicial = a->NuevoEstado();
    a->finales[a->inicial] = 1;
    return true;
  }
  Fragmento pieza;
  // A failed read may leave added states behind, but inicial is not touched, so a new automaton
  // still has the empty language.
  if (!CLector(a).Leer(texto, &pieza, error)) return false;
  a->inicial = pieza.entrada;
  a->finales[pieza.salida] = 1;
  return true;
}

CAutomataPrueba DesdeVisual(CVisualAF* a) {
  CAutomataPrueba r;
  std::vector<CVisualEstado*> estados;
  for (void* p : *a->GetEstados()) {
    CVisualEstado* e = static_cast<CVisualEstado*>(p);
    // All visual states go in before any label tree is read, since the reader adds states of its
    // own. That keeps x equal to the place in estados, which posicion returns.
    int x = r.NuevoEstado();
    estados.push_back(e);
    r.finales[x] = e->esFinal != 0;
    if (e->esInicial && r.inicial < 0) r.inicial = x;
  }
  auto posicion = [&estados](int id) {
    for (size_t x = 0; x < estados.size(); ++x)
      if (estados[x]->id == id) return static_cast<int>(x);
    return -1;
  };
  for (void* p : *a->GetTransiciones()) {
    CVisualTransicion* t = static_cast<CVisualTransicion*>(p);
    int o = posicion(t->idOrigen);
    int d = posicion(t->idDestino);
    if (o < 0 || d < 0) {
      ADD_FAILURE() << "transition " << t->id << " names a missing state";
      continue;
    }
    if (t->expresion) {
      // A label tree counts by its text.
      Fragmento pieza;
      std::string error;
      // The reader works on r itself, and an empty text is the empty word here, unlike in
      // LeerExpresion. After a failure the states it added stay unconnected to the rest and change
      // no word.
      if (!CLector(&r).Leer(t->expresion->ToString().Std(), &pieza, &error)) {
        ADD_FAILURE() << "label tree does not read: " << error;
        continue;
      }
      r.Arco(o, CAutomataPrueba::kVacio, pieza.entrada);
      r.Arco(pieza.salida, CAutomataPrueba::kVacio, d);
      continue;
    }
    for (const CString& etiqueta : t->etiquetas) {
      if (etiqueta.GetLength() > 1)
        ADD_FAILURE() << "label of several characters: " << etiqueta.Std();
      r.Arco(o,
             etiqueta.IsEmpty() ? CAutomataPrueba::kVacio
                                : static_cast<unsigned char>(etiqueta[0]),
             d);
    }
  }
  return r;
}

std::set<std::string> LenguajeDeTexto(const std::string& texto,
                                      const std::string& alfabeto, int largo) {
  CAutomataPrueba a;
  std::string error;
  if (!LeerExpresion(texto, &a, &error)) {
    ADD_FAILURE() << "the text '" << texto << "' does not read: " << error;
    return {};
  }
  return a.Lenguaje(alfabeto, largo);
}

std::set<std::string> LenguajeDeAutomata(CVisualAF* a,
                                         const std::string& alfabeto,
                                         int largo) {
  return DesdeVisual(a).Lenguaje(alfabeto, largo);
}

std::unique_ptr<CVisualAF> Construir(const std::vector<DefEstado>& estados,
                                     const std::vector<DefArco>& arcos) {
  std::unique_ptr<CVisualAF> a(new CVisualAF());
  // Arcs refer to states by name, so the states go in first.
  for (const DefEstado& e : estados)
    a->AddEstado(e.nombre, e.esInicial, e.esFinal);
  for (const DefArco& t : arcos)
    a->AddTransicion(t.origen, t.destino, t.etiqueta);
  return a;
}

std::string Retrato(CVisualAF* a) {
  std::ostringstream s;
  for (void* p : *a->GetEstados()) {
    CVisualEstado* e = static_cast<CVisualEstado*>(p);
    s << "E " << e->id << " " << e->nombre.Std() << " " << e->esInicial << " "
      << e->esFinal << "\n";
  }
  for (void* p : *a->GetTransiciones()) {
    CVisualTransicion* t = static_cast<CVisualTransicion*>(p);
    // The tree is written as its address: a replaced tree shows, a change inside the same tree
    // does not. Portraits therefore compare only within one process.
    s << "T " << t->id << " " << t->idOrigen << " " << t->idDestino << " "
      << static_cast<const void*>(t->expresion);
    // The brackets tell an empty label, written " []", from no label at all.
    for (const CString& e : t->etiquetas) s << " [" << e.Std() << "]";
    s << "\n";
  }
  return s.str();
}

}  // namespace oraculo
