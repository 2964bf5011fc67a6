// Alphabets whose symbols may have several characters: the
// unique-decodability test, the cutting of words into symbols, and, for the
// command-line host, ambiguous words and the counting of cuts.
//
// An alphabet is a string list; a symbol listed twice counts once. No
// operation keeps the alphabet or any pointer into it. The lists that the
// operations fill are appended to, never emptied first, and stay owned by
// the caller.
#ifndef TRAMORA_ALFABETO_UDALFABETO_H_
#define TRAMORA_ALFABETO_UDALFABETO_H_

#include <vector>

#include "alfabeto/treechar.h"
#include "plataforma/cadena.h"
#include "plataforma/exportar.h"
#include "plataforma/listas.h"

// The unique-decodability test and the greedy cut of a word into symbols.
// A set of static operations; objects hold nothing.
class TRAMORA_API UDAlfabeto {
 public:
  UDAlfabeto() {}
  ~UDAlfabeto() {}
  UDAlfabeto(const UDAlfabeto&) {}
  UDAlfabeto& operator=(const UDAlfabeto&) { return *this; }

  // 1 when the alphabet, taken as a code, is uniquely decodable, 0 when it
  // is not (the Sardinas-Patterson test). The sets of dangling suffixes
  // S2, S3, ... are followed until one is empty (1), one holds a symbol (0),
  // or one repeats an earlier set (1). Only non-empty suffixes shorter than
  // the longest symbol count, so the empty string as a symbol matters only
  // through the symbols shorter than the longest one: each of them is then a
  // dangling suffix (0); with none, {"", a} say, the answer is 1. A null or
  // empty list gives 1. The suffixes are found from the symbols with tries,
  // never by trying candidate strings: time about the symbols' total length
  // plus the number of places where a symbol occurs inside another, memory
  // linear in both.
  static int Verificar(CStringList* alfabeto);
  // Verificar of the alphabet with cadena added; the list is left exactly
  // as it was.
  static int Verificar(CStringList* alfabeto, const CString& cadena);
  // Cuts palabra greedily: each symbol is extended while the trie allows,
  // never shortened to try another cut. 1 when the whole word was cut; 0
  // for an empty word, a character that starts no symbol where a symbol
  // should begin, or a word that ends inside a symbol. The symbols are
  // appended to simbolos as they are recognised and stay there on failure.
  static int GetSimbolos(CStringList* alfabeto, const CString& palabra,
                         CStringList* simbolos);
  // A new trie root holding every symbol of the list; the caller owns it.
  static CTreeChar* BuidTreeParser(CStringList* alfabeto);

 private:
  // The cut from the root, from palabra's first character.
  static int GetSimbolos(CTreeChar* raiz, const CString& palabra,
                         CStringList* simbolos);
  // The cut going on at nodo, with palabra read up to the index resto.
  static int GetSimbolos(CTreeChar* raiz, CTreeChar* nodo,
                         const CString& palabra, int resto,
                         CStringList* simbolos);
  // The greatest length in the list; the smallest int for an empty list.
  static int MaximaLongitud(CStringList* lista);

  // Its verdict with a witness runs Verificar's test.
  friend class CCortesAlfabeto;
};

// Every cut of a word, and ambiguous words: what a student needs beside the
// verdict of UDAlfabeto::Verificar. A cut is a sequence of symbols whose
// concatenation is the word; two cuts differ when they differ as sequences
// of strings. The empty string as a symbol fits anywhere in a cut, so with
// it every word that has a cut has infinitely many.
class TRAMORA_API CCortesAlfabeto {
 public:
  enum {
    CORTES_NINGUNO = 0,  // the word has no cut
    CORTES_UNO = 1,      // exactly one
    CORTES_VARIOS = 2    // two or more
  };

  // How many cuts palabra has: CORTES_NINGUNO, CORTES_UNO or CORTES_VARIOS.
  // When it has one, one cut (without the empty string) is appended to
  // corte, unless corte is null. The empty word has one cut, the empty
  // sequence (more with the empty string as a symbol). Time linear in the
  // word's length times the longest symbol's.
  static int ContarCortes(CStringList* alfabeto, const CString& palabra,
                          CStringList* corte);

  // The same count with up to two different cuts: the one ContarCortes gives
  // is appended to corte1, and when there are more, a second one to corte2
  // (either may be null). With the empty string as a symbol the second cut
  // may be the first with it in front. *alcanzado (when given) receives the
  // length of the longest prefix of palabra that has a cut: palabra's whole
  // length when it has one.
  static int BuscarCortes(CStringList* alfabeto, const CString& palabra,
                          CStringList* corte1, CStringList* corte2,
                          int* alcanzado);

  // A shortest non-empty word with two different cuts. 1 when the alphabet
  // has one: palabra is set to it and the two cuts, which differ already in
  // their first symbol, are appended to corte1 and corte2; 0 when every
  // non-empty word has at most one cut, and then nothing is changed. This
  // follows the definition: it agrees with UDAlfabeto::Verificar except on
  // alphabets holding the empty string whose other symbols all have the
  // greatest length, which Verificar declares decodable: for {"", a} it
  // gives the word a, cut as a and as "" a.
  static int BuscarPalabraAmbigua(CStringList* alfabeto, CString* palabra,
                                  CStringList* corte1, CStringList* corte2);

  // The same operations for words and cuts too long to hold a string per
  // symbol: a cut is given by the ends of its symbols in the word (an empty
  // symbol ends where the one before it does), or by the positions in the
  // list of its symbols (where each is first listed). Results are appended.
  //
  // UDAlfabeto::GetSimbolos's greedy cut, by ends.
  static int CortarVoraz(CStringList* alfabeto, const CString& palabra,
                         std::vector<int>* fines);
  // BuscarCortes, by ends.
  static int BuscarFinesCortes(CStringList* alfabeto, const CString& palabra,
                               std::vector<int>* fines1,
                               std::vector<int>* fines2, int* alcanzado);
  // BuscarPalabraAmbigua, by positions; the word is either cut's symbols
  // written together.
  static int BuscarCortesAmbiguos(CStringList* alfabeto,
                                  std::vector<int>* corte1,
                                  std::vector<int>* corte2);
  // UDAlfabeto::Verificar's verdict and, when it is 0 and there is one (as
  // there is unless the empty string is listed), the cuts that
  // BuscarCortesAmbiguos gives; the symbols' trie is built once for both.
  static int VerificarConTestigo(CStringList* alfabeto,
                                 std::vector<int>* corte1,
                                 std::vector<int>* corte2);
};

#endif  // TRAMORA_ALFABETO_UDALFABETO_H_
