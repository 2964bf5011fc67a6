// CTreeChar: one node of a character trie that holds the symbols of an
// alphabet, so that a word can be cut into symbols by walking down the tree.
//
// Each node stands for one character and the path from the root spells a
// string; a marked node (hoja) ends a stored symbol and may still have
// children. The root stands for no character (info 0). Characters are bytes
// compared for equality only; 0x80 to 0xFF are ordinary characters.
//
// A node owns its children: destroying a node destroys its whole subtree. No
// operation recurses once per level, so a symbol of a million characters (a
// chain a million nodes deep) is stored, spelled and destroyed safely.
#ifndef TRAMORA_ALFABETO_TREECHAR_H_
#define TRAMORA_ALFABETO_TREECHAR_H_

#include "plataforma/cadena.h"
#include "plataforma/exportar.h"
#include "plataforma/listas.h"

class TRAMORA_API CTreeChar {
 public:
  // Node with character 0, unmarked, no children; padre null for a root.
  explicit CTreeChar(CTreeChar* padre);
  CTreeChar(char c, CTreeChar* padre, int hoja);
  // The node for s's first character with the chain for the rest of s below
  // it, marked at its end. An empty s gives a marked node with character 0.
  CTreeChar(const CString& s, CTreeChar* padre);
  CTreeChar(const CTreeChar&) = delete;
  CTreeChar& operator=(const CTreeChar&) = delete;
  ~CTreeChar();

  // Adds a new unmarked child with c at the front of hijos.
  void AddHijo(char c);
  // Adds the node at the front of hijos and takes ownership of it; its
  // padre is left as it is.
  void AddHijo(CTreeChar* hijo);
  // Stores s below this node: follows the children that already spell a
  // prefix of s, creates a chain for the rest, marks the last node. The
  // empty string marks this node.
  void AddCadena(const CString& s);
  // The first child in hijos whose character is c, or null.
  CTreeChar* BuscarHijo(char c) const;

  char GetInfo() const { return info; }
  int EsHoja() const { return hoja; }
  CTreeChar* GetPadre() const { return padre; }
  // The characters on the path from the root (padre chain) down to this
  // node; the root contributes none.
  CString GetCadena() const;
  // Dumps the subtree to the diagnostic trace, one line a node: nivel tabs
  // more for each level, the character, in square brackets when marked.
  // The character 0 (the root's) is written as nothing.
  void Mostrar(int nivel) const;

  char info;         // the node's character; 0 at the root
  int hoja;          // 1 when a stored string ends here
  CPtrList hijos;    // CTreeChar*, owned; the most recently added first
  CTreeChar* padre;  // not owned; null at the root
};

#endif  // TRAMORA_ALFABETO_TREECHAR_H_
