// The host's expression reader: the exact tree shapes it builds and the cuts
// of runs into an alphabet's symbols.
#include "cli/lector.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "apoyo_cli.h"
#include "expreg/ptreetoken.h"
#include "plataforma/codificacion.h"
#include "visualaf/visualaf.h"

namespace {

// The tree in one line: E[..], T[..], F[..], symbols by value, € for VACIO,
// + * ( ) for the operator leaves.
std::string Forma(PTreeToken* n) {
  // Leaf tokens return here. Any type without a case goes on to the bracketed form below, where an
  // unforeseen one shows as ?[ and so fails the comparison instead of vanishing from the shape.
  switch (n->token->GetTipo()) {
    case SIMBOLO:
      // The bytes come out unconverted, so a letter read from the UTF-8 bytes C3 B1 appears as the
      // single Windows-1252 byte F1 in the expected shapes.
      return n->token->GetValor().Std();
    case VACIO:
      return "\xE2\x82\xAC";
    case SUMA:
      return "+";
    case ASTERISCO:
      return "*";
    case LPAR:
      return "(";
    case RPAR:
      return ")";
  }
  std::string r = n->token->GetTipo() == EXPRESION ? "E["
                  : n->token->GetTipo() == TERMINO ? "T["
                  : n->token->GetTipo() == FACTOR  ? "F["
                                                   : "?[";
  bool primero = true;
  for (void* h : n->hijos) {
    r += primero ? "" : ",";
    primero = false;
    r += Forma(static_cast<PTreeToken*>(h));
  }
  return r + "]";
}

// Puts a tree or a failure into one string, so that a single comparison covers both. With the
// empty default alphabet each character is its own symbol: "ab" gives F[a],F[b], while an alphabet
// holding ab can give F[ab].
std::string Leer(const std::string& texto, std::vector<CString> alfabeto = {}) {
  CErrorLectura error;
  std::unique_ptr<PTreeToken> t(
      CLectorExpresion(std::move(alfabeto)).Leer(texto, &error));
  if (!t)
    return "error " + std::to_string(error.columna) + ": " + error.mensaje;
  return Forma(t.get());
}

TEST(LectorExpresion, FormasDelArbol) {
  // Concatenation and sums nest to the left, so in "abc" the inner T holds a and b. A missing
  // operand becomes an empty-word leaf, as after the + in "a+". A lone byte 80 is no valid UTF-8
  // but is still read as the euro mark.
  const std::vector<std::pair<std::string, std::string>> casos = {
      {"a", "E[T[F[a]]]"},
      {"ab", "E[T[F[a],F[b]]]"},
      {"abc", "E[T[T[F[a],F[b]],F[c]]]"},
      {"a+b", "E[T[F[a]],+,T[F[b]]]"},
      {"a+b+c", "E[E[T[F[a]],+,T[F[b]]],+,T[F[c]]]"},
      {"a*", "E[T[F[F[a],*]]]"},
      {"a**", "E[T[F[F[F[a],*],*]]]"},
      {"(a+b)*c", "E[T[F[F[(,E[T[F[a]],+,T[F[b]]],)],*],F[c]]]"},
      {"a+", "E[T[F[a]],+,T[F[\xE2\x82\xAC]]]"},
      {"(+b)", "E[T[F[(,E[T[F[\xE2\x82\xAC]],+,T[F[b]]],)]]]"},
      {"()", "E[T[F[(,E[T[F[\xE2\x82\xAC]]],)]]]"},
      {"\xE2\x82\xAC", "E[T[F[\xE2\x82\xAC]]]"},
      {"\x80", "E[T[F[\xE2\x82\xAC]]]"},
      {"a \xCE\xB5 b", "E[T[T[F[a],F[\xE2\x82\xAC]],F[b]]]"},
      {"\xC3\xB1", "E[T[F[\xF1]]]"},
  };
  for (const auto& [texto, forma] : casos)
    EXPECT_EQ(Leer(texto), forma) << texto;
}

TEST(LectorExpresion, PrintsBackWhatItRead) {
  // Plain ASCII texts, so what ToString returns can be compared without converting its encoding.
  for (const char* texto : {"a*b(c+da*b)*", "(a+b)*abb", "a+bc", "a(b+c)"}) {
    CErrorLectura error;
    std::unique_ptr<PTreeToken> t(CLectorExpresion().Leer(texto, &error));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->ToString(), texto);
  }
}

TEST(LectorExpresion, CortaConElAlfabeto) {
  // The space ends the first run, and the star applies to the symbol c alone, not to what stands
  // before it.
  EXPECT_EQ(Leer("ab c*", {"ab", "c"}), "E[T[F[ab],F[F[c],*]]]");
  // This run has several cuts, such as a|b|a|b and ab|ab, so it is refused as a whole at column 0.
  // Only the start of the message is compared.
  EXPECT_EQ(Leer("abab", {"a", "b", "ab", "ba"}).rfind("error 0:", 0), 0u);
  // The whole run is quoted; the column is where no cut reaches further.
  EXPECT_EQ(Leer("aabx", {"a", "ab"}),
            "error 3: \xC2\xAB"
            "aabx\xC2\xBB no se puede cortar en s\xC3\xADmbolos del alfabeto");
}

// Random expressions over {a, b} in every form the reader takes: empty
// operands, both empty-word marks, stars on stars, nested parentheses.
class CExpresionesAlAzar {
 public:
  // A fixed seed gives the same sequence of expressions on each run with the same library, so a
  // failing text can be reproduced.
  explicit CExpresionesAlAzar(unsigned semilla) : azar_(semilla) {}
  // The depth bounds only the nesting of parentheses. The number of operands has no fixed limit,
  // but each further one comes with a chance of one in four.
  std::string Expresion(int profundidad) {
    std::string r = Termino(profundidad);
    while (Uno(4) == 0) r += "+" + Termino(profundidad);
    return r;
  }

 private:
  // Draws zero to three factors. Zero is what makes empty operands such as "+a" and "()", and it
  // can also leave the whole expression empty.
  std::string Termino(int profundidad) {
    std::string r;
    for (int n = Uno(4); n > 0; --n) r += Factor(profundidad);
    return r;
  }
  std::string Factor(int profundidad) {
    std::string r;
    // With depth left, the draws 4 and 5 both open parentheses, a third of the cases. At depth 0
    // only 0 to 3 can come up, which ends the recursion.
    switch (Uno(profundidad > 0 ? 6 : 4)) {
      case 0:
        r = "a";
        break;
      case 1:
        r = "b";
        break;
      case 2:
        r = "\xE2\x82\xAC";
        break;
      case 3:
        r = "\xCE\xB5";
        break;
      default:
        r = "(" + Expresion(profundidad - 1) + ")";
    }
    while (Uno(4) == 0) r += "*";
    return r;
  }
  // The distribution includes both ends, hence n - 1: Uno(4) gives 0 to 3. It needs n of at least
  // 1.
  int Uno(int n) { return std::uniform_int_distribution<int>(0, n - 1)(azar_); }
  std::mt19937 azar_;
};

// The moves of a built automaton, for the walk of the test helpers.
std::set<std::string> LenguajeDe(CVisualAF* a, int largo) {
  std::set<int> iniciales, finales;
  for (void* p : *a->GetEstados()) {
    auto* e = static_cast<CVisualEstado*>(p);
    if (e->esInicial) iniciales.insert(e->id);
    if (e->esFinal) finales.insert(e->id);
  }
  std::vector<prueba::CMovimiento> movimientos;
  for (void* p : *a->GetTransiciones()) {
    auto* t = static_cast<CVisualTransicion*>(p);
    // One move per label: a transition from 0 to 1 labelled a and b becomes two moves. Labels are
    // turned into UTF-8 to match the encoding of the test's words.
    for (const CString& l : t->etiquetas)
      movimientos.push_back({t->idOrigen, t->idDestino, Cp1252AUtf8(l)});
  }
  return prueba::LenguajeDeMovimientos(iniciales, finales, movimientos,
                                       {"a", "b"}, largo);
}

// What the reader builds means what the text means: the automaton of its
// tree and the text printed back accept the words that the text matches.
TEST(LectorExpresion, ElArbolTieneElLenguajeDelTexto) {
  CExpresionesAlAzar azar(7);
  for (int i = 0; i < 300; ++i) {
    const std::string texto = azar.Expresion(3);
    if (texto.empty()) continue;
    SCOPED_TRACE(texto);
    // The expected words come from the text itself, before the reader has run, so a wrong tree
    // cannot influence them.
    const std::set<std::string> esperado =
        prueba::Lenguaje(texto, {"a", "b"}, 5);
    CErrorLectura error;
    std::unique_ptr<PTreeToken> t(CLectorExpresion().Leer(texto, &error));
    ASSERT_TRUE(t) << error.columna << ": " << error.mensaje;
    int n = 0;
    std::unique_ptr<CVisualAF> a(t->GetAutomata(n));
    ASSERT_TRUE(a);
    EXPECT_EQ(LenguajeDe(a.get(), 5), esperado);
    // Languages are compared, not spellings: both empty-word marks become the same leaf, so the
    // printed text may differ from the one read.
    EXPECT_EQ(prueba::Lenguaje(Cp1252AUtf8(t->ToString()), {"a", "b"}, 5),
              esperado);
  }
}

// Any text, well formed or not, gives a tree or an error placed inside it,
// with or without an alphabet.
TEST(LectorExpresion, TextoAlAzarDaArbolOError) {
  // Pieces can join into new characters: the cut-short C3 followed by 80 is a valid two-byte
  // sequence.
  const std::vector<std::string> piezas = {
      "a",        "b",        "+",    "*",
      "(",        ")",        " ",    "\xE2\x82\xAC",
      "\x80",     "\xCE\xBB", "\xFF", "\x01",
      "\xC3\xB1", "\xC3"};
  std::mt19937 azar(11);
  // The same two readers serve all the texts, so anything a call left behind in them could disturb
  // later ones.
  const CLectorExpresion simple, conAlfabeto({"a", "ab", "b"});
  for (int i = 0; i < 3000; ++i) {
    std::string texto;
    // Zero to twelve pieces, so the empty text is tried as well.
    for (int n = static_cast<int>(azar() % 13); n > 0; --n)
      texto += piezas[azar() % piezas.size()];
    for (const CLectorExpresion* lector : {&simple, &conAlfabeto}) {
      CErrorLectura error;
      std::unique_ptr<PTreeToken> t(lector->Leer(texto, &error));
      if (t) continue;
      EXPECT_FALSE(error.mensaje.empty()) << texto;
      EXPECT_GE(error.columna, 0) << texto;
      // A column equal to the size is allowed, as an error may lie just past the last byte.
      // Senalar has to cope with that position too.
      EXPECT_LE(static_cast<size_t>(error.columna), texto.size()) << texto;
      EXPECT_FALSE(CLectorExpresion::Senalar(texto, error.columna).empty());
    }
  }
}

TEST(BuscarCortes, CuentaHastaDosYDaAmbos) {
  CCortes c = BuscarCortes("abc", {"a", "ab", "bc", "c"});
  ASSERT_EQ(c.cantidad, 2);
  EXPECT_EQ(c.primero, (std::vector<CString>{"a", "bc"}));
  EXPECT_EQ(c.segundo, (std::vector<CString>{"ab", "c"}));
  c = BuscarCortes("aab", {"a", "aa", "b"});
  ASSERT_EQ(c.cantidad, 2);
  EXPECT_NE(c.primero, c.segundo);
  // Only a|bc remains: ab would leave c, which this alphabet lacks.
  c = BuscarCortes("abc", {"a", "ab", "bc"});
  EXPECT_EQ(c.cantidad, 1);
  EXPECT_EQ(c.primero, (std::vector<CString>{"a", "bc"}));
  // ab reaches position 2 and nothing starts with d, so alcanzado stays at 2 although there is no
  // cut.
  c = BuscarCortes("abd", {"a", "ab", "bc"});
  EXPECT_EQ(c.cantidad, 0);
  EXPECT_EQ(c.alcanzado, 2);
}

}  // namespace
