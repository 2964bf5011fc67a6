// Automatic layout: placement, routing, loops, vertical adjustment, extents
// and repeated calls.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>

#include "comun/apoyo.h"
#include "expreg/ptreetoken.h"
#include "visualaf/apoyo_visual.h"

namespace {

using prueba::Automata;
using prueba::Estado;
using prueba::Transicion;

struct Ruta {
  CPoint conectorOrigen, conectorDestino, bezierOrigen, bezierDestino,
      descriptor;
};

void EsperarRuta(CVisualTransicion* t, const Ruta& r) {
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->conectorOrigen, r.conectorOrigen);
  EXPECT_EQ(t->conectorDestino, r.conectorDestino);
  EXPECT_EQ(t->bezierOrigen, r.bezierOrigen);
  EXPECT_EQ(t->bezierDestino, r.bezierDestino);
  EXPECT_EQ(t->posicionDescriptor, r.descriptor);
  EXPECT_EQ(t->esDirecta, 0);
}

TEST(Generar, WorkedExamplePlacesRoutesAndMeasures) {
  auto af = prueba::EjemploTres();
  af->Generar();
  CVisualAF* a = af.get();
  EXPECT_EQ(Estado(a, "e0")->posicion, CPoint(50, 70));
  EXPECT_EQ(Estado(a, "e1")->posicion, CPoint(150, 70));
  EXPECT_EQ(Estado(a, "e2")->posicion, CPoint(150, 170));
  for (const char* n : {"e0", "e1", "e2"}) EXPECT_EQ(Estado(a, n)->ubicado, 1);

  // Both control points sit on the label; 59.5 rounds toward zero.
  EsperarRuta(Transicion(a, "e0", "e1"),
              {{65, 70}, {135, 70}, {100, 59}, {100, 59}, {100, 59}});
  EsperarRuta(Transicion(a, "e0", "e2"),
              {{61, 81}, {139, 159}, {123, 97}, {123, 97}, {123, 97}});
  EsperarRuta(Transicion(a, "e1", "e1"),
              {{139, 59}, {161, 59}, {118, 6}, {182, 6}, {150, 10}});

  // The control points before they collapse onto the label.
  struct {
    CPoint a, b, c1, c2;
  } curvas[] = {{{65, 70}, {135, 70}, {65, 49}, {135, 70}},
                {{61, 81}, {139, 159}, {84, 58}, {162, 136}}};
  for (const auto& c : curvas) {
    CPoint c1, c2;
    AccesoPruebasVisual::CalcularBeziers(c.a, c.b, &c1, &c2);
    EXPECT_EQ(c1, c.c1);
    EXPECT_EQ(c2, c.c2);
  }

  EXPECT_EQ(a->MinimoVertical(), 6);  // nothing was shifted
  EXPECT_EQ(a->MaximoVertical(), 185);
  EXPECT_EQ(a->MaximoHorizontal(), 182);
  EXPECT_EQ(a->MaximoVerticalEstados(), 185);
  EXPECT_EQ(a->MaximoHorizontalTransiciones(), 182);
  EXPECT_EQ(a->MinimoVerticalEstados(), 55);
  EXPECT_EQ(a->MinimoVerticalTransiciones(), 6);
}

// A leftward transition bulges downwards; vertical ones bulge left going
// down and right going up.
TEST(Generar, RoutesLeftwardAndVerticalTransitions) {
  auto af = prueba::EjemploTres();
  af->AddTransicion("e1", "e0", "d");
  af->Generar();
  CVisualTransicion* izquierda = Transicion(af.get(), "e1", "e0");
  EsperarRuta(izquierda,
              {{135, 70}, {65, 70}, {100, 80}, {100, 80}, {100, 80}});
  CPoint c1, c2;
  AccesoPruebasVisual::CalcularBeziers(CPoint(135, 70), CPoint(65, 70), &c1,
                                       &c2);
  EXPECT_EQ(c1, CPoint(135, 91));
  EXPECT_EQ(Transicion(af.get(), "e0", "e1")->posicionDescriptor,
            CPoint(100, 59));

  // Without an initial state nothing is placed: the states stay where they
  // were put and the routes run between them.
  auto v =
      Automata({{"a", 0, 0}, {"b", 0, 0}}, {{"a", "b", "x"}, {"b", "a", "y"}});
  Estado(v.get(), "a")->posicion = CPoint(150, 70);
  Estado(v.get(), "b")->posicion = CPoint(150, 170);
  v->Generar();
  EXPECT_EQ(Estado(v.get(), "a")->ubicado, 0);
  EsperarRuta(Transicion(v.get(), "a", "b"),
              {{150, 85}, {150, 155}, {129, 109}, {129, 109}, {129, 109}});
  AccesoPruebasVisual::CalcularBeziers(CPoint(150, 85), CPoint(150, 155), &c1,
                                       &c2);
  EXPECT_EQ(c1, CPoint(129, 85));
  EXPECT_EQ(c2, CPoint(129, 134));
  EsperarRuta(Transicion(v.get(), "b", "a"),
              {{150, 155}, {150, 85}, {171, 130}, {171, 130}, {171, 130}});
}

TEST(Generar, PlacementTable) {
  struct Caso {
    const char* nombre;
    std::vector<prueba::EstadoDef> estados;
    std::vector<prueba::TransicionDef> transiciones;
    std::vector<std::pair<const char*, CPoint>> posiciones;
  } casos[] = {
      // e2 opens the row after e1 in its own column only: e5's first slot is
      // taken by e4, so it slides one row down.
      {"sliding",
       {{"e0", 1, 0},
        {"e1", 0, 0},
        {"e2", 0, 0},
        {"e3", 0, 0},
        {"e4", 0, 0},
        {"e5", 0, 0}},
       {{"e0", "e1", "a"},
        {"e0", "e2", "a"},
        {"e1", "e3", "a"},
        {"e1", "e4", "a"},
        {"e2", "e5", "a"}},
       {{"e0", {50, 70}},
        {"e1", {150, 70}},
        {"e3", {250, 70}},
        {"e4", {250, 170}},
        {"e2", {150, 170}},
        {"e5", {250, 270}}}},
      // A state reached twice is placed in the first successor's subtree.
      {"shared successor",
       {{"s", 1, 0}, {"a", 0, 0}, {"b", 0, 0}, {"c", 0, 0}},
       {{"s", "a", "x"}, {"s", "b", "x"}, {"a", "c", "x"}, {"b", "c", "x"}},
       {{"s", {50, 70}},
        {"a", {150, 70}},
        {"c", {250, 70}},
        {"b", {150, 170}}}},
      // Successors follow the order of the transition list, not of the
      // states; a placed ancestor is skipped and does not advance the row.
      {"transition order",
       {{"s", 1, 0}, {"a", 0, 0}, {"b", 0, 0}},
       {{"s", "b", "x"}, {"b", "s", "x"}, {"s", "a", "x"}},
       {{"s", {50, 70}}, {"b", {150, 70}}, {"a", {150, 170}}}},
      // The first initial state in list order is the root; an unreachable
      // state keeps (0, 0), later shifted below y = 0 with everything.
      {"unreachable",
       {{"u", 0, 0}, {"s", 1, 0}, {"t", 1, 0}},
       {{"s", "t", "x"}},
       {{"s", {50, 85}}, {"t", {150, 85}}, {"u", {0, 15}}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    auto af = Automata(c.estados, c.transiciones);
    af->Generar();
    for (const auto& p : c.posiciones)
      EXPECT_EQ(Estado(af.get(), p.first)->posicion, p.second) << p.first;
  }
}

// ubicado is never cleared: a further call places only the initial state,
// which is tested against its own earlier position and so alternates
// between its first two slots.
TEST(Generar, RepeatedCallsMoveOnlyTheInitialState) {
  auto af = prueba::EjemploTres();
  CVisualAF* a = af.get();
  const CPoint filas[] = {{50, 70}, {50, 170}, {50, 70}, {50, 170}};
  for (const CPoint& esperada : filas) {
    a->Generar();
    EXPECT_EQ(Estado(a, "e0")->posicion, esperada);
    EXPECT_EQ(Estado(a, "e1")->posicion, CPoint(150, 70));
    EXPECT_EQ(Estado(a, "e2")->posicion, CPoint(150, 170));
  }
  // The routes follow e0 down, and e0 -> e2 now runs horizontally.
  EsperarRuta(Transicion(a, "e0", "e2"),
              {{65, 170}, {135, 170}, {100, 159}, {100, 159}, {100, 159}});
  // A state added later is placed by the next call, below the states
  // already in its column; placed states do not advance the row.
  a->AddEstado("e3", 0, 0);
  a->AddTransicion("e0", "e3", "z");
  a->Generar();
  EXPECT_EQ(Estado(a, "e0")->posicion, CPoint(50, 70));
  EXPECT_EQ(Estado(a, "e3")->posicion, CPoint(150, 270));
}

// Without a vertical step there is no row to slide to: an occupied slot is
// shared instead of searched for ever.
TEST(Generar, NoVerticalStepDoesNotHang) {
  auto af = prueba::EjemploTres();
  af->pasoVertical = 0;
  af->Generar();
  af->Generar();
  EXPECT_EQ(Estado(af.get(), "e0")->posicion, CPoint(50, 70));
  EXPECT_EQ(Estado(af.get(), "e2")->posicion, CPoint(150, 70));
}

TEST(Generar, EmptyAutomatonHasTheFloorExtents) {
  CVisualAF af;
  af.Generar();
  EXPECT_EQ(af.MinimoVertical(), INT_MAX);
  EXPECT_EQ(af.MinimoVerticalEstados(), INT_MAX);
  EXPECT_EQ(af.MinimoVerticalTransiciones(), INT_MAX);
  EXPECT_EQ(af.MaximoVertical(), 70);
  EXPECT_EQ(af.MaximoHorizontal(), 50);
}

// Routes above y = 0 shift everything down by the same amount, until the
// least y is exactly 0; nothing moves horizontally.
TEST(Generar, AdjustsVerticallyUntilTheTopIsZero) {
  auto af = Automata({{"s", 1, 0}, {"u", 0, 0}}, {{"u", "u", "x"}});
  af->Generar();
  // The loop on u at (0, 0) reached y = -64.
  EXPECT_EQ(af->MinimoVertical(), 0);
  EXPECT_EQ(Estado(af.get(), "u")->posicion, CPoint(0, 64));
  EXPECT_EQ(Estado(af.get(), "s")->posicion, CPoint(50, 134));
  EsperarRuta(Transicion(af.get(), "u", "u"),
              {{-11, 53}, {11, 53}, {-32, 0}, {32, 0}, {0, 4}});
  EXPECT_EQ(af->MaximoHorizontal(), 65);
}

// Two different states at one point have no direction between them: the
// route runs across the circle, rightwards from the lower id (bulging up)
// and leftwards back (bulging down).
TEST(Generar, TwoStatesAtOnePointGetAFiniteRoute) {
  auto af =
      Automata({{"p", 0, 0}, {"q", 0, 0}}, {{"p", "q", "x"}, {"q", "p", "y"}});
  af->Generar();
  // Shifted down by 15 from (0, 0).
  EsperarRuta(Transicion(af.get(), "p", "q"),
              {{-15, 15}, {15, 15}, {0, 11}, {0, 11}, {0, 11}});
  EsperarRuta(Transicion(af.get(), "q", "p"),
              {{15, 15}, {-15, 15}, {0, 19}, {0, 19}, {0, 19}});
  CDCRegistro dc;
  af->Draw(&dc);
  for (const CLlamadaDC& l : dc.Llamadas())
    for (const CPoint& p : l.puntos) {
      EXPECT_LT(std::abs(p.x), 100);
      EXPECT_LT(std::abs(p.y), 100);
    }
}

// The indexed walk against the literal one, on random automata: several
// initial states, states at colliding and off-grid positions, duplicate ids
// after removals, and repeated calls that keep earlier placements.
TEST(Generar, PlacementAgreesWithTheLiteralWalk) {
  std::mt19937 azar(20261222);
  auto Uno = [&](int n) { return static_cast<int>(azar() % n); };
  for (int ronda = 0; ronda < 300; ++ronda) {
    SCOPED_TRACE(ronda);
    CVisualAF rapido, literal;
    int n = 1 + Uno(12);
    for (int i = 0; i < n; ++i) {
      CString nombre;
      nombre.Format("s%d", i);
      int inicial = Uno(4) == 0;
      rapido.AddEstado(nombre, inicial, 0);
      literal.AddEstado(nombre, inicial, 0);
    }
    int m = Uno(3 * n + 1);
    for (int i = 0; i < m; ++i) {
      CString o, d;
      o.Format("s%d", Uno(n));
      d.Format("s%d", Uno(n));
      rapido.AddTransicion(o, d, "a");
      literal.AddTransicion(o, d, "a");
    }
    for (int i = Uno(3); i > 0; --i) {
      CString nombre;
      nombre.Format("s%d", Uno(n));
      rapido.EliminarEstado(nombre);
      literal.EliminarEstado(nombre);
      int inicial = Uno(3) == 0;
      rapido.AddEstado(nombre + "'", inicial, 0);
      literal.AddEstado(nombre + "'", inicial, 0);
    }
    POSITION pr = rapido.GetEstados()->GetHeadPosition();
    POSITION pl = literal.GetEstados()->GetHeadPosition();
    while (pr) {
      CVisualEstado* r =
          static_cast<CVisualEstado*>(rapido.GetEstados()->GetNext(pr));
      CVisualEstado* l =
          static_cast<CVisualEstado*>(literal.GetEstados()->GetNext(pl));
      if (Uno(2))
        r->posicion = l->posicion = CPoint(50 + 100 * Uno(4), 20 + 50 * Uno(6));
    }
    prueba::UbicacionLiteral referencia(&literal);
    for (int llamada = 0; llamada < 3; ++llamada) {
      SCOPED_TRACE(llamada);
      AccesoPruebasVisual::RecorrerEstados(&rapido);
      referencia.Recorrer();
      pr = rapido.GetEstados()->GetHeadPosition();
      pl = literal.GetEstados()->GetHeadPosition();
      while (pr) {
        CVisualEstado* r =
            static_cast<CVisualEstado*>(rapido.GetEstados()->GetNext(pr));
        CVisualEstado* l =
            static_cast<CVisualEstado*>(literal.GetEstados()->GetNext(pl));
        ASSERT_EQ(r->posicion, l->posicion) << r->nombre.GetString();
        ASSERT_EQ(r->ubicado, l->ubicado) << r->nombre.GetString();
      }
    }
  }
}

// Automata built from expressions: every state is reachable, so every state
// is placed, each at a point of its own, with nothing above y = 0.
TEST(Generar, ExpressionAutomataArePlacedApart) {
  auto Simbolos = [](std::vector<std::string> s) {
    CStringList l;
    prueba::Llenar(&l, s);
    return new PTreeToken(&l);
  };
  std::vector<PTreeToken*> expresiones = {
      PTreeToken::BuildToken(PTreeToken::BuildUStart(Simbolos({"a", "b"})),
                             new PTreeToken(CString("c"))),
      PTreeToken::BuildUStart(PTreeToken::BuildUStart(Simbolos({"a"}))),
      Simbolos({"a", "b", "c", "d"}),
      PTreeToken::BuildSUTToken(Simbolos({"a"}), Simbolos({"b", "c"}),
                                Simbolos({"d"})),
  };
  for (PTreeToken* e : expresiones) {
    ASSERT_NE(e, nullptr);
    SCOPED_TRACE(e->ToString().GetString());
    int n = 0;
    std::unique_ptr<CVisualAF> af(e->GetAutomata(n));
    delete e;
    ASSERT_NE(af, nullptr);
    af->Generar();
    std::set<std::pair<int, int>> puntos;
    for (void* p : *af->GetEstados()) {
      CVisualEstado* s = static_cast<CVisualEstado*>(p);
      EXPECT_EQ(s->ubicado, 1) << s->nombre.GetString();
      EXPECT_TRUE(puntos.insert({s->posicion.x, s->posicion.y}).second)
          << s->nombre.GetString();
    }
    EXPECT_GE(af->MinimoVertical(), 0);
    EXPECT_EQ(af->GetResultado()->GetHead(), "Tipo: Finito");
  }
}

// The walk keeps its own stack: a long chain does not exhaust the thread's.
TEST(Generar, LongChainIsPlacedWithoutRecursion) {
  const int n = 100000;
  CVisualAF af;
  for (int i = 0; i < n; ++i) {
    CString nombre;
    nombre.Format("e %d", i);
    af.AddEstado(nombre, i == 0, i == n - 1);
    if (i) {
      CString previo;
      previo.Format("e %d", i - 1);
      af.AddTransicion(previo, nombre, "a");
    }
  }
  af.Generar();
  CVisualEstado* ultimo = af.GetEstado(n - 1);
  EXPECT_EQ(ultimo->posicion, CPoint(50 + 100 * (n - 1), 70));
  EXPECT_EQ(af.MaximoHorizontal(), 50 + 100 * (n - 1) + 15);
  EXPECT_EQ(af.GetResultado()->GetCount(), 8 + 6 * n + 13 * (n - 1) + 2);
}

}  // namespace
