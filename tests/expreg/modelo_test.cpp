// The automaton model: adding, finding, removing, copying and merging states
// and transitions, labels and their trees, rounding, and the lookup indexes
// against plain walks of the lists.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "arboles.h"
#include "automatas.h"
#include "comun/apoyo.h"
#include "expreg/ptreetoken.h"
#include "visualaf/visualaf.h"

struct AccesoPruebasVisual {
  static CString TextoLabel(CVisualTransicion* t) { return t->GetTextoLabel(); }
  static CVisualTransicion* YaExiste(CVisualAF* a, int origen, int destino) {
    return a->TransicionYaExiste(origen, destino);
  }
  static CVisualEstado* PrimerFinal(CVisualAF* a) {
    return a->GetPrimerEstadoFinal();
  }
  static void Adyacentes(CVisualAF* a, int id, CPtrList* lista) {
    a->Adyacentes(id, lista);
  }
};

namespace {

using prueba::Alfabeto;
using prueba::ConteoDeNodos;
using prueba::Estados;
using prueba::Sim;
using prueba::Transiciones;

using Automata = std::unique_ptr<CVisualAF>;
using Lista = std::vector<std::string>;

class Modelo : public ConteoDeNodos {};

// Names of the states in an object list, in order.
Lista Nombres(CObList& lista) {
  Lista r;
  for (CObject* o : lista)
    r.push_back(static_cast<CVisualEstado*>(o)->nombre.Std());
  return r;
}

TEST_F(Modelo, StatesTakeTheCountAsIdAndMergeFlagsByName) {
  CVisualAF a;
  EXPECT_EQ(a.origenX, 50);
  EXPECT_EQ(a.origenY, 70);
  EXPECT_EQ(a.pasoHorizontal, 100);
  EXPECT_EQ(a.pasoVertical, 100);
  a.AddEstado("q", 0, 1);
  a.AddEstado("r", 5, 0);  // a new state keeps its flags as given
  EXPECT_EQ(a.GetEstado("r")->esInicial, 5);
  a.AddEstado("q", 1, 0);
  a.AddEstado("r", 0, 0);  // a merge stores 0 or 1
  EXPECT_EQ(Estados(&a), (Lista{"0 q i f", "1 r i"}));
  EXPECT_EQ(a.GetEstado("r")->esInicial, 1);
  EXPECT_EQ(a.GetEstado("q")->esFinal, 1);
  a.AddEstado("Q", 0, 0);  // names compare exactly
  a.AddEstado("q ", 0, 0);
  EXPECT_EQ(a.GetEstados()->GetCount(), 4);
  EXPECT_EQ(a.GetEstado(3)->nombre, "q ");
  EXPECT_EQ(a.GetEstado(4), nullptr);
  EXPECT_EQ(a.GetEstado("x"), nullptr);
}

TEST_F(Modelo, TransitionsOnePerPairWithLabelsOnceInOrder) {
  CVisualAF a;
  a.AddEstado("p", 1, 0);
  a.AddEstado("q", 0, 1);
  a.AddTransicion("x", "q", "a");  // unknown source: nothing at all
  a.AddTransicion("p", "x", "a");
  EXPECT_TRUE(a.GetTransiciones()->IsEmpty());
  a.AddTransicion("p", "q", "a");
  a.AddTransicion("p", "q", "b");
  a.AddTransicion("p", "q", "a");
  a.AddTransicion("p", "q", "");  // the empty label is a label
  a.AddTransicion("q", "p", "a");
  a.AddTransicion("q", "q", "c");  // a loop
  EXPECT_EQ(Transiciones(&a),
            (Lista{"0 p>q \"a\" \"b\" \"\"", "1 q>p \"a\"", "2 q>q \"c\""}));
  CVisualEstado* p = a.GetEstado("p");
  CVisualEstado* q = a.GetEstado("q");
  EXPECT_EQ(a.GetTransicion(p, q)->id, 0);
  EXPECT_EQ(a.GetTransicion("q", "p")->id, 1);
  EXPECT_EQ(a.GetTransicion(q, q)->idOrigen, a.GetTransicion(q, q)->idDestino);
  EXPECT_EQ(a.GetTransicion(p, p), nullptr);
  EXPECT_EQ(a.GetTransicion("p", "x"), nullptr);
  EXPECT_EQ(a.GetTransicion("x", "p"), nullptr);
  EXPECT_EQ(AccesoPruebasVisual::YaExiste(&a, 1, 1)->id, 2);
  EXPECT_EQ(AccesoPruebasVisual::YaExiste(&a, 0, 0), nullptr);

  // Neighbours in transition order, appended to what the list holds; a loop
  // puts the state in both of its own lists.
  CObList antes, despues;
  antes.AddTail(p);
  a.EstadosAnteriores(q, &antes);
  a.EstadosPosteriores(q, &despues);
  EXPECT_EQ(Nombres(antes), (Lista{"p", "p", "q"}));
  EXPECT_EQ(Nombres(despues), (Lista{"p", "q"}));
  CPtrList adyacentes;
  AccesoPruebasVisual::Adyacentes(&a, p->id, &adyacentes);
  ASSERT_EQ(adyacentes.GetCount(), 1);
  EXPECT_EQ(adyacentes.GetHead(), q);
}

TEST_F(Modelo, InitialAndFinalAreTheFirstFlaggedInListOrder) {
  CVisualAF a;
  EXPECT_EQ(a.GetEstadoInicial(), nullptr);
  EXPECT_EQ(a.GetNombreInicial(), "");
  EXPECT_EQ(a.GetNombrePrimerFinal(), "");
  a.AddEstado("a", 0, 0);
  a.AddEstado("b", 0, 3);
  a.AddEstado("c", 2, 1);
  a.AddEstado("d", 1, 1);
  EXPECT_EQ(a.GetEstadoInicial()->nombre, "c");
  EXPECT_EQ(a.GetNombreInicial(), "c");
  EXPECT_EQ(AccesoPruebasVisual::PrimerFinal(&a)->nombre, "b");
  EXPECT_EQ(a.GetNombrePrimerFinal(), "b");
  a.SetNormalizar();
  EXPECT_EQ(Estados(&a), (Lista{"0 a", "1 b", "2 c", "3 d"}));
  EXPECT_EQ(a.GetEstadoInicial(), nullptr);
}

TEST_F(Modelo, RemovalRenumbersNothingAndIdsAreReused) {
  CVisualAF a;
  for (const char* n : {"s0", "s1", "s2"}) a.AddEstado(n, 0, 0);
  a.AddTransicion("s0", "s1", "a");  // 0
  a.AddTransicion("s1", "s1", "b");  // 1, a loop
  a.AddTransicion("s0", "s2", "c");  // 2
  a.AddTransicion("s2", "s1", "d");  // 3
  a.AddTransicion("s2", "s0", "e");  // 4
  a.EliminarEstado("nadie");
  EXPECT_EQ(a.GetEstados()->GetCount(), 3);
  a.EliminarEstado("s1");
  EXPECT_EQ(Estados(&a), (Lista{"0 s0", "2 s2"}));
  EXPECT_EQ(Transiciones(&a), (Lista{"2 s0>s2 \"c\"", "4 s2>s0 \"e\""}));
  EXPECT_EQ(a.GetEstado("s1"), nullptr);
  EXPECT_EQ(a.GetEstado(1), nullptr);

  // The next state takes the count, 2, like s2; lookups by id find s2, the
  // earlier in list order, and so do transitions that name id 2.
  a.AddEstado("s3", 0, 0);
  EXPECT_EQ(a.GetEstado("s3")->id, 2);
  EXPECT_EQ(a.GetEstado(2)->nombre, "s2");
  a.AddTransicion("s0", "s3", "f");  // the pair (0, 2) already has c
  EXPECT_EQ(Transiciones(&a), (Lista{"2 s0>s2 \"c\" \"f\"", "4 s2>s0 \"e\""}));
  EXPECT_EQ(a.GetTransicion("s0", "s3")->id, 2);
  a.AddTransicion("s3", "s3", "g");  // a new transition takes the count, 2
  EXPECT_EQ(Transiciones(&a).back(), "2 s2>s2 \"g\"");

  // Removing s2 removes what touches id 2, and s3 then answers to id 2.
  a.EliminarEstado("s2");
  EXPECT_EQ(Estados(&a), (Lista{"0 s0", "2 s3"}));
  EXPECT_TRUE(a.GetTransiciones()->IsEmpty());
  EXPECT_EQ(a.GetEstado(2)->nombre, "s3");
}

TEST_F(Modelo, CloneRenumbersAndCopiesLabelsOnly) {
  CVisualAF a;
  for (const char* n : {"a", "b", "c", "d", "e", "f"}) a.AddEstado(n, 0, 0);
  a.AddEstado("a", 1, 0);
  a.GetEstado("f")->esFinal = 7;  // flags are copied as they are
  a.EliminarEstado("b");
  a.EliminarEstado("d");
  a.EliminarEstado("e");
  a.AddTransicion("a", "c", "x");
  a.AddTransicion("a", "c", "y");
  a.AddTransicion("c", "f", "z");
  a.SetTransicion("f", "f", PTreeToken::BuildUStart(Sim("w")));
  a.AddCadena("x");
  Automata c(a.Clonar());
  EXPECT_EQ(Estados(c.get()), (Lista{"0 a i", "1 c", "2 f f"}));
  EXPECT_EQ(c->GetEstado("f")->esFinal, 7);
  EXPECT_EQ(Transiciones(c.get()),
            (Lista{"0 a>c \"x\" \"y\"", "1 c>f \"z\"", "2 f>f \"w*\""}));
  EXPECT_TRUE(c->GetAlfabeto()->IsEmpty());
  CVisualTransicion* bucle = c->GetTransicion("f", "f");
  EXPECT_EQ(bucle->expresion, nullptr);
  // The copy builds its own tree from the label, one symbol "w*".
  EXPECT_EQ(bucle->GetPTreeToken()->EsSimbolo(), 1);
  EXPECT_EQ(Estados(&a), (Lista{"0 a i", "2 c", "5 f f"}));
}

TEST_F(Modelo, MergesJoinStatesByNameAndClearFlags) {
  CVisualAF a, b;
  a.AddCadena("x");
  a.AddCadena("y");
  a.AddEstado("e0", 1, 0);
  a.AddEstado("e1", 0, 1);
  a.AddTransicion("e0", "e1", "x");
  b.AddCadena("y");
  b.AddCadena("z");
  b.AddEstado("e2", 0, 0);
  b.AddEstado("e0", 0, 1);
  b.AddTransicion("e2", "e0", "z");
  b.AddTransicion("e0", "e0", "y");
  a.AgregarAutomata(&b);
  EXPECT_EQ(Estados(&a), (Lista{"0 e0", "1 e1", "2 e2"}));
  EXPECT_EQ(Transiciones(&a),
            (Lista{"0 e0>e1 \"x\"", "1 e2>e0 \"z\"", "2 e0>e0 \"y\""}));
  EXPECT_EQ(Alfabeto(&a), (Lista{"x", "y", "z"}));
  EXPECT_EQ(a.GetEstadoInicial(), nullptr);
  EXPECT_EQ(a.GetNombreInicial(), "");
  EXPECT_EQ(a.GetNombrePrimerFinal(), "");
  // The other is only read.
  EXPECT_EQ(Estados(&b), (Lista{"0 e2", "1 e0 f"}));
  EXPECT_EQ(Alfabeto(&b), (Lista{"y", "z"}));

  // The parts one by one: states merge flags without clearing them,
  // transitions go between the states of the same names.
  CVisualAF c;
  c.AddEstado("e0", 1, 0);
  c.AgregarEstados(b.GetEstados());
  EXPECT_EQ(Estados(&c), (Lista{"0 e0 i f", "1 e2"}));
  c.AgregarTransiciones(&b);
  EXPECT_EQ(Transiciones(&c), (Lista{"0 e2>e0 \"z\"", "1 e0>e0 \"y\""}));
  c.AgregarAlfabeto(&a);
  EXPECT_EQ(Alfabeto(&c), (Lista{"x", "y", "z"}));
  c.AddCadena("y");
  c.AddCadena("");
  EXPECT_EQ(Alfabeto(&c), (Lista{"x", "y", "z", ""}));

  // Merging an automaton into itself changes only the flags.
  c.AgregarAutomata(&c);
  EXPECT_EQ(Estados(&c), (Lista{"0 e0", "1 e2"}));
  EXPECT_EQ(Transiciones(&c), (Lista{"0 e2>e0 \"z\"", "1 e0>e0 \"y\""}));
}

TEST_F(Modelo, SetTransicionOwnershipAndLabelText) {
  CVisualAF a;
  a.AddEstado("p", 0, 0);
  a.AddEstado("q", 0, 0);
  a.AddTransicion("p", "q", "a");
  a.AddTransicion("p", "q", "b");

  // A missing state: 0, and the caller keeps the tree.
  PTreeToken* e = PTreeToken::BuildExpresion(Sim("a"), Sim("b"));
  int vivos = PTreeToken::cantidad;
  EXPECT_EQ(a.SetTransicion("p", "x", e), 0);
  EXPECT_EQ(a.SetTransicion("x", "q", e), 0);
  EXPECT_EQ(PTreeToken::cantidad, vivos);
  EXPECT_EQ(e->ToString(), "a+b");

  // Otherwise the transition owns it and its text is the only label.
  EXPECT_EQ(a.SetTransicion("p", "q", e), 1);
  CVisualTransicion* t = a.GetTransicion("p", "q");
  EXPECT_EQ(t->expresion, e);
  EXPECT_EQ(prueba::ComoVector(t->etiquetas), (Lista{"a+b"}));
  EXPECT_EQ(AccesoPruebasVisual::TextoLabel(t), "a+b");
  EXPECT_EQ(t->GetPTreeToken(), e);
  // Labels added later do not rebuild the tree, which the text follows.
  a.AddTransicion("p", "q", "c");
  EXPECT_EQ(AccesoPruebasVisual::TextoLabel(t), "a+b");
  EXPECT_EQ(t->GetPTreeToken(), e);

  // A new pair gets a new transition.
  EXPECT_EQ(a.SetTransicion("q", "q", Sim("z")), 1);
  EXPECT_EQ(a.GetTransicion("q", "q")->id, 1);

  // A tree built on the one held keeps it; a fresh one replaces it, and the
  // replaced tree goes (nothing else owns it).
  t->SetPTreeToken(PTreeToken::BuildUStart(t->GetPTreeToken()));
  EXPECT_EQ(AccesoPruebasVisual::TextoLabel(t), "(a+b)*");
  t->SetPTreeToken(Sim("d"));
  EXPECT_EQ(AccesoPruebasVisual::TextoLabel(t), "d");
}

TEST_F(Modelo, LabelTextAndTreesFromLabels) {
  CVisualAF a;
  a.AddEstado("p", 0, 0);
  a.AddEstado("q", 0, 0);
  for (const char* s : {"a", "b", "c"}) a.AddTransicion("p", "q", s);
  a.AddTransicion("q", "p", "a");
  a.AddTransicion("q", "p", "");
  a.AddTransicion("p", "p", "solo");
  CVisualTransicion* pq = a.GetTransicion("p", "q");
  EXPECT_EQ(AccesoPruebasVisual::TextoLabel(pq), "a, b, c");
  EXPECT_EQ(AccesoPruebasVisual::TextoLabel(a.GetTransicion("q", "p")), "a, ");
  EXPECT_EQ(AccesoPruebasVisual::TextoLabel(a.GetTransicion("p", "p")), "solo");

  // The tree of the labels is their sum, built once and kept; destroyed with
  // the automaton (the fixture checks the count).
  PTreeToken* arbol = pq->GetPTreeToken();
  EXPECT_EQ(arbol->ToString(), "a+b+c");
  EXPECT_EQ(pq->GetPTreeToken(), arbol);
  EXPECT_EQ(prueba::ComoVector(pq->etiquetas), (Lista{"a", "b", "c"}));
  EXPECT_EQ(AccesoPruebasVisual::TextoLabel(pq), "a+b+c");
}

TEST_F(Modelo, RoundHalvesTowardZero) {
  struct Caso {
    double x;
    int r;
  };
  const Caso casos[] = {
      {0.0, 0},
      {0.5, 0},
      {0.51, 1},
      {-1.5, -1},
      {-1.7, -2},
      {2.5, 2},
      {2.51, 3},
      {-2.5, -2},
      {-2.6, -3},
      {-0.4, 0},
      {3.0, 3},
      {-3.0, -3},
      {0.499, 0},
      {7.9, 8},
      {-7.2, -7},
      {1e12, std::numeric_limits<int>::max()},
      {-1e12, std::numeric_limits<int>::min()},
      {std::nan(""), 0},
  };
  for (const Caso& c : casos) EXPECT_EQ(CVisualAF::Round(c.x), c.r) << c.x;
}

// --- The indexes against walks of the lists
// -----------------------------------

CVisualEstado* EstadoPorNombre(CVisualAF* a, const CString& nombre) {
  for (void* p : *a->GetEstados())
    if (static_cast<CVisualEstado*>(p)->nombre == nombre)
      return static_cast<CVisualEstado*>(p);
  return nullptr;
}
CVisualEstado* EstadoPorId(CVisualAF* a, int id) {
  for (void* p : *a->GetEstados())
    if (static_cast<CVisualEstado*>(p)->id == id)
      return static_cast<CVisualEstado*>(p);
  return nullptr;
}
CVisualTransicion* TransicionPorPar(CVisualAF* a, int origen, int destino) {
  for (void* p : *a->GetTransiciones()) {
    CVisualTransicion* t = static_cast<CVisualTransicion*>(p);
    if (t->idOrigen == origen && t->idDestino == destino) return t;
  }
  return nullptr;
}
Lista Vecinos(CVisualAF* a, CVisualEstado* e, bool anteriores) {
  Lista r;
  for (void* p : *a->GetTransiciones()) {
    CVisualTransicion* t = static_cast<CVisualTransicion*>(p);
    if ((anteriores ? t->idDestino : t->idOrigen) != e->id) continue;
    CVisualEstado* otro =
        EstadoPorId(a, anteriores ? t->idOrigen : t->idDestino);
    if (otro) r.push_back(otro->nombre.Std());
  }
  return r;
}

// Random edits through the operations, and through the public lists and
// fields as a host may make them, with every lookup checked against a walk
// from the head.
TEST_F(Modelo, LookupsAgreeWithWalksOfTheLists) {
  std::mt19937 azar(7);
  auto Entre = [&azar](int a, int b) {
    return std::uniform_int_distribution<int>(a, b)(azar);
  };
  auto Nombre = [&](void) {
    return CString("s" + std::to_string(Entre(0, 40)));
  };
  CVisualAF a;
  for (int paso = 0; paso < 3000; ++paso) {
    SCOPED_TRACE(paso);
    int op = Entre(0, 11);
    switch (op) {
      case 0:
      case 1:
      case 2:
        a.AddEstado(Nombre(), Entre(0, 1), Entre(0, 1));
        break;
      case 3:
      case 4:
      case 5:
      case 6:
        a.AddTransicion(Nombre(), Nombre(), Entre(0, 1) ? "x" : "y");
        break;
      case 7:
        a.EliminarEstado(Nombre());
        break;
      case 8:
        if (Entre(0, 1)) {
          PTreeToken* t = Sim("t");
          if (!a.SetTransicion(Nombre(), Nombre(), t)) delete t;
        } else {
          CVisualAF b;  // merging a second automaton
          b.AddEstado(Nombre(), 0, 1);
          b.AddEstado(Nombre(), 1, 0);
          b.AddTransicion(b.GetNombreInicial(), b.GetNombrePrimerFinal(), "m");
          a.AgregarAutomata(&b);
        }
        break;
      case 9: {  // a host appends a state of its own, maybe a duplicate
        CVisualEstado* e = new CVisualEstado();
        e->nombre = Nombre();
        e->id = Entre(0, 30);
        a.GetEstados()->AddTail(e);
        break;
      }
      case 10: {  // a host replaces the last transition with its own
        CPtrList* lista = a.GetTransiciones();
        if (lista->IsEmpty()) break;
        delete static_cast<CVisualTransicion*>(lista->RemoveTail());
        CVisualTransicion* t = new CVisualTransicion();
        t->id = Entre(0, 30);
        t->idOrigen = Entre(0, 30);
        t->idDestino = Entre(0, 30);
        t->etiquetas.AddTail("h");
        lista->AddTail(t);
        break;
      }
      default: {  // a host removes the first state itself
        CPtrList* lista = a.GetEstados();
        if (!lista->IsEmpty() && Entre(0, 2) == 0)
          delete static_cast<CVisualEstado*>(lista->RemoveHead());
        break;
      }
    }
    for (int k = 0; k < 4; ++k) {
      CString n = Nombre(), m = Nombre();
      int id = Entre(-1, 31);
      ASSERT_EQ(a.GetEstado(n), EstadoPorNombre(&a, n));
      ASSERT_EQ(a.GetEstado(id), EstadoPorId(&a, id));
      CVisualEstado* o = EstadoPorNombre(&a, n);
      CVisualEstado* d = EstadoPorNombre(&a, m);
      ASSERT_EQ(a.GetTransicion(n, m),
                o && d ? TransicionPorPar(&a, o->id, d->id) : nullptr);
      int x = Entre(0, 31), y = Entre(0, 31);
      ASSERT_EQ(AccesoPruebasVisual::YaExiste(&a, x, y),
                TransicionPorPar(&a, x, y));
      if (o) {
        CObList antes, despues;
        a.EstadosAnteriores(o, &antes);
        a.EstadosPosteriores(o, &despues);
        ASSERT_EQ(Nombres(antes), Vecinos(&a, o, true));
        ASSERT_EQ(Nombres(despues), Vecinos(&a, o, false));
      }
    }
  }
  EXPECT_GT(a.GetEstados()->GetCount(), 10);
  EXPECT_GT(a.GetTransiciones()->GetCount(), 10);
}

}  // namespace
