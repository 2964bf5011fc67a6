// The host's transition table and JSON lists on an automaton built through
// its public lists, whose ids need not be its rows: an id may repeat, and a
// transition may name an id that no state has.
#include "cli/tabla.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/resumen.h"
#include "visualaf/visualaf.h"

namespace prueba {
namespace {

struct CEstadoDado {
  int id;
  const char* nombre;
  bool inicial, final;
};
struct CTransicionDada {
  int origen, destino;
  std::vector<const char*> etiquetas;  // "" is the empty word
};

std::shared_ptr<CVisualAF> Automata(
    const std::vector<CEstadoDado>& estados,
    const std::vector<CTransicionDada>& transiciones) {
  auto a = std::make_shared<CVisualAF>();
  for (const char* s : {"c", "a", "d", "b"}) a->AddCadena(s);
  for (const CEstadoDado& d : estados) {
    CVisualEstado* e = new CVisualEstado();
    e->id = d.id;
    e->nombre = d.nombre;
    e->esInicial = d.inicial;
    e->esFinal = d.final;
    a->GetEstados()->AddTail(e);
  }
  for (const CTransicionDada& d : transiciones) {
    CVisualTransicion* t = new CVisualTransicion();
    t->idOrigen = d.origen;
    t->idDestino = d.destino;
    for (const char* s : d.etiquetas) t->etiquetas.AddTail(CString(s));
    a->GetTransiciones()->AddTail(t);
  }
  return a;
}

std::vector<std::string> Escrita(CVisualAF* a) {
  std::vector<std::string> lineas;
  EscribirTabla(a, [&](const std::string& l) { lineas.push_back(l); });
  return lineas;
}

// Rows keep the list order; a transition goes from and to the first state
// with its id and is left out when either id is no state's; a target is
// listed once per cell however many transitions or labels lead to it; the
// columns are the alphabet's and the labels' symbols in byte order, then
// the empty word. The same table comes out whether the ids are the rows or
// not, streamed or held.
TEST(TablaDelHost, StatesAreFoundByIdWhateverTheirNumbering) {
  const std::vector<CEstadoDado> estados = {{10, "p", true, false},
                                            {3, "q", false, false},
                                            {10, "r", false, true},
                                            {7, "s", false, true},
                                            {-5, "t", false, false}};
  const std::vector<CTransicionDada> transiciones = {
      {10, 3, {"a"}},      {3, 7, {"b"}},      {7, 3, {"\x80"}}, {7, 99, {"a"}},
      {10, 7, {"a", "a"}}, {3, 10, {"a", ""}}, {-5, 3, {"b"}},   {10, 3, {"b"}},
      {7, -5, {"c"}},      {42, 3, {"a"}},     {10, 3, {"a"}}};
  const std::vector<std::string> esperada = {
      "     a       b    c    d  \xCE\xB5",
      "\xE2\x86\x92 p  {q, s}  {q}  \xE2\x88\x85    \xE2\x88\x85  \xE2\x88\x85",
      "  q  {p}     {s}  \xE2\x88\x85    \xE2\x88\x85  {p}",
      "* r  \xE2\x88\x85       \xE2\x88\x85    \xE2\x88\x85    \xE2\x88\x85  "
      "\xE2\x88\x85",
      "* s  \xE2\x88\x85       \xE2\x88\x85    {t}  \xE2\x88\x85  {q}",
      "  t  \xE2\x88\x85       {q}  \xE2\x88\x85    \xE2\x88\x85  "
      "\xE2\x88\x85"};
  std::shared_ptr<CVisualAF> a = Automata(estados, transiciones);
  EXPECT_EQ(Escrita(a.get()), esperada);
  const CTablaTransiciones t = Tabla(a.get());
  EXPECT_FALSE(t.determinista);
  EXPECT_EQ(TablaComoTexto(t), esperada);

  const CEstadosPorId porId(a.get());
  EXPECT_EQ(porId.Fila(10), 0);
  EXPECT_EQ(porId.Fila(7), 3);
  EXPECT_EQ(porId.Fila(-5), 4);
  EXPECT_EQ(porId.Fila(99), -1);
  EXPECT_EQ(porId.Fila(4), -1);

  // The same automaton numbered by rows (the construction's form): each id
  // becomes the first row that had it, a missing one stays missing.
  auto renumerar = [&](int id) {
    for (size_t i = 0; i < estados.size(); ++i)
      if (estados[i].id == id) return static_cast<int>(i);
    return id + 100;
  };
  std::vector<CEstadoDado> porFilas = estados;
  for (size_t i = 0; i < porFilas.size(); ++i)
    porFilas[i].id = static_cast<int>(i);
  std::vector<CTransicionDada> renumeradas = transiciones;
  for (CTransicionDada& d : renumeradas) {
    d.origen = renumerar(d.origen);
    d.destino = renumerar(d.destino);
  }
  EXPECT_EQ(Escrita(Automata(porFilas, renumeradas).get()), esperada);
}

// A deterministic table: one target per cell, "—" where there is none.
TEST(TablaDelHost, DeterministicCellsHoldOneTarget) {
  std::shared_ptr<CVisualAF> a =
      Automata({{0, "q0", true, false}, {1, "q1", false, true}},
               {{0, 1, {"a"}}, {1, 1, {"a", "b"}}, {1, 0, {"c"}}});
  EXPECT_TRUE(Tabla(a.get()).determinista);
  EXPECT_EQ(Escrita(a.get()),
            (std::vector<std::string>{
                "      a   b   c   d",
                "\xE2\x86\x92 q0  q1  \xE2\x80\x94   \xE2\x80\x94   "
                "\xE2\x80\x94",
                "* q1  q1  q1  q0  \xE2\x80\x94"}));
}

// A state of many moves on one symbol lists each target once, in the order
// of its first move, however long the cell grows.
TEST(TablaDelHost, LongCellsListEachTargetOnce) {
  std::vector<CEstadoDado> estados = {{0, "s", true, false}};
  std::vector<std::string> nombres;
  nombres.reserve(40);  // the states point into it
  std::vector<CTransicionDada> transiciones;
  for (int i = 1; i <= 40; ++i) {
    nombres.push_back("e" + std::to_string(i));
    estados.push_back({i, nombres.back().c_str(), false, false});
  }
  std::vector<std::string> esperados;
  for (int vuelta = 0; vuelta < 2; ++vuelta)
    for (int i = 1; i <= 40; ++i) {
      transiciones.push_back({0, i, {"a", "a"}});
      if (vuelta == 0) esperados.push_back(nombres[i - 1]);
    }
  const CTablaTransiciones t = Tabla(Automata(estados, transiciones).get());
  ASSERT_EQ(t.columnas, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(t.filas[0].destinos[0], esperados);
}

// The transitions' JSON names the first state with each id and leaves out
// those whose states are missing; the list is made when printed.
TEST(TablaDelHost, TransitionsJsonNamesStatesById) {
  std::shared_ptr<CVisualAF> a = Automata(
      {{10, "p", true, false}, {3, "q", false, false}, {10, "r", false, true}},
      {{3, 10, {"a", "\x80"}}, {3, 99, {"a"}}, {42, 3, {"b"}}});
  const CJson j = TransicionesJson(a);
  a.reset();  // the list keeps the automaton
  EXPECT_EQ(j.Serializar(),
            "[\n"
            "  {\n"
            "    \"origen\": \"q\",\n"
            "    \"destino\": \"p\",\n"
            "    \"etiquetas\": [\n"
            "      \"a\",\n"
            "      \"\"\n"
            "    ]\n"
            "  }\n"
            "]\n");
  EXPECT_EQ(TransicionesJson(Automata({}, {})).Serializar(), "[]\n");
}

}  // namespace
}  // namespace prueba
