// Shared inputs of the tests and benchmarks. This file's external interface
// is tests/comun/generadores.h.
#include "comun/generadores.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace prueba {

namespace {

CString NombreQ(int x) { return CString("q") + CString(std::to_string(x)); }

// The operator that a chain applies at level i (from 1).
Cadena Operador(Cadena c, int i) {
  // Level 1 gives value 0, level 5 gives 4 and level 6 starts again at 0. This relies on the five
  // plain kinds holding the values 0 to 4, and it is why the callers' kMezcla cases do nothing.
  return c == kMezcla ? static_cast<Cadena>((i - 1) % 5) : c;
}

// Random trees of every shape that the conversions know, and some that they
// reject.
class Azar {
 public:
  explicit Azar(unsigned semilla) : azar_(semilla) {}

  // Each recursive call lowers the depth by one and depth 0 yields a leaf, which bounds the tree.
  // Above that, a fifth of the nodes are leaves and the rest split by tens: three sums, three
  // terms, two factors, one start and one from the builders.
  PTreeToken* Arbol(int profundidad) {
    int r = Entre(0, 99);
    if (profundidad == 0 || r < 20) return Hoja();
    switch (Entre(0, 9)) {
      case 0:
      case 1:
      case 2:
        // Repeated counts act as weights: three of the seven entries are 3, so a sum has its usual
        // three children with probability 3/7.
        return Con(EXPRESION, Variante({3, 3, 3, 1, 2, 0, 4}), profundidad,
                   SUMA);
      case 3:
      case 4:
      case 5:
        return Con(TERMINO, Variante({2, 2, 2, 1, 3, 0, 4}), profundidad,
                   CONCATENA);
      case 6:
      case 7:
        return Con(FACTOR, Variante({2, 2, 2, 1, 3, 4}), profundidad, -1);
      case 8:
        return Con(START, Variante({2, 2, 2, 1, 3}), profundidad, FIN_LINEA);
      default: {  // through the builders
        // The first operand is drawn in its own statement; two draws inside one argument list
        // would have no fixed order, and a seed could then give different trees on different
        // compilers.
        PTreeToken* a = Arbol(profundidad - 1);
        switch (Entre(0, 2)) {
          case 0:
            return PTreeToken::BuildUStart(a);
          case 1:
            return PTreeToken::BuildToken(a, Arbol(profundidad - 1));
          default:
            return PTreeToken::BuildExpresion(a, Arbol(profundidad - 1));
        }
      }
    }
  }

 private:
  int Entre(int a, int b) {
    return std::uniform_int_distribution<int>(a, b)(azar_);
  }
  int Variante(std::initializer_list<int> cuentas) {
    return cuentas.begin()[Entre(0, static_cast<int>(cuentas.size()) - 1)];
  }
  // Out of 100 leaves about 75 are symbols, 13 VACIO, 6 stray operators and 6 default-constructed
  // tokens.
  PTreeToken* Hoja() {
    static const char* const kSimbolos[] = {"a", "b", "c", "ab", ""};
    int r = Entre(0, 99);
    if (r < 75) return Sim(kSimbolos[Entre(0, 4)]);
    if (r < 88) return prueba::Hoja(VACIO);
    if (r < 94) return prueba::Hoja(Entre(0, 1) ? SUMA : ASTERISCO);
    return new PTreeToken();
  }
  // A node of the kind with that many children; the operator slot (the
  // middle of three for sums and terms, the second of two for factors, the
  // last for starts) holds its operator leaf, or sometimes an operand.
  PTreeToken* Con(int tipo, int hijos, int profundidad, int operador) {
    PTreeToken* t = prueba::Hoja(tipo);
    for (int i = 0; i < hijos; ++i) {
      bool ranura = (hijos == 3 && i == 1 && tipo != FACTOR) ||
                    (hijos == 2 && i == 1 && (tipo == FACTOR || tipo == START));
      // A factor of three children is a parenthesised subtree: only the middle one is drawn at
      // random.
      if (tipo == FACTOR && hijos == 3 && i != 1) {
        t->AgregarHijo(prueba::Hoja(i == 0 ? LPAR : RPAR));
      } else if (ranura && Entre(0, 3)) {
        // The slot gets its operator three times in four. Factors pass -1 and so take ASTERISCO.
        t->AgregarHijo(prueba::Hoja(operador >= 0 ? operador : ASTERISCO));
      } else {
        t->AgregarHijo(Arbol(profundidad - 1));
      }
    }
    return t;
  }

  std::mt19937 azar_;
};

}  // namespace

// The same seed and depth give the same tree. The nodes are allocated with new and nothing here
// frees them, so the caller takes them over.
PTreeToken* ArbolAlAzar(unsigned semilla, int profundidad) {
  return Azar(semilla).Arbol(profundidad);
}

// The starting leaf counts as a level, so there are niveles - 1 operators: kSumasDer with 3 levels
// builds b+(b+a), and 1 level or fewer gives a alone. TextoDeCadena must apply the same operator
// at each level for its text to match this tree.
PTreeToken* Encadenar(Cadena c, int niveles) {
  using P = PTreeToken;
  PTreeToken* t = Sim("a");
  for (int i = 1; i < niveles; ++i) {
    switch (Operador(c, i)) {
      case kEstrellas:
        t = P::BuildUStart(t);
        break;
      case kSumasIzq:
        t = P::BuildExpresion(t, Sim("b"));
        break;
      case kSumasDer:
        t = P::BuildExpresion(Sim("b"), t);
        break;
      case kConcatIzq:
        t = P::BuildToken(t, Sim("b"));
        break;
      case kConcatDer:
        t = P::BuildToken(Sim("b"), t);
        break;
      case kMezcla:
        break;
    }
  }
  return t;
}

// Built from the inside out as a prefix (kept reversed) and a suffix around
// a: a sum is parenthesised when it is concatenated or starred, a
// concatenation when it is starred.
std::string TextoDeCadena(Cadena c, int niveles) {
  // Appending to a reversed prefix avoids shifting the text at every level, which matters for long
  // chains.
  std::string prefijo, sufijo;
  int tipo = SIMBOLO;  // the kind of the tree built so far
  auto Envolver = [&] {
    prefijo += '(';
    sufijo += ')';
  };
  for (int i = 1; i < niveles; ++i) {
    switch (Operador(c, i)) {
      case kEstrellas:
        // A symbol or an already starred factor takes the star directly, so three levels of
        // kEstrellas read a**.
        if (tipo == EXPRESION || tipo == TERMINO) Envolver();
        sufijo += '*';
        tipo = FACTOR;
        break;
      case kSumasIzq:
        sufijo += "+b";
        tipo = EXPRESION;
        break;
      case kSumasDer:
        prefijo += "+b";  // reversed "b+"
        tipo = EXPRESION;
        break;
      case kConcatIzq:
        if (tipo == EXPRESION) Envolver();
        sufijo += 'b';
        tipo = TERMINO;
        break;
      case kConcatDer:
        if (tipo == EXPRESION) Envolver();
        prefijo += 'b';
        tipo = TERMINO;
        break;
      case kMezcla:
        break;
    }
  }
  std::reverse(prefijo.begin(), prefijo.end());
  return prefijo + "a" + sufijo;
}

const char* NombreDeCadena(Cadena c) {
  switch (c) {
    case kEstrellas:
      return "Estrellas";
    case kSumasIzq:
      return "SumasIzq";
    case kSumasDer:
      return "SumasDer";
    case kConcatIzq:
      return "ConcatIzq";
    case kConcatDer:
      return "ConcatDer";
    case kMezcla:
      return "Mezcla";
  }
  return "";
}

const std::vector<Cadena>& TodasLasCadenas() {
  static const std::vector<Cadena> todas = {kEstrellas, kSumasIzq,  kSumasDer,
                                            kConcatIzq, kConcatDer, kMezcla};
  return todas;
}

// Works like a postfix evaluator: leaves are pushed, and random joins replace the top two trees by
// one. The leaves keep their left-to-right order. hojas must be at least 1, since the result is
// the top of the stack.
PTreeToken* ExpresionAlAzar(std::mt19937* azar, int hojas,
                            const FormaAlAzar& forma) {
  std::vector<PTreeToken*> pila;
  for (int h = 0; h < hojas; ++h) {
    // With forma.vacio set, a leaf is VACIO one time in ten, a five times and b four; without it,
    // a and b are equally likely.
    int x = std::uniform_int_distribution<int>(0, 9)(*azar);
    pila.push_back(forma.vacio && x == 0
                       ? Hoja(VACIO)
                       : new PTreeToken(CString(x % 2 ? "a" : "b")));
    while (pila.size() >= 2 &&
           std::bernoulli_distribution(forma.juntar)(*azar)) {
      // The top of the stack is the later tree, so it becomes the right operand.
      PTreeToken* b = pila.back();
      pila.pop_back();
      PTreeToken* a = pila.back();
      pila.back() = std::bernoulli_distribution(0.5)(*azar)
                        ? PTreeToken::BuildToken(a, b)
                        : PTreeToken::BuildExpresion(a, b);
    }
    if (std::bernoulli_distribution(forma.estrella)(*azar))
      pila.back() = PTreeToken::BuildUStart(pila.back());
  }
  // Whatever was not joined is concatenated from the right: a, b, c left on the stack become
  // a(bc).
  while (pila.size() >= 2) {
    PTreeToken* b = pila.back();
    pila.pop_back();
    pila.back() = PTreeToken::BuildToken(pila.back(), b);
  }
  return pila.back();
}

// maxEstados must be at least 2 and alfabeto must not be empty, as both bound a random range. Each
// byte of alfabeto is one symbol. The caller receives the automaton as a raw pointer.
CVisualAF* AutomataAlAzar(std::mt19937* azar, const std::string& alfabeto,
                          int maxEstados) {
  auto entre = [azar](int desde, int hasta) {
    return std::uniform_int_distribution<int>(desde, hasta)(*azar);
  };
  auto probable = [azar](double p) {
    return std::bernoulli_distribution(p)(*azar);
  };
  CVisualAF* a = new CVisualAF();
  const int n = entre(2, maxEstados);
  // Now and then no initial state at all.
  const int inicial = probable(0.03) ? -1 : entre(0, n - 1);
  // The chance of a final state is 0.1, 0.3 or 0.5, chosen once for the whole automaton.
  const double finales = 0.1 + 0.4 * entre(0, 2) / 2;
  for (int x = 0; x < n; ++x)
    a->AddEstado(NombreQ(x), x == inicial ? 1 : 0, probable(finales) ? 1 : 0);
  // From sparse (many unreachable states) to dense.
  const int transiciones = entre(0, 3 * n);
  for (int j = 0; j < transiciones; ++j) {
    CString o = NombreQ(entre(0, n - 1));
    // Self-loops are forced 15 times in 100, besides those that come up by chance.
    CString d = probable(0.15) ? o : NombreQ(entre(0, n - 1));
    int etiquetas = probable(0.25) ? 2 : 1;
    // A second round adds another label between the same two states, possibly the same label
    // again.
    for (int k = 0; k < etiquetas; ++k) {
      CString e =
          probable(0.2)
              ? CString()
              : CString(
                    alfabeto[entre(0, static_cast<int>(alfabeto.size()) - 1)]);
      a->AddTransicion(o, d, e);
    }
  }
  // Removal comes last, so it can take away a state that has transitions, even the initial one,
  // and leave a gap in the q numbering.
  if (probable(0.15)) a->EliminarEstado(NombreQ(entre(0, n - 1)));
  return a;
}

// The size is predictable: n states with q0 initial, and 2n calls to AddTransicion, two leaving
// each state. Labels are empty, a or b in the proportion 1:5:4. n must be at least 1, and a given
// n and seed repeat the same draws.
CVisualAF* AutomataDeTamano(int n, unsigned semilla) {
  std::mt19937 azar(semilla);
  std::uniform_int_distribution<int> estado(0, n - 1);
  std::uniform_int_distribution<int> etiqueta(0, 9);
  std::bernoulli_distribution esFinal(0.2);
  CVisualAF* a = new CVisualAF();
  for (int x = 0; x < n; ++x) a->AddEstado(NombreQ(x), x == 0, esFinal(azar));
  for (int x = 0; x < n; ++x)
    for (int j = 0; j < 2; ++j) {
      int e = etiqueta(azar);
      a->AddTransicion(NombreQ(x), NombreQ(estado(azar)),
                       e == 0  ? ""
                       : e % 2 ? "a"
                               : "b");
    }
  return a;
}

// Writes the text of a machine file with t transitions over t / 4 states, but at least 2. The
// generator's seed is fixed, so equal arguments give equal text.
std::string MaquinaDeTransiciones(bool pila, int t, bool enOrden) {
  std::mt19937 azar(42);
  const int n = t / 4 < 2 ? 2 : t / 4;
  // Ids run 7, 10, 13 and so on, so a reader that took an id for a row index would find the wrong
  // state.
  auto id = [](int i) { return 3 * i + 7; };
  std::string s;
  char linea[256];
  auto agregar = [&](const char* formato, auto... args) {
    // Longer lines would be cut to the buffer's 255 characters. The line ending is added
    // afterwards, so the formats carry none.
    std::snprintf(linea, sizeof linea, formato, args...);
    s += linea;
    s += "\r\n";
  };
  agregar("Tipo: %s", pila ? "Pila" : "Finito");
  agregar("Estados: %d", n);
  agregar("Transiciones: %d", t);
  agregar("Es traductor: %s", pila ? "Si" : "No");
  agregar("Tama\xF1o alfabeto: %d", 3);
  agregar("Tama\xF1o alfabeto traducci\xF3n: %d", 1);
  if (pila) {
    agregar("Tama\xF1o alfabeto pila: %d", 2);
    agregar("S\xEDmbolo inicial: Z");
  }
  agregar("Descripci\xF3n de estados:");
  for (int i = 0; i < n; ++i) {
    agregar("\tId: %d", id(i));
    agregar("\tNombre: e%d", i);
    agregar("\tInicial: %s", i == 0 ? "Si" : "No");
    agregar("\tFinal: %s", i % 5 == 0 ? "Si" : "No");
    agregar("\tDescripci\xF3n visual:");
    agregar("\t\tPosici\xF3n: (%d, %d)", 50 * i, 50);
  }
  agregar("Descripci\xF3n de Transiciones:");
  for (int k = 0; k < t; ++k) {
    agregar("Transici\xF3n: %d", k);
    // Both ends are drawn even when enOrden ignores them, which keeps the later label draws the
    // same in either order.
    const int origen = static_cast<int>(azar() % n);
    const int destino = static_cast<int>(azar() % n);
    // In order, four consecutive transitions share an origin and go to the next state, wrapping at
    // the end: with t = 20 and n = 5, k = 19 goes from state 4 to state 0.
    agregar("\tId.Origen: %d", id(enOrden ? k / 4 % n : origen));
    agregar("\tId.Destino: %d", id(enOrden ? (k / 4 + 1) % n : destino));
    agregar("\tEtiquetas: 1");
    if (pila) {
      agregar("\t\tRegla 0: a Z APILAR 2 A Z SALIDA 1 x");
    } else {
      agregar("\t\tEtiqueta 0: %c", "abc"[azar() % 3]);
      agregar("\tTraduccion: 1");
      agregar("x");
    }
  }
  agregar("Alfabeto reconocido:");
  for (const char* c : {"a", "b", "c"}) agregar("%s", c);
  agregar("Alfabeto traducci\xF3n: ");
  agregar("x");
  if (pila) {
    agregar("Alfabeto pila:");
    agregar("Z");
    agregar("A");
  }
  return s;
}

}  // namespace prueba
