// PTreeToken: one node of a regular-expression parse tree, and the
// conversion of a tree to a finite automaton.
//
// A node owns its token and its children; destroying a node destroys its
// whole subtree. Trees handed to a builder become part of the result. Every
// walk over a tree uses an explicit stack: depth is bounded by memory only.
#ifndef TRAMORA_EXPREG_PTREETOKEN_H_
#define TRAMORA_EXPREG_PTREETOKEN_H_

#include "expreg/token.h"
#include "plataforma/cadena.h"
#include "plataforma/exportar.h"
#include "plataforma/listas.h"
#include "plataforma/reserva.h"

class CVisualAF;

class TRAMORA_API PTreeToken {
 public:
  // No token, no children.
  PTreeToken();
  // Takes ownership of t.
  explicit PTreeToken(Token* t);
  // A SIMBOLO leaf with value s.
  explicit PTreeToken(CString s);
  // The left-nested alternation of the list's strings, each one symbol. The
  // list must hold at least one string; it is left as it was.
  explicit PTreeToken(CStringList* lista);
  PTreeToken(const PTreeToken&) = delete;
  PTreeToken& operator=(const PTreeToken&) = delete;
  ~PTreeToken();
  TRAMORA_RESERVADA

  // Node kind by the token's code; the node must have a token. 1 or 0.
  int EsSimbolo();
  int EsSuma();
  int EsVacio();
  int EsExpresion();
  int EsTermino();
  int EsFactor();

  // The expression as text: "+" for sums, juxtaposition, a trailing "*",
  // parentheses where the tree has them; the empty word prints as nothing.
  CString ToString();
  // Deep copy, owned by the caller.
  PTreeToken* Clonar();
  // Dumps the tree to the diagnostic trace, indented by nivel tabs.
  void Mostrar(int nivel);

  // Builders. Each takes ownership of its non-null operands and returns a
  // tree owned by the caller, or null (taking nothing) where stated.
  static PTreeToken* BuildExpresion(PTreeToken* a, PTreeToken* b);  // a + b
  static PTreeToken* BuildTermino(PTreeToken* t);
  static PTreeToken* BuildFactor(PTreeToken* t);
  static PTreeToken* BuildToken(PTreeToken* a, PTreeToken* b);  // a b
  static PTreeToken* BuildUStart(PTreeToken* u);                // u*
  static PTreeToken* BuildSUTToken(PTreeToken* s, PTreeToken* u,
                                   PTreeToken* t);  // s u* t
  static PTreeToken* BuildRSUTToken(PTreeToken* r, PTreeToken* s, PTreeToken* u,
                                    PTreeToken* t);  // r + s u* t
  // Makes this default-constructed node EXPRESION [a, SUMA, b].
  void BuildPTreeTokenSuma(PTreeToken* a, PTreeToken* b);

  // Appends a child, taking ownership: how a host's reader builds nodes.
  void AgregarHijo(PTreeToken* hijo);

  // A new automaton for the tree, owned by the caller, or null for a tree
  // outside the shapes it knows. States are named "e %d" from n, which is
  // advanced past the numbers used.
  CVisualAF* GetAutomata(int& n);

  // Number of live nodes: every constructor adds 1, the destructor takes 1.
  static int cantidad;

  Token* token;    // owned; null only in a default-constructed node
  CPtrList hijos;  // PTreeToken*, owned, first to last

 private:
  friend struct AccesoPruebasExpreg;

  CString ExpresionToString();
  CString TerminoToString();
  CString FactorToString();

  CVisualAF* GetAutomataFromStart(int& n);
  CVisualAF* GetAutomataFromExpresion(int& n);
  CVisualAF* GetAutomataFromTermino(int& n);
  CVisualAF* GetAutomataFromFactor(int& n);
  CVisualAF* GetAutomataFromSimbolo(CString s, int& n);
  CVisualAF* SumaAutomatas(CVisualAF* x, CVisualAF* y, int& n);
  CVisualAF* ConcatenaAutomatas(CVisualAF* x, CVisualAF* y, int& n);
  CVisualAF* FactorEstrella(CVisualAF* a, int& n);
};

#endif  // TRAMORA_EXPREG_PTREETOKEN_H_
