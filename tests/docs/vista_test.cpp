// Pushdown automata and Turing machines read into visual automata for their
// pictures: states and flags, and every rule or table column as a label in
// its notation.
#include "docs/vista.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cargar.h"
#include "visualaf/visualaf.h"

namespace prueba {
namespace {

std::string Ejemplo(const std::string& nombre) {
  return std::string(TRAMORA_DIR_PRUEBAS) + "/../ejemplos/" + nombre;
}

// "name i f" per state, then "source>target:" per transition followed by
// one entry per label, "  label".
std::vector<std::string> Volcar(CVisualAF* a) {
  std::vector<std::string> r;
  for (void* p : *a->GetEstados()) {
    CVisualEstado* e = static_cast<CVisualEstado*>(p);
    r.push_back(e->nombre.Std() + (e->esInicial ? " i" : "") +
                (e->esFinal ? " f" : ""));
  }
  for (void* p : *a->GetTransiciones()) {
    CVisualTransicion* t = static_cast<CVisualTransicion*>(p);
    r.push_back(a->GetEstado(t->idOrigen)->nombre.Std() + ">" +
                a->GetEstado(t->idDestino)->nombre.Std() + ":");
    for (const CString& e : t->etiquetas) r.push_back("  " + e.Std());
  }
  return r;
}

TEST(Vista, PilaYTuring) {
  struct Caso {
    std::string archivo;
    int tipo;
    std::vector<std::string> volcado;
  };
  const std::vector<Caso> casos = {
      {Ejemplo("anbn.pila"),
       2,
       {"q0 i", "q1", "q2 f", "q0>q0:", "  a, Z / AZ", "  a, A / AA",
        "q0>q1:", "  b, A / \x80", "q1>q1:", "  b, A / \x80",
        "q1>q2:", "  \x80, Z / Z", "q0>q2:", "  \x80, Z / Z"}},
      {Ejemplo("copia.turing"),
       3,
       {"q0 i", "q1", "qf f", "q0>q0:", "  a/a, D | \x80/a, D",
        "  b/b, D | \x80/b, D", "q0>q1:",
        "  \x80/\x80, N | \x80/\x80, I \xBB @Rebobinar(q1,qf,(Copia))",
        "q1>qf:", "  \x80/\x80, N | \x80/\x80, N", "  \x80/\x80, N | a/a, N",
        "  \x80/\x80, N | b/b, N"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.archivo);
    int tipo = 0;
    std::unique_ptr<CVisualAF> a(LeerMaquinaVisual(CString(c.archivo), &tipo));
    ASSERT_TRUE(a);
    EXPECT_EQ(tipo, c.tipo);
    EXPECT_EQ(Volcar(a.get()), c.volcado);
  }
}

// A call that names no state of the machine comes back to its own state;
// a pushdown translator's rules show their output; other kinds give no
// automaton.
TEST(Vista, LlamadasTraductoresYOtrasClases) {
  CarpetaTemporal carpeta;
  const std::string turing = carpeta.Escribir(
      "t.turing",
      Lineas({"Tipo: Maquina de Turing", "Estados: 1", "Transiciones: 1",
              "Alfabeto: 1", "Cantidad de cintas: 1", "Estados:", "q0",
              "Cintas:", "C", "", "", "0\tq0\ta\tb\tD\t@M(zz,(C))", "Alfabeto:",
              "a", "Estado final: ", "Submodulos:", "Cantidad: 0"}));
  int tipo = 0;
  std::unique_ptr<CVisualAF> a(LeerMaquinaVisual(CString(turing), &tipo));
  ASSERT_TRUE(a);
  EXPECT_EQ(
      Volcar(a.get()),
      (std::vector<std::string>{"q0 i", "q0>q0:", "  a/b, D \xBB @M(zz,(C))"}));
  std::string pila = LeerArchivo(Ejemplo("anbn.pila"));
  pila.replace(pila.find("Es traductor: No"), 16, "Es traductor: Si");
  pila.replace(pila.find("APILAR 2 A Z / 0"), 16, "APILAR 2 A Z / 2 x yz");
  a.reset(LeerMaquinaVisual(CString(carpeta.Escribir("t.pila", pila)), &tipo));
  ASSERT_TRUE(a);
  const std::vector<std::string> v = Volcar(a.get());
  ASSERT_GE(v.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(v.begin() + 3, v.begin() + 6),
            (std::vector<std::string>{"q0>q0:", "  a, Z / AZ ; x yz",
                                      "  a, A / AA ; \x80"}));
  for (const char* otro : {"par_de_aes.finito", "expresiones.txt"}) {
    EXPECT_EQ(LeerMaquinaVisual(CString(Ejemplo(otro)), &tipo), nullptr);
    EXPECT_EQ(tipo, std::string(otro) == "expresiones.txt" ? -1 : 1);
  }
}

}  // namespace
}  // namespace prueba
